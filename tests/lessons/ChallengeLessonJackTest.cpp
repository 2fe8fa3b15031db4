/*
 * Drives full challenge lessons through the lesson shell, from the demonstration view through
 * checks, retries and the finish panel. The fixture holds one LessonShell; each test starts and
 * launches the three-patch pack, then uses its clicks and waits to move on and reads the lesson
 * file back from disk to check what was saved. Screenshots are saved at key points, and each test
 * checks that the file exists.
 */
#include "lessons/ChallengeScoring.h"
#include "lessons/LessonTestSupport.h"
#include "users/ShellState.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

namespace
{
class ChallengeLessonJack : public testing::Test
{
protected:
    LessonShell shell;

    ChallengeComponent& challenge() { return shell.challenge(); }
};
} // namespace

// A three-patch challenge from START to the finish panel: right and wrong
// answers earn the stars the grader's match gives, each check leaves the
// record in the user file, the patch that earned nothing comes back once in
// the retry pass, and the pass unlocks the next lesson.
TEST_F (ChallengeLessonJack, RunsAThreePatchChallengeToAPass)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    auto* lesson = shell.lesson();
    ASSERT_NE (lesson, nullptr);
    EXPECT_EQ (lesson->getCurrentView(), LessonComponent::demonstrationView);
    EXPECT_TRUE (saveScreenshot (shell.top(), "lesson_demonstration").existsAsFile());

    ASSERT_TRUE (shell.showChallengeView());
    EXPECT_EQ (shell.top().getStatusText(), "Challenge Loaded");
    // Any alert raised while loading would be listed; their titles are joined into the failure
    // message.
    EXPECT_TRUE (shell.shell.script->alertTitles.isEmpty()) << shell.shell.script->alertTitles.joinIntoString ("|");

    ASSERT_TRUE (shell.clickNextAndWait());
    // Until a check is made, the next button is in submit mode.
    EXPECT_EQ (challenge().getNextMode(), ChallengeComponent::submitMode);
    EXPECT_EQ (shell.top().getStatusText(), "PATCH 1 OF 3");
    ASSERT_NE (challenge().getCover(), nullptr);
    EXPECT_TRUE (challenge().getCover()->isVisible());
    // Before the first check the hidden patch sits behind a cover that is shown and highlighted.
    EXPECT_TRUE (challenge().getCover()->isHighlighted());
    EXPECT_TRUE (saveScreenshot (shell.top(), "challenge_before_check").existsAsFile());

    // submitAnswer (true) answers with the hidden patch and returns the stars earned: a full match
    // of 1.0 gives 3.
    EXPECT_EQ (shell.submitAnswer (true), 3);
    EXPECT_FLOAT_EQ (challenge().getLastMatch(), 1.0f);
    EXPECT_FALSE (challenge().getCover()->isVisible()) << "the user's own patch sounds after a check";
    EXPECT_TRUE (saveScreenshot (shell.top(), "challenge_after_check").existsAsFile());

    // After the check the hidden patch shows through a translucent plate.
    LessonShell::click (challenge().findButton ("hiddenPatchButton"));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! challenge().isSwitchPending(); }));
    EXPECT_TRUE (challenge().getCover()->isVisible());
    EXPECT_FALSE (challenge().getCover()->isHighlighted());
    EXPECT_NEAR (challenge().getCover()->getAlpha(), 0.5f, 0.01f) << "stored in eight bits";
    // Reset stays disabled while the hidden patch is on show.
    EXPECT_FALSE (challenge().findButton ("resetButton")->isEnabled()) << "the hidden patch cannot be reset";

    auto saved = shell.readLessonFromDisk (LessonPackFixture::threePatches);
    ASSERT_NE (saved, nullptr);
    auto* record = saved->getChildByName ("progress");
    ASSERT_NE (record, nullptr) << "the check is saved at once";
    // One check made so far, with the first patch's three stars stored under "p0".
    EXPECT_EQ (record->getStringAttribute ("presetCount"), "1");
    EXPECT_EQ (record->getChildByName ("scores")->getStringAttribute ("p0"), "3");

    ASSERT_TRUE (shell.clickNextAndWait());
    EXPECT_EQ (shell.top().getStatusText(), "PATCH 2 OF 3");
    const int wrongStars = shell.submitAnswer (false);
    // A wrong answer still earns whatever starsForMatch gives its match, which here is zero.
    EXPECT_EQ (wrongStars, ChallengeScoring::starsForMatch (challenge().getLastMatch()));
    EXPECT_EQ (wrongStars, 0) << "the reset patch matches none of the graded controls";
    // The retry list holds the position, counted from zero, of the second patch, which earned
    // nothing.
    EXPECT_EQ (challenge().getRetryList(), juce::Array<int> ({ 1 }));

    ASSERT_TRUE (shell.clickNextAndWait());
    EXPECT_EQ (shell.submitAnswer (true), 3);
    // The third patch is the last in the first pass, so answering it starts the retry pass.
    EXPECT_TRUE (challenge().isRetrying()) << "the missed patch comes back";

    ASSERT_TRUE (shell.clickNextAndWait());
    // The retried patch is shown counted from one.
    EXPECT_EQ (shell.top().getStatusText(), "RETRY PATCH 2");
    EXPECT_EQ (shell.submitAnswer (false), 0);
    EXPECT_FALSE (challenge().isRetrying()) << "once only";
    EXPECT_TRUE (challenge().getRetryList().isEmpty());

    saved = shell.readLessonFromDisk (LessonPackFixture::threePatches);
    // Three first-pass checks and one retry make four checks.
    EXPECT_EQ (saved->getChildByName ("progress")->getStringAttribute ("presetCount"), "4");

    ASSERT_TRUE (shell.clickNextAndWait());
    ASSERT_TRUE (lesson->isFinished());
    auto* finish = lesson->getFinishPanel();
    EXPECT_EQ (finish->getStars(), 2) << "3, 0, 3 average 2";
    EXPECT_TRUE (finish->hasPassed());
    EXPECT_FALSE (g_lessonInProgress);
    EXPECT_TRUE (saveScreenshot (shell.top(), "finish_passed").existsAsFile());

    saved = shell.readLessonFromDisk (LessonPackFixture::threePatches);
    EXPECT_EQ (saved->getChildByName ("progress"), nullptr) << "the finish removes the record";
    EXPECT_EQ (saved->getStringAttribute ("finished"), "true");
    EXPECT_EQ (saved->getIntAttribute ("score"), 2);
    // The pass unlocks the next lesson, whose file now has "ul" set to "true".
    EXPECT_EQ (shell.readLessonFromDisk (LessonPackFixture::nextLesson)->getStringAttribute ("ul"), "true");

    // Repeating starts a new run at once, from the first patch with nothing earned.
    juce::Button* repeat = nullptr;
    // The repeat button is found by its component name among the finish panel's children.
    for (auto* child : finish->getChildren())
        if (child->getName() == "tryAgainButton")
            repeat = dynamic_cast<juce::Button*> (child);
    ASSERT_NE (repeat, nullptr);
    LessonShell::click (repeat);
    EXPECT_FALSE (lesson->isFinished());
    EXPECT_FALSE (finish->hasPassed());
    EXPECT_TRUE (g_lessonInProgress);
    // The new run is only ready once it is back in submit mode and accepts input again.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return challenge().getNextMode() == ChallengeComponent::submitMode
                                                 && challenge().isAcceptingInput(); }));
    EXPECT_EQ (challenge().getCurrentPosition(), 0);
    // Every patch's best stars start again at zero.
    EXPECT_EQ (challenge().getBestStars(), juce::Array<float> ({ 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ (shell.top().getStatusText(), "PATCH 1 OF 3");
}

// FAV stands whole inside the lesson screen, its bottom edge clear of the frame below it, and
// when the finish panel dims the screen FAV goes dim with the other keys (as RESET does) until
// the lesson is repeated.
TEST_F (ChallengeLessonJack, FavStandsWholeInsideTheScreenAndDimsWithTheFinishPanel)
{
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.showChallengeView());
    auto* lesson = shell.lesson();
    auto* fav = challenge().findButton ("favButton");
    auto* reset = challenge().findButton ("resetButton");
    ASSERT_NE (fav, nullptr);
    ASSERT_NE (reset, nullptr);

    // FAV's bounds in the lesson's own coordinates, so they can be compared with the lesson's
    // bounds.
    const auto favOnScreen = lesson->getLocalArea (fav, fav->getLocalBounds());
    EXPECT_TRUE (lesson->getLocalBounds().contains (favOnScreen)) << favOnScreen.toString();
    // At least two pixels are kept between FAV's bottom edge and the lesson's edge.
    EXPECT_LE (favOnScreen.getBottom(), lesson->getHeight() - 2) << "a clear row between FAV and the frame";
    EXPECT_FALSE (fav->getBounds().intersects (reset->getBounds())) << "RESET shows whole above FAV";

    ASSERT_TRUE (shell.clickNextAndWait());
    // Plays every patch through to the finish panel.
    ASSERT_TRUE (shell.playToTheEnd (true));
    ASSERT_TRUE (lesson->isFinished());
    EXPECT_FALSE (fav->isEnabled());

    // Under the panel, the same spot of the two keys' faces (left of their words) looks alike.
    const auto shown = shell.top().createComponentSnapshot (shell.top().getLocalBounds());
    // Takes a point 3 pixels in from the key's left edge at half its height, converted into the
    // top component's coordinates, and reads that pixel's brightness from the snapshot.
    const auto faceSpot = [&] (juce::Component* key)
    {
        const auto spot = shell.top().getLocalPoint (key, juce::Point<int> (3, key->getHeight() / 2));
        return shown.getPixelAt (spot.x, spot.y).getPerceivedBrightness();
    };
    // Within 0.02 brightness, FAV looks as dimmed as RESET.
    EXPECT_NEAR (faceSpot (fav), faceSpot (reset), 0.02f) << "FAV as dim as RESET";
    saveScreenshot (shell.top(), "finish_fav_dimmed");

    juce::Button* repeat = nullptr;
    for (auto* child : lesson->getFinishPanel()->getChildren())
        if (child->getName() == "tryAgainButton")
            repeat = dynamic_cast<juce::Button*> (child);
    ASSERT_NE (repeat, nullptr);
    LessonShell::click (repeat);
    // Repeating turns FAV back on as soon as the button is clicked.
    EXPECT_TRUE (fav->isEnabled()) << "back for the repeated lesson";
}
