#include "shell/ShellTestSupport.h"

#include "media/HelpVideoComponent.h"
#include "media/HelpVideoWindow.h"
#include "media/MediaTestSupport.h"
#include "shared/ResourcePaths.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>

/*  What the asker of a help video wants done once the video's window has closed (show the main
    window at the end of a first run, show a challenge, check a patch), through the real shell
    and help-video window on the JACK server: it is done once, for its own video, after the
    window has gone.
*/
namespace
{
bool jackAvailable() { return std::getenv ("JACK_DEFAULT_SERVER") != nullptr; }

/** The help-video window of `top` plays `videoName` (the file's name without its extension). */
bool playsVideo (TopComponent& top, const juce::String& videoName)
{
    auto* window = top.getHelpVideoWindow();
    return window != nullptr && window->isVisible() && window->getPlayer().getVideoName() == videoName
        && window->getPlayer().getSurface().isPlaying();
}

/** Closes the help-video window with its close button and waits until the shell has deleted it. */
bool closeHelpVideo (TopComponent& top)
{
    auto* window = top.getHelpVideoWindow();
    if (window == nullptr)
        return false;

    window->closeButtonPressed();
    return pumpMessagesUntil ([&] { return top.getHelpVideoWindow() == nullptr; }, 5000);
}

/** A returning user on the home screen who wants help videos played automatically; the videos
    are the program's own. */
class HelpVideoFollowUpsOnJack : public testing::Test
{
protected:
    void SetUp() override
    {
        if (! jackAvailable())
            GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

        shell.writeSettings (shell.writeUserFile ("Ada"), true);
        shell.start();
        ASSERT_TRUE (shell.waitForHome());
        top().getUserProfile().autoLaunchHelpVids = true;
    }

    TopComponent& top() { return shell.top(); }

    ShellFixture shell;
    int introFollowUps = 0;
    int quizFollowUps = 0;
};
} // namespace

// A follow-up that asks for the next video: that video opens in a window of its own, which
// the closed one's deletion does not take with it, and each follow-up runs once.
TEST_F (HelpVideoFollowUpsOnJack, AFollowUpRunsOnceAfterItsWindowHasGoneAndMayOpenTheNextVideo)
{
    top().launchHelpVideoIfAutomatic ("Intro", "introVidWatched", [this] {
        ++introFollowUps;
        EXPECT_EQ (top().getHelpVideoWindow(), nullptr) << "the closed window is gone before the follow-up runs";
        top().launchHelpVideoIfAutomatic ("Quiz", "quizVidWatched", [this] { ++quizFollowUps; });
    });
    ASSERT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "Intro"); }));

    top().getHelpVideoWindow()->closeButtonPressed();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return introFollowUps == 1; }));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "Quiz"); }))
        << "the video the follow-up asked for was closed with the window before it";

    ASSERT_TRUE (closeHelpVideo (top()));
    EXPECT_EQ (quizFollowUps, 1);

    // A pack's launch video, opened by its path, replaces nothing and runs nothing when it closes.
    top().openHelpVideoWindow (MediaTest::fixture ("countdown-5s.mp4").getFullPathName(), "Low End", false);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "countdown-5s"); }));
    ASSERT_TRUE (closeHelpVideo (top()));
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    EXPECT_EQ (introFollowUps, 1);
    EXPECT_EQ (quizFollowUps, 1);
}

// The user closes a video just as a screen asks for the next one, before the shell has dealt
// with the close: the close does what its own video's asker wanted, and the new video plays on.
TEST_F (HelpVideoFollowUpsOnJack, ACloseOnItsWayRunsItsOwnVideosFollowUpAndSparesTheNextVideo)
{
    top().launchHelpVideoIfAutomatic ("Intro", "introVidWatched", [this] { ++introFollowUps; });
    ASSERT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "Intro"); }));

    top().getHelpVideoWindow()->closeButtonPressed();
    top().launchHelpVideoIfAutomatic ("Quiz", "quizVidWatched", [this] { ++quizFollowUps; });

    ASSERT_TRUE (pumpMessagesUntil ([this] { return introFollowUps + quizFollowUps > 0; }));
    EXPECT_EQ (introFollowUps, 1);
    EXPECT_EQ (quizFollowUps, 0);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "Quiz"); }));

    ASSERT_TRUE (closeHelpVideo (top()));
    EXPECT_EQ (introFollowUps, 1);
    EXPECT_EQ (quizFollowUps, 1);
}

// A newcomer's first run ends with the "Intro" video, whose close shows the main window. Later
// the newcomer downloads a pack, whose launch video plays; closing it does not lay the main
// window out again (it would jump back to the middle of the screen).
TEST (FirstRunHelpVideoOnJack, TheFirstRunsFollowUpIsNotRunAgainWhenAPacksLaunchVideoCloses)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    ShellFixture shell;
    shell.script->newUsers.push_back ({ true, "Bea", true });
    shell.script->savedFiles.push_back (shell.home.getFolder().getChildFile ("Bea.syn"));
    shell.start();
    auto& top = shell.top();

    ASSERT_TRUE (pumpMessagesUntil ([&] { return playsVideo (top, "Intro"); }, 10000));
    EXPECT_FALSE (shell.window->isVisible()) << "the first run shows the window once the video has closed";
    ASSERT_TRUE (closeHelpVideo (top));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.window->isVisible(); }));

    // The pack lies in a Resources folder of the test's own: its outline adds a lesson to the
    // built-in course, and it has a launch video.
    const auto savedResources = gResourcesPath;
    const auto resources = shell.home.getFolder().getChildFile ("Resources");
    const auto pack = resources.getChildFile ("Challenges/Extra");
    ASSERT_TRUE (pack.createDirectory());
    ASSERT_TRUE (pack.getChildFile ("Master.xml")
                     .replaceWithText ("<master name=\"Extra\" version=\"100\" minimumVornixVersion=\"16600\" "
                                       "trueLessonPack=\"Brimvale\"><level id=\"100\"><lesson name=\"Extra One\" "
                                       "path=\"05 Extra One\" type=\"challenge\" id=\"250\" ul=\"false\" "
                                       "finished=\"false\" score=\"0\"/></level></master>"));
    const auto launchVideo = resources.getChildFile ("Demonstrations/Extra/Launch.mp4");
    ASSERT_TRUE (launchVideo.getParentDirectory().createDirectory());
    ASSERT_TRUE (MediaTest::fixture ("countdown-5s.mp4").copyFileTo (launchVideo));
    gResourcesPath = resources.getFullPathName() + gPathSeparator;

    // The download window closes asking for the pack: the shell switches to it and plays its
    // launch video, which stays open while the pack's home screen comes.
    shell.script->onDownloadWindow = [] (const juce::String&, bool, const juce::String&)
    { return juce::String ("Extra"); };
    top.onlineRequestFinished ("launchDownload", "<download/>");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return playsVideo (top, "Launch"); }, 10000));
    EXPECT_EQ (top.getUserProfile().getCurrentLessonPack(), "Extra");
    EXPECT_TRUE (shell.waitForHome());

    // The newcomer has moved the main window.
    const juce::Point<int> moved (40, 30);
    shell.window->setTopLeftPosition (moved);
    ASSERT_EQ (shell.window->getPosition(), moved);

    ASSERT_TRUE (closeHelpVideo (top));
    EXPECT_FALSE (top.isTimerRunning (TopComponent::showWindowTimer));
    constexpr int kShowWindowDelayMs = 300;
    ASSERT_TRUE (waitForTwoTimerPeriods (kShowWindowDelayMs));
    EXPECT_EQ (shell.window->getPosition(), moved);

    shell.window.reset();
    gResourcesPath = savedResources;
}
