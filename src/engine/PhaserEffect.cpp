/*
 * Runs a stereo phaser over one planar block at a time. Each channel's LFO renders a block of sine
 * values, process maps them to per-sample normalised notch frequencies, and each channel then
 * passes its input plus its fed-back last output through a six-stage allpass chain before mixing
 * wet with dry. SSE2 builds run both channels in two lanes of processChannelPair, and other builds
 * run AllpassChain one channel at a time. Both paths keep stage states, last outputs and
 * coefficients in the same members, so each block continues where the last one ended.
 */
#include "engine/PhaserEffect.h"

#include "engine/SynthParameters.h"

#include <algorithm>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    constexpr int kSineTable = 1;
}

// Runs one sample through the stages in transposed first-order allpass form, y = s - a*u and s =
// a*y + u, which gives (z^-1 - a) / (1 - a*z^-1); each stage's output is the next stage's input,
// and each state carries over to the next call.
float PhaserEffect::AllpassChain::process (float input) noexcept
{
    float u = input;

    for (float& state : states)
    {
        const float y = state - coefficient * u;
        state = coefficient * y + u;
        u = y;
    }

    return u;
}

void PhaserEffect::AllpassChain::clear() noexcept
{
    for (float& state : states)
        state = 0.0f;
}

PhaserEffect::PhaserEffect (const float* lfoTables)
    : lfos { SynthLfo (0, lfoTables), SynthLfo (1, lfoTables) }
{
    // The left channel's sweep runs a quarter cycle ahead of the right one.
    lfos[0].setPhaseOffsets (false, true);

    for (auto& lfo : lfos)
    {
        // Both LFOs get the same wave and rate as settled snapshots, with value equal to target
        // and no ramp.
        lfo.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::lfoWave, (float) kSineTable), false);
        lfo.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::lfoRate, kLfoRateHz), false);
        lfo.setEffectiveAmount (1.0f);
        lfo.resetPhase();
    }

    // Computes the sweep range for the default 44100 Hz, since both bounds start at zero.
    setSampleRate (sampleRate);
}

void PhaserEffect::setParameter (const ParameterSlot::Snapshot& slot) noexcept
{
    // Any parameter other than these two is ignored.
    if (slot.index == SynthParameter::phaserFeed)
        setFeedback (slot.value);
    else if (slot.index == SynthParameter::phaserMix)
        setMix (slot.value);
}

void PhaserEffect::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    // The bounds are notch frequencies as fractions of Nyquist: at 44100 Hz, 300 / 22050 ≈ 0.0136
    // and 5000 / 22050 ≈ 0.2268.
    minCoefficient = kLowestNotchHz / (newSampleRate / 2.0);
    maxCoefficient = kHighestNotchHz / (newSampleRate / 2.0);

    for (auto& lfo : lfos)
        lfo.setSampleRate (newSampleRate);
}

void PhaserEffect::clear() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        allpassChains[c].clear();
        lastOutput[c] = 0.0f;
    }
}

void PhaserEffect::process (float* stereo, int n) noexcept
{
    // The clamp keeps n within the stack sweep arrays and lfoBuffer; a negative n becomes 0.
    n = std::clamp (n, 0, kMaximumBlockSamples);
    float sweeps[2][kMaximumBlockSamples];

    for (int c = 0; c < 2; ++c)
    {
        // lfoBuffer is shared: each channel's LFO block is turned into sweeps before the other
        // channel renders over it.
        lfos[c].renderBlock (lfoBuffer, n);

        // Maps the LFO's -1..1 onto the sweep range: at 44100 Hz an output of 0 gives 0.0136 + 0.5
        // * 0.2132 ≈ 0.1202, which becomes a = 0.8798 / 1.1202 ≈ 0.785.
        for (int i = 0; i < n; ++i)
            sweeps[c][i] = (float) (((double) lfoBuffer[i] + 1.0) * 0.5 * (maxCoefficient - minCoefficient) + minCoefficient);
    }

#if defined(__SSE2__)
    processChannelPair (stereo, sweeps, n);
#else
    for (int c = 0; c < 2; ++c)
    {
        float* channel = stereo + c * kMaximumBlockSamples;
        auto& chain = allpassChains[c];

        for (int i = 0; i < n; ++i)
        {
            const float x = channel[i];
            chain.setCoefficient (sweeps[c][i]);
            // The previous chain output, scaled by feedback, is added to the input before the
            // chain; wet and dry then mix the chain output with the untouched input.
            const float y = chain.process (lastOutput[c] * feedback + x);
            lastOutput[c] = y;
            channel[i] = wet * y + dry * x;
        }
    }
#endif
}

#if defined(__SSE2__)
void PhaserEffect::processChannelPair (float* stereo, const float (*sweeps)[kMaximumBlockSamples], int n) noexcept
{
    // Each channel's chain is one long run of dependent steps; side by side in two SIMD lanes
    // the two overlap. Every lane takes AllpassChain's single-precision steps: the same result.
    const auto pair = [] (float left, float right) { return _mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right)); };
    float* left = stereo;
    float* right = stereo + kMaximumBlockSamples;
    __m128 states[kStages];

    for (int s = 0; s < kStages; ++s)
        states[s] = pair (allpassChains[0].states[s], allpassChains[1].states[s]);

    const __m128 one = _mm_set1_ps (1.0f), feedbackGain = _mm_set1_ps (feedback);
    const __m128 wetGain = _mm_set1_ps (wet), dryGain = _mm_set1_ps (dry);
    __m128 last = pair (lastOutput[0], lastOutput[1]);
    __m128 coefficient = pair (allpassChains[0].coefficient, allpassChains[1].coefficient);

    for (int i = 0; i < n; ++i)
    {
        const __m128 x = pair (left[i], right[i]);
        const __m128 sweep = pair (sweeps[0][i], sweeps[1][i]);
        coefficient = _mm_div_ps (_mm_sub_ps (one, sweep), _mm_add_ps (one, sweep));
        __m128 u = _mm_add_ps (_mm_mul_ps (last, feedbackGain), x);

        for (auto& state : states)
        {
            const __m128 y = _mm_sub_ps (state, _mm_mul_ps (coefficient, u));
            state = _mm_add_ps (_mm_mul_ps (coefficient, y), u);
            u = y;
        }

        last = u;
        const __m128 out = _mm_add_ps (_mm_mul_ps (wetGain, u), _mm_mul_ps (dryGain, x));
        _mm_store_ss (left + i, out);
        // Lane 1 is broadcast so that _mm_store_ss writes the right channel's sample.
        _mm_store_ss (right + i, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    alignas (16) float lanes[4];
    const auto unpack = [&lanes] (__m128 value, float& leftValue, float& rightValue)
    {
        _mm_store_ps (lanes, value);
        leftValue = lanes[0];
        rightValue = lanes[1];
    };

    // Writing states, last outputs and coefficients back lets the next block continue from this
    // one.
    for (int s = 0; s < kStages; ++s)
        unpack (states[s], allpassChains[0].states[s], allpassChains[1].states[s]);

    unpack (last, lastOutput[0], lastOutput[1]);
    unpack (coefficient, allpassChains[0].coefficient, allpassChains[1].coefficient);
}
#endif
