/*
 * Provides what the voice tests share: one wavetable bank for the whole process, parameter
 * snapshots, a default patch in engine units, a rig hosting one SynthVoice, and FFT-based measures
 * of rendered audio. VoiceRig owns the LFO tables, the global LFO and its buffer, and lends the
 * voice pointers to them, so the voice depends on the rig's members staying in place. render runs
 * the global LFO and then the voice block by block, and getPeakFrequency and
 * getLoudestInharmonicDb both build on getMagnitudeSpectrum.
 */
#include "VoiceTestSupport.h"

#include "engine/SynthParameters.h"

#include <cmath>
#include <complex>

const WavetableBank& getSharedWavetableBank()
{
    // Built on the first call and reused by every rig, so the bank is built once per test run.
    static const WavetableBank bank;
    return bank;
}

ParameterSlot::Snapshot makeSlot (int index, float target, bool ramping)
{
    // Starts from a settled snapshot at target; smoothable comes from the engine's own
    // classification so the voice gets the flags it would get live.
    auto slot = ParameterSlot::Snapshot::settledAt (index, target);
    slot.smoothable = isSmoothableParameter (index);
    slot.ramping = ramping;
    return slot;
}

VoicePatch makeDefaultVoicePatch()
{
    // Converts decibels to linear gain; −82 dB is about 7.9e-5.
    const auto decibels = [] (float db) { return std::pow (10.0f, db / 20.0f); };

    // Value-initialised, so every parameter not listed below is 0, including aModEnv and fm.
    VoicePatch p {};
    p[SynthParameter::osc1On] = 1;
    p[SynthParameter::osc2On] = 1;
    p[SynthParameter::osc1Wave] = 1;
    p[SynthParameter::osc2Wave] = 2;
    p[SynthParameter::subWave] = 2;
    p[SynthParameter::osc1PW] = 0.5f;
    p[SynthParameter::osc2PW] = 0.5f;
    p[SynthParameter::oscMix] = 0;
    p[SynthParameter::subVol] = decibels (-82.0f);
    p[SynthParameter::noise] = 0.75f * decibels (-82.0f);
    p[SynthParameter::start] = 1;
    p[SynthParameter::filterType] = 1;
    p[SynthParameter::cutoff] = 0.96f;
    p[SynthParameter::dFilEnv] = 1890;
    p[SynthParameter::sFilEnv] = 1;
    p[SynthParameter::rFilEnv] = 10000;
    p[SynthParameter::dAmpEnv] = 1890;
    p[SynthParameter::sAmpEnv] = 1;
    p[SynthParameter::rAmpEnv] = 15;
    p[SynthParameter::mEnvAmt] = 0.53f;
    p[SynthParameter::mEnvDest] = 1;
    p[SynthParameter::lfoMono] = 1;
    p[SynthParameter::lfoWave] = 2;
    p[SynthParameter::lfoAmt] = 1;
    p[SynthParameter::lfoRate] = 2;
    p[SynthParameter::lfoDest] = 1;
    p[SynthParameter::poly] = 1;
    p[SynthParameter::mwDest] = 1;
    p[SynthParameter::velDest] = 1;
    p[SynthParameter::pbRange] = 3;
    p[SynthParameter::unisonVoice] = 2;
    p[SynthParameter::unisonDetune] = 0.09f;
    return p;
}

VoiceRig::VoiceRig (double rate, const VoicePatch& patch)
    : sampleRate (rate),
      lfoTables ((size_t) (SynthLfo::kTableCount * SynthLfo::kTableLength)),
      globalLfo (0, nullptr),
      sound (new SynthSound())
{
    // globalLfo is first built without tables because the vector is still unfilled, then rebuilt
    // once buildTables has written them.
    SynthLfo::buildTables (lfoTables.data());
    globalLfo = SynthLfo (0, lfoTables.data());
    globalLfo.setSampleRate (rate);
    // The voice keeps pointers to the tables, the bank, globalLfoBuffer and globalLfo; voice is
    // declared last, so it is destroyed before any of them.
    voice = std::make_unique<SynthVoice> (lfoTables.data(), &getSharedWavetableBank(), globalLfoBuffer, &globalLfo, rate);

    // Every patch value goes through set so the global LFO also picks up its settings.
    for (int i = 0; i < (int) patch.size(); ++i)
        set (i, patch[(size_t) i]);
}

void VoiceRig::set (int index, float value, bool ramping)
{
    voice->setParameter (makeSlot (index, value, ramping));

    // Only wave, rate and amount are forwarded to the global LFO; the other LFO settings reach the
    // voice alone.
    if (index == SynthParameter::lfoWave || index == SynthParameter::lfoRate || index == SynthParameter::lfoAmt)
        globalLfo.setParameter (makeSlot (index, value), false);
}

void VoiceRig::noteOn (int midiNote, float velocity, bool legato)
{
    voice->startVoiceNote (velocity, midiNote, sound.get(), 8192, legato);
    // Note, sound and key-down are also stored on the voice, which the tests later read back
    // through getNote and getSound.
    voice->setNote (midiNote);
    voice->setSound (sound.get());
    voice->setKeyDown (true);
}

void VoiceRig::noteOff()
{
    voice->stopVoiceNote (true, false);
}

void VoiceRig::render (int n, std::vector<float>& left, std::vector<float>& right)
{
    left.assign ((size_t) n, 0.0f);
    right.assign ((size_t) n, 0.0f);
    // Voice output layout: left channel in 0..63 and right in 64..127, for one block of up to 64
    // samples.
    float scratch[128];

    for (int start = 0; start < n; start += 64)
    {
        // The final block is shorter when n is not a multiple of 64, e.g. 1000 = 15 × 64 + 40.
        const int block = std::min (64, n - start);

        // The global LFO is rendered first so the voice reads this block's values.
        if (globalLfoRuns)
            globalLfo.renderBlock (globalLfoBuffer, block);

        // Cleared every block so samples the voice does not write read as silence.
        std::fill (std::begin (scratch), std::end (scratch), 0.0f);
        voice->renderBlock (scratch, block);

        for (int i = 0; i < block; ++i)
        {
            left[(size_t) (start + i)] = scratch[i];
            right[(size_t) (start + i)] = scratch[64 + i];
        }
    }
}

std::vector<float> VoiceRig::renderLeft (int n)
{
    std::vector<float> left, right;
    render (n, left, right);
    return left;
}

namespace
{
void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();

    // Bit-reversal permutation, with j holding the reversed index of i; for n = 8, i = 1 pairs
    // with j = 4 and i = 3 with j = 6.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }

    // Butterfly stages of length 2, 4, …, n; n must be a power of two, which getMagnitudeSpectrum
    // guarantees.
    for (size_t length = 2; length <= n; length <<= 1)
    {
        // The negative angle gives the forward transform.
        const double angle = -2.0 * juce::MathConstants<double>::pi / (double) length;
        const std::complex<double> step (std::cos (angle), std::sin (angle));

        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}
}

std::vector<double> getMagnitudeSpectrum (const std::vector<float>& signal, int order)
{
    const size_t n = (size_t) 1 << order;
    std::vector<std::complex<double>> data (n);

    // Four-term Blackman-Harris window over exactly n points; samples past the end of the signal
    // are zero-padded, and extra samples are ignored.
    for (size_t i = 0; i < n; ++i)
    {
        const double x = 2.0 * juce::MathConstants<double>::pi * (double) i / (double) n;
        const double window = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
        data[i] = (i < signal.size() ? signal[i] : 0.0f) * window;
    }

    fft (data);

    // Only bins 0..n/2 are kept because the input is real; bin k lies at k × rate / n Hz.
    std::vector<double> magnitudes (n / 2 + 1);
    for (size_t i = 0; i <= n / 2; ++i)
        magnitudes[i] = std::abs (data[i]);

    return magnitudes;
}

double getLoudestInharmonicDb (const std::vector<double>& spectrum, double sampleRate, int order,
                               double f0, double limitHz, int guardBins)
{
    // Example: 44.1 kHz at order 15 gives 1.346 Hz per bin, so f0 = 110 Hz maps to bin 82, and the
    // fundamental is the largest of bins 80 to 84.
    const double binHz = sampleRate / (double) (1 << order);
    const int fundamentalBin = (int) std::lround (f0 / binHz);
    double fundamental = 0.0;

    for (int b = std::max (0, fundamentalBin - 2); b <= fundamentalBin + 2; ++b)
        fundamental = std::max (fundamental, spectrum[(size_t) b]);

    // The floor keeps log10 finite when every counted bin is zero.
    double loudest = 1.0e-30;
    const int lastBin = std::min ((int) spectrum.size() - 1, (int) (limitHz / binHz));

    for (int b = 1; b <= lastBin; ++b)
    {
        const double f = b * binHz;
        const double harmonic = std::round (f / f0);
        const double distanceBins = std::abs (f - harmonic * f0) / binHz;

        // Bins below f0 / 2 round to harmonic 0, so this guard does not skip them.
        if (harmonic >= 1.0 && distanceBins <= guardBins)
            continue;
        if (b <= guardBins) // the window's skirt around DC
            continue;

        loudest = std::max (loudest, spectrum[(size_t) b]);
    }

    return 20.0 * std::log10 (loudest / fundamental);
}

double getPeakFrequency (const std::vector<float>& signal, double sampleRate, int order)
{
    const auto spectrum = getMagnitudeSpectrum (signal, order);
    size_t peak = 1;

    // The search leaves out the first and last bins so both neighbours of the peak exist.
    for (size_t b = 1; b + 1 < spectrum.size(); ++b)
        if (spectrum[b] > spectrum[peak])
            peak = b;

    // A parabola through the log magnitudes of the peak and its two neighbours; for a true local
    // maximum the vertex offset lies between −0.5 and 0.5 bins.
    const double a = std::log (spectrum[peak - 1]), b = std::log (spectrum[peak]), c = std::log (spectrum[peak + 1]);
    const double offset = 0.5 * (a - c) / (a - 2 * b + c);
    return ((double) peak + offset) * sampleRate / (double) (1 << order);
}
