#pragma once

#include "engine/ChorusEffect.h"
#include "engine/DelayEffect.h"
#include "engine/ParameterSlot.h"
#include "engine/PhaserEffect.h"
#include "engine/SynthLfo.h"
#include "engine/SynthOwner.h"
#include "engine/SynthParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <vector>

class SynthVoice;
class WavetableBank;

/*  The synthesizer engine: a framework synthesiser with its own voice allocation
    (mono, legato, poly over a list of held keys), 1 to 6 voices, the global LFO,
    the 69 parameter slots through which panel changes reach the audio thread, and
    the effect chain (distortion, phaser, chorus, delay, reverb) with master volume
    and LFO auto-pan.

    Threads: the message thread queues parameter changes and requests (quick
    release, resets); everything else runs on the audio thread inside
    renderNextBlock, under the synthesiser's lock. All voices that the count can
    ever reach are built up front, so changing the count never allocates.
*/
class MySynth : public juce::Synthesiser
{
public:
    static constexpr int kMaximumVoiceCount = 6;
    static constexpr int kSubBlockSamples = 64;
    static constexpr int kMaximumHeldKeys = 128;
    static constexpr double kOutputGain = 0.57;
    static constexpr float kCentrePanGain = 0.70710677f;
    static constexpr float kModWheelThreshold = 0.0001f;
    /** The tempo range of clips (beats per minute): tempo-synced values stay within it. */
    static constexpr double kLowestTempo = 20.0;
    static constexpr double kHighestTempo = 400.0;

    MySynth (SynthOwner* owner, WavetableBank* wavetables);
    ~MySynth() override;

    /** Loader or message thread, before rendering starts: builds every voice the count can
        reach and puts the first `count` of them in use. */
    void createVoices (int count, double voiceSampleRate);

    // Message thread --------------------------------------------------------------------
    /** Converts a panel value to engine units and queues it for the audio thread. */
    void setParameter (float uiValue, int index);
    /** Queues an engine value unconverted. */
    void queueEngineValue (float value, int index);
    /** A whole patch (69 panel values); the voice-mode buttons and the voice count go raw. */
    void applyPresetValues (const float* values);
    /** Every parameter but the voice-mode buttons is applied again at the next stretch. */
    void markAllParametersPending();
    /** Every voice's amplifier fades out over 700 samples (served at the next block). */
    void stopAllVoicesQuickly() noexcept { quickReleaseRequested.store (true); }
    /** The held-key counters go back to 0 at the next block. */
    void requestHeldKeyReset() noexcept { heldKeyResetRequested.store (true); }
    /** The delay lines are zeroed at the next block. */
    void requestDelayClear() noexcept { delayClearRequested.store (true); }
    /** The reverb tail is cleared at the next block. */
    void requestReverbReset() noexcept { reverbResetRequested.store (true); }
    /** The global LFO restarts at its start phase at the next block, whatever lfoSync says. */
    void requestGlobalLfoRestart() noexcept { globalLfoRestartRequested.store (true); }

    /** Before rendering starts: the noise and sample-and-hold sequences of every voice and of the
        global LFO restart from `seed`, so a render can be repeated sample for sample (tests). The
        program itself keeps the clock seeds the generators start with. */
    void setRandomSeed (std::uint32_t seed) noexcept;

    /** Any thread: whether any voice sounds. */
    bool isAnyVoiceActive() const noexcept;

    /** Converts a panel value into engine units (message thread: asks the owner for the tempo). */
    float convertToEngineValue (float uiValue, int index);
    /** A panel value in engine units at a given tempo, with no side effects. */
    static float toEngineUnits (float panelValue, int index, double tempo);
    /** Makes an engine value finite and brings it into the range the panel's values convert to
        (NaN becomes the lowest value). */
    static float clampToEngineRange (int index, float engineValue);

    // Audio thread ------------------------------------------------------------------------
    /** Renders numSamples into channels 0 and 1 of `output` from startSample, handling the MIDI. */
    void renderNextBlock (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, int startSample, int numSamples);
    void applyPendingParameters();
    void dispatchParameter (int index);
    void setVoiceCount();
    /** When lfoSync is on, restarts the global LFO and every voice's LFO. */
    void resetLfoPhases() noexcept;

    void setCurrentPlaybackSampleRate (double rate) override;

    // MIDI and voice allocation (audio thread, under the lock) ----------------------------
    void handleMidiEvent (const juce::MidiMessage& message) override;
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    /** The engine's own note-off; the framework's is never reached (handleMidiEvent comes here). */
    void noteOff (int midiChannel, int midiNoteNumber);
    using juce::Synthesiser::noteOff;
    void allNotesOff (int midiChannel, bool allowTailOff) override;
    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void handleSustainPedal (int midiChannel, bool isDown) override;
    void controllerMoved (int controllerNumber, int value);
    /** For a mod wheel outside the MIDI stream; takes the lock. */
    void modWheelMoved (int value);
    /** Bends every voice without telling the owner; takes the lock. */
    void pitchWheelMovedForAllVoices (int value);

    /** While false, every MIDI event is ignored (the lesson screen's demonstration view). */
    std::atomic<bool> midiEnabled { true };

    // Read-only views for the owner, tests and benchmarks.
    int getVoiceListSize() const noexcept { return voiceListSize; }
    SynthVoice* getVoiceInList (int index) const noexcept { return voiceList[(size_t) index]; }
    int getVoiceMode() const noexcept { return voiceMode; }
    int getHeldKeyCount() const noexcept { return heldKeyCount; }
    int getPreviousHeldKeyCount() const noexcept { return previousHeldKeyCount; }
    int getHeldKeyListSize() const noexcept { return heldKeyListSize; }
    const ParameterSlot& getSlot (int index) const noexcept { return parameterSlots[(size_t) index]; }
    double getEngineSampleRate() const noexcept { return sampleRate; }
    const float* getLfoTables() const noexcept { return lfoTables.data(); }
    SynthLfo& getGlobalLfo() noexcept { return globalLfo; }
    bool isDelayOn() const noexcept { return delayOn; }
    bool isReverbOn() const noexcept { return reverbOn; }
    bool isChorusOn() const noexcept { return chorusOn; }
    bool isPhaserOn() const noexcept { return phaserOn; }
    bool isDistortionOn() const noexcept { return distortionOn; }
    float getMasterGain() const noexcept { return parameterSlots[SynthParameter::mainVol].value; }
    int getPanMode() const noexcept { return panMode; }
    float getGlobalPanLeft() const noexcept { return globalPanLeft; }
    float getGlobalPanRight() const noexcept { return globalPanRight; }

private:
    static std::vector<float> makeLfoTables();
    void serveRequests() noexcept;
    void renderSubBlock (juce::AudioBuffer<float>& output, int outputStart, int n) noexcept;
    /** Every voice in the list renders n samples into its buffer in voiceBuffers. */
    void renderVoiceBlocks (int n) noexcept;
    void updateLfoMode() noexcept;
    void setPanGains (float pan, float& left, float& right) const noexcept;
    void updateGlobalPan() noexcept;
    void centreGlobalPan() noexcept;
    void applyModWheelToGlobalLfo (bool ramp) noexcept;
    void clearGlobalModWheelTarget() noexcept;
    int countActiveVoices() const noexcept;

    SynthVoice* findVoiceForNote (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber) noexcept;
    void startVoice (SynthVoice* voice, juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber, float velocity);
    void releaseVoice (SynthVoice* voice, bool allowTailOff);
    void appendHeldKey (int note) noexcept;
    void removeReleasedKey() noexcept;
    void removeHeldKeyEverywhere (int note) noexcept;
    void parkVoice (int listIndex) noexcept;
    void parkSilentRetiringVoices() noexcept;
    bool isChannelSustained (int midiChannel) const noexcept;

    SynthOwner* owner = nullptr;
    WavetableBank* wavetables = nullptr;
    const float* sineTable = nullptr;

    std::vector<float> lfoTables;
    SynthLfo globalLfo;
    float globalLfoBuffer[kSubBlockSamples] = {};
    bool globalLfoRuns = false;
    int lfoMode = 0;
    int lfoDestination = 0;
    bool lfoSync = true;

    int panMode = 2;
    float globalPanValue = 0.0f;
    float globalPanLeft = kCentrePanGain;
    float globalPanRight = kCentrePanGain;

    int voiceMode = 0;
    bool allowStealing = true;
    int heldKeyCount = 0;
    int previousHeldKeyCount = 0;
    std::array<int, kMaximumHeldKeys> heldKeys {};
    int heldKeyListSize = 0;
    int lastNoteOnChannel = 0;
    int lastReleasedNote = 0;
    float lastNoteOnVelocity = 0.0f;
    juce::uint32 noteOnCounter = 0;
    juce::uint32 sustainedChannels = 0;

    int modWheelDestination = 0;
    float modWheelAmount = 0.0f;
    int modWheelValue = 0;
    float modWheelModulation = 0.0f;

    bool distortionOn = false;
    bool phaserOn = false;
    bool delayOn = false;
    bool chorusOn = false;
    bool reverbOn = false;
    float distortionAmount = 0.0f;
    DelayEffect delay;
    ChorusEffect chorus;
    PhaserEffect phaser;
    juce::Reverb reverb;
    juce::Reverb::Parameters reverbParameters;

    bool masterRampActive = false;
    int stretchStart = 0;
    int stretchRemaining = 0;
    int subBlockLength = kSubBlockSamples;

    std::array<ParameterSlot, kParameterCount> parameterSlots;
    double sampleRate = 0.0;

    // All voices ever used (owned by the base class) and the ones in the list, in order.
    std::array<SynthVoice*, kMaximumVoiceCount> voicePool {};
    std::array<SynthVoice*, kMaximumVoiceCount> voiceList {};
    int voiceListSize = 0;
    /** The last this many voices of the list sound beyond a lowered count and are fading out. */
    int retiringVoices = 0;

    float mix[2 * kSubBlockSamples] = {};
    float voiceBuffers[kMaximumVoiceCount][2 * kSubBlockSamples] = {};

    std::atomic<bool> quickReleaseRequested { false };
    std::atomic<bool> heldKeyResetRequested { false };
    std::atomic<bool> delayClearRequested { false };
    std::atomic<bool> reverbResetRequested { false };
    std::atomic<bool> globalLfoRestartRequested { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySynth)
};
