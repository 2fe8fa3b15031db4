/*
 * A stepped knob whose text splits the value between the two oscillators: 0.25 fills osc1 with 100
 * − 25 = 75 and osc2 with 25.
 */
#include "OscMixSlider.h"

#include "gui/TranslatedSentence.h"

OscMixSlider::OscMixSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

OscMixSlider::~OscMixSlider() = default;

juce::String OscMixSlider::getTextFromValue (double value)
{
    return translateWithNames ("Osc 1 <osc1>% - Osc 2 <osc2>%", { { "osc1", formatGeneral (100.0 - value * 100.0) },
                                                                 { "osc2", formatGeneral (value * 100.0) } });
}
