#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

class VLCComponent;

/*  The thread that keeps a video player in step with its video, for both players: it waits
    until the video's length is known, sets the volume, then wakes the player at a steady
    interval until the video is watched to its end or the library has stopped the file. A
    watch ends there and its thread with it; the player starts a new one when it needs it.

    Every start is watched: a start that finds the watch deciding to end makes the watch look
    again, and one that comes after that decision joins the ending thread and starts a new one
    (after the decision run() only wakes the player, so the join is short). The end is written only over
    `watching` and only when no start came since the watch last looked at the video, so a seek
    the user makes as the video ends is never overwritten by that end.

    It reaches the player only through the watch state and the player's asynchronous update;
    all the player's work happens on the message thread in that update. From its own thread it
    asks the surface for length and position and sets its volume. Each wait ends early when the
    thread is notified.
*/
class VideoWatcher : public juce::Thread
{
public:
    /** What the player's next wake-up should do: start playback, follow the video, or
        report that the video was watched to its end. */
    enum class WatchState
    {
        startOnWake,
        watching,
        ended
    };

    /** What sets one player's watcher apart from the other's. */
    struct Rules
    {
        /** The time between wake-ups while the video is watched. */
        int wakeIntervalMs;
        /** True while a video of this length (seconds) has more to watch past this position (0..1). */
        bool (*hasMoreToWatch) (float position, double lengthSeconds);
        /** Whether the end is reported: the state becomes `ended` and the player is woken once more. */
        bool reportsEnd;
    };

    /** `player` is woken through its asynchronous update; it must stop the watcher before it goes. */
    VideoWatcher (const juce::String& nameOfThread, const Rules& rules, VLCComponent& surface,
                  juce::AsyncUpdater& player);
    ~VideoWatcher() override;

    /** Message thread: sets what the next wake-up finds and makes sure a watch follows it. */
    void start (WatchState firstState);
    /** Message thread: a running watch goes on as it is (and looks at the video again before it
        ends); otherwise a new one starts in `watching`. */
    void startUnlessWatching();
    /** Message thread: asks the thread to exit, cuts its wait short and waits for it (up to five
        seconds). A stopped watcher reports no end. */
    void stop();

    WatchState getState() const { return state; }
    void setState (WatchState newState) { state = newState; }
    /** True once a watcher has learnt the video's length; never cleared. */
    bool isLengthKnown() const { return lengthKnown; }

    void run() override;

private:
    /** The wake-up that starts playback comes this long after the watcher starts. */
    static constexpr int kFirstWakeDelayMs = 300;
    static constexpr int kLengthPollMs = 100;
    /** The pause between the wake-up that brings the length and the first regular one. */
    static constexpr int kSettleMs = 500;
    static constexpr int kStopTimeoutMs = 5000;

    /** Under startLock: whether a running watch will still look at the video before it ends. */
    bool isWatchGoingOn() const { return isThreadRunning() && ! leaving; }
    /** Message thread: joins a thread that watches no more, then starts a new watch. */
    void startNewWatch();
    /** Watcher thread: one watch, from the first wake-up to the end; true when the video was
        watched to its end. `startsSeen` follows the starts the watch has looked past. */
    bool watchOnce (unsigned& startsSeen);
    /** Polls until the surface knows its length, then sets the volume and returns the length in
        milliseconds; 0 when the thread is asked to exit or the file cannot be played. */
    int waitForLength();

    const Rules rules;
    VLCComponent& surface;
    juce::AsyncUpdater& player;
    std::atomic<WatchState> state{WatchState::watching};
    std::atomic<bool> lengthKnown{false};

    /** Held by a start while it decides whether the running watch will see it, and by the
        watch while it decides to end; never on the audio thread. */
    juce::CriticalSection startLock;
    /** Counts the starts asked for; written under startLock. */
    std::atomic<unsigned> startsAsked{0};
    /** Set under startLock once the watch has decided to end: a start must then start anew. */
    bool leaving = false;

    JUCE_DECLARE_NON_COPYABLE (VideoWatcher)
};
