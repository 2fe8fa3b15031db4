#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A chooser that wants clicks on its text label handed back to it (the preset
    and lesson-pack choosers forward them to their own mouseDown).
*/
class CustomBox
{
public:
    virtual ~CustomBox() = default;

    virtual void labelMouseDown (const juce::MouseEvent&) {}
};
