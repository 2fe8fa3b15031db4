#pragma once

#include "FixedSlider.h"

/*  A stepped knob that shows a note length from one bar down to 1/32; other values show nothing.
*/
class RhythmSlider : public FixedSlider
{
public:
    RhythmSlider (const juce::String& name, const std::vector<float>& steps);
    ~RhythmSlider() override;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RhythmSlider)
};
