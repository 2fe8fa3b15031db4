#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OVTreeLessonComp;

/*  The name of a lesson row; hands its presses to the row (for the lock menu). */
class LessonLabel : public juce::Label
{
public:
    LessonLabel (OVTreeLessonComp& row, const juce::String& name);
    ~LessonLabel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    OVTreeLessonComp& row;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LessonLabel)
};
