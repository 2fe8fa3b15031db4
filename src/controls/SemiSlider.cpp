#include "SemiSlider.h"

SemiSlider::SemiSlider (const juce::String& name, const std::vector<float>& stepValues)
    : FixedSlider (name, stepValues)
{
}

SemiSlider::~SemiSlider() = default;

juce::String SemiSlider::getTextFromValue (double value)
{
    auto text = formatGeneral (value);
    const int n = (int) value;

    if (n > 0)
    {
        if (n % 12 == 7)
            text += n < 12 ? juce::String (" (5th)") : " (" + juce::String ((n - 7) / 12) + " Oct & 5th)";
        else if (n % 12 == 0)
            text += " (" + juce::String (n / 12) + " Oct)";
    }

    return text;
}
