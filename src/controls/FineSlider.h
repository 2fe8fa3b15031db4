#pragma once

#include "FixedSlider.h"

/*  A stepped knob that shows a fine tuning in cents.
*/
class FineSlider : public FixedSlider
{
public:
    FineSlider (const juce::String& name, const std::vector<float>& steps);
    ~FineSlider() override;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FineSlider)
};
