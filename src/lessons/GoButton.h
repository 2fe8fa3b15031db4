#pragma once

#include "controls/MyImageButton.h"

/*  The launch button of a lesson row. While `armed` is cleared (a launch is
    being asked for, or its lesson runs) it ignores the mouse entirely.
*/
class GoButton : public MyImageButton
{
public:
    explicit GoButton (const juce::String& name);
    ~GoButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool armed = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GoButton)
};
