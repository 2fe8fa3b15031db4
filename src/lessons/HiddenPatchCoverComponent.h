#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The screws and the rubber stamp reading HIDDEN on the hidden-patch cover. */
class Stamp : public juce::Component
{
public:
    Stamp();

    void paint (juce::Graphics& g) override;

private:
    juce::Image screwImage, stampImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stamp)
};

/*  The grey plate over the synthesizer panel while the hidden patch sounds, so
    its settings cannot be read. Highlighted it is opaque; after the patch has
    been graded it turns translucent (with a faint stamp), so the user can
    compare the hidden settings with their own.
*/
class HiddenPatchCoverComponent : public juce::Component
{
public:
    HiddenPatchCoverComponent();

    void setHighlighted (bool on);
    bool isHighlighted() const noexcept { return highlighted; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    Stamp stamp;
    bool highlighted = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HiddenPatchCoverComponent)
};
