#pragma once

#include "engine/ParameterSlot.h"
#include "engine/SynthLfo.h"
#include "engine/SynthSound.h"
#include "engine/SynthVoice.h"
#include "engine/WavetableBank.h"

#include <array>
#include <memory>
#include <vector>

/*  Shared pieces of the voice tests: one wavetable bank for the whole run, slot
    copies as the engine hands them out, a patch in engine units, a voice with
    its engine-side surroundings, and a windowed spectrum.
*/
const WavetableBank& getSharedWavetableBank();

ParameterSlot::Snapshot makeSlot (int index, float target, bool ramping = false);

/** Engine values (the units the voice receives) of the voice parameters 0..55. */
using VoicePatch = std::array<float, 56>;

/** The catalogue's default patch in engine units: saw on oscillator 1, filter open. */
VoicePatch makeDefaultVoicePatch();

/** A voice with the LFO tables, global LFO and sound the engine would give it. */
struct VoiceRig
{
    explicit VoiceRig (double sampleRate, const VoicePatch& patch = makeDefaultVoicePatch());

    void set (int index, float value, bool ramping = false);
    void noteOn (int midiNote, float velocity = 1.0f, bool legato = false);
    void noteOff();

    /** Renders n samples in blocks of 64 (the global LFO runs as the engine runs it). */
    void render (int n, std::vector<float>& left, std::vector<float>& right);
    std::vector<float> renderLeft (int n);

    double sampleRate;
    std::vector<float> lfoTables;
    float globalLfoBuffer[64] {};
    SynthLfo globalLfo;
    bool globalLfoRuns = false;
    juce::SynthesiserSound::Ptr sound;
    std::unique_ptr<SynthVoice> voice;
};

/** Magnitudes of a Blackman-Harris windowed FFT of the first 2^order samples (linear, bin 0..N/2). */
std::vector<double> getMagnitudeSpectrum (const std::vector<float>& signal, int order);

/** The loudest component, in dB below the fundamental, lying more than `guardBins` bins
    from every multiple of f0 and below `limitHz`. */
double getLoudestInharmonicDb (const std::vector<double>& spectrum, double sampleRate, int order,
                               double f0, double limitHz, int guardBins = 8);

/** The frequency of the loudest bin (refined by parabolic interpolation). */
double getPeakFrequency (const std::vector<float>& signal, double sampleRate, int order);
