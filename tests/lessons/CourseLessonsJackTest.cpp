#include "gui/ScreenKind.h"
#include "lessons/ChallengeScoring.h"
#include "lessons/LessonTestSupport.h"
#include "synthpanel/SynthComponent.h"
#include "synthpanel/SynthPanelLayout.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

/*  The built-in course as a newcomer meets it: real lessons of "Brimvale" run
    in the real shell on the JACK server, from the demonstration to the finish
    panel. A patch set like the hidden one earns three stars, the lesson's reset
    earns fewer, and the tasks open from their demonstrations.
*/

namespace
{
class CourseLessonsJack : public testing::Test
{
protected:
    LessonShell shell;

    ChallengeComponent& challenge() { return shell.challenge(); }

    /** Runs a lesson: the first patch answered with the reset, every other one right. */
    void runLesson (const juce::String& name, const juce::String& screenshot)
    {
        SCOPED_TRACE (name.toStdString());
        ASSERT_TRUE (shell.launch (name));
        auto* lesson = shell.lesson();
        ASSERT_NE (lesson, nullptr);
        EXPECT_EQ (lesson->getCurrentView(), LessonComponent::demonstrationView) << "the demonstration comes first";

        ASSERT_TRUE (shell.showChallengeView());
        EXPECT_TRUE (shell.shell.script->alertTitles.isEmpty()) << shell.shell.script->alertTitles.joinIntoString ("|");
        EXPECT_EQ (shell.top().getStatusText(), "Challenge Loaded");

        ASSERT_TRUE (shell.clickNextAndWait());
        const auto patches = challenge().getBestStars().size();
        EXPECT_GE (patches, 4);
        EXPECT_LT (shell.submitAnswer (false), 3) << "the reset is not the hidden patch";
        EXPECT_TRUE (saveScreenshot (shell.top(), screenshot).existsAsFile());

        for (int step = 0; step < 3 * patches && ! lesson->isFinished(); ++step)
        {
            ASSERT_TRUE (shell.clickNextAndWait());

            if (lesson->isFinished())
                break;

            EXPECT_EQ (shell.submitAnswer (true), 3) << shell.top().getStatusText();
        }

        ASSERT_TRUE (lesson->isFinished());
        EXPECT_TRUE (lesson->getFinishPanel()->hasPassed());
        EXPECT_EQ (lesson->getFinishPanel()->getStars(), 3) << "the missed patch came back and was answered right";
        EXPECT_TRUE (shell.shell.script->alertTitles.isEmpty()) << shell.shell.script->alertTitles.joinIntoString ("|");
    }
};
} // namespace

// Level 1's challenges and one challenge of each later level, start to finish.
TEST_F (CourseLessonsJack, ANewcomerPassesTheFirstLevelAndALessonOfEachLaterLevel)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, addBrimvaleLevels));

    runLesson ("Meet the Oscillator", "course_meet_the_oscillator");
    runLesson ("Waveforms by Ear", "course_waveforms_by_ear");
    runLesson ("Cutoff and Resonance", "course_cutoff_and_resonance");
    runLesson ("The LFO", "course_the_lfo");
}

// The tasks open from their demonstrations: the first on the task screen, the
// second in the help-video window, which finishes it and returns home.
TEST_F (CourseLessonsJack, TasksOpenFromTheirDemonstrations)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, addBrimvaleLevels));

    ASSERT_TRUE (shell.launch ("On Your Own 1"));
    EXPECT_NE (shell.task(), nullptr);
    EXPECT_TRUE (shell.shell.script->alertTitles.isEmpty()) << shell.shell.script->alertTitles.joinIntoString ("|");

    shell.user().goToLesson ("On Your Own 2");
    shell.top().launchCurrentLesson();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().isScreenShown() && shell.top().getModuleKind() == ScreenKind::home; }));
    auto saved = shell.readLessonFromDisk ("On Your Own 2");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("finished"), "true");
    EXPECT_TRUE (shell.shell.script->alertTitles.isEmpty()) << shell.shell.script->alertTitles.joinIntoString ("|");
}

// Every challenge of the course shows its controls under the titles of their sections, as the
// full panel does, so that two knobs of one caption read apart: the delay's MIX and the reverb's.
TEST_F (CourseLessonsJack, EveryChallengeShowsItsControlsUnderTheTitlesOfTheirSections)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, addBrimvaleLevels));

    struct Case
    {
        const char* lesson;
        const char* titles;
        const char* screenshot;
    };
    const Case cases[] = {
        { "Meet the Oscillator", "OSC 1", "course_sheet_meet_the_oscillator" },
        { "Waveforms by Ear", "OSC 1", "course_sheet_waveforms_by_ear" },
        { "Cutoff and Resonance", "OSC 1|FILTER", "course_sheet_cutoff_and_resonance" },
        { "The Filter Envelope", "OSC 1|FILTER", "course_sheet_the_filter_envelope" },
        { "The LFO", "OSC 1|FILTER|LFO", "course_sheet_the_lfo" },
        { "Delay and Reverb", "OSC 1|FILTER|DELAY|REVERB", "course_sheet_delay_and_reverb" },
        { "Final Challenge", "OSC 1|FILTER|AMP ENVELOPE|REVERB", "course_sheet_final_challenge" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lesson);
        ASSERT_TRUE (shell.launch (c.lesson));
        ASSERT_TRUE (shell.showChallengeView());
        auto* panel = challenge().getSynthHost().getSynthComponent();
        ASSERT_NE (panel, nullptr);

        juce::StringArray titles;
        for (int i = 0; i < SynthPanelLayout::sectionTitleCount; ++i)
            if (auto* title = panel->findLabel (SynthPanelLayout::getFreeLabels()[(size_t) i].name); title->isShowing())
                titles.add (title->getText());
        EXPECT_EQ (titles.joinIntoString ("|"), c.titles);
        EXPECT_TRUE (saveScreenshot (shell.top(), c.screenshot).existsAsFile());
    }
    EXPECT_TRUE (shell.shell.script->alertTitles.isEmpty()) << shell.shell.script->alertTitles.joinIntoString ("|");
}
