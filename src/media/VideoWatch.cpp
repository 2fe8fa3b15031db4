/*
 * Polls the surface until the library reports a positive length, giving up on an exit request or a
 * player error, and applies the volume only after the length is known.
 */
#include "media/VideoWatch.h"

#include "media/VLCComponent.h"

int VideoWatch::waitForLength (juce::Thread& thread, VLCComponent& surface)
{
    int lengthMs = 0;

    while (! thread.threadShouldExit())
    {
        if (surface.isMediaLoaded())
        {
            lengthMs = surface.getLength();
            if (lengthMs > 0)
                break;

            if (surface.getState() == VLCComponent::stateError)
                return 0;
        }

        thread.wait (kLengthPollMs);
    }

    if (lengthMs <= 0 || thread.threadShouldExit())
        return 0;

    surface.setVolume();
    return lengthMs;
}
