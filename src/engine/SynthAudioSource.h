#pragma once

#include "engine/Metronome.h"
#include "engine/MySynth.h"
#include "engine/SynthOwner.h"
#include "engine/SynthSourceHost.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

class WavetableBank;

/*  The audio source through which the synthesizer sounds: it owns the engine with
    its wavetables, the metronome and the MIDI collector that the MIDI inputs feed,
    and plays a MIDI clip once or in a loop with a click on every beat. It is also
    the engine's SynthOwner.

    Threads: built on a loader thread; getNextAudioBlock runs on the audio thread;
    everything else on the message thread. The message thread only raises requests
    (flags and hand-overs) that the audio thread serves at the start of a block, and
    the audio thread hands its events (end of a clip, wheel and controller moves,
    completed MIDI learns) back through flags that a message-thread timer serves.
    No lock of its own, no allocation and no waiting on the audio thread.
*/
class SynthAudioSource : public juce::AudioSource,
                         public SynthOwner
{
public:
    static constexpr int kInitialVoiceCount = 4;
    static constexpr double kDefaultTempo = 120.0;
    static constexpr double kMinimumTempo = MySynth::kLowestTempo;
    static constexpr double kMaximumTempo = MySynth::kHighestTempo;
    static constexpr int kClickNote = 74;
    static constexpr int kClickVelocity = 127;
    static constexpr double kMaximumClickSeconds = 10.0;
    static constexpr int kServiceIntervalMs = 10;
    static constexpr int kMidiBufferBytes = 64 * 1024;
    /** Clip events handed to the engine in one block at most; later ones wait for the next block. */
    static constexpr int kMaximumClipEventsPerBlock = 256;
    /** The longest clip taken: no lesson phrase comes near an hour. */
    static constexpr double kMaximumClipSeconds = 3600.0;

    /** Builds the wavetables (slow: run it on a worker thread), the engine with four voices in
        use, its sound, the metronome and its click. The host and keyboard state are not owned. */
    SynthAudioSource (SynthSourceHost* host, juce::MidiKeyboardState* keyboardState, double sampleRate);
    ~SynthAudioSource() override;

    // AudioSource
    void prepareToPlay (int samplesPerBlockExpected, double newSampleRate) override;
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    // Message thread ----------------------------------------------------------------------
    /** Takes track 0 of a file whose timestamps are in seconds (readMidiFile gives a file of
        several tracks as one), and its tempo (120 bpm when the file has none); a file moved in
        gives its events up instead of having them copied. Stops playback first. A file without
        tracks changes nothing else. A file that is not isPlayable is refused as if missing
        (sequenceLoaded becomes false). False when no clip was taken. */
    bool loadMidiSequence (juce::MidiFile file);
    /** Whether loadMidiSequence would take the file: it has tracks, and every event of track 0
        lies between 0 s and kMaximumClipSeconds (none at no time at all, NaN). */
    static bool isPlayable (const juce::MidiFile& file) noexcept;
    /** Starts or stops the clip (nothing while sequenceLoaded is false). */
    void togglePlayback (bool updateButtons, bool setButtonsPlaying);
    /** Releases every key held on the on-screen keyboard. */
    void releaseKeyboardNotes();
    bool isAnyVoiceActive() const noexcept;
    /** Loads the click from "Resources/Audio/Woodblock.wav" beside the executable. */
    void loadMetronomeSound();
    /** Loads the click from a file; without a readable file the metronome stays silent. */
    void loadMetronomeSound (const juce::File& clickFile);
    static juce::File getDefaultClickFile();

    /** Message thread: serves what the audio thread handed over. The source's own timer runs it
        every kServiceIntervalMs; it is the only caller of the host's midiControllerMoved, so a
        MIDI controller reaches the panel on the message thread. */
    void serviceAudioThreadEvents();

    MySynth& getSynth() noexcept { return *synth; }
    Metronome& getMetronome() noexcept { return metronome; }

    /** Loop length in samples and samples per beat for a clip ending at `lastTimestamp` seconds:
        4, 8, 16 or 24 beats, or the clip's own length beyond 32; both at least 1. */
    static void computeLoopLength (double lastTimestamp, double tempo, double rate, juce::int64& loopLength,
                                   juce::int64& beatLength) noexcept;

    // SynthOwner
    void setParameter (int index, float value) override;
    void applyPendingParameters() override;
    double getTempo() override { return tempo.load(); }
    void wheelMoved (juce::String wheelName, int value) override;
    void controllerMoved (int controllerNumber, int value) override;
    void stopAllVoicesQuickly() override;
    void restartAudioDevice() override;
    void applyPresetValues (const PresetValues& values) override;
    void setLfoRateMultiplier (float multiplier) override { lfoRateMultiplier.store (multiplier); }
    void setDelayBeats (float) override {}
    void setKeyboardVelocityColours (bool on) override;
    void showTemporaryStatus (juce::String text) override;
    void restoreStatus() override;

    juce::MidiMessageCollector midiCollector;
    juce::MidiKeyboardState* keyboardState = nullptr;
    Metronome metronome;

    // Requests and states shared with the audio thread.
    std::atomic<bool> loopPlayback { false };
    std::atomic<bool> playing { false };
    std::atomic<bool> allNotesOffPending { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> sequenceLoaded { true };
    std::atomic<bool> synthEnabled { false };

    float getLfoRateMultiplier() const noexcept { return lfoRateMultiplier.load(); }
    juce::int64 getLoopLengthSamples() const noexcept { return loopLengthSamples; }
    juce::int64 getSamplesPerBeat() const noexcept { return samplesPerBeat; }

private:
    /** A clip as the audio thread plays it; handed over whole, freed on the message thread. */
    struct PlayerSequence
    {
        juce::MidiMessageSequence events;
        double tempo = kDefaultTempo;
        double lastTimestamp = 0.0;
    };

    class ServiceTimer : public juce::Timer
    {
    public:
        explicit ServiceTimer (SynthAudioSource& sourceToServe) : source (sourceToServe) {}
        void timerCallback() override { source.serviceAudioThreadEvents(); }

    private:
        SynthAudioSource& source;
    };

    void serveRequests() noexcept;
    void addAllNotesOff (juce::MidiBuffer& midi) noexcept;
    void playClicks (int n) noexcept;
    void playEvents (int n) noexcept;
    void endSequence() noexcept;
    void rewind() noexcept;
    void updateLoopLength() noexcept;
    int getEventCount() const noexcept;

    // Audio-thread player state. Sample counts are 64-bit: a clip that loops for days, or any
    // clip time the player accepts, stays far inside their range.
    int eventCount = 0;
    int nextEventIndex = 0;
    juce::int64 playPosition = 0;
    juce::int64 nextEventSample = 0;
    juce::int64 nextClickSample = 0;
    juce::int64 clickPosition = 0;
    juce::int64 loopLengthSamples = 0;
    juce::int64 loopOffsetSamples = 0;
    juce::int64 samplesPerBeat = 0;

    std::atomic<float> lfoRateMultiplier { 1.0f };
    double sampleRate;
    std::atomic<double> tempo { kDefaultTempo };

    PlayerSequence* currentSequence = nullptr;
    std::atomic<PlayerSequence*> pendingSequence { nullptr };
    std::atomic<PlayerSequence*> retiredSequence { nullptr };

    SynthSourceHost* host = nullptr;
    std::unique_ptr<WavetableBank> wavetables;
    std::unique_ptr<MySynth> synth;

    juce::MidiBuffer blockMidi;
    juce::MidiBuffer clickMidi;

    // Requests from the message thread.
    std::atomic<bool> transportStopRequested { false };
    std::atomic<bool> transportStartRequested { false };

    // Events for the message thread.
    static constexpr int kNothingPending = -1;
    std::atomic<bool> sequenceEnded { false };
    std::atomic<int> pendingPitchWheel { kNothingPending };
    std::atomic<int> pendingModWheel { kNothingPending };
    std::atomic<int> pendingController { kNothingPending };

    ServiceTimer serviceTimer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthAudioSource)
};
