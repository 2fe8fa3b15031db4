/*
 * A FixedSlider whose readout is its value as whole milliseconds in a translated sentence.
 */
#include "TimeSlider.h"

#include "gui/TranslatedSentence.h"

TimeSlider::TimeSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

TimeSlider::~TimeSlider() = default;

juce::String TimeSlider::getTextFromValue (double value)
{
    // The int cast truncates toward zero, so 12.9 shows as "12 ms".
    return translateWithName ("<time> ms", "time", juce::String ((int) value));
}
