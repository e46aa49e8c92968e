// Writes a particle preset: 128 bytes, 32 little-endian 32-bit fields, floats
// except field 1 (emission per second) and field 7 (relative flag).
//   make-particle <preset name> <out.psi>
#include "Common/Image.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// Members follow the file's field order from field 1 on, name aside, which serves for lookup and
// isn't written. kPresets fills them by position, so a member inserted in the middle shifts the
// values after it, and the fields array in main has to change with it.
struct Preset
{
    const char* name;
    int emission;
    float lifetime; // -1: emits until stopped
    float lifeMin, lifeMax;
    // Radians: sparkle's spread of 6.2831853 is two pi, a full circle.
    float direction, spread;
    int relative;
    float speedMin, speedMax;
    float gravityMin, gravityMax;
    float radialMin, radialMax;
    float tangentialMin, tangentialMax;
    float sizeStart, sizeEnd, sizeVar;
    float spinStart, spinEnd, spinVar;
    float colorStart[4]; // r, g, b, a in 0..1
    float colorEnd[4];
    float colorVar, alphaVar;
};

// A small golden sparkle thrown in every direction, falling a little as it fades.
const Preset kPresets[] = {
    {"sparkle",
     120,
     -1.0f,
     0.5f,
     1.1f,
     0.0f,
     6.2831853f,
     0,
     30.0f,
     90.0f,
     20.0f,
     60.0f,
     -10.0f,
     10.0f,
     0.0f,
     0.0f,
     0.8f,
     0.15f,
     0.1f,
     0.0f,
     4.0f,
     0.5f,
     {1.0f, 0.9f, 0.5f, 1.0f},
     {1.0f, 0.5f, 0.2f, 0.0f},
     0.1f,
     0.0f},
    // The hint's circling glow: emits until stopped, about 40 a second.
    {"HintNew",
     40,
     -1.0f,
     0.6f,
     1.0f,
     0.0f,
     6.2831853f,
     0,
     5.0f,
     15.0f,
     0.0f,
     0.0f,
     0.0f,
     0.0f,
     0.0f,
     0.0f,
     1.0f,
     0.3f,
     0.1f,
     0.0f,
     2.0f,
     0.5f,
     {1.0f, 1.0f, 0.7f, 1.0f},
     {1.0f, 0.7f, 0.2f, 0.0f},
     0.1f,
     0.0f},
    // The trail of a found object's flight: a finite burst (0.9 s), so it
    // ends by itself after the object is gone.
    {"ObjectMoveTail",
     90,
     0.9f,
     0.3f,
     0.6f,
     0.0f,
     6.2831853f,
     0,
     5.0f,
     20.0f,
     0.0f,
     0.0f,
     0.0f,
     0.0f,
     0.0f,
     0.0f,
     0.7f,
     0.1f,
     0.1f,
     0.0f,
     3.0f,
     0.5f,
     {0.9f, 0.95f, 1.0f, 0.9f},
     {0.4f, 0.6f, 1.0f, 0.0f},
     0.1f,
     0.0f},
};

// Shifting instead of copying memory keeps the bytes little-endian on any host. 120 becomes 78 00
// 00 00 in hex.
void PutInt(uint8_t* at, int32_t v)
{
    const uint32_t u = uint32_t(v);
    for (int b = 0; b < 4; ++b)
        at[b] = uint8_t(u >> (8 * b));
}

void PutFloat(uint8_t* at, float v)
{
    // Copies the bit pattern, where a cast would convert the value. -1.0f is 0xBF800000 and lands
    // as 00 00 80 BF.
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutInt(at, int32_t(u));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make-particle <preset name> <out.psi>\n");
        return 2;
    }
    // Stays null when no name matches; otherwise it points into the static table, so it remains
    // valid for the rest of main.
    const Preset* p = nullptr;
    for (const Preset& candidate : kPresets)
        if (std::strcmp(candidate.name, argv[1]) == 0)
            p = &candidate;
    if (!p)
    {
        std::fprintf(stderr, "make-particle: unknown preset %s\n", argv[1]);
        return 2;
    }
    // An entry's index is its field number, so its byte offset is four times the index. The zeros
    // at 1 and 7 hold places for the two integers.
    const float fields[32] = {0,
                              0, // emission, written as an integer below
                              p->lifetime,
                              p->lifeMin,
                              p->lifeMax,
                              p->direction,
                              p->spread,
                              0, // relative, an integer
                              p->speedMin,
                              p->speedMax,
                              p->gravityMin,
                              p->gravityMax,
                              p->radialMin,
                              p->radialMax,
                              p->tangentialMin,
                              p->tangentialMax,
                              p->sizeStart,
                              p->sizeEnd,
                              p->sizeVar,
                              p->spinStart,
                              p->spinEnd,
                              p->spinVar,
                              p->colorStart[0],
                              p->colorStart[1],
                              p->colorStart[2],
                              p->colorStart[3],
                              p->colorEnd[0],
                              p->colorEnd[1],
                              p->colorEnd[2],
                              p->colorEnd[3],
                              p->colorVar,
                              p->alphaVar};
    uint8_t out[128];
    // Writes all 32 slots as floats first; the integer writes must follow, or this loop would
    // overwrite them with zeros.
    for (int i = 0; i < 32; ++i)
        PutFloat(out + 4 * i, fields[i]);
    PutInt(out + 0, 0);
    // Field 1 starts at byte 4. As a float, 120 would be stored as 0x42F00000, which a reader of
    // an integer would take for a huge rate.
    PutInt(out + 4, p->emission);
    // Byte 28 is field 7 times four bytes.
    PutInt(out + 28, p->relative);
    // Exit code 1 means the write failed; a wrong argument count or an unknown preset gives 2.
    return tools::WriteFile(argv[2], out, sizeof out) ? 0 : 1;
}
