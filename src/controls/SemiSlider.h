#pragma once

#include "FixedSlider.h"

/*  A stepped knob that shows semitones, naming fifths and octaves above the root.
*/
class SemiSlider : public FixedSlider
{
public:
    SemiSlider (const juce::String& name, const std::vector<float>& steps);
    ~SemiSlider() override;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemiSlider)
};
