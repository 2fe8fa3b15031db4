/*
 * Truncates the stepped value to an int, so 2.7 reads "1/4". Values outside 0–5 give an empty
 * string.
 */
#include "RhythmSlider.h"

RhythmSlider::RhythmSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

RhythmSlider::~RhythmSlider() = default;

juce::String RhythmSlider::getTextFromValue (double value)
{
    switch ((int) value)
    {
        // Of all the labels, only the bar label is translated.
        case 0: return TRANS ("1 Bar");
        // The note lengths read the same in every language.
        case 1: return "1/2";
        case 2: return "1/4";
        case 3: return "1/8";
        case 4: return "1/16";
        case 5: return "1/32";
        default: return {};
    }
}
