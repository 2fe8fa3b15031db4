/*
 * Fills the whole strip with the side panel's light colour, with corners rounded by three pixels.
 */
#include "BackgroundSliver.h"

BackgroundSliver::BackgroundSliver() = default;

BackgroundSliver::~BackgroundSliver() = default;

void BackgroundSliver::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffebebeb));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}
