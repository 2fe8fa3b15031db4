#include "engine/SynthAudioSource.h"
#include "lessons/MidiClip.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

/*  Loading a lesson clip of 100,000 events, as a screen does on the message thread: reading the
    file (ticks to seconds, note pairing) and handing it to the player. Each shape is the worst
    one for a step of that work. The load must stay well under 50 ms.
*/
namespace
{
constexpr int kClipEvents = 100000;
constexpr int kTicksPerQuarterNote = 480;

using ShapeWriter = std::function<void (juce::MidiMessageSequence& notes, juce::MidiMessageSequence& tempoMap)>;

/** Note-ons and note-offs of one key after another, as a long phrase. */
void writePhrase (juce::MidiMessageSequence& notes, juce::MidiMessageSequence&)
{
    for (int i = 0; i < kClipEvents / 2; ++i)
    {
        notes.addEvent (juce::MidiMessage::noteOn (1, 36 + i % 60, (juce::uint8) 90).withTimeStamp (i * 10.0));
        notes.addEvent (juce::MidiMessage::noteOff (1, 36 + i % 60).withTimeStamp (i * 10.0 + 5.0));
    }
}

/** Every key of every channel struck, over and over, and all released only at the end: each
    note-on's note-off lies far after it. */
void writeHeldNotes (juce::MidiMessageSequence& notes, juce::MidiMessageSequence&)
{
    for (int i = 0; i < kClipEvents - 2048; ++i)
        notes.addEvent (juce::MidiMessage::noteOn (1 + (i / 128) % 16, i % 128, (juce::uint8) 90).withTimeStamp (i));

    for (int i = 0; i < 2048; ++i)
        notes.addEvent (juce::MidiMessage::noteOff (1 + i / 128, i % 128).withTimeStamp (kClipEvents));
}

/** Half the events are tempo changes, on a track of their own. */
void writeTempoMap (juce::MidiMessageSequence& notes, juce::MidiMessageSequence& tempoMap)
{
    for (int i = 0; i < kClipEvents / 4; ++i)
    {
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90).withTimeStamp (i * 4.0));
        notes.addEvent (juce::MidiMessage::noteOff (1, 60).withTimeStamp (i * 4.0 + 2.0));
        tempoMap.addEvent (juce::MidiMessage::tempoMetaEvent (400000 + i % 1000).withTimeStamp (i * 4.0 + 1.0));
        tempoMap.addEvent (juce::MidiMessage::tempoMetaEvent (500000 + i % 1000).withTimeStamp (i * 4.0 + 3.0));
    }
}

/** A clip file of the given shape in the temporary folder, removed with the object. */
struct ClipFile
{
    explicit ClipFile (const ShapeWriter& writeShape)
    {
        juce::MidiMessageSequence notes, tempoMap;
        writeShape (notes, tempoMap);
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (kTicksPerQuarterNote);
        midi.addTrack (notes);

        if (tempoMap.getNumEvents() > 0)
            midi.addTrack (tempoMap);

        juce::FileOutputStream out (temporary.getFile());
        midi.writeTo (out);
    }

    juce::TemporaryFile temporary { ".mid" };
};

void BM_LoadMidiClip (benchmark::State& state, const ShapeWriter& writeShape)
{
    const ClipFile clip (writeShape);
    juce::MidiKeyboardState keyboard;
    SynthAudioSource source (nullptr, &keyboard, 48000.0);

    for (auto _ : state)
    {
        juce::MidiFile midi;

        if (! readMidiClip (clip.temporary.getFile(), midi) || ! source.loadMidiSequence (std::move (midi)))
        {
            state.SkipWithError ("the clip was not taken");
            break;
        }
    }

    state.counters["bytes"] = (double) clip.temporary.getFile().getSize();
}
} // namespace

BENCHMARK_CAPTURE (BM_LoadMidiClip, phrase, writePhrase)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_LoadMidiClip, heldNotes, writeHeldNotes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_LoadMidiClip, tempoMap, writeTempoMap)->Unit (benchmark::kMillisecond);
