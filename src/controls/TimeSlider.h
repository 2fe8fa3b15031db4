#pragma once

#include "FixedSlider.h"

/*  A stepped knob that shows a time in whole milliseconds.
*/
class TimeSlider : public FixedSlider
{
public:
    TimeSlider (const juce::String& name, const std::vector<float>& steps);
    ~TimeSlider() override;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeSlider)
};
