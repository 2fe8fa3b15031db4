#include "media/VideoWatcher.h"

#include "media/VLCComponent.h"

VideoWatcher::VideoWatcher (const juce::String& nameOfThread, const Rules& watchRules, VLCComponent& surfaceToWatch,
                            juce::AsyncUpdater& playerToWake)
    : juce::Thread (nameOfThread), rules (watchRules), surface (surfaceToWatch), player (playerToWake)
{
}

VideoWatcher::~VideoWatcher()
{
    stop();
}

void VideoWatcher::start (WatchState firstState)
{
    state = firstState;
    if (!isThreadRunning())
        startThread();
}

void VideoWatcher::stop()
{
    signalThreadShouldExit();
    notify();
    stopThread (kStopTimeoutMs);
}

void VideoWatcher::run()
{
    if (state == WatchState::startOnWake)
    {
        wait (kFirstWakeDelayMs);
        player.triggerAsyncUpdate();
    }

    const auto lengthMs = waitForLength();
    if (lengthMs <= 0)
        return;

    const auto lengthSeconds = lengthMs * 0.001;
    lengthKnown = true;
    player.triggerAsyncUpdate();
    wait (kSettleMs);

    bool keepWatching = true;

    while (keepWatching && !threadShouldExit())
    {
        wait (rules.wakeIntervalMs);
        player.triggerAsyncUpdate();
        // A file the library stopped early (cut short, unreadable) never reaches its end.
        keepWatching = rules.hasMoreToWatch (surface.getPosition(), lengthSeconds) && !surface.hasStoppedForGood();
    }

    if (rules.reportsEnd && !threadShouldExit())
    {
        state = WatchState::ended;
        player.triggerAsyncUpdate();
    }
}

int VideoWatcher::waitForLength()
{
    int lengthMs = 0;

    while (!threadShouldExit())
    {
        if (surface.isMediaLoaded())
        {
            lengthMs = surface.getLength();
            if (lengthMs > 0)
                break;

            if (surface.getState() == VLCComponent::stateError)
                return 0;
        }

        wait (kLengthPollMs);
    }

    if (lengthMs <= 0 || threadShouldExit())
        return 0;

    surface.setVolume();
    return lengthMs;
}
