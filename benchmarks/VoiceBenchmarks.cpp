/*
 * Measures the cost of rendering synth voices. VoicePool builds one shared set of LFO tables, a
 * global LFO, a sound and a wavetable bank. It then gives each voice the same patch and a held
 * note. Each timed iteration renders 16 blocks of 64 samples from every voice and sums them, and a
 * counter turns this into time per output sample frame. Building a wavetable bank is timed on its
 * own.
 */
#include "engine/SynthLfo.h"
#include "engine/SynthParameters.h"
#include "engine/SynthSound.h"
#include "engine/SynthVoice.h"
#include "engine/WavetableBank.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kBenchmarkRate = 48000.0;
constexpr int kBlock = 64;
constexpr int kBlocksPerIteration = 16;

// The bank is built on first use, inside VoicePool's constructor and outside any timed loop, and
// every voice of every render benchmark shares it.
const WavetableBank& getBank()
{
    static const WavetableBank bank;
    return bank;
}

/** A busy everyday patch: saw and pulse mixed, sub, noise, a moving low-pass. */
void applyPatch (SynthVoice& voice, bool unison)
{
    using P = SynthParameter;
    const auto set = [&voice] (int index, float value)
    {
        voice.setParameter (ParameterSlot::Snapshot::settledAt (index, value));
    };

    // Each row pairs a parameter index with its value; the index is kept as a float and cast back
    // below. unisonVoice is set either way, but unison is on and its spread is nonzero only when
    // unison is true.
    const float values[][2] = {
        { P::osc1On, 1 }, { P::osc2On, 1 }, { P::osc1Wave, 1 }, { P::osc2Wave, 2 }, { P::subWave, 2 },
        { P::osc2Semi, 7 }, { P::osc2Fine, 0.05f }, { P::osc1PW, 0.5f }, { P::osc2PW, 0.3f }, { P::oscMix, 0.5f },
        { P::subVol, 0.5f }, { P::noise, 0.05f }, { P::start, 1 }, { P::filterType, 1 }, { P::cutoff, 0.55f },
        { P::res, 0.4f }, { P::aFilEnv, 10 }, { P::dFilEnv, 5000 }, { P::sFilEnv, 0.5f }, { P::rFilEnv, 500 },
        { P::fEnvAmt, 0.3f }, { P::aAmpEnv, 5 }, { P::dAmpEnv, 1890 }, { P::sAmpEnv, 1 }, { P::rAmpEnv, 300 },
        { P::mEnvAmt, 0.5f }, { P::mEnvDest, 1 }, { P::lfoMono, 1 }, { P::lfoWave, 2 }, { P::lfoAmt, 1 },
        { P::lfoRate, 2 }, { P::lfoDest, 1 }, { P::poly, 1 }, { P::mwDest, 1 }, { P::velDest, 1 },
        { P::pbRange, 3 }, { P::unisonOn, unison ? 1.0f : 0.0f }, { P::unisonVoice, 4 }, { P::unisonDetune, 0.09f },
        { P::unisonSpread, unison ? 0.6f : 0.0f },
    };

    for (const auto& row : values)
        set ((int) row[0], row[1]);
}

struct VoicePool
{
    VoicePool (int voiceCount, bool unison)
        : lfoTables ((size_t) (SynthLfo::kTableCount * SynthLfo::kTableLength)),
          globalLfo (0, nullptr),
          sound (new SynthSound())
    {
        SynthLfo::buildTables (lfoTables.data());
        // globalLfo is first built with no tables, because lfoTables stays unfilled until
        // buildTables runs; here it is rebuilt with the filled tables. lfoTables is declared
        // before globalLfo, so it is constructed first.
        globalLfo = SynthLfo (0, lfoTables.data());
        globalLfo.setSampleRate (kBenchmarkRate);

        for (int v = 0; v < voiceCount; ++v)
        {
            auto voice = std::make_unique<SynthVoice> (lfoTables.data(), &getBank(), globalLfoBuffer, &globalLfo, kBenchmarkRate);
            applyPatch (*voice, unison);
            // Notes rise 4 semitones apart from 48, so six voices play 48, 52, 56, 60, 64 and 68.
            voice->startVoiceNote (0.8f, 48 + 4 * v, sound.get(), 8192, false);
            voice->setKeyDown (true);
            voices.push_back (std::move (voice));
        }
    }

    void renderBlock()
    {
        float mix[2 * kBlock] {};

        for (auto& voice : voices)
        {
            // Each voice renders into a fresh zeroed buffer, which is then added into mix.
            float scratch[2 * kBlock] {};
            voice->renderBlock (scratch, kBlock);

            for (int i = 0; i < 2 * kBlock; ++i)
                mix[i] += scratch[i];
        }

        benchmark::DoNotOptimize (mix);
    }

    std::vector<float> lfoTables;
    float globalLfoBuffer[kBlock] {};
    SynthLfo globalLfo;
    juce::SynthesiserSound::Ptr sound;
    std::vector<std::unique_ptr<SynthVoice>> voices;
};

void renderVoices (benchmark::State& state, int voiceCount, bool unison)
{
    VoicePool pool (voiceCount, unison);

    // Each iteration covers 16 × 64 = 1,024 sample frames, the count the counter below divides by.
    for (auto _ : state)
        for (int b = 0; b < kBlocksPerIteration; ++b)
            pool.renderBlock();

    // Per output sample (one sample frame of the voices' sum).
    state.counters["ns_per_sample"] = benchmark::Counter (kBlock * kBlocksPerIteration,
                                                          benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
}
}

static void BM_OneVoice48k (benchmark::State& state)
{
    renderVoices (state, 1, false);
}
BENCHMARK (BM_OneVoice48k);

static void BM_SixVoicesFourUnisonCopies48k (benchmark::State& state)
{
    renderVoices (state, 6, true);
}
BENCHMARK (BM_SixVoicesFourUnisonCopies48k);

static void BM_WavetableBankBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        // The bank is built and destroyed on every iteration; reading one of its tables keeps the
        // build from being optimized away.
        WavetableBank bank;
        benchmark::DoNotOptimize (bank.getTables (WavetableBank::sawKind));
    }
}
BENCHMARK (BM_WavetableBankBuild)->Unit (benchmark::kMillisecond);
