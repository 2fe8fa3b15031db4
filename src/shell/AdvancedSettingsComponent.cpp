/*
 * Draws a disclosure triangle beside the "Advanced Audio Settings" label. Each press flips the
 * state, rebuilds the triangle path to match, repaints, and has the owning panel lay itself out
 * again; that layout pass is how the panel shows or hides its advanced rows.
 */
#include "shell/AdvancedSettingsComponent.h"

#include "controls/FontFaces.h"

namespace
{
    const juce::Colour kLabelColour { 0xff434343 };
    const juce::Colour kTriangleColour { 0xff808080 };
}

AdvancedSettingsComponent::AdvancedSettingsComponent (juce::Component* owningPanel)
    : panel (owningPanel),
      advancedLabel ("advancedLabel", TRANS ("Advanced Audio Settings"), this)
{
    advancedLabel.setFont (FontFaces::getFont (FontFaces::arialFamily, 12.0f));
    advancedLabel.setJustificationType (juce::Justification::centredLeft);
    advancedLabel.setColour (juce::Label::textColourId, kLabelColour);
    advancedLabel.setEditable (false, false, false);
    addAndMakeVisible (advancedLabel);

    // Built from the starting value of expanded, so the first paint matches it.
    disclosureTriangle = TransparentLabel::makeDisclosureTriangle (expanded);
}

AdvancedSettingsComponent::~AdvancedSettingsComponent() = default;

void AdvancedSettingsComponent::mouseDown (const juce::MouseEvent&)
{
    expanded = ! expanded;
    disclosureTriangle = TransparentLabel::makeDisclosureTriangle (expanded);
    repaint();

    // With no panel, a press only flips the triangle.
    if (panel != nullptr)
        panel->resized();
}

void AdvancedSettingsComponent::paint (juce::Graphics& g)
{
    g.setColour (kTriangleColour);
    g.fillPath (disclosureTriangle);
}

void AdvancedSettingsComponent::resized()
{
    advancedLabel.setBounds (10, 5, 174, 22);
}
