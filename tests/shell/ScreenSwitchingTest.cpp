#include "shell/ShellTestSupport.h"

#include "gui/Module.h"
#include "gui/ScreenKind.h"
#include "lessons/HomeComponent.h"
#include "lessons/LessonTestSupport.h"
#include "lessons/StandaloneComponent.h"
#include "media/MediaTestSupport.h"
#include "shared/ResourcePaths.h"
#include "shell/SettingsFile.h"
#include "support/PackRecord.h"
#include "support/ProgramResources.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

namespace
{
/** The names of the lessons that the user document in memory holds finished, joined. */
juce::String finishedLessons (const UserProfile& user)
{
    juce::StringArray names;
    for (auto* section : user.getMaster()->getChildIterator())
        for (auto* level : section->getChildIterator())
            for (auto* lesson : level->getChildIterator())
                if (lesson->getStringAttribute ("finished") == "true")
                    names.add (lesson->getStringAttribute ("name"));
    return names.joinIntoString (", ");
}

/** Pumps until every readiness timer that still runs has had at least one tick. */
bool waitForTwoReadinessPeriods()
{
    constexpr int kReadinessPollMs = 60;
    return waitForTwoTimerPeriods (kReadinessPollMs);
}

/** A returning user on the home screen; the device is opened or not as asked. */
class ScreenSwitchingOnJack : public testing::Test
{
protected:
    void startAt (bool withDevice)
    {
        userFile = shell.writeUserFile ("Ada");
        shell.writeSettings (userFile, true);
        shell.start();
        ASSERT_TRUE (shell.waitForHome());
        shell.script->alertTitles.clear();

        if (! withDevice)
        {
            auto& manager = shell.top().getDeviceManager();
            auto setup = manager.getAudioDeviceSetup();
            setup.outputDeviceName = {};
            setup.inputDeviceName = {};
            manager.setAudioDeviceSetup (setup, true);
        }
    }

    TopComponent& top() { return shell.top(); }
    ShellFixture shell;
    juce::File userFile;
};

TEST_F (ScreenSwitchingOnJack, HomeShowsProgressAndTheNextLesson)
{
    startAt (true);
    auto* home = dynamic_cast<HomeComponent*> (top().getCurrentModule());
    ASSERT_NE (home, nullptr);

    for (auto* child : home->getChildren())
    {
        if (child->getName() == "lessonCountLabel")
        {
            EXPECT_EQ (dynamic_cast<juce::Label*> (child)->getText(), "1/2");
        }
        if (child->getName() == "lessonNameLabel")
        {
            EXPECT_EQ (dynamic_cast<juce::Label*> (child)->getText(), "Square Waves");
        }
        if (child->getName() == "startLessonButton")
        {
            EXPECT_TRUE (child->isVisible());
        }
    }

    EXPECT_EQ (top().getGuideText(), "Click the \"Start Lesson\" button to begin.");
    EXPECT_TRUE (saveScreenshot (top(), "shell_home").existsAsFile());
}

TEST_F (ScreenSwitchingOnJack, FillWidthKeepsSmallProgressVisible)
{
    EXPECT_EQ (HomeComponent::getFillWidth (1, 60, 516), 8);
    EXPECT_EQ (HomeComponent::getFillWidth (1, 200, 516), 5);
    EXPECT_EQ (HomeComponent::getFillWidth (24, 24, 516), 516);
    EXPECT_EQ (HomeComponent::getFillWidth (0, 24, 516), 0);
    EXPECT_EQ (HomeComponent::getFillWidth (3, 0, 516), 0);
    EXPECT_EQ (HomeComponent::getFillWidth (30, 24, 516), 516);
}

TEST_F (ScreenSwitchingOnJack, WithoutAnOutputDeviceOnlyHomeLaunches)
{
    startAt (false);
    ASSERT_TRUE (top().getAudioOutputDeviceName().isEmpty());

    // The synthesizer is refused for want of audio; its lesson file is not looked at.
    top().launchModule (ScreenKind::standalone, true);
    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "You have no audio output device selected!" }));
    EXPECT_EQ (shell.script->audioSettingsShown, 1);
    EXPECT_EQ (top().getModuleKind(), ScreenKind::home);
    EXPECT_FALSE (shell.window->isCommandEnabled (MainWindow::loadPresetCommand));

    // A lesson whose file is missing as well: one refusal, for audio.
    shell.script->alertTitles.clear();
    top().launchModule (ScreenKind::lesson, true);
    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "You have no audio output device selected!" }));
    EXPECT_EQ (shell.script->audioSettingsShown, 2);

    // Home never fails.
    top().launchModule (ScreenKind::home, true);
    EXPECT_TRUE (shell.waitForHome());
}

TEST_F (ScreenSwitchingOnJack, MissingLessonFileIsReportedOrOfferedForDownload)
{
    startAt (true);
    ASSERT_TRUE (top().getAudioOutputDeviceName().isNotEmpty());
    ASSERT_FALSE (top().getCurrentLessonIndexFile().existsAsFile());
    EXPECT_TRUE (top().getCurrentLessonIndexFile().getFullPathName().endsWith (
        "Challenges/Brimvale/Level 1/Square Waves/Index.xml"));

    top().launchCurrentLesson();
    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "The lesson file is missing" }));
    EXPECT_EQ (top().getModuleKind(), ScreenKind::home);
    EXPECT_FALSE (top().isLessonInProgress());

    // A lesson of a pack that is not installed offers the download.
    shell.script->alertTitles.clear();
    top().getUserProfile().goToLesson ("Deep Bass");
    ASSERT_EQ (top().getUserProfile().getCurrentLesson(), "Deep Bass");
    shell.script->alertAnswers.push_back (false);
    top().launchModule (ScreenKind::lesson, true);
    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "You haven't downloaded this lesson yet" }));
    EXPECT_EQ (top().getModuleKind(), ScreenKind::home);
}

// A refusal away from the home screen brings the home screen up first, which moves on to the
// first lesson left to do. What the student is told is about the refused lesson all the same.
TEST_F (ScreenSwitchingOnJack, ARefusalAwayFromHomeSpeaksOfTheRefusedLesson)
{
    // Bass Pack is installed, but its lesson's files are not there.
    ScopedProgramResources programResources { getProgramResourcesFolder(), [] (const juce::File&) {} };
    ASSERT_TRUE (recordPacksInstalled (programResources.resources, { "Bass Pack" }));
    startAt (true);
    auto& profile = top().getUserProfile();

    // The first lesson left after "Square Waves" is one of another pack, listed in every pack's
    // view, whose files are missing.
    profile.goToLesson ("Deep Bass");
    gCurrentLessonElement->removeAttribute ("integration");
    profile.goToLesson ("Square Waves");
    gCurrentLessonElement->setAttribute ("finished", "true");

    top().launchModule (ScreenKind::standalone, true);
    ASSERT_EQ (top().getModuleKind(), ScreenKind::standalone);
    profile.goToLesson ("Square Waves");
    top().launchModule (ScreenKind::lesson, true);

    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "The lesson file is missing" }));
    EXPECT_EQ (top().getModuleKind(), ScreenKind::home);
    EXPECT_EQ (profile.getCurrentLesson(), "Deep Bass");
}

TEST_F (ScreenSwitchingOnJack, StatusTextAndStars)
{
    startAt (true);
    top().setStatusText ("Playing", juce::dontSendNotification, true);
    EXPECT_EQ (top().getStatusText(), "Playing");
    EXPECT_EQ (top().getStandingStatus(), "Hey Ada");

    top().showStarRating (0);
    EXPECT_EQ (top().getStatusText(), "You can do better");
    top().showStarRating (4);
    EXPECT_EQ (top().getStatusText(), "Perfect!");
    EXPECT_EQ (top().getStarCount(), 4);
    top().clearStarRating();
    EXPECT_FALSE (top().areStarsShown());
}

TEST_F (ScreenSwitchingOnJack, LeavingHomeAsksNothingAndDisablesSendScore)
{
    startAt (true);
    shell.window->setSendScoreEnabled (true);
    EXPECT_TRUE (top().confirmLeaveModule ("Are you sure you want to launch the synth?", true, false));
    EXPECT_TRUE (shell.script->alertTitles.isEmpty());
    EXPECT_FALSE (shell.window->isCommandEnabled (MainWindow::sendScoreCommand));
}

// The student opens a task and, while it still loads, the synthesizer from the menu, then
// closes that and is home again. The task was never shown and no other lesson was opened:
// none may be marked finished, neither by the task's own timer nor by a late tick of it.
TEST (ScreenSwitchingFromALoadingTask, FinishesNoLessonThatWasNotOpened)
{
    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::task));
    auto& top = shell.top();
    ASSERT_EQ (finishedLessons (shell.user()), juce::String());

    shell.user().goToLesson (LessonPackFixture::task);
    top.launchCurrentLesson();
    ASSERT_NE (shell.task(), nullptr);
    ASSERT_FALSE (top.isScreenShown()) << "the task is still loading";

    shell.shell.window->getCommandManager().invokeDirectly (MainWindow::launchSynthCommand, false);
    for (auto id : { TopComponent::homeReadyTimer, TopComponent::lessonReadyTimer, TopComponent::quizReadyTimer,
                     TopComponent::taskReadyTimer })
        EXPECT_FALSE (top.isTimerRunning (id)) << "only the synthesizer's readiness timer runs; not " << id;
    EXPECT_TRUE (top.isTimerRunning (TopComponent::standaloneReadyTimer));
    ASSERT_TRUE (
        pumpMessagesUntil ([&] { return top.getModuleKind() == ScreenKind::standalone && top.isScreenShown(); }, 20000));
    ASSERT_TRUE (waitForTwoReadinessPeriods());
    EXPECT_EQ (finishedLessons (shell.user()), juce::String()) << "on the synthesizer";

    // A tick of the task's timer that was already on its way finds the synthesizer: not its screen.
    top.timerCallback (TopComponent::taskReadyTimer);
    EXPECT_EQ (finishedLessons (shell.user()), juce::String()) << "after a late tick of the task's timer";

    auto* standalone = dynamic_cast<StandaloneComponent*> (top.getCurrentModule());
    ASSERT_NE (standalone, nullptr);
    shell.shell.script->alertAnswers.push_back (true);
    LessonShell::click (standalone->findButton ("xButton"));
    ASSERT_TRUE (shell.shell.waitForHome());
    ASSERT_TRUE (waitForTwoReadinessPeriods());

    EXPECT_EQ (finishedLessons (shell.user()), juce::String()) << "at home";
    EXPECT_EQ (shell.shell.script->alertTitles, juce::StringArray ({ "Are you sure you want to close the synth?" }));
    for (const auto& lesson : { LessonPackFixture::threePatches, LessonPackFixture::task })
        EXPECT_EQ (shell.readLessonFromDisk (lesson)->getStringAttribute ("finished"), juce::String ("false"))
            << lesson;
}

// An add-on pack installs its lessons among those of the built-in pack it adds to. Whichever
// pack the table of contents shows, a lesson's files are looked for where its pack put them,
// and a built-in task opens in an add-on pack's view.
TEST (ScreenSwitchingInPackViewsOnJack, EveryViewFindsALessonInThePackThatHoldsIt)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    {
        auto props = juce::parseXML (userFile);
        ASSERT_NE (props, nullptr);
        props->getChildByName ("loadedPacks")->createNewChildElement ("pack")->setAttribute ("name", "Bass Pack");
        auto* level = props->getChildByName ("master")->getChildByName ("section")->getChildByName ("level");
        level->getChildByAttribute ("name", "Square Waves")->setAttribute ("type", "task");
        ASSERT_TRUE (props->writeTo (userFile));
    }
    shell.writeSettings (userFile, true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    ASSERT_TRUE (shell.waitForAudioOutput());
    auto& top = shell.top();
    auto& profile = top.getUserProfile();

    // Resources of the test's own: the add-on's outline and the built-in task's video.
    const auto savedResources = gResourcesPath;
    const auto resources = shell.home.getFolder().getChildFile ("Resources");
    const auto addOnMaster = resources.getChildFile ("Challenges/Bass Pack/Master.xml");
    ASSERT_TRUE (addOnMaster.create());
    ASSERT_TRUE (addOnMaster.replaceWithText ("<master name=\"Bass Pack\" minimumVornixVersion=\"16600\" "
                                              "trueLessonPack=\"Brimvale\"/>"));
    const auto taskVideo = resources.getChildFile ("Demonstrations/Brimvale/Level 1/Square Waves/Demo.mp4");
    ASSERT_TRUE (taskVideo.getParentDirectory().createDirectory());
    ASSERT_TRUE (MediaTest::fixture ("countdown-5s.mp4").copyFileTo (taskVideo));
    gResourcesPath = resources.getFullPathName() + gPathSeparator;

    for (const auto* view : { "Brimvale", "Bass Pack" })
    {
        SCOPED_TRACE (view);
        ASSERT_TRUE (top.changeLessonPack (view, false));
        ASSERT_TRUE (shell.waitForHome());

        profile.goToLesson ("Deep Bass");
        EXPECT_EQ (top.getCurrentLessonIndexFile(),
                   resources.getChildFile ("Challenges/Brimvale/Level 1/Deep Bass/Index.xml"));
        EXPECT_EQ (top.getDemonstrationVideo(),
                   resources.getChildFile ("Demonstrations/Brimvale/Level 1/Deep Bass/Demo.mp4"));

        profile.goToLesson ("Square Waves");
        EXPECT_EQ (top.getDemonstrationVideo(), taskVideo);
        top.launchCurrentLesson();
        EXPECT_TRUE (shell.script->alertTitles.isEmpty()) << shell.script->alertTitles.joinIntoString (", ");
        EXPECT_TRUE (pumpMessagesUntil ([&] { return top.getModuleKind() == ScreenKind::task && top.isScreenShown(); },
                                        20000));
        shell.script->alertTitles.clear();
        top.launchModule (ScreenKind::home, true);
    }

    shell.window.reset();
    gResourcesPath = savedResources;
}
} // namespace
