#include "shell/ShellTestSupport.h"

#include "lessons/LessonTestSupport.h"
#include "media/HelpVideoComponent.h"
#include "media/HelpVideoWindow.h"
#include "media/MediaTestSupport.h"
#include "shared/ResourcePaths.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>

/*  What the asker of a help video wants done once the video's window has closed (show the main
    window at the end of a first run, show a challenge, check a patch), through the real shell
    and help-video window on the JACK server: it is done once, after the window has gone, also
    when other videos were opened in the window after it, and not when the window asks for the
    next lesson.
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

// Other videos opened in the window while an automatic one plays (one from the Help menu, a
// pack's launch video, another automatic one) keep what the first one's asker wanted: once the
// window closes, each follow-up runs once, in the order they were asked for.
TEST_F (HelpVideoFollowUpsOnJack, AVideoOpenedOverAnotherKeepsTheOthersFollowUp)
{
    juce::StringArray ran;
    top().launchHelpVideoIfAutomatic ("Intro", "introVidWatched", [&ran] { ran.add ("Intro"); });
    ASSERT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "Intro"); }));

    auto& mainWindow = *shell.window;
    ASSERT_TRUE (mainWindow.isCommandEnabled (MainWindow::demoVideoCommand));
    ASSERT_TRUE (mainWindow.getCommandManager().invokeDirectly (MainWindow::demoVideoCommand, false));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "Demo"); }));
    top().openHelpVideoWindow (MediaTest::fixture ("countdown-5s.mp4").getFullPathName(), "Low End", false);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "countdown-5s"); }));
    top().launchHelpVideoIfAutomatic ("Quiz", "quizVidWatched", [&ran] { ran.add ("Quiz"); });
    ASSERT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "Quiz"); }));
    EXPECT_TRUE (ran.isEmpty()) << "nothing runs while the window is open";

    ASSERT_TRUE (closeHelpVideo (top()));
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    EXPECT_EQ (ran.joinIntoString (", "), "Intro, Quiz");
    EXPECT_TRUE (mainWindow.isCommandEnabled (MainWindow::demoVideoCommand));
    EXPECT_TRUE (mainWindow.isCommandEnabled (MainWindow::newUserCommand));
}

// "NEXT LESSON" leaves the lesson that the videos' askers wanted something done in: their
// follow-ups are dropped, and the next lesson comes.
TEST_F (HelpVideoFollowUpsOnJack, TheNextLessonDropsTheFollowUpsOfTheVideosInTheWindow)
{
    const auto lessonVideo = MediaTest::fixture ("countdown-5s.mp4").getFullPathName();
    top().openHelpVideoWindow (lessonVideo, "Saw Waves", true);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "countdown-5s"); }));
    top().launchHelpVideoIfAutomatic ("Quiz", "quizVidWatched", [this] { ++quizFollowUps; });
    ASSERT_TRUE (pumpMessagesUntil ([this] { return playsVideo (top(), "Quiz"); }));

    auto& nextLesson = top().getHelpVideoWindow()->getPlayer().getNextLessonButton();
    ASSERT_TRUE (nextLesson.isVisible()) << "the window keeps the lesson's offer";
    nextLesson.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return top().getHelpVideoWindow() == nullptr; }, 5000));
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    EXPECT_EQ (quizFollowUps, 0);
    EXPECT_EQ (top().getUserProfile().getCurrentLesson(), "Square Waves");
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

// A new student submits the first patch and gets the automatic "Chal2" video, opens another
// video from the Help menu over it and then closes the window: the check that the submit asked
// for runs, once, and the challenge takes input again.
TEST (HelpVideoOverChallengeOnJack, ASubmitChecksOnceWhenTheWindowClosesAfterAHelpMenuVideoOverChal2)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    LessonShell lessons;
    ASSERT_TRUE (lessons.start (LessonPackFixture::threePatches, [] (juce::XmlElement& props) {
        props.setAttribute ("autoLaunchHelpVids", "true");
        props.setAttribute ("chal2VidWatched", "false");
    }));
    ASSERT_TRUE (lessons.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (lessons.showChallengeView());
    ASSERT_TRUE (lessons.clickNextAndWait()); // START
    lessons.answerWithHiddenPatch();

    struct CheckCounter : juce::Label::Listener
    {
        void labelTextChanged (juce::Label* label) override { checks += label->getText() == "Checking>" ? 1 : 0; }
        int checks = 0;
    } counter;
    auto& top = lessons.top();
    auto& challenge = lessons.challenge();
    top.getStatusLabel().addListener (&counter);

    LessonShell::click (challenge.findButton ("nextButton")); // SUBMIT
    ASSERT_TRUE (pumpMessagesUntil ([&] { return playsVideo (top, "Chal2"); }, 10000));

    auto& mainWindow = *lessons.shell.window;
    ASSERT_TRUE (mainWindow.isCommandEnabled (MainWindow::demoVideoCommand));
    ASSERT_TRUE (mainWindow.getCommandManager().invokeDirectly (MainWindow::demoVideoCommand, false));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return playsVideo (top, "Demo"); }, 10000));
    EXPECT_EQ (counter.checks, 0) << "the check waits for the window";

    ASSERT_TRUE (closeHelpVideo (top));
    EXPECT_TRUE (pumpMessagesUntil ([&] {
        return challenge.getNextMode() == ChallengeComponent::nextOrFinishMode && challenge.isAcceptingInput();
    }, 10000)) << "the check never ran; status \"" << top.getStatusText() << "\"";
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    EXPECT_EQ (counter.checks, 1);
    EXPECT_EQ (top.getStarCount(), 3);
    EXPECT_TRUE (mainWindow.isCommandEnabled (MainWindow::demoVideoCommand));
    top.getStatusLabel().removeListener (&counter);
}
