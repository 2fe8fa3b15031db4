#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A label that hands its mouse presses, drags and releases to its parent, so
    text laid over a clickable component does not block it.
*/
class PassThruLabel : public juce::Label
{
public:
    PassThruLabel (const juce::String& name, const juce::String& text);
    ~PassThruLabel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PassThruLabel)
};
