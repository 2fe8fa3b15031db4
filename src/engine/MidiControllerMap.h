#pragma once

#include <array>
#include <atomic>

/*  The process-wide binding of MIDI controller numbers (0..127) to synthesizer
    parameters, shared by every synth panel, and the state of a pending MIDI learn.

    The map itself changes on the message thread only. The audio thread reads it
    and, when a controller arrives during a learn, records the completed learn
    atomically; the message thread later serves that record (binding the
    controller and persisting it through the completion handler). Until then the
    learned controller already counts as bound for the audio thread. A learn is
    served once: a handler that runs the message loop (a dialog) cannot have the
    timer that serves learns apply it again underneath.
*/
class MidiControllerMap
{
public:
    static constexpr int kControllerCount = 128;
    static constexpr int kUnbound = -1;

    /** Binds and persists a learn that the audio thread completed. Message thread. */
    class LearnCompletionHandler
    {
    public:
        virtual ~LearnCompletionHandler() = default;
        virtual void applyLearnedController (int controllerNumber, int parameterIndex) = 0;
    };

    MidiControllerMap();

    /** The parameter bound to a controller, -1 when it is free or the number is outside 0..127. */
    int getParameter (int controllerNumber) const noexcept;

    /** Message thread: binds a controller (-1 frees it); numbers outside 0..127 are ignored. */
    void setParameter (int controllerNumber, int parameterIndex) noexcept;

    /** The lowest controller bound to the parameter, -1 when none is. */
    int findLowestController (int parameterIndex) const noexcept;

    /** Message thread: frees every controller. */
    void clear() noexcept;

    /** Message thread: the next controller will be bound to this parameter. */
    void startLearn (int parameterIndex);

    /** Audio thread: when a learn is pending, completes it with this controller and returns
        the learned parameter; otherwise returns -1. */
    int completeLearn (int controllerNumber) noexcept;

    /** Audio thread: the parameter bound to the controller, counting a completed learn that
        the message thread has not yet served. */
    int getBoundParameter (int controllerNumber) const noexcept;

    /** Message thread: applies a completed learn, if any, through the completion handler
        (or binds it in the map alone when no handler is set). Returns whether it applied one;
        a call made while a learn is being applied applies nothing. */
    bool serviceCompletedLearn();

    /** Message thread: who applies and persists completed learns from now on. The handler
        must stay alive until it is removed. */
    void setLearnCompletionHandler (LearnCompletionHandler* handler) noexcept;

    /** Message thread: forgets the handler when it is still `handler`. */
    void removeLearnCompletionHandler (LearnCompletionHandler* handler) noexcept;

private:
    static bool isControllerNumber (int controllerNumber) noexcept { return controllerNumber >= 0 && controllerNumber < kControllerCount; }
    static int pack (int controllerNumber, int parameterIndex) noexcept { return controllerNumber * 256 + parameterIndex; }

    std::array<std::atomic<int>, kControllerCount> entries;
    std::atomic<int> completedLearn { kUnbound };
    LearnCompletionHandler* completionHandler = nullptr;
    bool applyingLearn = false;
};
