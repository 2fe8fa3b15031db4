#include "engine/SynthAudioSource.h"
#include "lessons/MidiClip.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

/*  Loading a MIDI file as a screen does on the message thread: reading the file (ticks to
    seconds, tracks merged, note pairing) and handing it to the player. The clips of 100,000
    events are each the worst shape for a step of that work and must stay well under 50 ms. The
    song is shaped as the largest sequencer file met so far (190 kB: a conductor track and eight
    parts, 56,000 events) and must load in under 5 ms.
*/
namespace
{
constexpr int kClipEvents = 100000;
constexpr int kTicksPerQuarterNote = 480;

/** Writes a file's tracks: the notes first, a second track only when it is given events. */
using ShapeWriter = std::function<void (std::vector<juce::MidiMessageSequence>& tracks)>;

/** Note-ons and note-offs of one key after another, as a long phrase. */
void writePhrase (std::vector<juce::MidiMessageSequence>& tracks)
{
    auto& notes = tracks.emplace_back();

    for (int i = 0; i < kClipEvents / 2; ++i)
    {
        notes.addEvent (juce::MidiMessage::noteOn (1, 36 + i % 60, (juce::uint8) 90).withTimeStamp (i * 10.0));
        notes.addEvent (juce::MidiMessage::noteOff (1, 36 + i % 60).withTimeStamp (i * 10.0 + 5.0));
    }
}

/** Every key of every channel struck, over and over, and all released only at the end: each
    note-on's note-off lies far after it. */
void writeHeldNotes (std::vector<juce::MidiMessageSequence>& tracks)
{
    auto& notes = tracks.emplace_back();

    for (int i = 0; i < kClipEvents - 2048; ++i)
        notes.addEvent (juce::MidiMessage::noteOn (1 + (i / 128) % 16, i % 128, (juce::uint8) 90).withTimeStamp (i));

    for (int i = 0; i < 2048; ++i)
        notes.addEvent (juce::MidiMessage::noteOff (1 + i / 128, i % 128).withTimeStamp (kClipEvents));
}

/** Half the events are tempo changes, on a track of their own. */
void writeTempoMap (std::vector<juce::MidiMessageSequence>& tracks)
{
    tracks.resize (2);
    auto& notes = tracks[0];
    auto& tempoMap = tracks[1];

    for (int i = 0; i < kClipEvents / 4; ++i)
    {
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90).withTimeStamp (i * 4.0));
        notes.addEvent (juce::MidiMessage::noteOff (1, 60).withTimeStamp (i * 4.0 + 2.0));
        tempoMap.addEvent (juce::MidiMessage::tempoMetaEvent (400000 + i % 1000).withTimeStamp (i * 4.0 + 1.0));
        tempoMap.addEvent (juce::MidiMessage::tempoMetaEvent (500000 + i % 1000).withTimeStamp (i * 4.0 + 3.0));
    }
}

constexpr int kSongParts = 8;
constexpr int kSongEventsPerPart = 7000;

/** A conductor track of names and tempo changes, then eight parts on their own channels, each
    a run of short notes overlapping the other parts'. */
void writeSequencerSong (std::vector<juce::MidiMessageSequence>& tracks)
{
    auto& conductor = tracks.emplace_back();
    conductor.addEvent (juce::MidiMessage::textMetaEvent (3, "A long song from a sequencer"));

    for (int bar = 0; bar < 200; ++bar)
        conductor.addEvent (juce::MidiMessage::tempoMetaEvent (500000 + 1000 * (bar % 7))
                                .withTimeStamp (bar * 4.0 * kTicksPerQuarterNote));

    for (int part = 0; part < kSongParts; ++part)
    {
        auto& notes = tracks.emplace_back();
        notes.addEvent (juce::MidiMessage::textMetaEvent (3, "Part " + juce::String (part + 1)));

        for (int i = 0; i < kSongEventsPerPart / 2; ++i)
        {
            const double tick = i * 120.0 + part * 7.0;
            const int key = 40 + (i * 5 + part) % 48;
            notes.addEvent (juce::MidiMessage::noteOn (part + 1, key, (juce::uint8) 90).withTimeStamp (tick));
            notes.addEvent (juce::MidiMessage::noteOff (part + 1, key).withTimeStamp (tick + 100.0));
        }
    }
}

/** A file of the given shape in the temporary folder, removed with the object. */
struct ClipFile
{
    explicit ClipFile (const ShapeWriter& writeShape)
    {
        std::vector<juce::MidiMessageSequence> tracks;
        writeShape (tracks);
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (kTicksPerQuarterNote);

        for (const auto& track : tracks)
            midi.addTrack (track);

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
BENCHMARK_CAPTURE (BM_LoadMidiClip, sequencerSong, writeSequencerSong)->Unit (benchmark::kMillisecond);
