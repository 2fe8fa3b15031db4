/*
 * Labels a stepped semitone knob's value, adding how many octaves, and whether a fifth, it lies
 * above the root.
 */
#include "SemiSlider.h"

#include "gui/TranslatedSentence.h"

SemiSlider::SemiSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

SemiSlider::~SemiSlider() = default;

juce::String SemiSlider::getTextFromValue (double value)
{
    const auto semitones = formatGeneral (value);
    const int n = (int) value;

    // The value is truncated to a whole semitone first. For example, 19 gives 19 % 12 == 7 and (19
    // - 7) / 12 == 1, so it reads "19 (1 Oct & 5th)"; 7 alone reads "7 (5th)".
    if (n > 0 && n % 12 == 7)
        return n < 12 ? translateWithName ("<semitones> (5th)", "semitones", semitones)
                      : translateWithNames ("<semitones> (<octaves> Oct & 5th)",
                                            { { "semitones", semitones }, { "octaves", juce::String ((n - 7) / 12) } });

    if (n > 0 && n % 12 == 0)
        return translateWithNames ("<semitones> (<octaves> Oct)",
                                   { { "semitones", semitones }, { "octaves", juce::String (n / 12) } });

    return semitones;
}
