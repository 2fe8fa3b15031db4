/*
 * Runs a loop that wakes its owner's asynchronous update about once a second until stopped.
 */
#include "shell/DeviceWatcher.h"

DeviceWatcher::DeviceWatcher (juce::AsyncUpdater& ownerToWake)
    : juce::Thread ("Periph Watcher"),
      owner (ownerToWake)
{
}

DeviceWatcher::~DeviceWatcher()
{
    requestStop();
    stopThread (kStopTimeoutMs);
}

void DeviceWatcher::requestStop()
{
    running = false;
    notify();
}

void DeviceWatcher::run()
{
    while (running && ! threadShouldExit())
    {
        wait (kRescanIntervalMs);

        // Checked again after waking, so the wake-up from requestStop triggers no update.
        if (running)
            owner.triggerAsyncUpdate();
    }
}
