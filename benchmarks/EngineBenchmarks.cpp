#include "engine/SynthAudioSource.h"
#include "engine/SynthParameters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr double kBenchmarkRate = 48000.0;

/** The heaviest patch the panel can make: six voices of four unison copies, pulse waves with
    FM, sync and ring, sub and noise, two filter stages under envelope and a per-voice LFO on the
    cutoff, and all five effects. */
PresetValues makeHeaviestPatch()
{
    using P = SynthParameter;
    auto patch = makeDefaultPresetValues();
    const float values[][2] = {
        { P::osc1On, 1 },     { P::osc2On, 1 },      { P::osc1Wave, 2 },     { P::osc2Wave, 2 },    { P::subWave, 2 },
        { P::osc2Semi, 7 },   { P::osc1PW, 0.3f },   { P::osc2PW, 0.2f },    { P::oscMix, 0.5f },   { P::fm, 800 },
        { P::subVol, 0 },     { P::noise, -10 },     { P::sync, 1 },         { P::ring, 1 },        { P::start, 1 },
        { P::filterType, 1 }, { P::key, 0.5f },      { P::cutoff, 0.5f },    { P::res, 0.6f },      { P::aFilEnv, 50 },
        { P::dFilEnv, 3000 }, { P::sFilEnv, 0.4f },  { P::rFilEnv, 800 },    { P::fEnvAmt, 0.6f },  { P::aAmpEnv, 5 },
        { P::sAmpEnv, 1 },    { P::rAmpEnv, 500 },   { P::aModEnv, 20 },     { P::dModEnv, 2000 },  { P::mEnvAmt, 0.5f },
        { P::mEnvDest, 5 },   { P::lfoPoly, 1 },     { P::lfoWave, 2 },      { P::lfoAmt, 0.8f },   { P::lfoRate, 3 },
        { P::lfoDest, 9 },    { P::poly, 1 },        { P::unisonOn, 1 },     { P::unisonVoice, 2 }, { P::unisonDetune, 0.2f },
        { P::unisonSpread, 0.7f }, { P::mainVol, -6 }, { P::voiceCount, 6 }, { P::distAmt, 10 },    { P::phaserMix, 0.6f },
        { P::chorusRate, 2 }, { P::chorusMix, 0.5f }, { P::delayTime, 2 },   { P::delayFeed, 0.5f }, { P::delaySpread, 20 },
        { P::delayMix, 0.4f }, { P::reverbSize, 0.8f }, { P::reverbMix, 0.4f },
    };

    for (const auto& row : values)
        patch[(size_t) row[0]] = row[1];

    return patch;
}

/** Renders the heaviest patch with six held notes in device blocks of range(0) samples. Reports
    the mean and the worst block time as fractions of the block's real-time period. */
void BM_HeaviestPatchBlock (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    juce::MidiKeyboardState keyboard;
    SynthAudioSource source (nullptr, &keyboard, kBenchmarkRate);
    source.prepareToPlay (blockSize, kBenchmarkRate);
    source.applyPresetValues (makeHeaviestPatch());
    source.synthEnabled = true;

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::AudioSourceChannelInfo info (&buffer, 0, blockSize);
    source.getNextAudioBlock (info);

    for (int note : { 48, 55, 60, 64, 67, 72 })
        keyboard.noteOn (1, note, 0.9f);

    // Let every note and effect get going before measuring.
    for (int i = 0; i < (int) (kBenchmarkRate / blockSize); ++i)
        source.getNextAudioBlock (info);

    const double blockPeriod = blockSize / kBenchmarkRate;
    double worst = 0.0, total = 0.0;
    long blocks = 0;
    std::vector<double> times;
    times.reserve (2000000);

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        source.getNextAudioBlock (info);
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        worst = std::max (worst, seconds);
        total += seconds;

        if (times.size() < times.capacity())
            times.push_back (seconds);
        ++blocks;
    }

    if (! source.isAnyVoiceActive())
        state.SkipWithError ("the notes stopped sounding");

    state.counters["realtime_fraction"] = total / (double) blocks / blockPeriod;
    state.counters["worst_block_fraction"] = worst / blockPeriod;
    state.counters["worst_block_us"] = worst * 1.0e6;

    // The worst block of a busy shared machine includes the scheduler's pauses; the
    // 99.9th percentile shows how often that happens.
    std::sort (times.begin(), times.end());
    state.counters["p999_block_fraction"] = times[(size_t) (0.999 * (double) (times.size() - 1))] / blockPeriod;
    state.counters["block_period_us"] = blockPeriod * 1.0e6;
}
} // namespace

BENCHMARK (BM_HeaviestPatchBlock)->Arg (64)->Arg (512)->MinTime (3.0);
