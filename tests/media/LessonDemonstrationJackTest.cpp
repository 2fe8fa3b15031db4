#include "lessons/LessonTestSupport.h"
#include "media/MediaTestSupport.h"

#include "lessons/LessonComponent.h"
#include "media/MyVideoComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>

/*  The lesson screen's own demonstration player, on a three-patch lesson whose
    demonstration is the countdown video.
*/
class LessonDemonstrationOnJack : public testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
            GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

        ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
        ASSERT_TRUE (MediaTest::fixture ("countdown-5s.mp4").copyFileTo (shell.pack.getDemonstrationFile ("three-patches")));
        ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
        ASSERT_NE (shell.lesson(), nullptr);
        player = dynamic_cast<MyVideoComponent*> (&shell.lesson()->getDemonstrationPlayer());
        ASSERT_NE (player, nullptr);
    }

    VLCComponent& surface() { return player->getSurface(); }

    LessonShell shell;
    MyVideoComponent* player = nullptr;
};

/*  The screen starts the video when it shows, the picture lies over the
    player's surface, and the challenge view hides it (paused).
*/
TEST_F (LessonDemonstrationOnJack, TheLessonScreenPlaysItsDemonstrationAndHidesItForTheChallenge)
{
    auto& top = shell.top();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return surface().isPlaying() && top.getStatusText() == "Demonstration Playing"; }, 5000))
        << top.getStatusText();
    auto screen = MediaTest::captureWhenPictureShown ([&] { return surface().getScreenBounds().reduced (4); });
    saveScreenshot (screen, "media_lesson_demonstration");
    EXPECT_EQ (surface().getPictureScreenBounds(), surface().getScreenBounds());
    EXPECT_GT (MediaTest::videoShare (screen, surface().getScreenBounds().reduced (4)), 0.8);

    // The challenge view: the video pauses and its picture goes.
    ASSERT_TRUE (shell.showChallengeView());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! surface().isPlaying(); }, 3000)) << "state " << surface().getState();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! surface().getPictureWindow().isVisible(); }, 3000));
    screen = MediaTest::captureWhenPictureGone ([&] { return surface().getScreenBounds().reduced (4); });
    saveScreenshot (screen, "media_lesson_challenge_view");
    EXPECT_LT (MediaTest::videoShare (screen, surface().getScreenBounds().reduced (4)), 0.3);
}

/*  A user who goes on to the challenge at once, before the demonstration has
    started by itself, finds it stopped behind the challenge and the challenge's
    status left alone.
*/
TEST_F (LessonDemonstrationOnJack, GoingToTheChallengeBeforeTheVideoStartsKeepsItStopped)
{
    ASSERT_TRUE (shell.showChallengeView());
    const auto challengeStatus = shell.top().getStatusText();
    // The wake-up that would have started the video, then any click it posted.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player->getWatchState() != VideoWatcher::WatchState::startOnWake; }));
    ASSERT_TRUE (deliverMessagesPostedSoFar());

    EXPECT_FALSE (surface().isPlayingOrStarting()) << "state " << surface().getState();
    EXPECT_EQ (shell.top().getStatusText(), challengeStatus);
    EXPECT_FALSE (surface().getPictureWindow().isVisible());
}
