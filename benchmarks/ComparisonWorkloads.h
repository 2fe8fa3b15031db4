#pragma once

#include "engine/SynthParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

class SynthAudioSource;

/*  The two workloads the engine is timed on against a general-purpose synthesis
    language: the same voice architecture and the same score as the comparison
    scores in the shared perf folder. A chord is struck, held until 15 ms before
    the next retrigger (the amplifier's release then ends exactly on it), and
    struck again every two seconds.

    heavy:   six voices of four unison copies (pulse with FM, synced and
             ring-modulated saw, sub, noise), both low-pass stages under the filter
             envelope and a 16 Hz voice LFO on the cutoff, all five effects.
    typical: four voices, one saw through the low-pass, amplifier envelope, reverb.
*/
struct ComparisonWorkload
{
    static constexpr double kSampleRate = 48000.0;
    static constexpr double kRetriggerSeconds = 2.0;
    static constexpr double kReleaseSeconds = 0.015;

    const char* name;
    PresetValues patch;
    std::vector<int> chord;
    float velocity = 0.8f;

    static ComparisonWorkload heavy();
    static ComparisonWorkload typical();
};

/** Plays a workload's score through the engine, block by block, with every note at its exact sample. */
class WorkloadPlayer
{
public:
    explicit WorkloadPlayer (const ComparisonWorkload& workload, int maximumBlockSize = 4096);
    ~WorkloadPlayer();

    /** Renders the next n samples (n <= the maximum block size) into getOutput(). */
    void render (int n);

    const juce::AudioBuffer<float>& getOutput() const noexcept { return output; }
    SynthAudioSource& getSource() noexcept { return *source; }
    long long getPosition() const noexcept { return position; }

private:
    void addScoreEvents (int n);

    ComparisonWorkload workload;
    juce::MidiKeyboardState keyboard;
    std::unique_ptr<SynthAudioSource> source;
    juce::AudioBuffer<float> output;
    juce::MidiBuffer midi;
    long long position = 0;
};
