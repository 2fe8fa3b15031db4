#pragma once

#include "FixedSlider.h"

/*  A stepped knob that shows the value as a fraction of the knob's maximum.
*/
class ZeroToOneSlider : public FixedSlider
{
public:
    ZeroToOneSlider (const juce::String& name, const std::vector<float>& steps);
    ~ZeroToOneSlider() override;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZeroToOneSlider)
};
