/*
 * Sends analytics events through the JUCE Analytics singleton, only while the analytics switch is
 * on, and stamps a video's length and position onto an event's properties.
 */
#include "media/MediaEvents.h"

#include "media/VLCComponent.h"
#include "shared/AnalyticsSwitch.h"

#include <juce_analytics/juce_analytics.h>

void MediaEvents::log (const juce::String& name, const juce::StringPairArray& properties)
{
    if (isAnalyticsEnabled())
        juce::Analytics::getInstance()->logEvent (name, properties);
}

void MediaEvents::addLengthAndPosition (juce::StringPairArray& properties, VLCComponent& surface,
                                        const juce::String& positionKey)
{
    properties.set ("videoLength", juce::String (surface.getLength()));
    properties.set (positionKey, juce::String (surface.getPosition()));
}
