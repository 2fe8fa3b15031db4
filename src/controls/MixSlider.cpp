#include "MixSlider.h"

MixSlider::MixSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

MixSlider::~MixSlider() = default;

juce::String MixSlider::getTextFromValue (double value)
{
    return "Dry " + formatGeneral (100.0 - value * 100.0) + "%" + " - " + "Wet " + formatGeneral (value * 100.0) + "%";
}
