#include "ComparisonWorkloads.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

namespace
{
constexpr int kBlock = 64;

/** This thread's CPU time: unlike the wall clock it leaves out the time another process held the core. */
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

/** Plays a workload's score in 64-sample blocks: nanoseconds per stereo output sample, and the
    worst block as a fraction of the block's real-time period, by the wall clock (which on a busy
    machine includes the scheduler's pauses) and by the thread's CPU time. */
void renderWorkload (benchmark::State& state, const ComparisonWorkload& workload)
{
    WorkloadPlayer player (workload, kBlock);
    const double blockPeriod = kBlock / ComparisonWorkload::kSampleRate;
    double worst = 0.0, worstCpu = 0.0;
    std::vector<double> cpuTimes;
    cpuTimes.reserve (4000000);

    // The score repeats every retrigger period, and the engine does the same work at the same
    // point of each repeat. The least CPU time seen at each point over the passes strips what
    // the machine adds (interrupts, other processes' cache traffic, a virtual machine's steal)
    // and leaves the engine's own cost there; the largest of these is its own worst block.
    const auto blocksPerRepeat = (size_t) std::llround (ComparisonWorkload::kRetriggerSeconds * ComparisonWorkload::kSampleRate / kBlock);
    std::vector<double> leastAtScorePoint (blocksPerRepeat, std::numeric_limits<double>::max());

    for (auto _ : state)
    {
        const auto scorePoint = (size_t) (player.getPosition() / kBlock) % blocksPerRepeat;
        const double cpuStart = threadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        player.render (kBlock);
        worst = std::max (worst, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        const double cpuSeconds = threadCpuSeconds() - cpuStart;
        worstCpu = std::max (worstCpu, cpuSeconds);
        leastAtScorePoint[scorePoint] = std::min (leastAtScorePoint[scorePoint], cpuSeconds);

        if (cpuTimes.size() < cpuTimes.capacity())
            cpuTimes.push_back (cpuSeconds);

        benchmark::DoNotOptimize (player.getOutput().getReadPointer (0));
    }

    state.counters["ns_per_sample"] = benchmark::Counter ((double) kBlock, benchmark::Counter::kIsIterationInvariantRate
                                                                               | benchmark::Counter::kInvert);
    state.counters["worst_block_fraction"] = worst / blockPeriod;
    state.counters["worst_block_cpu_fraction"] = worstCpu / blockPeriod;

    // A shared machine charges the odd interrupt or cache refill to some block; the 99.99th
    // percentile shows the engine's own worst blocks (a chord struck while others fade).
    if (! cpuTimes.empty())
    {
        std::sort (cpuTimes.begin(), cpuTimes.end());
        state.counters["p9999_block_cpu_fraction"] = cpuTimes[(size_t) (0.9999 * (double) (cpuTimes.size() - 1))] / blockPeriod;
    }
    if (player.getPosition() >= 2 * (long long) (blocksPerRepeat * kBlock))
        state.counters["engine_worst_block_fraction"] = *std::max_element (leastAtScorePoint.begin(), leastAtScorePoint.end()) / blockPeriod;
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
