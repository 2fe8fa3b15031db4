/*
 * Picks the finish panel's verdict and comment from the final star count, and restarts the
 * lesson's challenge when the user repeats it.
 */
#include "lessons/LessonFinishComponent.h"

#include "lessons/LessonComponent.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

LessonFinishComponent::LessonFinishComponent (ScreenHost* ownerToUse, LessonComponent& lessonToUse)
    : FinishComponent (ownerToUse), lesson (lessonToUse)
{
}

void LessonFinishComponent::showResult()
{
    // Any star at all passes; zero stars fails, with a comment that depends on whether this is the
    // course's last lesson.
    if (stars > 0)
    {
        passed = true;
        // The lesson is marked finished in the user's profile before the next lesson is offered.
        owner->getUserProfile().markLessonFinished();
        offerNextLesson();
        commentLabel.setText (courseEndsHere ? TRANS ("CONGRATS! YOU HAVE REACHED THE END OF THE COURSE!")
                                                 : TRANS ("CONGRATS! YOU CAN NOW MOVE ON TO THE NEXT LESSON!"),
                              juce::dontSendNotification);
    }
    else if (courseEndsHere)
    {
        // Failing the last lesson gets its own message, since there is no next lesson to unlock.
        commentLabel.setText (
            TRANS ("SORRY. YOU NEED TO AVERAGE AT LEAST 1 STAR TO PASS THE LAST LESSON OF THE COURSE. \nTRY AGAIN."),
            juce::dontSendNotification);
    }
    else
    {
        commentLabel.setText (
            TRANS ("SORRY. YOU NEED TO AVERAGE AT LEAST 1 STAR TO UNLOCK THE NEXT LESSON. \nTRY AGAIN."),
            juce::dontSendNotification);
    }
}

void LessonFinishComponent::repeatLesson()
{
    // The panel hides itself first so the restarted challenge is uncovered.
    setVisible (false);
    lesson.getChallenge().restart();
}
