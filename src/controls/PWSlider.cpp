/*
 * A stepped knob that names three pulse-width distances from the midpoint and puts the number in
 * front while notches is off.
 */
#include "PWSlider.h"
#include <cmath>

PWSlider::PWSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

PWSlider::~PWSlider() = default;

juce::String PWSlider::getTextFromValue (double value)
{
    // This is the truncated distance from 0.5 in whole percent. For example, 0.75 and 0.25 both
    // give 25 ("Medium"), and other distances add no name.
    const int n = (int) std::abs (50.0 - value * 100.0);
    juce::String text;

    if (! notches)
        text = juce::String (value, 2) + " ";

    if (n == 0)
        text += TRANS ("Square");
    else if (n == 25)
        text += TRANS ("Medium");
    else if (n == 38)
        text += TRANS ("Thin");

    return text;
}
