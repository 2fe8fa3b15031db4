#include "FineSlider.h"

FineSlider::FineSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

FineSlider::~FineSlider() = default;

juce::String FineSlider::getTextFromValue (double value)
{
    return formatGeneral (value) + " Cents";
}
