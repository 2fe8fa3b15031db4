/*
 * Writes the knob's value through the translated "<level> dB" sentence with two decimals, so 3
 * gives "3.00".
 */
#include "DBSlider.h"

#include "gui/TranslatedSentence.h"

DBSlider::DBSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

DBSlider::~DBSlider() = default;

juce::String DBSlider::getTextFromValue (double value)
{
    return translateWithName ("<level> dB", "level", juce::String (value, 2));
}
