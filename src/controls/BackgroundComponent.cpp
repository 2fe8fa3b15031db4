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

    const float dividerY = getName() == "standaloneBGComp" ? 140.0f : 100.0f;
    g.setColour (juce::Colour (0xff676767));
    g.drawLine (3.0f, dividerY, 188.0f, dividerY);
    g.setColour (juce::Colour (0xffffffff));
    g.drawLine (3.0f, dividerY + 1.0f, 188.0f, dividerY + 1.0f);

    if (highlightTarget != nullptr && highlightTarget->isVisible())
    {
        const auto target = highlightTarget->getBounds();
        g.drawImage (highlightImage, juce::Rectangle<float> ((float) (target.getX() - 8), (float) (target.getY() - 51),
                                                             (float) (target.getWidth() - 20), (float) (target.getHeight() + 5)));
    }
}
