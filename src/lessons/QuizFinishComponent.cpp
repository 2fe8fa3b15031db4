/*
 * Shows the end of a quiz and sets its comment from the stars and from whether the course ends
 * here. Every call marks the lesson finished and offers the next lesson. Only a zero-star result
 * with more course left changes the next-lesson key's images and place. Repeating restarts the
 * quiz this panel holds by reference.
 */
#include "lessons/QuizFinishComponent.h"

#include "gui/ShellImages.h"
#include "lessons/QuizComponent.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

QuizFinishComponent::QuizFinishComponent (ScreenHost* ownerToUse, QuizComponent& quizToRepeat)
    : FinishComponent (ownerToUse), quiz (quizToRepeat)
{
    setName ("QuizFinishComponent");
    // Without a star the repeat key takes the centre; the next-lesson key moves to the left, smaller.
    zeroStarNextImage = loadShellImage ("lessons_next_normal_png");
    zeroStarNextDownImage = loadShellImage ("lessons_next_down_png");
}

QuizFinishComponent::~QuizFinishComponent() = default;

void QuizFinishComponent::showResult()
{
    // Set before any branch, so every result counts as passed, zero stars included.
    passed = true;
    owner->getUserProfile().markLessonFinished();
    offerNextLesson();

    if (stars > 0)
    {
        commentLabel.setText (courseEndsHere ? TRANS ("GREAT JOB! YOU HAVE REACHED THE END OF THE COURSE!")
                                                 : TRANS ("GREAT JOB! GO ON TO THE NEXT LESSON!"),
                              juce::dontSendNotification);
        return;
    }

    if (courseEndsHere)
    {
        commentLabel.setText (TRANS ("YOU HAVE REACHED THE END OF THE COURSE, \nBUT YOU SHOULD TRY TO SCORE AT LEAST "
                                     "ONE STAR."),
                              juce::dontSendNotification);
        return;
    }

    commentLabel.setText (TRANS ("YOU CAN MOVE ON TO THE NEXT LESSON, \nBUT YOU SHOULD TRY TO SCORE AT LEAST ONE STAR "
                                 "BEFORE DOING SO."),
                          juce::dontSendNotification);
    // Reached only with zero stars and a following lesson: the key takes the smaller images and is
    // placed at 101, 285.
    MyImageButton::assignImages (nextLessonButton, zeroStarNextImage, zeroStarNextDownImage);
    nextLessonButton.setBoundsToImage (101, 285);
    // Offered a second time, now with the new images and bounds.
    offerNextLesson();
}

void QuizFinishComponent::repeatLesson()
{
    quiz.repeatQuiz();
}
