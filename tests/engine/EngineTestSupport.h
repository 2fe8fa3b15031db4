#pragma once

#include "engine/SynthAudioSource.h"
#include "engine/SynthParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

/*  Shared pieces of the engine tests: a host that records what the audio source
    hands to the message thread, a rig that drives SynthAudioSource directly in
    blocks of chosen sizes, MIDI clips built in code, and sound measurements.
*/
class RecordingHost : public SynthSourceHost,
                      public PlayButtonHost
{
public:
    PlayButtonHost* getPlayButtonHost() override { return registered ? this : nullptr; }
    void recentreWheels() override { ++recentreCount; }
    void wheelMoved (const juce::String& name, int value) override { wheelMoves.add (name + "=" + juce::String (value)); }
    void midiControllerMoved (int controller, int parameter, int value) override;

    void updatePlayButtons (bool showPlay) override { buttonCalls.add (showPlay ? "show play" : "show stop"); }
    void setPlayButtonsPlaying (bool isPlaying) override { buttonCalls.add (isPlaying ? "playing" : "stopped"); }

    /** Like the panel: a moved controller turns its parameter's control to value / 127 of its range. */
    SynthAudioSource* source = nullptr;
    bool registered = true;
    int recentreCount = 0;
    juce::StringArray wheelMoves;
    juce::StringArray buttonCalls;
    juce::StringArray controllerMoves;
};

/** The default patch with oscillator 1 (saw) on, poly mode and `voices` voices. */
PresetValues makeTestPatch (int voices = 4);

struct SourceRig
{
    explicit SourceRig (double sampleRate = 48000.0, const PresetValues& patch = makeTestPatch());
    ~SourceRig();

    /** Renders `total` samples in blocks cycling through `blockSizes`; appends to left/right. */
    void render (int total, const std::vector<int>& blockSizes = { 512 });
    /** One block through the source, as the device would ask for it. */
    void renderBlock (int n);
    void clear() { left.clear(); right.clear(); }

    /** A note through the MIDI collector, as a MIDI input delivers it. */
    void sendToCollector (const juce::MidiMessage& message);

    double sampleRate;
    RecordingHost host;
    juce::MidiKeyboardState keyboardState;
    std::unique_ptr<SynthAudioSource> source;
    juce::AudioBuffer<float> block;
    std::vector<float> left, right;
};

/** A MIDI file whose track 0 holds the notes (note, start beat, length in beats) at `bpm`
    (no tempo event when bpm <= 0), with timestamps converted to seconds. */
struct ClipNote { int note; double startBeat; double lengthBeats; };
juce::MidiFile makeClip (const std::vector<ClipNote>& notes, double bpm);

/** The fundamental of a periodic signal by autocorrelation (50..4000 Hz). */
double estimateFrequency (const float* signal, int length, double sampleRate);

double getRms (const float* signal, int length);
float getPeak (const float* signal, int length);

/** Indices where a signal's magnitude first rises above `threshold` after at least `gap` quieter samples. */
std::vector<int> findOnsets (const std::vector<float>& signal, float threshold, int gap);
