// Resource scripts: any bytes parse into what they declare, or are logged and skipped.
#include "FuzzHge.h"
#include "Platform/Hge/Animation.h"
#include "Platform/Hge/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEngine("f.res", data, size);
    hgeResourceManager rm("f.res");
    for (const char* name : {"A", "CursorDefault", "Main", "S"})
    {
        if (hgeAnimation* anim = rm.GetAnimation(name))
        {
            anim->Play();
            anim->Update(1.0f);
            anim->Update(1e9f);
        }
        rm.GetSprite(name);
        rm.GetFont(name);
        rm.GetStringTable(name);
        rm.GetParticleSystem(name);
    }
    rm.Precache();
    rm.Purge();
    return 0;
}
