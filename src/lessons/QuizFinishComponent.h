#pragma once

#include "lessons/FinishComponent.h"

class QuizComponent;

/*  The finish panel of a quiz: a quiz always passes its lesson, whatever the
    stars (a quiz of at least one star also records its score), and its repeat
    button starts the quiz again from the first question.
*/
class QuizFinishComponent : public FinishComponent
{
public:
    QuizFinishComponent (ScreenHost* owner, QuizComponent& quiz);
    ~QuizFinishComponent() override;

    juce::Button& getNextLessonButton() { return nextLessonButton; }
    juce::Button& getRepeatButton() { return tryAgainButton; }
    juce::Button& getExitButton() { return exitButton; }
    juce::String getComment() const { return commentLabel.getText(); }

protected:
    void showResult() override;
    void repeatLesson() override;

private:
    QuizComponent& quiz;
    juce::Image zeroStarNextImage, zeroStarNextDownImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuizFinishComponent)
};
