#pragma once

#include "FixedSlider.h"

/*  A stepped knob that shows a pulse width by the name of its shape ("Square", "Medium", "Thin",
    in the interface's language), with the number while notches are off.
*/
class PWSlider : public FixedSlider
{
public:
    PWSlider (const juce::String& name, const std::vector<float>& steps);
    ~PWSlider() override;

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PWSlider)
};
