// The texture-scroll effector: x of the parent animation's texture rectangle
// grows by speed * dt without wrapping, only while playing, only on an
// animation entity, and the effector's own Stop never pauses it.
#include "Framework/Animation/TextureEffector.h"

#include <cmath>

#include "Framework/Entities/AnimExEntity.h"
#include "Framework/Entities/EntityFixture.h"
#include "Platform/Hge/Animation.h"

namespace
{
class TextureEffectorTest : public EntityFixture
{
  protected:
    // A registered animation entity over a 256-pixel-wide picture.
    CAnimExEntity* MakePicture()
    {
        CAnimExEntity* picture = new CAnimExEntity();
        // The rectangle starts at y = 8 and is not square, so a scroll that changed y or mixed up
        // width and height would be noticed.
        picture->SetAnimationCopy(hgeAnimation(0, 1, 1.0f, 0.0f, 8.0f, 256.0f, 128.0f));
        // From here on the manager owns the picture, and the tests never delete it themselves.
        m_manager->AddEntity(picture);
        return picture;
    }
    // Returns x and fills in the other values only where a pointer is given. The picture must have
    // an animation.
    static float RectX(const CAnimExEntity* picture, float* y = nullptr, float* w = nullptr,
                       float* h = nullptr)
    {
        float x = 0.0f, ry = 0.0f, rw = 0.0f, rh = 0.0f;
        picture->GetAnimation()->GetTextureRect(&x, &ry, &rw, &rh);
        if (y)
            *y = ry;
        if (w)
            *w = rw;
        if (h)
            *h = rh;
        return x;
    }
};
} // namespace

TEST_F(TextureEffectorTest, ScrollsTheRectangleWithoutWrappingAndKeepsItsSize)
{
    CAnimExEntity* picture = MakePicture();
    CTextureEffector* effector = CreateTextureEffector();
    ASSERT_NE(nullptr, effector);
    EXPECT_TRUE(effector->IsRegistered());
    EXPECT_EQ(1.0f, effector->GetSpeed());
    effector->AttachToAnimation(picture);
    effector->SetSpeed(64.0f);
    m_manager->Update(0.0f); // both join the manager's list

    // Half a second in steps of 0.125, which binary floats hold exactly, so the sums below carry
    // no rounding error.
    for (int i = 0; i < 4; ++i)
        m_manager->Update(0.125f);
    EXPECT_EQ(0.0f, RectX(picture)) << "not playing yet";

    effector->Play();
    for (int i = 0; i < 4; ++i)
        m_manager->Update(0.125f);
    EXPECT_FLOAT_EQ(32.0f, RectX(picture));

    effector->Stop(); // does nothing
    EXPECT_FALSE(effector->IsPaused());
    // 76 * 0.125 s = 9.5 s at speed 64 add 608 to the 32 from before: 640, two and a half widths
    // of the picture.
    for (int i = 0; i < 76; ++i)
        m_manager->Update(0.125f);
    float y = 0.0f, w = 0.0f, h = 0.0f;
    EXPECT_FLOAT_EQ(640.0f, RectX(picture, &y, &w, &h)) << "beyond the texture: the picture repeats";
    EXPECT_EQ(8.0f, y);
    EXPECT_EQ(256.0f, w);
    EXPECT_EQ(128.0f, h);

    picture->Stop(); // a paused parent pauses it
    m_manager->Update(1.0f);
    EXPECT_FLOAT_EQ(640.0f, RectX(picture));

    // NaN is refused and the old speed stays; a negative speed is valid and scrolls back.
    effector->SetSpeed(NAN);
    EXPECT_EQ(64.0f, effector->GetSpeed());
    effector->SetSpeed(-16.0f);
    picture->Go();
    // 640 - 16 = 624: the second spent paused is not made up for.
    m_manager->Update(1.0f);
    EXPECT_FLOAT_EQ(624.0f, RectX(picture));
}

TEST_F(TextureEffectorTest, DoesNothingWithoutAnAnimationToScroll)
{
    // Never deleted here, since an effector registers itself with the manager when it is built.
    CTextureEffector* orphan = new CTextureEffector();
    EXPECT_TRUE(orphan->IsRegistered()) << "the constructor registers it";
    orphan->Play();
    orphan->AttachToAnimation(nullptr);
    EXPECT_EQ(nullptr, orphan->GetParent());
    // Update is called directly, so each case runs at once without waiting for the manager to
    // merge the entity. Without a parent it must simply return.
    orphan->Update(1.0f);

    CTextureEffector* onProbe = new CTextureEffector();
    onProbe->AttachTo(Register("probe")); // any entity through the script's AttachTo
    onProbe->Play();
    onProbe->Update(1.0f);

    CAnimExEntity* bare = new CAnimExEntity(); // no animation
    m_manager->AddEntity(bare);
    CTextureEffector* onBare = new CTextureEffector();
    // An entity without an animation is still taken as parent; there is just nothing to scroll.
    onBare->AttachToAnimation(bare);
    onBare->Play();
    onBare->Update(1.0f);
    EXPECT_EQ(bare, onBare->GetParent());
}

// A plain TEST: without the fixture no manager is set up, and the factory answers with null.
TEST(TextureEffectorFactoryTest, GivesNothingWithoutAManager)
{
    EXPECT_EQ(nullptr, CreateTextureEffector());
}
