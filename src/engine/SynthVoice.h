#pragma once

#include "engine/NoiseSource.h"
#include "engine/ParameterSlot.h"
#include "engine/SynthEnvelope.h"
#include "engine/SynthFilter.h"
#include "engine/SynthLfo.h"
#include "engine/SynthOscillator.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

class WavetableBank;

/*  One voice of the engine: up to four unison copies of oscillator 1,
    oscillator 2 and the sub, noise, one or two filters in series, amplifier,
    filter and modulation envelopes and its own LFO. The engine drives it only
    through startVoiceNote, stopVoiceNote, renderBlock, setParameter,
    startQuickRelease and the wheel handlers; the framework's note and render
    entry points are empty. Renders blocks of <= 64 samples into two channels of
    64 floats (channel 1 at offset 64) that the engine pans and mixes.

    The framework keeps its own note bookkeeping private, so the voice keeps the
    note, stamp and sound the engine records in it; isActive (atomic) may be read
    from any thread, everything else belongs to the audio thread.
*/
class SynthVoice : public juce::SynthesiserVoice
{
public:
    static constexpr int kMaxBlock = 64;
    static constexpr int kCopies = 4;
    static constexpr int kRampSamples = 1000;
    static constexpr float kSilenceLevel = 0.0001f;

    SynthVoice (const float* lfoTables, const WavetableBank* bank, float* globalLfoBuffer,
                SynthLfo* globalLfo, double sampleRate);
    ~SynthVoice() override;

    // Framework entry points.
    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override {}
    bool isVoiceActive() const override { return isActive(); }
    void pitchWheelMoved (int value) override;
    void controllerMoved (int controller, int value) override;
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
    void setCurrentPlaybackSampleRate (double rate) override;
    bool isPlayingChannel (int midiChannel) const override;

    // The engine's operations.
    void startVoiceNote (float velocity, int midiNote, juce::SynthesiserSound* sound, int pitchWheel, bool legato);
    void stopVoiceNote (bool allowTailOff, bool keep);
    /** n <= 64 samples into buffer[0..63] (channel 0) and buffer[64..127] (channel 1). */
    void renderBlock (float* buffer, int n);

    // renderBlock in its three steps, so that the engine can filter several voices together.
    /** Oscillators, noise and the envelopes the filter reads; false (and nothing else to do) when idle. */
    bool renderSource (float* buffer, int n);
    /** The filter stages on what renderSource left in the buffer. */
    void filterSource (float* buffer, int n);
    /** When the voice filters with two stages in series: those stages on buffer, so that the
        engine can run them together with other voices' (SynthFilter::processInSeries) in place
        of filterSource. */
    bool getFilterSeries (float* buffer, SynthFilter::Series& series) noexcept;
    /** Amplifier, gain and the note's bookkeeping. */
    void finishBlock (float* buffer, int n);
    /** Acts on parameters 0..55; ramps follow the slot's `ramping` while the voice sounds. */
    void setParameter (const ParameterSlot::Snapshot& slot);
    void setParameter (const ParameterSlot& slot) { setParameter (slot.snapshot()); }
    /** Fades the amplifier for 700 samples; a start or stop arriving meanwhile waits. */
    void startQuickRelease();
    /** Only the amplifier's 700-sample fade, without holding back a next note (patch changes). */
    void quickReleaseEnvelope();
    /** Restarts the noise and sample-and-hold sequences from `seed` (repeatable renders in tests). */
    void setRandomSeed (std::uint32_t seed) noexcept;

    // Routing.
    void applyModWheel();
    void clearModWheelTarget();
    void applyVelocity();
    void clearVelocityTarget();
    void setVelocityTargetFlag (bool on);
    void connectLfoTarget (bool on);
    void clearLfoTarget();
    void setLfoMode (int mode);
    void updatePan();
    void updateKeyTracking();
    void setFilterStages (int filterType);
    void clearCurrentNote();

    // Note bookkeeping written by the engine (key down lives in the base class).
    int getNote() const noexcept                          { return note; }
    void setNote (int newNote) noexcept                   { note = newNote; }
    juce::uint32 getNoteStamp() const noexcept            { return noteStamp; }
    void setNoteStamp (juce::uint32 stamp) noexcept       { noteStamp = stamp; }
    juce::SynthesiserSound* getSound() const noexcept     { return sound.get(); }
    void setSound (juce::SynthesiserSound* newSound)      { sound = newSound; }

    bool isActive() const noexcept { return active.load (std::memory_order_acquire); }
    /** 1 (channel 0 only, fed to both sides) or 2 (stereo unison spread). */
    int getOutputChannels() const noexcept { return outputChannels; }
    SynthLfo& getVoiceLfo() noexcept { return voiceLfo; }
    /** The voice LFO's output of the last rendered block (the engine pans by it). */
    const float* getVoiceLfoBuffer() const noexcept { return voiceLfoBuffer; }
    int getLfoMode() const noexcept { return lfoMode; }
    bool isLfoConnected() const noexcept { return lfoConnected; }

    // Read-only views for tests and the engine.
    const SynthOscillator& getOscillator (int copy, int kind) const { return *oscillators[(size_t) (copy * 3 + kind)]; }
    const SynthFilter& getFilter (int index) const { return filters[(size_t) index]; }
    const SynthEnvelope& getAmpEnvelope() const noexcept { return ampEnvelope; }
    const SynthEnvelope& getFilterEnvelope() const noexcept { return filterEnvelope; }
    int getUnisonCopies() const noexcept { return unisonCopies; }
    int getFilterStages() const noexcept { return filterStages; }
    bool isQuickReleasePending() const noexcept { return quickReleasePending; }

private:
    struct PendingStart
    {
        bool legato = false;
        float velocity = 0.0f;
        int note = 0;
        juce::SynthesiserSound::Ptr sound;
    };

    SynthOscillator& osc (int copy, int kind) { return *oscillators[(size_t) (copy * 3 + kind)]; }
    bool rampFlag (const ParameterSlot::Snapshot& slot) const noexcept;
    void setActive (bool isNowActive) noexcept { active.store (isNowActive, std::memory_order_release); }
    void setModEnvDestination (int item);
    void applyModEnvFlags (int copies);
    void setUnisonOn (bool on);
    void endNote();
    void startPendingNote();
    void setFilterChannels (int count, bool clearStates);
    bool keepsFiltersAt (int count) const noexcept;
    void addCopySample (float* left, float* right, int copy, int i, float x) noexcept;
    /** Ends the note, starts the waiting one or serves a waiting stop where the amplifier says so. */
    void followAmplifier (int n);

    std::array<std::unique_ptr<SynthOscillator>, kCopies * 3> oscillators;
    NoiseSource noise;
    std::array<SynthFilter, 2> filters;
    SynthEnvelope ampEnvelope, filterEnvelope, modEnvelope;
    SynthLfo voiceLfo;
    float* globalLfoBuffer = nullptr;
    SynthLfo* globalLfo = nullptr;

    float modEnvBuffer[kMaxBlock] {};
    float ampEnvBuffer[kMaxBlock] {};
    float filterEnvBuffer[kMaxBlock] {};
    float voiceLfoBuffer[kMaxBlock] {};
    float silentBuffer[kMaxBlock] {};

    // Note bookkeeping.
    juce::SynthesiserSound::Ptr sound;
    int note = -1;
    juce::uint32 noteStamp = 0;
    std::atomic<bool> active { false };

    // Voice state.
    bool osc1On = true, osc2On = true;
    bool osc1Sounding = true, osc2Sounding = false, subSounding = false;
    bool restartPhases = true;
    bool syncOn = false, fmOn = false, ringOn = false;
    bool modEnvFm = false;
    int modEnvDestination = 0;
    bool modEnvEnabled = false, modEnvRunning = false, filterEnvRunning = false;
    int lfoMode = 0;
    int lfoDestination = 0;
    bool lfoConnected = false;
    bool lfoRetrigger = false;
    bool globalLfoToVolume = false, voiceLfoToVolume = false;
    int noteIndex = 0, previousNoteIndex = 0;
    bool hasPlayedNote = false;
    int voiceMode = 2;
    bool portamentoOn = false;
    int bendRange = 2;
    bool bendActive = false;
    float wheelPosition = 64.0f;
    bool keyTrackingOn = false;
    float keyTrackingAmount = 0.0f;
    int modWheelDestination = 0;
    int modWheelValue = 0;
    float modWheelAmount = 0.0f, modWheelModulation = 0.0f;
    int velocityDestination = 0;
    float velocityAmount = 0.0f, velocity = 0.0f;
    bool velocityRouted = false, velocityToVolume = false;
    float velocityGain = 1.0f;
    bool unisonOn = false;
    int unisonCopies = 1, unisonVoices = 2;
    float unisonSpread = 0.0f;
    bool spreadRamping = false;
    ParameterSlot::Snapshot spreadRamp;
    float copyPanLeft[kCopies] {}, copyPanRight[kCopies] {};
    int filterStages = 2;
    bool filterEnvEnded = false; // in the block being rendered
    int outputChannels = 1;
    bool quickReleasePending = false;
    PendingStart pendingStart;
    bool retriggerQueued = false;
    int pendingStopCount = 0;
    bool pendingStopAllowTailOff = false, pendingStopKeep = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoice)
};
