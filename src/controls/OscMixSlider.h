#pragma once

#include "FixedSlider.h"

/*  A stepped knob that shows the oscillator mix as the two oscillators' percentages.
*/
class OscMixSlider : public FixedSlider
{
public:
    OscMixSlider (const juce::String& name, const std::vector<float>& steps);
    ~OscMixSlider() override;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscMixSlider)
};
