#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CustomBox;

/*  The text label of a CustomBox: reports its mouse presses to the box. */
class CustomBoxLabel : public juce::Label
{
public:
    CustomBoxLabel (const juce::String& name, const juce::String& text, CustomBox* owner);
    ~CustomBoxLabel() override;

    void mouseDown (const juce::MouseEvent&) override;

    CustomBox* owner = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomBoxLabel)
};
