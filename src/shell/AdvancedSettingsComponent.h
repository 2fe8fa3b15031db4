#pragma once

#include "controls/DisclosureOwner.h"
#include "controls/TransparentLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The folding heading "Advanced Audio Settings" of the device settings panel:
    a disclosure triangle and a label. A press on either flips `expanded` and
    has the panel lay itself out again (the panel shows the sample-rate and
    buffer-size rows only while it is expanded).
*/
class AdvancedSettingsComponent : public juce::Component,
                                  public DisclosureOwner
{
public:
    static constexpr int kHeight = 30;

    explicit AdvancedSettingsComponent (juce::Component* owningPanel);
    ~AdvancedSettingsComponent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Component& getDisclosureComponent() override { return *this; }

    TransparentLabel& getLabel() { return advancedLabel; }

private:
    juce::Component* panel;
    TransparentLabel advancedLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedSettingsComponent)
};
