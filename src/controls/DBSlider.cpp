#include "DBSlider.h"

DBSlider::DBSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

DBSlider::~DBSlider() = default;

juce::String DBSlider::getTextFromValue (double value)
{
    return juce::String (value, 2) + " dB";
}
