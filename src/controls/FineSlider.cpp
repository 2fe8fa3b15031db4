/*
 * Writes the knob's value through the translated "<cents> Cents" sentence, with the number
 * formatted by formatGeneral.
 */
#include "FineSlider.h"

#include "gui/TranslatedSentence.h"

FineSlider::FineSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

FineSlider::~FineSlider() = default;

juce::String FineSlider::getTextFromValue (double value)
{
    return translateWithName ("<cents> Cents", "cents", formatGeneral (value));
}
