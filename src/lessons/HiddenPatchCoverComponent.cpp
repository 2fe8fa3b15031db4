/*
 * Draws the hidden-patch cover as a light grey plate, inset from the cover's edges. A child Stamp
 * spans the whole cover and paints the four screws and the stamp image on top of it.
 * setHighlighted fades the cover and its stamp together.
 */
#include "lessons/HiddenPatchCoverComponent.h"

#include "gui/ShellImages.h"

namespace
{
const juce::Colour kPlateColour (0xffededed);
constexpr float kTranslucentPlate = 0.5f;
constexpr float kFaintStamp = 0.1f;
const juce::Point<int> kScrewPositions[] = { { 2, 3 }, { 634, 3 }, { 3, 367 }, { 634, 367 } };
const juce::Rectangle<int> kStampBox (125, 60, 391, 251);
} // namespace

Stamp::Stamp()
{
    screwImage = loadShellImage ("lessons_screw_png");
    stampImage = loadShellImage ("lessons_hidden_stamp_png");
    // The stamp takes no mouse clicks, so they reach whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

void Stamp::paint (juce::Graphics& g)
{
    for (const auto& position : kScrewPositions)
        g.drawImageAt (screwImage, position.x, position.y);

    g.drawImageWithin (stampImage, kStampBox.getX(), kStampBox.getY(), kStampBox.getWidth(), kStampBox.getHeight(),
                       juce::RectanglePlacement::onlyReduceInSize);
}

HiddenPatchCoverComponent::HiddenPatchCoverComponent()
{
    setName ("HiddenPatchCoverComponent");
    addAndMakeVisible (stamp);
}

void HiddenPatchCoverComponent::setHighlighted (bool on)
{
    highlighted = on;
    setAlpha (on ? 1.0f : kTranslucentPlate);
    // A child's alpha multiplies with its parent's, so when dimmed the stamp shows at 0.5 × 0.1 =
    // 0.05 opacity.
    stamp.setAlpha (on ? 1.0f : kFaintStamp);
}

void HiddenPatchCoverComponent::paint (juce::Graphics& g)
{
    g.setColour (kPlateColour);
    g.fillRect (3, 3, getWidth() - 6, getHeight() - 4);
}

void HiddenPatchCoverComponent::resized()
{
    stamp.setBounds (getLocalBounds());
}
