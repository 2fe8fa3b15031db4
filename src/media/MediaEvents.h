#pragma once

#include <juce_core/juce_core.h>

class VLCComponent;

/*  The usage events of the two video players, sent only while the user allows
    analytics.
*/
namespace MediaEvents
{
    void log (const juce::String& name, const juce::StringPairArray& properties);

    /** Adds "videoLength" (milliseconds) and the position (0..1, -1 without media) under `positionKey`. */
    void addLengthAndPosition (juce::StringPairArray& properties, VLCComponent& surface, const juce::String& positionKey);
}
