#include "gui/ScreenKind.h"
#include "lessons/LessonTestSupport.h"
#include "media/HelpVideoWindow.h"
#include "media/MyVideoComponent.h"
#include "shared/ResourcePaths.h"
#include "support/JackRecorder.h"
#include "support/ScreenChecks.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

namespace
{
class LessonScreenJack : public testing::Test
{
protected:
    LessonShell shell;

    ChallengeComponent& challenge() { return shell.challenge(); }
    juce::StringArray& alerts() { return shell.shell.script->alertTitles; }

    /** A record as a challenge leaves it after its second of three patches. */
    static void addRecord (juce::XmlElement& props, const juce::String& record)
    {
        auto* lesson = findLessonElement (props, LessonPackFixture::threePatches);
        lesson->addChildElement (juce::parseXML (record).release());
    }
};

const juce::String kSecondPatchRecord = R"(<progress presetCount="2" isRetrying="0"><randInts p0="2" p1="0" p2="1"/>
    <retries p0="1"/><scores p0="3" p1="0" p2="0"/></progress>)";
} // namespace

// A program started again offers to resume the saved challenge once, and goes
// on at the saved patch with the saved order, stars and retries.
TEST_F (LessonScreenJack, ResumesASavedChallengeWhereItWasLeft)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, [] (juce::XmlElement& props) { addRecord (props, kSecondPatchRecord); }));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));

    shell.shell.script->alertAnswers.push_back (true);
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return challenge().getNextMode() == ChallengeComponent::submitMode
                                                 && challenge().isAcceptingInput() && ! challenge().isSwitchPending(); }));
    EXPECT_EQ (alerts(), juce::StringArray ("This challenge was previously ended mid-progress"));
    EXPECT_EQ (challenge().getCurrentPosition(), 2);
    EXPECT_EQ (challenge().getPlayOrder(), juce::Array<int> ({ 2, 0, 1 }));
    EXPECT_EQ (challenge().getRetryList(), juce::Array<int> ({ 1 }));
    EXPECT_EQ (shell.top().getStatusText(), "PATCH 3 OF 3");
    EXPECT_TRUE (challenge().getCurrentPatchFile().endsWith ("Dark.xml")) << "file index 1 at position 2";

    // Switching views back and forth asks nothing more and restores the status.
    shell.click (shell.lesson()->findButton ("vidButton"));
    EXPECT_EQ (shell.top().getStatusText(), "Demonstration Stopped");
    ASSERT_TRUE (shell.showChallengeView());
    EXPECT_EQ (shell.top().getStatusText(), "PATCH 3 OF 3");
    EXPECT_EQ (alerts().size(), 1);

    shell.answerWithHiddenPatch();
    ASSERT_TRUE (shell.clickNextAndWait());
    EXPECT_TRUE (challenge().isRetrying());
    ASSERT_TRUE (shell.clickNextAndWait());
    EXPECT_EQ (shell.top().getStatusText(), "RETRY PATCH 2");
}

// "restart" (or Escape) removes the record before the first patch; a record
// that does not fit the challenge is removed without a question.
TEST_F (LessonScreenJack, RestartOrAnUnfitRecordStartsAfresh)
{
    for (const bool fits : { true, false })
    {
        SCOPED_TRACE (fits ? "restart" : "unfit record");
        LessonShell fresh;
        const auto record = fits ? kSecondPatchRecord : kSecondPatchRecord.replace ("p2=\"1\"/>", "p2=\"7\"/>");
        ASSERT_TRUE (fresh.start (LessonPackFixture::threePatches, [&] (juce::XmlElement& props) { addRecord (props, record); }));
        ASSERT_TRUE (fresh.launch (LessonPackFixture::threePatches));
        fresh.shell.script->alertAnswers.push_back (false);
        ASSERT_TRUE (fresh.showChallengeView());
        pumpMessagesFor (300);

        EXPECT_EQ (fresh.shell.script->alertTitles.size(), fits ? 1 : 0);
        EXPECT_EQ (fresh.readLessonFromDisk (LessonPackFixture::threePatches)->getChildByName ("progress"), nullptr);
        EXPECT_EQ (fresh.challenge().getCurrentPosition(), 0);
        if (fits)
        {
            ASSERT_TRUE (pumpMessagesUntil ([&] { return fresh.challenge().getNextMode() == ChallengeComponent::submitMode; }));
            EXPECT_EQ (fresh.top().getStatusText(), "PATCH 1 OF 3");
        }
        else
        {
            EXPECT_EQ (fresh.challenge().getNextMode(), ChallengeComponent::startMode) << "waits for START";
        }
    }
}

// Leaving half-way asks first and keeps the record; a challenge not yet
// started is left without a question.
TEST_F (LessonScreenJack, LeavingMidWayAsksAndKeepsTheRecord)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (shell.clickNextAndWait());
    shell.answerWithHiddenPatch();
    ASSERT_TRUE (shell.clickNextAndWait());

    shell.shell.script->alertAnswers.push_back (false);
    shell.click (shell.lesson()->findButton ("xButton"));
    ASSERT_EQ (alerts().size(), 1);
    EXPECT_EQ (alerts()[0], "Are you sure you want to exit the current lesson?");
    EXPECT_EQ (shell.shell.script->alertMessages[0], "Your progress will be saved and you can resume later.");
    EXPECT_NE (shell.lesson(), nullptr) << "cancel stays";

    shell.shell.script->alertAnswers.push_back (true);
    shell.click (shell.lesson()->findButton ("xButton"));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().getModuleKind() == ScreenKind::home; }));
    EXPECT_NE (shell.readLessonFromDisk (LessonPackFixture::threePatches)->getChildByName ("progress"), nullptr);

    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    alerts().clear();
    shell.click (shell.lesson()->findButton ("xButton"));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().getModuleKind() == ScreenKind::home; }));
    EXPECT_TRUE (alerts().isEmpty()) << "nothing started, nothing to save";
}

// Every wrong answer: the lesson fails, nothing is stored, and exit goes home
// without moving on.
TEST_F (LessonScreenJack, AFailedLessonStoresNothing)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (shell.playToTheEnd (false));

    auto* finish = shell.lesson()->getFinishPanel();
    EXPECT_EQ (finish->getStars(), 0);
    EXPECT_FALSE (finish->hasPassed());
    EXPECT_TRUE (saveScreenshot (shell.top(), "finish_failed").existsAsFile());
    const auto saved = shell.readLessonFromDisk (LessonPackFixture::threePatches);
    EXPECT_EQ (saved->getStringAttribute ("finished"), "false");
    EXPECT_EQ (saved->getIntAttribute ("score"), 0);
    EXPECT_EQ (shell.readLessonFromDisk (LessonPackFixture::nextLesson)->getStringAttribute ("ul"), "false");

    juce::Button* repeat = nullptr;
    juce::Button* exitButton = nullptr;
    for (auto* child : finish->getChildren())
    {
        if (child->getName() == "tryAgainButton")
            repeat = dynamic_cast<juce::Button*> (child);
        if (child->getName() == "exitButton")
            exitButton = dynamic_cast<juce::Button*> (child);
        if (child->getName() == "nextLessonButton" || child->getName() == "facebookButton")
        {
            EXPECT_FALSE (child->isVisible()) << child->getName();
        }
    }
    ASSERT_NE (repeat, nullptr);
    ASSERT_NE (exitButton, nullptr);
    EXPECT_TRUE (repeat->isVisible() && exitButton->isVisible());
    EXPECT_EQ (repeat->getWidth(), 107) << "the large repeat key";

    LessonShell::click (exitButton);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().getModuleKind() == ScreenKind::home; }));
    EXPECT_EQ (shell.user().getCurrentLesson(), LessonPackFixture::threePatches) << "a fail does not move on";
}

// Broken lesson packs: a corrupt Index.xml or one naming a file outside the
// lesson sends the user home with the alert; missing and corrupt patches are
// skipped with one star; a missing or unreadable clip or response sound
// leaves that sound silent after its alert.
TEST_F (LessonScreenJack, BrokenPacksTakeTheirPaths)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));

    for (const auto* name : { LessonPackFixture::corrupt, LessonPackFixture::hostile })
    {
        SCOPED_TRACE (name);
        alerts().clear();
        shell.user().goToLesson (name);
        shell.top().launchCurrentLesson();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return alerts().contains ("The Challenge file is corrupt"); }, 20000));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().getModuleKind() == ScreenKind::home && shell.top().isScreenShown(); }));
    }

    // A lesson without its demonstration and without "noVid" is not started.
    ASSERT_TRUE (shell.pack.getDemonstrationFile ("next-lesson").deleteFile());
    alerts().clear();
    shell.user().goToLesson (LessonPackFixture::nextLesson);
    shell.top().launchCurrentLesson();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return alerts().contains ("Demonstration is missing"); }, 20000));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().getModuleKind() == ScreenKind::home && shell.top().isScreenShown(); }));

    // Response sounds: the three-star one exists but is no sound; the others are missing.
    const juce::TemporaryFile audio;
    ASSERT_TRUE (audio.getFile().createDirectory());
    ASSERT_TRUE (audio.getFile().getChildFile ("Response3Stars.mp3").replaceWithText ("no sound here"));
    const auto savedAudioPath = gAudioResourcesPath;
    gAudioResourcesPath = audio.getFile().getFullPathName() + gPathSeparator;

    alerts().clear();
    ASSERT_TRUE (shell.launch (LessonPackFixture::missingParts));
    EXPECT_TRUE (alerts().isEmpty()) << "no clip alert while the screen loads";
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (shell.playToTheEnd (true));
    gAudioResourcesPath = savedAudioPath;

    EXPECT_TRUE (alerts().contains ("Uh Oh! Patch Gone.xml is missing"));
    EXPECT_TRUE (alerts().contains ("Uh Oh! Patch Broken.xml is corrupt"));
    EXPECT_TRUE (alerts().contains ("Uh Oh! The MIDI for patch Bright.xml is missing"));
    EXPECT_TRUE (alerts().contains ("The audio response file is missing"));
    EXPECT_FALSE (challenge().getSynthHost().getSynthAudioSource()->sequenceLoaded.load())
        << "the last patch's clip is unreadable: play stays silent";

    const auto best = challenge().getBestStars();
    EXPECT_EQ (best.size(), 3);
    float total = 0.0f;
    for (auto stars : best)
        total += stars;
    EXPECT_EQ (total, 5.0f) << "3 for the right answer, 1 for each skipped patch";
    EXPECT_EQ (shell.lesson()->getFinishPanel()->getStars(), 1);
}

// The task screen shows after its wait, plays its demonstration, is finished
// as soon as it shows, and its next and close buttons move the user on; the
// last task, with nothing else left to finish, ends the course.
TEST_F (LessonScreenJack, TaskScreenPlaysItsDemonstrationAndMovesOn)
{
    const auto onlyTheTasksLeft = [] (juce::XmlElement& props) {
        auto* level = props.getChildByName ("master")->getChildByName ("section")->getChildByName ("level");
        for (auto* lesson : level->getChildWithTagNameIterator ("lesson"))
            if (lesson->getStringAttribute ("type") != "task")
                lesson->setAttribute ("finished", "true");
    };
    ASSERT_TRUE (shell.start (LessonPackFixture::task, onlyTheTasksLeft));
    const auto launched = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (shell.launch (LessonPackFixture::task));
    EXPECT_GE (juce::Time::getMillisecondCounter() - launched, 23u * 60u) << "24 polls before it shows";

    auto* task = shell.task();
    ASSERT_NE (task, nullptr);
    auto* player = dynamic_cast<MyVideoComponent*> (&task->getDemonstrationPlayer());
    ASSERT_NE (player, nullptr);
    EXPECT_TRUE (player->isVisible());
    EXPECT_TRUE (player->getSurface().getMediaPath().endsWith ("Demo.mp4"));
    EXPECT_EQ (shell.readLessonFromDisk (LessonPackFixture::task)->getStringAttribute ("finished"), "true");
    EXPECT_TRUE (task->findButton ("nextLessonButton")->isVisible());
    EXPECT_EQ (shell.top().getGuideText(), "");
    EXPECT_TRUE (saveScreenshot (shell.top(), "task").existsAsFile());

    shell.click (task->findButton ("nextLessonButton"));
    EXPECT_EQ (shell.user().getCurrentLesson(), LessonPackFixture::lastTask);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().isScreenShown() && shell.task() != nullptr && shell.task()->isVisible(); }, 10000));
    EXPECT_FALSE (shell.task()->findButton ("nextLessonButton")->isVisible()) << "the course's last lesson left";
    EXPECT_EQ (shell.top().getGuideText(), "You have reached the end of the course.");

    alerts().clear();
    shell.click (shell.task()->findButton ("xButton"));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().getModuleKind() == ScreenKind::home; }));
    EXPECT_TRUE (alerts().isEmpty()) << "closing a task asks nothing";
    EXPECT_FALSE (shell.top().isLessonInProgress());
}

// What the task screen shows, as drawn on the real main window: nothing loose beside the
// NEXT button, and a speed box whose arrow stands inside it and whose caption reads
// clearly against the frame behind it.
TEST_F (LessonScreenJack, TaskScreenShowsItsControlsWholeAndReadable)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::task));
    ASSERT_TRUE (shell.launch (LessonPackFixture::task));
    auto* task = shell.task();
    ASSERT_NE (task, nullptr);
    auto* player = dynamic_cast<MyVideoComponent*> (&task->getDemonstrationPlayer());
    ASSERT_NE (player, nullptr);
    saveScreenshot (shell.top(), "task-controls");

    // Beside the button, up to the screen's edge, the header strip is bare.
    auto* next = task->findButton ("nextLessonButton");
    ASSERT_TRUE (next != nullptr && next->isVisible());
    const juce::Rectangle<int> besideNext (next->getRight(), next->getY(), task->getWidth() - next->getRight(), next->getHeight());
    const auto header = task->createComponentSnapshot (besideNext);
    int ink = 0;
    for (int y = 0; y < header.getHeight(); ++y)
        for (int x = 0; x < header.getWidth(); ++x)
            ink += header.getPixelAt (x, y) != header.getPixelAt (header.getWidth() - 1, y) ? 1 : 0;
    EXPECT_EQ (ink, 0) << "pixels beside the NEXT button";

    // The box draws nothing past its right edge (its arrow would be cut there).
    auto& speedBox = player->getSpeedBox();
    juce::Image roomy (juce::Image::ARGB, speedBox.getWidth() + 30, speedBox.getHeight(), true);
    {
        juce::Graphics g (roomy);
        speedBox.paint (g);
    }
    int pastEdge = 0;
    for (int y = 0; y < roomy.getHeight(); ++y)
        for (int x = speedBox.getWidth(); x < roomy.getWidth(); ++x)
            pastEdge += roomy.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_EQ (pastEdge, 0) << "pixels of the speed box past its right edge";

    EXPECT_GE (ScreenChecks::visibleStrokeShare (shell.top(), speedBox.caption), 0.95f) << "the speed caption";
    for (auto* child : speedBox.getChildren())
    {
        if (auto* text = dynamic_cast<juce::Label*> (child))
        {
            EXPECT_TRUE (ScreenChecks::drawsWholeText (*text)) << "\"" << text->getText() << "\" in the speed box";
        }
    }
}

// With automatic help videos, each first-time video comes before the step it
// explains: "Demo" on entering, "Chal1" before the challenge shows, "Chal2"
// before the first check and "Finish" before the first finish; each only once.
TEST_F (LessonScreenJack, FirstTimeHelpVideosComeBeforeTheirSteps)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, [] (juce::XmlElement& props) {
        props.setAttribute ("autoLaunchHelpVids", "true");
        for (auto* flag : { "demoVidWatched", "chal1VidWatched", "chal2VidWatched", "finishVidWatched" })
            props.setAttribute (flag, "false");
    }));
    // A help video marks itself watched when it is launched (the course's help videos exist,
    // so no "Video is missing" alert stands in for them). The user closes each one a moment
    // after it opens; the step it held back runs then.
    struct HelpVideoCloser : juce::Timer
    {
        explicit HelpVideoCloser (TopComponent& t) : top (t) { startTimer (300); }
        void timerCallback() override
        {
            if (auto* window = top.getHelpVideoWindow())
                window->closeButtonPressed();
        }
        TopComponent& top;
    } closer (shell.top());
    const auto videosShown = [this] {
        int count = 0;
        for (auto* flag : { "demoVidWatched", "chal1VidWatched", "chal2VidWatched", "finishVidWatched" })
            count += shell.user().isVideoWatched (flag) ? 1 : 0;
        return count;
    };

    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shell.user().isVideoWatched ("demoVidWatched"); }));
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    EXPECT_EQ (videosShown(), 1) << "only Demo on entering";

    ASSERT_TRUE (shell.showChallengeView());
    EXPECT_EQ (videosShown(), 2) << "Chal1 came first";
    EXPECT_TRUE (shell.user().isVideoWatched ("chal1VidWatched"));

    ASSERT_TRUE (shell.clickNextAndWait());
    shell.answerWithHiddenPatch();
    ASSERT_TRUE (shell.clickNextAndWait());
    EXPECT_EQ (videosShown(), 3) << "Chal2 before the first check";
    EXPECT_EQ (shell.top().getStarCount(), 3) << "and the check ran after it";

    ASSERT_TRUE (shell.clickNextAndWait());
    shell.answerWithHiddenPatch();
    ASSERT_TRUE (shell.clickNextAndWait());
    EXPECT_EQ (videosShown(), 3) << "the second check comes at once";

    ASSERT_TRUE (shell.playToTheEnd (true));
    EXPECT_EQ (videosShown(), 4) << "Finish before the finish";
    EXPECT_EQ (shell.lesson()->getFinishPanel()->getStars(), 3);
}

// The challenge's keys work only while its view shows: space plays, the right
// arrow moves on, c loops, and x (without modifiers) swaps the two patches.
TEST_F (LessonScreenJack, KeysWorkOnlyInTheChallengeView)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    auto& c = shell.challenge();
    const juce::KeyPress x ('x');
    auto* panel = c.getSynthHost().getSynthComponent();

    EXPECT_FALSE (c.findButton ("playButton")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (c.keyPressed (x)) << "not in the demonstration view";

    ASSERT_TRUE (shell.showChallengeView());
    EXPECT_TRUE (c.findButton ("playButton")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (c.findButton ("nextButton")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (c.findButton ("LoopButton")->isRegisteredForShortcut (juce::KeyPress ('c')));
    EXPECT_FALSE (c.keyPressed (x)) << "the patch buttons are not enabled before the start";

    ASSERT_TRUE (shell.clickNextAndWait());
    ASSERT_TRUE (panel->isShowingHiddenPatch());
    EXPECT_TRUE (c.keyPressed (x));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! panel->isShowingHiddenPatch() && ! c.isSwitchPending(); }));
    EXPECT_FALSE (c.getCover()->isVisible());
    EXPECT_FALSE (c.keyPressed (juce::KeyPress ('x', juce::ModifierKeys::shiftModifier, 'X')));
    EXPECT_TRUE (c.keyPressed (x));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return panel->isShowingHiddenPatch() && ! c.isSwitchPending(); }));
    EXPECT_TRUE (c.getCover()->isVisible() && c.getCover()->isHighlighted()) << "not yet graded: opaque";

    shell.click (shell.lesson()->findButton ("vidButton"));
    EXPECT_FALSE (c.findButton ("playButton")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (c.keyPressed (x));
    EXPECT_EQ (shell.top().getGuideText(), TRANS ("Once you've finished viewing the Demonstration, click the \"Challenge\" "
                                                   "button near the top right of the screen to continue the Challenge."));
    ASSERT_TRUE (shell.showChallengeView());
    EXPECT_EQ (shell.top().getGuideText(), "Program your patch to match the hidden patch, and click \"Submit\".");
}
