#pragma once

#include <atomic>

/*  Carries one parameter's changes from the message thread to the audio thread.

    The message thread writes `target` and then raises `pendingCount` with release
    ordering; the audio thread sees the count with acquire ordering, so the target
    it then reads is at least as new as the change that raised the count. `target`
    is atomic because the audio thread writes it too (a radio partner cleared
    without queueing). Every other field belongs to the audio thread alone.

    DSP blocks never keep a reference to a slot: they take a `Snapshot`, a plain
    copy with which they run their own ramp.
*/
struct ParameterSlot
{
    static constexpr int kRampSamples = 1000;

    /** A plain copy of a slot, as a DSP block keeps it to ramp towards `target`. */
    struct Snapshot
    {
        bool smoothable = false;
        bool ramping = false;
        int index = 0;
        int rampRemaining = 0;
        float value = 0.0f;
        float target = 0.0f;
        float rampStep = 0.0f;

        /** A change that is already in place: value and target equal, no ramp. */
        static Snapshot settledAt (int parameterIndex, float newValue) noexcept
        {
            Snapshot snapshot;
            snapshot.index = parameterIndex;
            snapshot.value = newValue;
            snapshot.target = newValue;
            return snapshot;
        }

        /** Ramps linearly from `value` to `target` over kRampSamples samples. */
        void startRamp() noexcept
        {
            ramping = true;
            rampRemaining = kRampSamples;
            rampStep = (float) ((target - value) / (float) kRampSamples);
        }
    };

    ParameterSlot() = default;

    // Message thread (or audio thread, for a radio partner).
    void queue (float newTarget) noexcept
    {
        target.store (newTarget, std::memory_order_relaxed);
        pendingCount.fetch_add (1, std::memory_order_release);
    }

    /** Asks for the present target to be applied once more, without changing it. */
    void markPending() noexcept { pendingCount.fetch_add (1, std::memory_order_release); }

    void setTargetWithoutQueueing (float newTarget) noexcept { target.store (newTarget, std::memory_order_relaxed); }
    float getTarget() const noexcept                         { return target.load (std::memory_order_relaxed); }

    // Audio thread.
    bool hasPendingChange() const noexcept { return pendingCount.load (std::memory_order_acquire) > 0; }
    int getPendingCount() const noexcept   { return pendingCount.load (std::memory_order_acquire); }

    /** Marks one queued change as dispatched; changes queued meanwhile stay pending. */
    void consumeOneChange() noexcept
    {
        // Never below zero: a stray extra consume must not swallow a later change.
        int count = pendingCount.load (std::memory_order_acquire);
        while (count > 0 && ! pendingCount.compare_exchange_weak (count, count - 1, std::memory_order_acq_rel))
        {
        }
    }

    /** The slot's own ramp (used by mainVol): from `value` to `target` over kRampSamples. */
    void startRamp() noexcept
    {
        ramping = true;
        rampRemaining = kRampSamples;
        rampStep = (float) ((getTarget() - value) / (float) kRampSamples);
    }

    Snapshot snapshot() const noexcept
    {
        return { smoothable, ramping, index, rampRemaining, value, getTarget(), rampStep };
    }

    bool smoothable = false;
    bool ramping = false;
    int index = 0;
    int rampRemaining = 0;
    float value = 0.0f;
    float rampStep = 0.0f;

private:
    std::atomic<int> pendingCount { 0 };
    std::atomic<float> target { 0.0f };

    ParameterSlot (const ParameterSlot&) = delete;
    ParameterSlot& operator= (const ParameterSlot&) = delete;
};
