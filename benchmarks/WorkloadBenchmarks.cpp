#include "ComparisonWorkloads.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace
{
constexpr int kBlock = 64;

/** Plays a workload's score in 64-sample blocks: nanoseconds per stereo output sample, and the
    mean and worst block time as fractions of the block's real-time period. */
void renderWorkload (benchmark::State& state, const ComparisonWorkload& workload)
{
    WorkloadPlayer player (workload, kBlock);
    const double blockPeriod = kBlock / ComparisonWorkload::kSampleRate;
    double worst = 0.0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        player.render (kBlock);
        worst = std::max (worst, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize (player.getOutput().getReadPointer (0));
    }

    state.counters["ns_per_sample"] = benchmark::Counter ((double) kBlock, benchmark::Counter::kIsIterationInvariantRate
                                                                               | benchmark::Counter::kInvert);
    state.counters["worst_block_fraction"] = worst / blockPeriod;
    state.counters["audio_seconds"] = (double) player.getPosition() / ComparisonWorkload::kSampleRate;
}
}

static void BM_HeavyWorkload (benchmark::State& state)
{
    renderWorkload (state, ComparisonWorkload::heavy());
}
BENCHMARK (BM_HeavyWorkload)->MinTime (3.0);

static void BM_TypicalWorkload (benchmark::State& state)
{
    renderWorkload (state, ComparisonWorkload::typical());
}
BENCHMARK (BM_TypicalWorkload)->MinTime (3.0);
