#pragma once

#include <juce_core/juce_core.h>

class VLCComponent;

/*  What both players' watcher threads do before they watch: wait for the
    video's length, then set the volume.
*/
namespace VideoWatch
{
    constexpr int kLengthPollMs = 100;

    /** Polls every 100 ms until the surface knows its length, then sets the volume and returns
        the length in milliseconds; 0 when the thread is asked to exit or the file cannot be
        played. Notifying the thread cuts a wait short. */
    int waitForLength (juce::Thread& thread, VLCComponent& surface);
}
