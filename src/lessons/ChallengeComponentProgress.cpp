/*  The challenge's progress record: what is saved to the user file after
    every check, and the question, when a lesson opens on such a record,
    whether to resume from it or start again. Message thread only.
*/

#include "lessons/ChallengeComponent.h"

#include "lessons/ChallengeProgress.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

void ChallengeComponent::saveProgress()
{
    if (! owner.isLessonInProgress() || nextMode == startMode)
        return;

    ChallengeProgress progress;
    progress.presetCount = currentPosition + 1;
    progress.isRetrying = retrying;
    progress.playOrder = playOrder;
    progress.retryList = retryList;
    progress.bestStars = bestStars;
    profile().saveLessonProgress (progress.toXml());
}

void ChallengeComponent::askResume()
{
    if (resumeAsked || ! loaded)
        return;
    resumeAsked = true;

    auto& user = profile();
    const auto* record = user.getLessonProgress();
    if (record == nullptr)
        return;

    auto progress = ChallengeProgress::fromXml (*record, patchCount);
    if (! progress)
    {
        // A record that does not fit this challenge (damaged, or from before a pack update) goes.
        user.clearLessonProgress();
        return;
    }

    synthHost->setKeyboardWantsFocus (false);
    ShellDialogs::Alert question;
    question.title = TRANS ("This challenge was previously ended mid-progress");
    question.message = TRANS ("Would you like to resume from where you left off, or start from the beginning?");
    question.yesWord = "resume";
    question.noWord = "restart";
    question.presetYes = false;
    const bool resume = owner.getDialogs().showAlert (question);
    synthHost->setKeyboardWantsFocus (true);

    if (resume)
    {
        currentPosition = progress->presetCount;
        retrying = progress->isRetrying;
        playOrder = progress->playOrder;
        retryList = progress->retryList;
        bestStars = progress->bestStars;
    }
    else
    {
        user.clearLessonProgress();
    }

    if (currentPosition >= patchCount && ! retrying)
        finishChallenge();
    else
        nextButton.triggerClick();
}
