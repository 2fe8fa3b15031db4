/*
 * Tests ParameterSlot, a value with a queued target, a count of pending changes and a ramp toward
 * that target. queue() replaces the target and adds one to the count, and consumeOneChange() takes
 * one off the count. startRamp() spreads the move from value to target over a fixed 1000 samples.
 * The last test runs queue() and consumeOneChange() on two threads and checks that the count and
 * the target stay consistent between them.
 */
#include "engine/ParameterSlot.h"

#include <gtest/gtest.h>
#include <thread>

TEST (ParameterSlot, QueueKeepsTheNewestTargetAndCountsChanges)
{
    ParameterSlot slot;
    EXPECT_FALSE (slot.hasPendingChange());

    slot.queue (0.25f);
    slot.queue (0.75f);

    // Each queue() adds one to the count even though only the newest target is kept, so two calls
    // leave 2 pending changes and a target of 0.75.
    EXPECT_EQ (slot.getPendingCount(), 2);
    EXPECT_FLOAT_EQ (slot.getTarget(), 0.75f);

    slot.consumeOneChange();
    EXPECT_TRUE (slot.hasPendingChange());
    slot.consumeOneChange();
    slot.consumeOneChange(); // an extra consume never goes below zero
    EXPECT_EQ (slot.getPendingCount(), 0);

    slot.queue (0.1f);
    EXPECT_EQ (slot.getPendingCount(), 1);
}

TEST (ParameterSlot, RampRunsOverAThousandSamples)
{
    ParameterSlot slot;
    slot.value = 1.0f;
    slot.queue (3.0f);
    slot.startRamp();

    EXPECT_TRUE (slot.ramping);
    EXPECT_EQ (slot.rampRemaining, 1000);
    // The step is (target − value) / 1000, so (3.0 − 1.0) / 1000 = 0.002.
    EXPECT_FLOAT_EQ (slot.rampStep, 0.002f);

    auto copy = slot.snapshot();
    copy.value = 2.0f;
    copy.startRamp();
    // The snapshot keeps the target 3.0 but starts from its own value 2.0, so its step is (3.0 −
    // 2.0) / 1000 = 0.001.
    EXPECT_FLOAT_EQ (copy.rampStep, 0.001f);
    EXPECT_FLOAT_EQ (slot.value, 1.0f) << "a snapshot's ramp leaves the slot alone";

    // Adding 0.001 per sample for 1000 samples takes 2.0 to 3.0. The tolerance allows for rounding
    // that builds up over the float additions.
    for (int i = 0; i < copy.rampRemaining; ++i)
        copy.value += copy.rampStep;

    EXPECT_NEAR (copy.value, 3.0f, 1e-4f);
}

TEST (ParameterSlot, NoChangeIsLostBetweenTwoThreads)
{
    // One thread queues increasing targets while another consumes; every queued
    // change is consumed exactly once and the last target seen is the last queued.
    ParameterSlot slot;
    constexpr int kChanges = 200000;
    std::atomic<bool> producerDone { false };

    std::thread producer ([&]
    {
        for (int i = 1; i <= kChanges; ++i)
            slot.queue ((float) i);

        producerDone = true;
    });

    int consumed = 0;
    float lastSeen = 0.0f;
    bool targetsNeverWentBack = true;

    // The consumer keeps looping after the producer finishes while changes are still pending.
    // Without that, changes queued just before producerDone is set would never be counted.
    while (! producerDone.load() || slot.hasPendingChange())
    {
        if (slot.hasPendingChange())
        {
            const float target = slot.getTarget();
            // The producer queues 1, 2, 3 … in order, so a target read after a later queue() must
            // never be smaller than one read earlier.
            targetsNeverWentBack &= target >= lastSeen;
            lastSeen = target;
            slot.consumeOneChange();
            ++consumed;
        }
    }

    producer.join();

    EXPECT_EQ (consumed, kChanges);
    EXPECT_TRUE (targetsNeverWentBack);
    EXPECT_FLOAT_EQ (lastSeen, (float) kChanges);
}
