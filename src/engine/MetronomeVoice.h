#pragma once

#include <atomic>
#include <juce_audio_basics/juce_audio_basics.h>

/*  Plays the metronome's click sample, resampled to the output rate with linear
    interpolation and scaled by the velocity and the click level. The click level
    may be set from the message thread while the voice renders.
*/
class MetronomeVoice : public juce::SynthesiserVoice
{
public:
    static constexpr float kDefaultGain = 0.4f;

    MetronomeVoice() = default;
    ~MetronomeVoice() override = default;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    void setGain (float newGain) noexcept { gain.store (newGain, std::memory_order_relaxed); }
    float getGain() const noexcept { return gain.load (std::memory_order_relaxed); }
    double getPitchRatio() const noexcept { return pitchRatio; }

private:
    double pitchRatio = 0.0;
    double sourceSamplePosition = 0.0;
    float leftGain = 0.0f;
    float rightGain = 0.0f;
    float attackReleaseLevel = 0.0f;
    float attackDelta = 0.0f;
    float releaseDelta = 0.0f;
    std::atomic<float> gain { kDefaultGain };
    bool isInAttack = false;
    bool isInRelease = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeVoice)
};
