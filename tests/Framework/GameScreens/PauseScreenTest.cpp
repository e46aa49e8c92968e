// The pause overlay with a recording listener: the answer on a key or click,
// repeats during the fade-out, none once the listener is cleared or the
// screen is covered; the word fading with the screen.
#include "GameScreensFixture.h"

#include "Framework/Core/ResourceManager.h"
#include "Platform/Hge/Font.h"
#include "Screens/PauseScreen.h"

using gamescreens::GameScreensTest;

namespace
{
typedef GameScreensTest PauseScreenTest;

// Both lists grow together, one entry in each per answer. The opacity is read inside the callback,
// so it shows how far the fade had got at the moment of the answer. A test that never checks
// opacity may leave the screen pointer null.
class CRecordingListener : public CQuestionListener
{
  public:
    void OnYesNoAnswer(std::string question, bool yes) override
    {
        answers.push_back(question + (yes ? ":true" : ":false"));
        // -1 stands for no screen set and lies outside the 0 to 1 range of an opacity.
        opacityAtAnswer.push_back(screen ? screen->GetOpacity() : -1.0f);
    }
    std::vector<std::string> answers;
    std::vector<float> opacityAtAnswer;
    CPauseScreen* screen = nullptr;
};

// The level's side of the protocol: it clears the overlay's listener when it goes.
class CLevelStandIn : public CRecordingListener
{
  public:
    ~CLevelStandIn()
    {
        // The screen is reached through a plain pointer, so it must still exist when the level is
        // destroyed. The one test using this class runs no frame before that point.
        if (screen)
            screen->SetListener(nullptr);
    }
};

uint32_t FontColour()
{
    // The colour is read back from the font itself and shows what was last set on it, so the tests
    // call Render just before asking. A font that fails to load gives 0, which matches neither
    // expected colour.
    FontHandle handle = CResourceManager::GetInstance()->GetFont("data/Font/default.fnt", true);
    return handle.Get() ? handle.Get()->GetColor() : 0;
}
} // namespace

TEST_F(PauseScreenTest, AKeyAnswersBeforeTheFadeOutAndEachKeyDuringItAnswersAgain)
{
    Boot(0.05);
    CRecordingListener listener;
    CPauseScreen* pause = new CPauseScreen(&listener);
    listener.screen = pause;
    Merge();
    pause->Render();
    // The colour is laid out as alpha, red, green, blue: full red with alpha 0 here, against alpha
    // 0xFF once the fade-in is over.
    EXPECT_EQ(0x00FF0000u, FontColour()) << "invisible at creation";
    bool goneBeforeLastKey = false;
    Frames(20,
           [&](int turn)
           {
               // With 0.05 s frames the key in turn 6 comes after about 0.25 s, while the screen
               // is still fading in. The one in turn 8 falls into the fade-out that the first key
               // started, and the one in turn 18 finds no screen left, which makes two answers
               // from three keys.
               if (turn == 6 || turn == 8 || turn == 18)
                   platform::test::InjectKeyDown(HGEK_P);
               // The screen may be deleted by now, so its address is only compared with the
               // manager's list and never followed.
               if (turn == 18)
                   goneBeforeLastKey =
                       Manager()->GetEntities().end() ==
                       std::find(Manager()->GetEntities().begin(), Manager()->GetEntities().end(), pause);
           });
    ASSERT_EQ(2u, listener.answers.size()) << "one per key until the screen is gone";
    EXPECT_EQ("SetPaused:false", listener.answers[0]);
    EXPECT_LT(listener.opacityAtAnswer[0], 1.0f) << "the fade-in need not finish";
    EXPECT_TRUE(goneBeforeLastKey);
}

TEST_F(PauseScreenTest, TheWordIsRedAndOpaqueOnceFadedIn)
{
    Boot(0.05);
    CRecordingListener listener;
    CPauseScreen* pause = new CPauseScreen(&listener);
    Merge();
    // 15 frames of 0.05 s make 0.75 s, enough for the opacity to settle at exactly 1, which the
    // next check needs.
    Frames(15);
    EXPECT_EQ(1.0f, pause->GetOpacity());
    pause->Render();
    EXPECT_EQ(0xFFFF0000u, FontColour());
    // Drawn centred under (512, 284): red letters on either side of the centre line.
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(m_harness->Framebuffer(pixels, w, h));
    int redLeft = 0, redRight = 0;
    for (int y = 284; y < 284 + 40 && y < h; ++y)
        for (int x = 412; x < 612 && x < w; ++x)
        {
            // Pixels are stored row by row, so the index is y * w + x, widened to size_t before
            // the multiplication.
            const DWORD p = pixels[static_cast<size_t>(y) * w + x];
            // Red must be strong and green weak, so white or grey pixels do not count: 0xFFFF0000
            // passes with 255 and 0, 0xFFFFFFFF fails on its green.
            if (((p >> 16) & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0x40)
                ++(x < 512 ? redLeft : redRight);
        }
    EXPECT_GT(redLeft, 10);
    EXPECT_GT(redRight, 10);
    EXPECT_TRUE(listener.answers.empty());
    // No key or click was sent, so nothing has closed the screen. It is destroyed here while the
    // listener it points to is still in scope.
    pause->Destroy();
    Merge();
}

TEST_F(PauseScreenTest, AClickClosesItLikeAKey)
{
    Boot(0.05);
    CRecordingListener listener;
    CPauseScreen* pause = new CPauseScreen(&listener);
    listener.screen = pause;
    Merge();
    Frames(20,
           [&](int turn)
           {
               // Press and release go into separate turns, and the pair has to give one answer,
               // not one for each half.
               if (turn == 3)
                   platform::test::InjectMouseButton(HGEK_LBUTTON, true, 300, 300);
               if (turn == 4)
                   platform::test::InjectMouseButton(HGEK_LBUTTON, false, 300, 300);
           });
    EXPECT_EQ(1u, listener.answers.size());
}

TEST_F(PauseScreenTest, CoveredOnTheModalStackItClosesWithoutAnswering)
{
    Boot(0.05);
    CRecordingListener listener;
    CPauseScreen* pause = new CPauseScreen(&listener);
    CScreenEx* cover = new CScreenEx("cover");
    Merge();
    Manager()->PushModal(pause);
    Frames(20,
           [&](int turn)
           {
               // The cover goes on top one turn before the key, so the key in turn 6 arrives when
               // the pause screen is no longer the active one.
               if (turn == 5)
                   Manager()->PushModal(cover);
               if (turn == 6)
                   platform::test::InjectKeyDown(HGEK_P);
           });
    EXPECT_TRUE(listener.answers.empty());
    const auto& entities = Manager()->GetEntities();
    EXPECT_EQ(entities.end(), std::find(entities.begin(), entities.end(), pause)) << "closed itself";
    cover->Destroy();
    Merge();
}

TEST_F(PauseScreenTest, AKeyAfterTheLevelIsGoneIsNotAnswered)
{
    Boot(0.05);
    CPauseScreen* pause = nullptr;
    {
        // The inner block ends the level's life before any frame has run, so its destructor clears
        // the listener on a screen that still exists.
        CLevelStandIn level;
        pause = new CPauseScreen(&level);
        level.screen = pause;
        Merge();
    } // the level goes while its overlay lives
    EXPECT_EQ(nullptr, pause->GetListener());
    Frames(10,
           [&](int turn)
           {
               if (turn == 3)
                   platform::test::InjectKeyDown(HGEK_P);
           });
    const auto& entities = Manager()->GetEntities();
    EXPECT_EQ(entities.end(), std::find(entities.begin(), entities.end(), pause)) << "closed all the same";
}
