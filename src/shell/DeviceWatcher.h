#pragma once

#include <atomic>
#include <juce_events/juce_events.h>

/*  The "Periph Watcher" thread of the audio settings window: about once a
    second it triggers its owner's asynchronous update, which rescans the MIDI
    inputs on the message thread. It touches nothing else. Its destructor
    clears `running`, wakes it and waits for it.
*/
class DeviceWatcher : public juce::Thread
{
public:
    static constexpr int kRescanIntervalMs = 1000;
    static constexpr int kStopTimeoutMs = 100;

    explicit DeviceWatcher (juce::AsyncUpdater& owner);
    ~DeviceWatcher() override;

    void run() override;

    /** Ends the loop at its next wake-up and wakes it now. */
    void requestStop();

    std::atomic<bool> running { true };

private:
    juce::AsyncUpdater& owner;

    JUCE_DECLARE_NON_COPYABLE (DeviceWatcher)
};
