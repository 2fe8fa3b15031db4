#pragma once

#include "FixedSlider.h"

/*  A stepped knob that shows a level in decibels.
*/
class DBSlider : public FixedSlider
{
public:
    DBSlider (const juce::String& name, const std::vector<float>& steps);
    ~DBSlider() override;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DBSlider)
};
