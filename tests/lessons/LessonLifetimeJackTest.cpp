/*
 * Launches a lesson once and records how long it takes to become ready. It then runs twenty
 * rounds, and each round enters the lesson again and leaves it at one of five stages. The stages
 * build on each other: stage 0 leaves while the lesson is still loading, stage 1 once the lesson
 * view shows, stage 2 inside the start step, stage 3 during a patch switch, and stage 4 while the
 * response plays. Even rounds leave by launching home; odd rounds press the lesson's x button, or
 * call the exit confirmation directly when no lesson view is visible. Every round must end on a
 * shown home screen, and a final launch checks that the shell still works.
 */
#include "gui/ScreenKind.h"
#include "lessons/LessonTestSupport.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

// Entering and leaving lessons at every stage (still loading, in the
// demonstration, mid-step, during a patch switch, with the clip and the
// response sounding) never crashes and leaves the shell usable. Also the
// launch-to-ready time of a lesson, for the record.
TEST (LessonLifetimeJack, EnteringAndLeavingTwentyTimesAtEveryStage)
{
    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    auto& top = shell.top();
    // The fixed seed makes the random waits the same on every run.
    juce::Random random (20);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    const auto readyMs = juce::Time::getMillisecondCounterHiRes() - started;
    std::printf ("lesson launch to ready: %.0f ms\n", readyMs);
    testing::Test::RecordProperty ("lessonReadyMs", (int) readyMs);
    // Each round then starts from the home screen.
    top.launchModule (ScreenKind::home, true);

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        // For example, round 7 gives stage 2, so each stage runs four times over the twenty
        // rounds.
        const int stage = round % 5;
        shell.user().goToLesson (LessonPackFixture::threePatches);
        top.launchCurrentLesson();

        if (stage == 0)
        {
            pumpMessagesFor (random.nextInt (150)); // still building its synthesizer
        }
        else
        {
            ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().isScreenShown() && shell.lesson() != nullptr
                                                         && shell.lesson()->isVisible(); }, 20000));
            if (stage >= 2)
            {
                ASSERT_TRUE (shell.showChallengeView());
                LessonShell::click (shell.challenge().findButton ("nextButton"));
                pumpMessagesFor (random.nextInt (1200)); // somewhere in the start step
            }
            if (stage >= 3)
            {
                pumpMessagesUntil ([&] { return shell.challenge().isAcceptingInput(); });
                LessonShell::click (shell.challenge().findButton ("playButton"));
                pumpMessagesFor (random.nextInt (300));
                shell.challenge().findButton ("myPatchButton")->triggerClick(); // leave during the switch
                pumpMessagesFor (random.nextInt (10));
            }
            if (stage == 4)
            {
                pumpMessagesUntil ([&] { return shell.challenge().isAcceptingInput() && ! shell.challenge().isSwitchPending(); });
                LessonShell::click (shell.challenge().findButton ("nextButton"));
                pumpMessagesUntil ([&] { return shell.challenge().getResponsePlayer().isPlaying(); });
                pumpMessagesFor (random.nextInt (200));
            }
        }

        if (round % 2 == 0)
        {
            top.launchModule (ScreenKind::home, true);
        }
        else if (auto* lesson = shell.lesson(); lesson != nullptr && lesson->isVisible())
        {
            // The queued "yes" answers any exit question the x button raises. It is cleared after
            // the round in case no question came.
            shell.shell.script->alertAnswers.push_back (true);
            LessonShell::click (lesson->findButton ("xButton"));
        }
        else
        {
            // This path covers odd rounds where the lesson view is absent or hidden, such as while
            // it is still loading.
            top.confirmLeaveModule ("Are you sure you want to exit the current lesson?", true, true);
        }

        ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getModuleKind() == ScreenKind::home && top.isScreenShown(); }));
        shell.shell.script->alertAnswers.clear();
    }

    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches)) << "still usable";
}
