#include "lessons/LessonTestSupport.h"
#include "media/MediaTestSupport.h"

#include "lessons/LessonComponent.h"
#include "media/MyVideoComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>

/*  The lesson screen's own demonstration player: the screen starts the video
    when it shows, the picture lies over the player's surface, and the
    challenge view hides it (paused) until the demonstration view returns.
*/
TEST (LessonDemonstrationOnJack, TheLessonScreenPlaysItsDemonstrationAndHidesItForTheChallenge)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    const auto video = shell.pack.getDemonstrationFile ("three-patches");
    ASSERT_TRUE (MediaTest::fixture ("countdown-5s.mp4").copyFileTo (video));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));

    auto* lesson = shell.lesson();
    ASSERT_NE (lesson, nullptr);
    auto* player = dynamic_cast<MyVideoComponent*> (&lesson->getDemonstrationPlayer());
    ASSERT_NE (player, nullptr);
    auto& surface = player->getSurface();
    auto& top = shell.top();

    ASSERT_TRUE (pumpMessagesUntil ([&] { return surface.isPlaying() && top.getStatusText() == "Demonstration Playing"; }, 5000))
        << top.getStatusText();
    auto screen = MediaTest::captureWhenPictureShown ([&] { return surface.getScreenBounds().reduced (4); });
    saveScreenshot (screen, "media_lesson_demonstration");
    EXPECT_EQ (surface.getPictureScreenBounds(), surface.getScreenBounds());
    EXPECT_GT (MediaTest::videoShare (screen, surface.getScreenBounds().reduced (4)), 0.8);

    // The challenge view: the video pauses and its picture goes.
    ASSERT_TRUE (shell.showChallengeView());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! surface.isPlaying(); }, 3000)) << "state " << surface.getState();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! surface.getPictureWindow().isVisible(); }, 3000));
    screen = MediaTest::captureWhenPictureGone ([&] { return surface.getScreenBounds().reduced (4); });
    saveScreenshot (screen, "media_lesson_challenge_view");
    EXPECT_LT (MediaTest::videoShare (screen, surface.getScreenBounds().reduced (4)), 0.3);
}

/*  A user who goes on to the challenge at once, before the demonstration has
    started by itself, finds it stopped behind the challenge and the challenge's
    status left alone.
*/
TEST (LessonDemonstrationOnJack, GoingToTheChallengeBeforeTheVideoStartsKeepsItStopped)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    const auto video = shell.pack.getDemonstrationFile ("three-patches");
    ASSERT_TRUE (MediaTest::fixture ("countdown-5s.mp4").copyFileTo (video));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));

    auto* lesson = shell.lesson();
    ASSERT_NE (lesson, nullptr);
    auto* player = dynamic_cast<MyVideoComponent*> (&lesson->getDemonstrationPlayer());
    ASSERT_NE (player, nullptr);
    auto& surface = player->getSurface();

    ASSERT_TRUE (shell.showChallengeView());
    const auto challengeStatus = shell.top().getStatusText();
    pumpMessagesFor (1500);

    EXPECT_FALSE (surface.isPlayingOrStarting()) << "state " << surface.getState();
    EXPECT_EQ (shell.top().getStatusText(), challengeStatus);
    EXPECT_FALSE (surface.getPictureWindow().isVisible());
}
