#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A caption or section title of the synthesizer panel; drawn by the look and feel. */
class SynthLabel : public juce::Label
{
public:
    SynthLabel (const juce::String& name, const juce::String& text) : juce::Label (name, text) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthLabel)
};
