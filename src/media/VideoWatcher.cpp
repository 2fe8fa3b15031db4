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
    {
        const juce::ScopedLock sl (startLock);
        state = firstState;
        ++startsAsked;

        if (isWatchGoingOn())
            return;
    }

    startNewWatch();
}

void VideoWatcher::startUnlessWatching()
{
    {
        const juce::ScopedLock sl (startLock);
        ++startsAsked;

        if (isWatchGoingOn())
            return;

        state = WatchState::watching;
    }

    startNewWatch();
}

void VideoWatcher::startNewWatch()
{
    // A thread that has decided to end is at most returning from run(); until it has, the
    // framework would not start it again.
    stopThread (kStopTimeoutMs);

    {
        const juce::ScopedLock sl (startLock);
        leaving = false;
    }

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
    unsigned startsSeen = startsAsked;
    bool endReached = false;

    for (;;)
    {
        const bool watchedToEnd = watchOnce (startsSeen);
        const juce::ScopedLock sl (startLock);

        // A start the watch has not looked past (a seek as the video ends), or one the player has
        // not taken yet, gets a watch of its own before this thread may end.
        const bool startWaiting = startsAsked != startsSeen || (watchedToEnd && state != WatchState::watching);

        if (startWaiting && ! threadShouldExit())
        {
            startsSeen = startsAsked;
            continue;
        }

        leaving = true;
        endReached = watchedToEnd && rules.reportsEnd && ! threadShouldExit();

        if (endReached)
            state = WatchState::ended;

        break;
    }

    if (endReached)
        player.triggerAsyncUpdate();
}

bool VideoWatcher::watchOnce (unsigned& startsSeen)
{
    if (state == WatchState::startOnWake)
    {
        wait (kFirstWakeDelayMs);
        player.triggerAsyncUpdate();
    }

    const auto lengthMs = waitForLength();
    if (lengthMs <= 0)
        return false;

    const auto lengthSeconds = lengthMs * 0.001;
    lengthKnown = true;
    player.triggerAsyncUpdate();
    wait (kSettleMs);

    while (! threadShouldExit())
    {
        // Whatever start came before this look is answered by it.
        startsSeen = startsAsked;
        wait (rules.wakeIntervalMs);
        player.triggerAsyncUpdate();

        // A file the library stopped early (cut short, unreadable) never reaches its end.
        if (! rules.hasMoreToWatch (surface.getPosition(), lengthSeconds) || surface.hasStoppedForGood())
            return true;
    }

    return false;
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
