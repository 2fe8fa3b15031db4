/*
 * Shows a mix value as dry and wet percentages; a value of 0.25 reads as dry 75 and wet 25.
 */
#include "MixSlider.h"

#include "gui/TranslatedSentence.h"

MixSlider::MixSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

MixSlider::~MixSlider() = default;

juce::String MixSlider::getTextFromValue (double value)
{
    return translateWithNames ("Dry <dry>% - Wet <wet>%", { { "dry", formatGeneral (100.0 - value * 100.0) },
                                                           { "wet", formatGeneral (value * 100.0) } });
}
