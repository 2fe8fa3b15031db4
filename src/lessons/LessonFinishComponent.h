#pragma once

#include "lessons/FinishComponent.h"

class LessonComponent;

/*  The finish panel of a challenge lesson: at least one final star passes the
    lesson (it is marked finished and the next one unlocked before the score is
    stored); repeating restarts the lesson's challenge with a new order.
*/
class LessonFinishComponent : public FinishComponent
{
public:
    LessonFinishComponent (ScreenHost* owner, LessonComponent& lesson);

protected:
    void showResult() override;
    void repeatLesson() override;

private:
    LessonComponent& lesson;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LessonFinishComponent)
};
