// Particle presets: any bytes give a system that updates and draws in bounded work.
#include <cstring>

#include "FuzzHge.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Platform/Hge/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEngine("f.psi", data, size);
    hgeSprite sprite(1, 0, 0, 8, 8);
    hgeParticleSystem system("f.psi", &sprite);
    system.FireAt(100, 100);
    for (int i = 0; i < 8; ++i)
        system.Update(0.125f);
    system.Update(1e9f);
    system.Render();
    return 0;
}
