/*
 * A FixedSlider whose readout is its value divided by its maximum, to two decimals.
 */
#include "ZeroToOneSlider.h"

ZeroToOneSlider::ZeroToOneSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

ZeroToOneSlider::~ZeroToOneSlider() = default;

juce::String ZeroToOneSlider::getTextFromValue (double value)
{
    // With a maximum of 200, a value of 50 reads "0.25".
    return juce::String (value / getMaximum(), 2);
}
