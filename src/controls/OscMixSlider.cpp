#include "OscMixSlider.h"

OscMixSlider::OscMixSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

OscMixSlider::~OscMixSlider() = default;

juce::String OscMixSlider::getTextFromValue (double value)
{
    return "Osc 1 " + formatGeneral (100.0 - value * 100.0) + "%" + " - " + "Osc 2 " + formatGeneral (value * 100.0) + "%";
}
