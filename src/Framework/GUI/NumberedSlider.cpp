#include "Framework/GUI/NumberedSlider.h"

#include <exception>

#include "Framework/Core/ResourceManager.h"
#include "Framework/GUI/ControlDrawing.h"
#include "Platform/Hge/Animation.h"

namespace
{
const char* const kActiveDigits = "data/Texture/GUI/Options/numbers_active.png";
const char* const kPassiveDigits = "data/Texture/GUI/Options/numbers_passive.png";

// The strip's texture, kept in the cache for the whole run. A strip that
// cannot be had is not asked for again: the cache would log and retry (and
// read the file) on every frame.
HTEXTURE DigitTexture(bool active)
{
    static bool unavailable[2] = {false, false};
    bool& failed = unavailable[active ? 1 : 0];
    if (failed)
        return 0;
    try
    {
        const TextureHandle handle =
            CResourceManager::GetInstance()->GetTexture(active ? kActiveDigits : kPassiveDigits, true);
        const HTEXTURE texture = HTEXTURE(handle.Get());
        failed = texture == 0;
        return texture;
    }
    catch (const std::exception&)
    {
        failed = true;
        return 0;
    }
}
} // namespace

int CNumberedSlider::DigitForValue(float v)
{
    if (!(v > 0.0f))
        return 0;
    const float frame = v * 9 + 1;
    return frame >= 9.0f ? 9 : int(frame);
}

void CNumberedSlider::Render()
{
    CSlider::Render();
    const HTEXTURE texture = DigitTexture(IsDragging());
    if (!texture)
        return;
    hgeAnimation strip(texture, 10, 1.0f, 0.0f, 0.0f, 29.0f, 36.0f);
    strip.SetHotSpot(16.0f, 20.0f);
    strip.SetFrame(GetDigit());
    float cx = 0, cy = 0;
    ComputeKnobCentre(cx, cy);
    RenderFaded(strip, ComputeControlOpacity(*this), cx, cy);
}
