/*
 * Runs the quiz screen end to end. Each test writes a quiz pack into a LessonsShell, starts it,
 * and launches the quiz from the sidebar. It then checks status and guide text, buttons, alerts,
 * and the scores reread from the user file on disk. Sound is judged by recording the shell's
 * output with a JackRecorder, and listen() turns it into harmonic ratios that tell one patch from
 * another. Key presses reach the window through the external xdotool program, and messages are
 * pumped after each action so the shell's queued steps run before anything is checked.
 */
#include "lessons/LessonTestSupport.h"

#include "engine/EngineTestSupport.h"
#include "engine/VoiceTestSupport.h"
#include "lessons/FinishComponent.h"
#include "support/HostileFiles.h"
#include "support/JackRecorder.h"
#include "users/ShellState.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// JUCE's loadFileAsString gives an empty string for a missing file, so a misnamed fixture shows up
// as a failed launch rather than a throw.
juce::String readFixture (const juce::String& name)
{
    return getFixturesFolder().getChildFile ("lessons/quiz").getChildFile (name).loadFileAsString();
}

// Only the environment variable is checked; whether the server answers is left to the recorder's
// isReady assertion.
bool hasJack()
{
    return std::getenv ("JACK_DEFAULT_SERVER") != nullptr;
}

// The audio source whose atomic playing flag and metronome settings the tests poll from the
// message thread.
SynthAudioSource& sourceOf (QuizComponent& quiz)
{
    return *quiz.getSynthHost().getSynthAudioSource();
}

// Polls for up to 3000 ms and returns false on timeout, so callers wrap it in ASSERT_TRUE and stop
// at the first stuck transition.
bool waitForPlaying (QuizComponent& quiz, bool playing)
{
    return pumpMessagesUntil ([&] { return sourceOf (quiz).playing.load() == playing; }, 3000);
}

/** What the recorder hears over 0.4 s: the level of A3's first three harmonics relative to the fundamental. */
struct Harmonics
{
    // Absolute peak magnitude near 220 Hz; zero means nothing was found and the ratios below stay
    // zero.
    double fundamental = 0.0;
    double second = 0.0;
    double third = 0.0;
    // RMS over the analysed window only, not over the skipped lead-in.
    double rms = 0.0;
};

// Restarts the recording and waits up to 5 s for enough samples. The first 2400 are discarded and
// the next 2^14 are analysed. At 48 kHz that is 2400 + 16384 = 18784 samples, about 0.39 s,
// matching the "0.4 s" above.
Harmonics listen (JackRecorder& recorder)
{
    constexpr int order = 14;
    recorder.restart();
    const int wanted = (1 << order) + 2400;
    pumpMessagesUntil ([&] { return recorder.getLength() >= wanted; }, 5000);
    recorder.stop();

    Harmonics h;
    // On timeout every field stays zero, so the callers' level checks fail instead of reading
    // beyond the recorded data.
    if (recorder.getLength() < wanted)
        return h;

    std::vector<float> signal (recorder.getData() + 2400, recorder.getData() + wanted);
    h.rms = getRms (signal.data(), (int) signal.size());
    const auto spectrum = getMagnitudeSpectrum (signal, order);
    const auto peakNear = [&] (double hz) {
        // Converts a frequency to its FFT bin. For example 220 * 16384 / 48000 ≈ 75.1 gives bin
        // 75, and 660 Hz gives bin 225. The ±4-bin search then tolerates slight detuning and
        // spectral leakage.
        const int centre = (int) std::lround (hz * (1 << order) / recorder.getSampleRate());
        double peak = 0.0;
        // Bin 0 (DC) and bins past the spectrum's end are never read.
        for (int bin = centre - 4; bin <= centre + 4; ++bin)
            if (bin > 0 && bin < (int) spectrum.size())
                peak = std::max (peak, spectrum[(size_t) bin]);
        return peak;
    };

    h.fundamental = peakNear (220.0);
    // The ratios are only formed when a fundamental was found, which avoids dividing by zero.
    if (h.fundamental > 0.0)
    {
        h.second = peakNear (440.0) / h.fundamental;
        h.third = peakNear (660.0) / h.fundamental;
    }
    return h;
}

/** Presses keys on the display, into the given window, as a person at the keyboard would. */
bool pressKeys (juce::Component& window, const juce::String& keys)
{
    // xdotool sends the keys to this window's native handle, 80 ms apart. It succeeds only if it
    // starts, ends within 5 s and exits with 0. The 250 ms pump that follows lets the shell handle
    // the resulting key events before the caller checks.
    juce::ChildProcess xdotool;
    const auto handle = juce::String ((juce::pointer_sized_int) window.getWindowHandle());
    const bool done = xdotool.start (juce::StringArray { "xdotool", "key", "--window", handle, "--delay", "80", keys }, 0)
                   && xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
    pumpMessagesFor (250);
    return done;
}

// Rereads the user file each time. It returns -2 when the file or the lesson element is absent and
// -1 when only the attribute is, so a failed assertion shows which was missing.
int lessonScoreOnDisk (LessonsShell& shell, const juce::String& lesson, const char* attribute)
{
    auto props = shell.readUserFile();
    auto* element = props != nullptr ? findLessonElement (*props, lesson) : nullptr;
    return element != nullptr ? element->getIntAttribute (attribute, -1) : -2;
}

// Same lookup as above, with "(missing)" for no element and "(none)" for no attribute.
juce::String attributeOnDisk (LessonsShell& shell, const juce::String& lesson, const char* attribute)
{
    auto props = shell.readUserFile();
    auto* element = props != nullptr ? findLessonElement (*props, lesson) : nullptr;
    return element != nullptr ? element->getStringAttribute (attribute, "(none)") : "(missing)";
}
} // namespace

TEST (QuizOnJack, ExamplesPlayTheRightPatchAndAnotherLetterSwitchesIt)
{
    if (! hasJack())
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    // Room for four seconds at 48 kHz, enough for each 0.4 s listen() window.
    JackRecorder recorder (4 * 48000);
    ASSERT_TRUE (recorder.isReady());
    LessonsShell shell;
    shell.writeQuizPack (readFixture ("wave-quiz.xml"));
    // The recorder's JACK client name is handed to the shell, so the example it plays reaches the
    // recorder.
    ASSERT_TRUE (shell.start ("sidebar-user.syn", recorder.getClientName()));

    // Launch-to-ready time is printed and stored as a gtest property, so it appears in the test
    // report without failing the test.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto* quiz = shell.launchQuizFromSidebar();
    ASSERT_NE (quiz, nullptr);
    const auto readyMs = juce::Time::getMillisecondCounterHiRes() - started;
    std::printf ("quiz launch to ready: %.0f ms\n", readyMs);
    testing::Test::RecordProperty ("quizLaunchToReadyMs", (int) readyMs);
    EXPECT_EQ (shell.top().getGuideText(), "Choose the correct answer.");
    EXPECT_EQ (shell.top().getStatusText(), "Question 1 of 3");

    // The right answer's example (Square) starts by itself.
    ASSERT_TRUE (waitForPlaying (*quiz, true));
    EXPECT_EQ (quiz->getPlayingExampleButton(), &quiz->getPlayButton());
    // An ideal square has no second harmonic and a third at one third of the fundamental, about
    // 0.33. Hence the limits below of < 0.1 and > 0.2.
    const auto square = listen (recorder);
    EXPECT_GT (square.rms, 0.01) << "the example is heard on the shell's output";
    EXPECT_LT (square.second, 0.1) << "a square wave has no even harmonics";
    EXPECT_GT (square.third, 0.2);

    // Answering stops it; afterwards each letter plays its own patch.
    quiz->getLetterButton (1).triggerClick();
    ASSERT_TRUE (waitForPlaying (*quiz, false));
    EXPECT_TRUE (quiz->isAnswered());

    quiz->getLetterButton (0).triggerClick();
    ASSERT_TRUE (waitForPlaying (*quiz, true));
    EXPECT_EQ (quiz->getPlayingExampleButton(), &quiz->getLetterButton (0));
    const auto saw = listen (recorder);
    // An ideal saw's second harmonic is half the fundamental, so 0.3 leaves room for filtering.
    EXPECT_GT (saw.second, 0.3) << "a saw has every harmonic";

    // Another letter while it plays: the same phrase goes on with that letter's patch ("Sine/Soft").
    quiz->getLetterButton (2).triggerClick();
    // Only 50 ms is pumped, so a stop followed by a later restart would be caught by the playing
    // check.
    pumpMessagesFor (50);
    EXPECT_TRUE (sourceOf (*quiz).playing.load());
    EXPECT_EQ (quiz->getPlayingExampleButton(), &quiz->getLetterButton (2));
    EXPECT_EQ (quiz->getPresetFile().getFileName(), "Sine Soft.xml");
    const auto sine = listen (recorder);
    EXPECT_GT (sine.rms, 0.01);
    // A pure sine leaves both ratios near zero.
    EXPECT_LT (sine.second, 0.05);
    EXPECT_LT (sine.third, 0.05);

    // A second click on the playing letter stops the example.
    quiz->getLetterButton (2).triggerClick();
    ASSERT_TRUE (waitForPlaying (*quiz, false));
    EXPECT_EQ (quiz->getPlayingExampleButton(), nullptr);
    // Gives the sound time to die away before the 1e-3 RMS silence check.
    pumpMessagesFor (300);
    EXPECT_LT (listen (recorder).rms, 1.0e-3) << "silent once stopped";
}

TEST (QuizRealInput, PlayedWithKeysToTheFinishPanelAndRepeated)
{
    LessonsShell shell;
    shell.writeQuizPack (readFixture ("wave-quiz.xml"));
    ASSERT_TRUE (shell.start());
    auto* quiz = shell.launchQuizFromSidebar();
    ASSERT_NE (quiz, nullptr);
    auto& top = shell.top();
    // The window is brought to the front and messages pumped, so xdotool's keys arrive at a window
    // that is shown.
    auto& window = *shell.shell.window;
    window.toFront (true);
    pumpMessagesFor (200);

    // The running lesson's launch button stays pressed.
    auto* running = shell.lessonRow ("1. First Sounds", "Wave Quiz");
    ASSERT_NE (running, nullptr);
    EXPECT_FALSE (running->getGoButton().armed);

    EXPECT_TRUE (saveScreenshot (top, "quiz-asking").existsAsFile());
    // The fixture's fourth answer is empty, so only three letter buttons show.
    EXPECT_FALSE (quiz->getLetterButton (3).isVisible()) << "an empty answer has no button";

    // Question 1 (answer b): wrong.
    ASSERT_TRUE (pressKeys (window, "a"));
    EXPECT_TRUE (quiz->isAnswered());
    EXPECT_TRUE (quiz->isShowingWrongMarker());
    EXPECT_EQ (top.getStatusText(), "Incorrect");
    EXPECT_TRUE (quiz->getNextButton().isVisible());
    EXPECT_TRUE (saveScreenshot (top, "quiz-wrong").existsAsFile());

    // Question 2 (text, answer a): right. Question 3 (audio, answer a): right.
    EXPECT_TRUE (quiz->hasKeyboardFocus (false)) << "no other control swallows the arrow keys";
    // Right advances only once the question is answered; the status then names the next question.
    ASSERT_TRUE (pressKeys (window, "Right"));
    EXPECT_EQ (top.getStatusText(), "Question 2 of 3");
    EXPECT_FALSE (quiz->getPlayButton().isVisible()) << "a text question has no play button";
    ASSERT_TRUE (pressKeys (window, "a"));
    EXPECT_EQ (top.getStatusText(), "Correct!");
    // The click follows the question: off for text question 2, on for question 3.
    EXPECT_FALSE (sourceOf (*quiz).metronome.clickEnabled.load());
    ASSERT_TRUE (pressKeys (window, "Right"));
    EXPECT_TRUE (sourceOf (*quiz).metronome.clickEnabled.load()) << "question 3 clicks along";
    ASSERT_TRUE (pressKeys (window, "a"));
    // All three first-pass answers are given, yet the missed question 1 comes back before the
    // finish images.
    EXPECT_FALSE (quiz->isShowingFinishImages()) << "a missed question is asked again first";

    // The retry pass asks question 1 once more.
    ASSERT_TRUE (pressKeys (window, "Right"));
    EXPECT_EQ (top.getStatusText(), "Retry Question 1");
    EXPECT_TRUE (saveScreenshot (top, "quiz-retry").existsAsFile());
    ASSERT_TRUE (pressKeys (window, "b"));
    EXPECT_TRUE (quiz->isShowingFinishImages());

    ASSERT_TRUE (pressKeys (window, "Right"));
    ASSERT_TRUE (quiz->isFinished());
    // The retry answered right still earns three stars and the top comment.
    EXPECT_EQ (quiz->getFinishPanel().getStars(), 3);
    EXPECT_EQ (quiz->getFinishPanel().getComment(), "GREAT JOB! GO ON TO THE NEXT LESSON!");
    EXPECT_EQ (top.getStatusText(), "Quiz Finished") << "not the last answer's word";
    EXPECT_EQ (top.getGuideText(), "") << "nothing left to answer";
    // The in-progress flag is cleared on finishing and set again on repeat, as checked at the end.
    EXPECT_FALSE (g_lessonInProgress);
    EXPECT_EQ (lessonScoreOnDisk (shell, "Wave Quiz", "score"), 3);
    EXPECT_EQ (attributeOnDisk (shell, "Wave Quiz", "finished"), "true");
    // Finishing the quiz writes ul="true" on the following lesson in the user file.
    EXPECT_EQ (attributeOnDisk (shell, "Cutoff", "ul"), "true") << "the next lesson is unlocked";
    pumpMessagesFor (100);
    EXPECT_TRUE (saveScreenshot (top, "quiz-finished").existsAsFile());

    // Repeating starts again at question 1 with nothing scored.
    quiz->getFinishPanel().getRepeatButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! quiz->isFinished(); }, 2000));
    EXPECT_EQ (top.getStatusText(), "Question 1 of 3");
    EXPECT_EQ (top.getGuideText(), "Choose the correct answer.");
    // Repeat resets every question's score to zero, not only the missed one.
    EXPECT_EQ (quiz->getProgress().getScores(), juce::Array<int> ({ 0, 0, 0 }));
    EXPECT_FALSE (quiz->isShowingFinishImages());
    EXPECT_TRUE (g_lessonInProgress);
}

TEST (QuizOnJack, MissingCorruptAndHostileExampleFilesAreSkippedAndCountAsRight)
{
    LessonsShell shell;
    shell.writeQuizPack (readFixture ("broken-quiz.xml"));
    const auto presets = shell.getQuizFolder().getChildFile ("Presets");
    // Truncated XML with no closing bracket makes this preset unreadable.
    presets.getChildFile ("Corrupt.xml").replaceWithText ("<Vornix osc1Wave=\"2\"");
    // Named .mid but without a valid MIDI structure.
    shell.getQuizFolder().getChildFile ("Midi/Midi broken.mid").replaceWithText ("MThd but not really");
    // A valid preset outside the lesson, where the hostile suffix points: it must never be read.
    presets.getChildFile ("Saw.xml").copyFileTo (shell.resources.getChildFile ("Outside.xml"));
    presets.getChildFile ("Saw.xml").copyFileTo (shell.resources.getChildFile ("Challenges/Outside.xml"));
    ASSERT_TRUE (shell.start());

    auto* quiz = shell.launchQuizFromSidebar();
    ASSERT_NE (quiz, nullptr);
    // Questions 1 to 4 each raise exactly one alert, in order, before question 5 is shown.
    EXPECT_EQ (shell.shell.script->alertTitles,
               juce::StringArray ({ "One of the presets for question #1 is corrupt or missing",
                                    "One of the presets for question #2 is corrupt or missing",
                                    "One of the presets for question #3 is corrupt or missing",
                                    "MIDI file for question #4 is missing" }));
    EXPECT_TRUE (shell.shell.script->alertMessages[0].startsWith ("We'll have to skip to the next question. "));
    EXPECT_EQ (shell.top().getStatusText(), "Question 5 of 6");

    // Answered wrong, then another letter whose preset is missing: skipped, and it counts as right.
    quiz->getLetterButton (1).triggerClick();
    pumpMessagesFor (100);
    ASSERT_TRUE (quiz->isAnswered());
    quiz->getLetterButton (1).triggerClick();
    pumpMessagesFor (100);
    // The missing preset of the second letter clicked adds a fifth alert and moves straight to
    // question 6.
    EXPECT_EQ (shell.shell.script->alertTitles.size(), 5);
    EXPECT_EQ (shell.shell.script->alertTitles[4], "One of the presets for question #5 is corrupt or missing");
    EXPECT_EQ (quiz->getCurrentQuestion()->getStringAttribute ("question"), "A text question at last");
    EXPECT_FALSE (quiz->isShowingWrongMarker()) << "the skipped question's marks are gone";

    // The text question wrong twice: it alone is retried.
    for (int pass = 0; pass < 2; ++pass)
    {
        quiz->getLetterButton (1).triggerClick();
        pumpMessagesFor (100);
        quiz->getNextButton().triggerClick();
        pumpMessagesFor (100);
    }
    ASSERT_TRUE (pumpMessagesUntil ([&] { return quiz->isFinished(); }, 3000));
    // Every skipped question scores 3 and the twice-missed text question 0; the six scores give
    // two stars.
    EXPECT_EQ (quiz->getProgress().getScores(), juce::Array<int> ({ 3, 3, 3, 3, 3, 0 }));
    EXPECT_EQ (quiz->getFinishPanel().getStars(), 2);
}

// A run of unplayable questions is skipped one after another: every alert is asked from the same
// depth of the call stack, none from inside the skip of the question before (a stack that would
// grow with each question of the run).
TEST (QuizOnJack, UnplayableQuestionsInARowAreSkippedOneAfterAnother)
{
    LessonsShell shell;
    shell.writeQuizPack (readFixture ("broken-quiz.xml"));
    // Each alert stores the address of a local variable. Equal addresses mean the alerts came from
    // the same stack depth, while a nested skip would push each one deeper.
    std::vector<std::uintptr_t> alertDepths;
    shell.shell.script->whileAlertShows = [&alertDepths]
    {
        // volatile keeps the marker in a real stack slot, so its address reflects the frame.
        volatile char marker = 0;
        alertDepths.push_back (reinterpret_cast<std::uintptr_t> (&marker));
    };
    ASSERT_TRUE (shell.start());

    ASSERT_NE (shell.launchQuizFromSidebar(), nullptr);
    ASSERT_EQ (alertDepths.size(), 4u) << "questions 1 to 4 cannot be played";
    for (size_t i = 1; i < alertDepths.size(); ++i)
        EXPECT_EQ (alertDepths[i], alertDepths[0]) << "alert " << i + 1 << " came from inside the skip before it";
    EXPECT_EQ (shell.top().getStatusText(), "Question 5 of 6");
}

TEST (QuizOnJack, ACorruptQuizFileGoesHomeAndAnEmptyQuizEndsAtOnce)
{
    // Two unreadable quiz files: a truncated element and the overfull element text built by
    // makeOverfullElementText. Each must raise the corrupt-file alert and return home.
    for (const auto& corrupt : { juce::String ("<quiz><question a=\"x\""), makeOverfullElementText ("quiz") })
    {
        LessonsShell shell;
        shell.writeQuizPack (corrupt);
        ASSERT_TRUE (shell.start());
        auto* row = shell.lessonRow ("1. First Sounds", "Wave Quiz");
        ASSERT_NE (row, nullptr);
        row->getGoButton().triggerClick();
        // The overfull case may take longer to parse, hence the 20 s wait.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.shell.script->alertTitles.contains ("The quiz file is corrupt"); },
                                        20000));
        EXPECT_TRUE (shell.shell.waitForHome());
    }
    {
        // An empty quiz finishes at once: zero stars, yet passed, with the next-lesson button at a
        // fixed place and a score of 0 stored.
        LessonsShell shell;
        shell.writeQuizPack ("<quiz/>");
        ASSERT_TRUE (shell.start());
        auto* quiz = shell.launchQuizFromSidebar();
        ASSERT_NE (quiz, nullptr);
        EXPECT_TRUE (quiz->isFinished());
        EXPECT_EQ (shell.top().getStatusText(), "Quiz Finished");
        EXPECT_EQ (shell.top().getGuideText(), "") << "no answering guide over a quiz that asked nothing";
        EXPECT_EQ (quiz->getFinishPanel().getStars(), 0);
        EXPECT_TRUE (quiz->getFinishPanel().hasPassed());
        EXPECT_TRUE (quiz->getFinishPanel().getComment().startsWith ("YOU CAN MOVE ON TO THE NEXT LESSON, \nBUT"));
        EXPECT_EQ (quiz->getFinishPanel().getNextLessonButton().getBounds().getPosition(), juce::Point<int> (101, 285));
        EXPECT_EQ (lessonScoreOnDisk (shell, "Wave Quiz", "score"), 0) << "no score stored";
        EXPECT_EQ (attributeOnDisk (shell, "Wave Quiz", "finished"), "true");
        EXPECT_FALSE (g_lessonInProgress);
    }
}
