/*
 * Paints the side panel: a grey backdrop, a light rounded panel, and a two-row divider whose
 * height depends on the component's name. When a highlight target is set and visible, the
 * highlight picture is drawn around that target's bounds.
 */
#include "BackgroundComponent.h"

BackgroundComponent::BackgroundComponent (const juce::String& name)
    : juce::Component (name)
{
}

BackgroundComponent::~BackgroundComponent() = default;

void BackgroundComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff505050));
    g.setColour (juce::Colour (0xffebebeb));
    g.fillRoundedRectangle (3.0f, 2.0f, 184.0f, 471.0f, 3.0f);

    // One-pixel rows, filled rather than stroked so they stay crisp.
    const int dividerY = getName() == "standaloneBGComp" ? 140 : 100;
    // The dark row sits at y 140 for the component named "standaloneBGComp" and at y 100
    // otherwise; the white row follows one pixel below.
    g.setColour (juce::Colour (0xff676767));
    g.fillRect (3, dividerY, 185, 1);
    g.setColour (juce::Colour (0xffffffff));
    g.fillRect (3, dividerY + 1, 185, 1);

    if (highlightTarget != nullptr && highlightTarget->isVisible())
    {
        const auto target = highlightTarget->getBounds();
        // The target's bounds are used as they stand, moved 8 left and 51 up, 20 narrower and 5
        // taller: a target at (100, 200, 60, 20) gives a picture in (92, 149, 40, 25).
        g.drawImage (highlightImage, juce::Rectangle<float> ((float) (target.getX() - 8), (float) (target.getY() - 51),
                                                             (float) (target.getWidth() - 20), (float) (target.getHeight() + 5)));
    }
}
