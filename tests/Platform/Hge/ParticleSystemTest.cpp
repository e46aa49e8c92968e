/*
 * Builds binary presets in memory, loads them through the fake engine and checks how
 * hgeParticleSystem reads, emits, moves and draws. Preset packs the fields, AddPreset stores them
 * as a file, and the system's constructor reads them into info. From there Fire or FireAt starts
 * emission, Update moves time on, and Render or GetBoundingBox shows where the particles are.
 * Steps such as 0.125 and 0.5 are exact in binary, which lets the tests compare particle counts
 * for equality.
 */
#include <cstring>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "Platform/Hge/ParticleSystem.h"
#include "Platform/Hge/Sprite.h"

namespace
{
// A preset of 32 little-endian fields, written byte by byte.
class Preset
{
  public:
    // Fields that aren't set stay 0, so a preset names just what it needs.
    Preset() : m_fields(32, 0) {}
    // Returns the object so that calls can be chained. Setting an index again replaces its value,
    // which is how tests adjust what Emitter gives them.
    Preset& Int(int i, int32_t v)
    {
        m_fields[i] = static_cast<uint32_t>(v);
        return *this;
    }
    Preset& Float(int i, float v)
    {
        // Copies the bit pattern. A plain assignment would convert the value, turning 2.5 into the
        // integer 2.
        std::memcpy(&m_fields[i], &v, 4);
        return *this;
    }
    std::string Bytes(size_t length = 128) const
    {
        std::string out;
        // Shifting puts the low byte first whatever the byte order of the machine that runs the
        // test: 0x12345678 becomes 78 56 34 12.
        for (uint32_t f : m_fields)
            for (int b = 0; b < 4; ++b)
                out += static_cast<char>((f >> (8 * b)) & 0xFF);
        // The full preset is 32 * 4 = 128 bytes. A smaller length cuts the file short, even in the
        // middle of a field.
        return out.substr(0, length);
    }

  private:
    std::vector<uint32_t> m_fields;
};

// Emits `rate` per second for `life` seconds; particles live 10 s.
Preset Emitter(int rate, float life)
{
    Preset p;
    // Fields 3 and 4, the shortest and longest particle life, are equal, so chance can't change
    // when particles die. Fields 8 and 9 give a speed from 10 to 20. A life of -1 keeps the
    // emitter running until Stop.
    p.Int(1, rate).Float(2, life).Float(3, 10).Float(4, 10).Float(8, 10).Float(9, 20);
    // Fields 16 and 17 are the start and end size, 25 and 29 the start and end alpha. The other
    // colour parts stay 0, which makes the particles black.
    p.Float(16, 1).Float(17, 1).Float(25, 1).Float(29, 1); // size 1, opaque
    return p;
}

class ParticleSystemTest : public HgeTest
{
  protected:
    void AddPreset(const std::string& name, const Preset& p, size_t length = 128)
    {
        engine().AddFile(name, p.Bytes(length));
    }
};
} // namespace

TEST_F(ParticleSystemTest, PresetFieldsAreReadInOrder)
{
    Preset p;
    p.Int(0, 0x12345678).Int(1, 77).Int(7, 1);
    // Each float field gets a value of its own, and i + 0.5 is exact, so two swapped fields can't
    // go unnoticed.
    for (int i = 2; i < 32; ++i)
        if (i != 7)
            p.Float(i, i + 0.5f);
    AddPreset("data/ParticleSystem/HintNew.psi", p);
    hgeSprite sprite(0, 0, 0, 4, 4);
    hgeParticleSystem ps("data/ParticleSystem/HintNew.psi", &sprite);
    const hgeParticleSystemInfo& in = ps.info;
    // The sprite comes from the constructor's argument; the first four bytes of the file must not
    // overwrite it.
    EXPECT_EQ(in.sprite, &sprite) << "field 0 is not a pointer here";
    EXPECT_EQ(in.nEmission, 77);
    EXPECT_TRUE(in.bRelative);
    const float values[] = {in.fLifetime,
                            in.fParticleLifeMin,
                            in.fParticleLifeMax,
                            in.fDirection,
                            in.fSpread,
                            -1, // bRelative
                            in.fSpeedMin,
                            in.fSpeedMax,
                            in.fGravityMin,
                            in.fGravityMax,
                            in.fRadialAccelMin,
                            in.fRadialAccelMax,
                            in.fTangentialAccelMin,
                            in.fTangentialAccelMax,
                            in.fSizeStart,
                            in.fSizeEnd,
                            in.fSizeVar,
                            in.fSpinStart,
                            in.fSpinEnd,
                            in.fSpinVar,
                            in.colColorStart.r,
                            in.colColorStart.g,
                            in.colColorStart.b,
                            in.colColorStart.a,
                            in.colColorEnd.r,
                            in.colColorEnd.g,
                            in.colColorEnd.b,
                            in.colColorEnd.a,
                            in.fColorVar,
                            in.fAlphaVar};
    // The list starts at field 2, hence values[i - 2]. Field 7 is the bool, checked above, and its
    // slot holds a filler.
    for (int i = 2; i < 32; ++i)
    {
        if (i == 7)
            continue;
        EXPECT_EQ(values[i - 2], i + 0.5f) << "field " << i;
    }
    EXPECT_TRUE(engine().logs.empty());
}

TEST_F(ParticleSystemTest, ShortOrMissingOrBrokenPresetsLeaveZeros)
{
    Preset p;
    for (int i = 2; i < 32; ++i)
        p.Float(i, 3.0f);
    // 18 bytes hold four whole fields and two bytes of the next. The incomplete field counts as
    // absent, so it and those after it stay 0.
    AddPreset("short.psi", p.Int(1, 5), 18); // fields 0-3 and half of 4
    hgeParticleSystem ps("short.psi", nullptr);
    EXPECT_EQ(ps.info.nEmission, 5);
    EXPECT_EQ(ps.info.fParticleLifeMin, 3.0f);
    EXPECT_EQ(ps.info.fParticleLifeMax, 0.0f);
    EXPECT_EQ(ps.info.fAlphaVar, 0.0f);
    EXPECT_TRUE(engine().Logged("short.psi"));

    hgeParticleSystem missing("missing.psi", nullptr);
    EXPECT_EQ(missing.info.nEmission, 0);
    EXPECT_EQ(missing.info.fLifetime, 0.0f);
    EXPECT_TRUE(engine().Logged("missing.psi"));

    Preset broken;
    // The bits of a quiet NaN. Such a value would spread through each sum it enters, so loading
    // has to replace it.
    uint32_t nan = 0x7FC00000;
    float nanValue;
    std::memcpy(&nanValue, &nan, 4);
    AddPreset("broken.psi", broken.Int(1, -40).Float(8, nanValue));
    hgeParticleSystem bad("broken.psi", nullptr);
    // The negative rate and the NaN each become 0, and the log names the preset.
    EXPECT_EQ(bad.info.nEmission, 0);
    EXPECT_EQ(bad.info.fSpeedMin, 0.0f);
    EXPECT_TRUE(engine().Logged("broken.psi"));
}

TEST_F(ParticleSystemTest, EmissionCountFollowsRateAndLifetime)
{
    AddPreset("burst.psi", Emitter(100, 1.0f));
    hgeParticleSystem ps("burst.psi", nullptr);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
    ps.Update(0.125f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0) << "nothing before Fire";
    ps.FireAt(50, 60);
    // Each step is worth 12.5 particles, so the half must be carried over to the next. Four steps
    // cut down to 12 would give 48, not 50.
    for (int i = 0; i < 4; ++i)
        ps.Update(0.125f);
    EXPECT_EQ(ps.GetParticlesAlive(), 50);
    ps.Update(0.75f); // crosses the end of the lifetime: only 0.5 s count
    EXPECT_EQ(ps.GetParticlesAlive(), 100);
    EXPECT_FALSE(ps.IsEmitting());
    ps.Update(0.5f);
    EXPECT_EQ(ps.GetParticlesAlive(), 100);

    // As the hint display does: rewrite the info, then Fire. -1 emits until stopped.
    ps.info.nEmission = 10;
    ps.info.fLifetime = -1;
    // Emission had ended, so the new rate and lifetime need a Fire to take effect. The 100 living
    // particles stay.
    ps.Fire();
    ps.Update(4.0f);
    // 4 s at 10 per second add 40. The oldest particles are at most 5.75 s old and live 10 s, so
    // none has died yet.
    EXPECT_EQ(ps.GetParticlesAlive(), 140);
    EXPECT_TRUE(ps.IsEmitting());
}

TEST_F(ParticleSystemTest, StopKeepsOrKillsParticlesAndParticlesDie)
{
    // The later calls replace Emitter's 10 s: particles here live exactly 0.5 s.
    AddPreset("p.psi", Emitter(20, -1).Float(3, 0.5f).Float(4, 0.5f));
    hgeParticleSystem ps("p.psi", nullptr);
    ps.Fire();
    ps.Update(0.25f);
    EXPECT_EQ(ps.GetParticlesAlive(), 5);
    ps.Stop();
    ps.Update(0.125f);
    EXPECT_EQ(ps.GetParticlesAlive(), 5) << "Stop without kill lets them live";
    // The particles reach an age of 0.125 + 0.5 = 0.625 s, beyond their 0.5 s.
    ps.Update(0.5f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0) << "past their lifetime";

    ps.Fire();
    ps.Update(0.25f);
    ASSERT_GT(ps.GetParticlesAlive(), 0);
    // With true the particles are gone at once, before another Update.
    ps.Stop(true);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, AtMostAThousandLiveParticles)
{
    AddPreset("flood.psi", Emitter(1000000, -1));
    hgeParticleSystem ps("flood.psi", nullptr);
    ps.Fire();
    // Asks for a million particles in one step. They live 10 s, so in the second step none has
    // died to make room and the count must stay at the limit.
    ps.Update(1.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), MAX_PARTICLES);
    ps.Update(1.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), MAX_PARTICLES);
}

TEST_F(ParticleSystemTest, RendersWithSpriteOnlyAndRestoresItsColour)
{
    AddPreset("p.psi", Emitter(8, -1));
    hgeParticleSystem none("p.psi", nullptr);
    none.Fire();
    none.Update(1.0f);
    none.Render();
    EXPECT_TRUE(engine().quads.empty());

    hgeSprite sprite(engine().Texture_Create(8, 8), 0, 0, 8, 8);
    // The hot spot is the centre of the 8 x 8 sprite, so the middle of two opposite corners of a
    // quad is the particle's position.
    sprite.SetHotSpot(4, 4);
    // Unlike the preset's black, so a colour that Render failed to put back would show.
    sprite.SetColor(0x80123456);
    hgeParticleSystem ps("p.psi", &sprite);
    ps.FireAt(100, 100);
    ps.Update(0.5f);
    ps.Update(0.5f); // the first four have flown for half a second
    ps.Render();
    ASSERT_EQ(engine().quads.size(), 8u);
    EXPECT_EQ(engine().quads[0].v[0].col, 0xFF000000u) << "preset colour: opaque black";
    EXPECT_EQ(sprite.GetColor(), 0x80123456u);
    int risen = 0;
    for (const hgeQuad& q : engine().quads)
    {
        // Speed 10..20 straight up (direction 0) from (100, 100).
        const float cx = (q.v[0].x + q.v[2].x) / 2;
        const float cy = (q.v[0].y + q.v[2].y) / 2;
        EXPECT_NEAR(cx, 100.0f, 1e-3f);
        EXPECT_LE(cy, 100.0f);
        EXPECT_GE(cy, 90.0f - 1e-3f);
        // The first four flew for 0.5 s at 10 to 20 per second, so they rose by 5 to 10 and lie
        // between 90 and 95. The four emitted by the last Update are still near 100 and add 0.
        risen += cy <= 95.0f + 1e-3f;
    }
    EXPECT_EQ(risen, 4);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles)
{
    // Field 6 is the spread. Without it the particles would fly straight up, and their x would be
    // the same for any seed.
    AddPreset("p.psi", Emitter(30, -1).Float(6, 3.0f).Float(3, 1).Float(4, 5));
    hgeSprite sprite(0, 0, 0, 2, 2);
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 3; ++run)
    {
        // Runs 0 and 1 share a seed and run 2 has another. Seeding comes right before the system
        // is built and fired, because numbers drawn in between would shift the sequence.
        engine().Random_Seed(run == 2 ? 99 : 7);
        engine().quads.clear();
        hgeParticleSystem ps("p.psi", &sprite);
        ps.FireAt(10, 10);
        ps.Update(0.5f);
        // The second step lets the first half of the particles fly away from the emitter, so that
        // their directions show in x.
        ps.Update(0.5f);
        ps.Render();
        std::vector<float> xs;
        for (const hgeQuad& q : engine().quads)
            xs.push_back(q.v[0].x);
        runs.push_back(xs);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

TEST_F(ParticleSystemTest, MoveToMovesParticlesOnlyWhenAsked)
{
    AddPreset("p.psi", Emitter(4, -1).Float(8, 0).Float(9, 0)); // particles stand still
    hgeParticleSystem ps("p.psi", nullptr);
    ps.TrackBoundingBox(true);
    ps.FireAt(10, 10);
    ps.Update(1.0f);
    hgeRect box;
    ps.GetBoundingBox(&box);
    // With speed 0 all particles stand on the emitter's point, so the box has no extent and either
    // edge gives their position.
    EXPECT_EQ(box.x1, 10.0f);
    EXPECT_EQ(box.y2, 10.0f);

    // Each particle is shifted along with the emitter, by 50 - 10 = 40 in x.
    ps.MoveTo(50, 10, true);
    // No new particle may appear from here on. One emitted after the next move would stretch the
    // box to 90 and hide whether the old ones stayed.
    ps.Stop();
    ps.Update(0.01f);
    ps.GetBoundingBox(&box);
    EXPECT_EQ(box.x1, 50.0f);

    ps.MoveTo(90, 10);
    // The particles have no speed, so this short step can't move them, and a change in the box
    // could come from MoveTo alone.
    ps.Update(0.01f);
    ps.GetBoundingBox(&box);
    EXPECT_EQ(box.x2, 50.0f) << "the emitter moved alone";
    float x, y;
    ps.GetPosition(&x, &y);
    EXPECT_EQ(x, 90.0f);
}
