// Font descriptions: a damaged file gives an empty or partial font that draws safely.
#include "FuzzHge.h"
#include "Platform/Hge/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEngine("f.fnt", data, size);
    hgeFont font("f.fnt");
    font.Render(10, 10, HGETEXT_CENTER, "Ab\n\xE9 z");
    font.GetStringWidth("Ab\nxyz", true);
    font.printfb(0, 0, 100, 100, HGETEXT_LEFT | HGETEXT_TOP, "%s", "a few words to wrap");
    hgeFont memory("m.fnt", reinterpret_cast<const char*>(data), size, 1);
    memory.Render(0, 0, HGETEXT_RIGHT, "x\ny");
    return 0;
}
