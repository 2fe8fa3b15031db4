#include "TimeSlider.h"

TimeSlider::TimeSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

TimeSlider::~TimeSlider() = default;

juce::String TimeSlider::getTextFromValue (double value)
{
    return juce::String ((int) value) + " ms";
}
