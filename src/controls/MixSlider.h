#pragma once

#include "FixedSlider.h"

/*  A stepped knob that shows an effect mix as dry and wet percentages.
*/
class MixSlider : public FixedSlider
{
public:
    MixSlider (const juce::String& name, const std::vector<float>& steps);
    ~MixSlider() override;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixSlider)
};
