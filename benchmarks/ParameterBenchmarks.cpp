#include "engine/ParameterSlot.h"
#include "engine/SynthParameters.h"

#include <benchmark/benchmark.h>

// The cost of handing one change to the audio thread and taking it there.
static void BM_SlotQueueAndConsume (benchmark::State& state)
{
    ParameterSlot slot;
    float value = 0.0f;

    for (auto _ : state)
    {
        slot.queue (value += 1.0f);

        if (slot.hasPendingChange())
        {
            benchmark::DoNotOptimize (slot.getTarget());
            slot.consumeOneChange();
        }
    }
}
BENCHMARK (BM_SlotQueueAndConsume);

static void BM_ParameterIdLookup (benchmark::State& state)
{
    const juce::String id ("reverbMix");

    for (auto _ : state)
        benchmark::DoNotOptimize (getParameterIndex (id));
}
BENCHMARK (BM_ParameterIdLookup);
