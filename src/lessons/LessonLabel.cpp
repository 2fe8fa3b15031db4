/*
 * Forwards the presses, drags and releases on a lesson row's name to that row, so the label does
 * not swallow them.
 */
#include "lessons/LessonLabel.h"

#include "lessons/OVTreeLessonComp.h"

LessonLabel::LessonLabel (OVTreeLessonComp& rowToServe, const juce::String& name)
    : juce::Label (name, {}), row (rowToServe)
{
}

LessonLabel::~LessonLabel() = default;

void LessonLabel::mouseDown (const juce::MouseEvent& e)
{
    // Positions are converted into the row's own coordinates.
    row.mouseDown (e.getEventRelativeTo (&row));
}

void LessonLabel::mouseDrag (const juce::MouseEvent& e)
{
    row.mouseDrag (e.getEventRelativeTo (&row));
}

void LessonLabel::mouseUp (const juce::MouseEvent& e)
{
    row.mouseUp (e.getEventRelativeTo (&row));
}
