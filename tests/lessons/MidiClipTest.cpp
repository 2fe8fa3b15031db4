#include "lessons/MidiClip.h"

#include "platform/PlatformFolders.h"
#include "support/MidiFileBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace
{
    using juce::MidiMessage;

    /** A small MIDI file in its time format, events in ticks per track. */
    struct ClipFixture
    {
        const char* name;
        std::function<void (juce::MidiFile&)> setTimeFormat;
        std::vector<std::vector<MidiMessage>> tracks;
    };

    void PrintTo (const ClipFixture& c, std::ostream* stream) { *stream << c.name; }

    MidiMessage at (MidiMessage message, double tick) { return message.withTimeStamp (tick); }

    /** Writes the fixture as a file, as a lesson ships it. */
    void writeFixture (const ClipFixture& c, const juce::File& file)
    {
        juce::MidiFile midi;
        c.setTimeFormat (midi);

        for (const auto& events : c.tracks)
        {
            juce::MidiMessageSequence track;
            for (const auto& message : events)
                track.addEvent (message);
            midi.addTrack (track);
        }

        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (midi.writeTo (out));
    }

    /** The framework's own reading (tick conversion, note pairing), its tracks merged in time
        order, events of one time in track order. */
    juce::MidiMessageSequence readAsTheFrameworkDoes (const juce::File& file)
    {
        juce::MidiFile midi;
        juce::FileInputStream in (file);
        EXPECT_TRUE (midi.readFrom (in));
        midi.convertTimestampTicksToSeconds();

        juce::MidiMessageSequence merged;
        for (int t = 0; t < midi.getNumTracks(); ++t)
            merged.addSequence (*midi.getTrack (t), 0.0);

        merged.updateMatchedPairs();
        return merged;
    }

    /** Reads `file` as the program does and compares it, event by event, with the framework. */
    void expectReadAsTheFrameworkReadsIt (const juce::File& file)
    {
        const auto expected = readAsTheFrameworkDoes (file);

        juce::MidiFile clip;
        ASSERT_TRUE (readMidiClip (file, clip));
        ASSERT_EQ (clip.getNumTracks(), 1) << "the tracks merged into one";

        const auto& track = *clip.getTrack (0);
        ASSERT_EQ (track.getNumEvents(), expected.getNumEvents());

        for (int e = 0; e < track.getNumEvents(); ++e)
        {
            const auto& message = track.getEventPointer (e)->message;
            const auto& expectedMessage = expected.getEventPointer (e)->message;
            EXPECT_EQ (message.getDescription(), expectedMessage.getDescription()) << "event " << e;
            EXPECT_EQ (message.getTimeStamp(), expectedMessage.getTimeStamp()) << "event " << e;
            EXPECT_EQ (track.getIndexOfMatchingKeyUp (e), expected.getIndexOfMatchingKeyUp (e)) << "event " << e;
        }
    }

    const auto kTicks480 = [] (juce::MidiFile& m) { m.setTicksPerQuarterNote (480); };

    std::vector<ClipFixture> makeReadableFixtures()
    {
        return {
            { "notesAtTheDefaultTempo", kTicks480,
              { { at (MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0), at (MidiMessage::noteOff (1, 60), 480),
                  at (MidiMessage::noteOn (1, 64, (juce::uint8) 90), 480), at (MidiMessage::noteOff (1, 64), 960) } } },
            // Tempo changes on another track, one at the very tick of a note, and a time signature between.
            { "tempoChangesOnAnotherTrack", [] (juce::MidiFile& m) { m.setTicksPerQuarterNote (96); },
              { { at (MidiMessage::noteOn (2, 48, (juce::uint8) 100), 0), at (MidiMessage::noteOff (2, 48), 150),
                  at (MidiMessage::noteOn (2, 50, (juce::uint8) 100), 192), at (MidiMessage::noteOff (2, 50), 500),
                  at (MidiMessage::noteOn (2, 52, (juce::uint8) 100), 700), at (MidiMessage::noteOff (2, 52), 1000) },
                { at (MidiMessage::tempoMetaEvent (400000), 0), at (MidiMessage::timeSignatureMetaEvent (3, 4), 100),
                  at (MidiMessage::tempoMetaEvent (750000), 192), at (MidiMessage::tempoMetaEvent (300000), 192),
                  at (MidiMessage::tempoMetaEvent (1000000), 640) } } },
            // A key struck again before its note-off, and a note-off given as a note-on of velocity 0.
            { "aKeyStruckAgainWhileItSounds", kTicks480,
              { { at (MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0), at (MidiMessage::noteOn (1, 60, (juce::uint8) 70), 240),
                  at (MidiMessage::noteOn (1, 60, (juce::uint8) 0), 480), at (MidiMessage::noteOn (3, 62, (juce::uint8) 80), 480),
                  at (MidiMessage::noteOff (1, 60), 600) } } },
            { "smpteTime", [] (juce::MidiFile& m) { m.setSmpteTimeFormat (25, 40); },
              { { at (MidiMessage::noteOn (1, 67, (juce::uint8) 90), 10), at (MidiMessage::noteOff (1, 67), 1010) } } },
        };
    }

    class ReadableClip : public ::testing::TestWithParam<ClipFixture>
    {
    };
}

TEST_P (ReadableClip, ReadsAsTheFrameworkReadsIt)
{
    const juce::TemporaryFile temporary (".mid");
    writeFixture (GetParam(), temporary.getFile());
    expectReadAsTheFrameworkReadsIt (temporary.getFile());
}

// The course's clips play exactly as they always did.
TEST (MidiClip, EveryCourseClipReadsAsTheFrameworkReadsIt)
{
    const auto clips = getProgramResourcesFolder().getChildFile ("Challenges").findChildFiles (juce::File::findFiles,
                                                                                               true, "*.mid");
    ASSERT_GT (clips.size(), 20);

    for (const auto& clip : clips)
    {
        SCOPED_TRACE (clip.getFullPathName());
        expectReadAsTheFrameworkReadsIt (clip);
    }
}

INSTANTIATE_TEST_SUITE_P (Files, ReadableClip, ::testing::ValuesIn (makeReadableFixtures()),
                          [] (const ::testing::TestParamInfo<ClipFixture>& param) { return std::string (param.param.name); });

TEST (MidiClip, AFileWhoseTicksHaveNoLengthIsRefused)
{
    // Zero ticks per quarter note, or zero ticks per SMPTE frame, would put the events at no time
    // (NaN) or at an infinite one.
    const std::vector<MidiMessage> notes { at (MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0),
                                           at (MidiMessage::noteOff (1, 60), 480) };
    const ClipFixture fixtures[] = {
        { "noTicksPerQuarterNote", [] (juce::MidiFile& m) { m.setTicksPerQuarterNote (0); }, { notes } },
        { "noTicksPerFrame", [] (juce::MidiFile& m) { m.setSmpteTimeFormat (25, 0); }, { notes } },
    };

    for (const auto& fixture : fixtures)
    {
        const juce::TemporaryFile temporary (".mid");
        writeFixture (fixture, temporary.getFile());
        juce::MidiFile clip;
        EXPECT_FALSE (readMidiClip (temporary.getFile(), clip)) << fixture.name;
    }
}

namespace
{
    namespace Bytes = MidiFileBytes;

    /** A note as it will sound: key, start and end in seconds. */
    struct HeardNote
    {
        int note;
        double start, end;

        bool operator== (const HeardNote& other) const
        {
            return note == other.note && std::abs (start - other.start) < 1.0e-9 && std::abs (end - other.end) < 1.0e-9;
        }
    };

    void PrintTo (const HeardNote& n, std::ostream* stream) { *stream << n.note << " " << n.start << "-" << n.end; }

    /** Every note-on of the file's one track with the time of the note-off it is paired with. */
    std::vector<HeardNote> heardNotes (const juce::MidiFile& midi)
    {
        std::vector<HeardNote> notes;
        for (const auto* holder : *midi.getTrack (0))
            if (holder->message.isNoteOn())
            {
                const auto* noteOff = holder->noteOffObject;
                notes.push_back ({ holder->message.getNoteNumber(), holder->message.getTimeStamp(),
                                   noteOff != nullptr ? noteOff->message.getTimeStamp() : -1.0 });
            }
        return notes;
    }

    /** A file shaped as another program may write it, and the notes it must give (none: refused). */
    struct FileShape
    {
        const char* name;
        Bytes::Bytes bytes;
        std::optional<std::vector<HeardNote>> notes;
    };

    void PrintTo (const FileShape& shape, std::ostream* stream) { *stream << shape.name; }

    constexpr juce::int16 kTicks = 480; // a quarter note, 0.5 s at the default 120 bpm

    /** A conductor track of tempo and name, and two parts: the shape sequencers write. With the
        header, 103 bytes: an odd length, which RIFF pads. */
    Bytes::Bytes conductorAndTwoParts()
    {
        return Bytes::join ({ Bytes::track ({ { 0, Bytes::trackName ("Songs") }, { 0, Bytes::tempo (500000) },
                                              { 960, Bytes::tempo (250000) } }),
                              Bytes::track ({ { 0, Bytes::noteOn (1, 60) }, { 480, Bytes::noteOff (1, 60) },
                                              { 960, Bytes::noteOn (1, 62) }, { 1440, Bytes::noteOff (1, 62) } }),
                              Bytes::track ({ { 240, Bytes::noteOn (2, 64) }, { 720, Bytes::noteOff (2, 64) } }) });
    }

    const std::vector<HeardNote> kConductorAndTwoPartsNotes { { 60, 0.0, 0.5 }, { 64, 0.25, 0.75 }, { 62, 1.0, 1.25 } };

    /** A format-0 file of one track at 480 ticks a quarter note. */
    Bytes::Bytes oneTrackFile (const std::vector<Bytes::Event>& events)
    {
        return Bytes::join ({ Bytes::header (0, 1, kTicks), Bytes::track (events) });
    }

    std::vector<FileShape> makeFileShapes()
    {
        using Notes = std::vector<HeardNote>;
        const auto parts = conductorAndTwoParts();
        const auto format1 = Bytes::join ({ Bytes::header (1, 3, kTicks), parts });
        const auto oneNote = Bytes::track ({ { 0, Bytes::noteOn (1, 60) }, { 480, Bytes::noteOff (1, 60) } });
        const auto unknown = Bytes::chunk ("XTRA", { 1, 2, 3, 4, 5 });
        const auto& twoParts = kConductorAndTwoPartsNotes;

        return {
            { "format1NotesOnlyPastTrack0", format1, twoParts },
            { "chunksOfAnotherTypeAmongAndAfterTheTracks",
              Bytes::join ({ Bytes::header (1, 3, kTicks), unknown, parts, unknown }), twoParts },
            { "headerLongerThanSixBytes", Bytes::join ({ Bytes::header (1, 3, kTicks, 4), parts }), twoParts },
            { "bytesAfterTheLastTrack", Bytes::join ({ format1, { 0, 0, 'M', 'T', 'r' } }), twoParts },
            { "riffOfOddLength", Bytes::riff (format1), twoParts },
            // 30 frames of 29.97 a second: 1.001 s, not the 1.034 s of 29.
            { "smpteDropFrame",
              Bytes::join ({ Bytes::header (0, 1, Bytes::smpte (29, 100)),
                             Bytes::track ({ { 0, Bytes::noteOn (1, 60) }, { 3000, Bytes::noteOff (1, 60) } }) }),
              Notes { { 60, 0.0, 1.001 } } },
            { "noteStartingAndEndingOnOneTick",
              oneTrackFile ({ { 0, Bytes::noteOn (1, 60) }, { 0, Bytes::noteOff (1, 60) },
                              { 480, Bytes::noteOn (1, 60) }, { 960, Bytes::noteOff (1, 60) } }),
              Notes { { 60, 0.0, 0.0 }, { 60, 0.5, 1.0 } } },
            // Written the other way round by a writer that puts note-ons first: the sounding note
            // ends, the new one rings to its own note-off.
            { "keyStruckAgainBeforeItsNoteOffOnOneTick",
              oneTrackFile ({ { 0, Bytes::noteOn (1, 60) }, { 480, Bytes::noteOn (1, 60) },
                              { 480, Bytes::noteOff (1, 60) }, { 960, Bytes::noteOff (1, 60) } }),
              Notes { { 60, 0.0, 0.5 }, { 60, 0.5, 1.0 } } },
            // The same across two tracks: track 1's note starts where track 2's note of that key ends.
            { "keyStruckAgainInAnotherTrackOnOneTick",
              Bytes::join ({ Bytes::header (1, 2, kTicks),
                             Bytes::track ({ { 480, Bytes::noteOn (1, 60) }, { 960, Bytes::noteOff (1, 60) } }),
                             oneNote }),
              Notes { { 60, 0.0, 0.5 }, { 60, 0.5, 1.0 } } },
            // Independent patterns: the first that holds a note, at its own tempo.
            { "format2",
              Bytes::join ({ Bytes::header (2, 3, kTicks), Bytes::track ({ { 0, Bytes::trackName ("Empty") } }),
                             Bytes::track ({ { 0, Bytes::tempo (1000000) }, { 0, Bytes::noteOn (1, 67) },
                                             { 480, Bytes::noteOff (1, 67) } }),
                             oneNote }),
              Notes { { 67, 0.0, 1.0 } } },
            { "onlyATempoMap",
              Bytes::join ({ Bytes::header (1, 1, kTicks), Bytes::track ({ { 0, Bytes::tempo (500000) } }) }),
              Notes {} },
            { "notMidi", { 'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't' }, std::nullopt },
            { "endsBeforeItsLastTrack", Bytes::join ({ Bytes::header (1, 2, kTicks), oneNote }), std::nullopt },
            { "truncatedTrack",
              Bytes::join ({ Bytes::header (0, 1, kTicks), Bytes::Bytes (oneNote.begin(), oneNote.end() - 3) }),
              std::nullopt },
            { "format0WithTwoTracks", Bytes::join ({ Bytes::header (0, 2, kTicks), oneNote, oneNote }), std::nullopt },
            { "riffWithoutMidiData", { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'R', 'M', 'I', 'D' }, std::nullopt },
        };
    }

    class MidiFileShape : public ::testing::TestWithParam<FileShape>
    {
    };

    /** Keeps what the program writes to the log while it lives. */
    class LogRecorder : public juce::Logger
    {
    public:
        LogRecorder() { juce::Logger::setCurrentLogger (this); }
        ~LogRecorder() override { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& message) override { lines.add (message); }

        juce::StringArray lines;
    };
}

TEST_P (MidiFileShape, ReadsTheNotesAsTheyShouldSound)
{
    const juce::TemporaryFile temporary (".mid");
    ASSERT_TRUE (Bytes::write (temporary.getFile(), GetParam().bytes));

    juce::MidiFile midi;
    LogRecorder log;
    const bool read = readMidiFile (temporary.getFile(), midi);
    ASSERT_EQ (read, GetParam().notes.has_value());

    if (! read)
    {
        ASSERT_EQ (log.lines.size(), 1) << "a refusal is logged";
        EXPECT_TRUE (log.lines[0].contains (temporary.getFile().getFullPathName())) << log.lines[0];
    }
    else
    {
        ASSERT_EQ (midi.getNumTracks(), 1) << "the tracks merged into one";
        EXPECT_EQ (heardNotes (midi), *GetParam().notes);
        EXPECT_EQ (holdsANote (midi), ! GetParam().notes->empty());
    }
}

INSTANTIATE_TEST_SUITE_P (FromOtherPrograms, MidiFileShape, ::testing::ValuesIn (makeFileShapes()),
                          [] (const ::testing::TestParamInfo<FileShape>& param)
                          { return std::string (param.param.name); });

// Files other programs wrote may carry data bytes past 127, which no MIDI message can: velocities
// of 204 and 255 would play a note louder than the loudest there is. Each reads as 127, in every
// channel message and under a running status; meta and system-exclusive bytes stay as written.
TEST (MidiClip, DataBytesPastTheMidiRangeReadAs127)
{
    struct Clipping
    {
        const char* name;
        Bytes::Bytes written;
        Bytes::Bytes read;
    };

    const Clipping clippings[] = {
        { "velocity 204", Bytes::noteOn (1, 60, 204), Bytes::noteOn (1, 60, 127) },
        { "velocity 255 under a running status", { 62, 255 }, Bytes::noteOn (1, 62, 127) },
        { "a note-off's velocity", { 0x80, 60, 0xc8 }, { 0x80, 60, 127 } },
        { "a note number", Bytes::noteOn (16, 0xff, 90), Bytes::noteOn (16, 127, 90) },
        { "key pressure", { 0xa0, 64, 0x90 }, { 0xa0, 64, 127 } },
        { "controller number and value", { 0xb3, 0x87, 0xc8 }, { 0xb3, 127, 127 } },
        { "a program", { 0xc0, 0x85 }, { 0xc0, 127 } },
        { "channel pressure", { 0xd0, 0xff }, { 0xd0, 127 } },
        { "pitch bend", { 0xe0, 0x80, 0xff }, { 0xe0, 127, 127 } },
        { "in range", Bytes::noteOn (1, 64, 127), Bytes::noteOn (1, 64, 127) },
        // 0x07a120 microseconds a quarter note, and a name in UTF-8.
        { "a tempo", Bytes::tempo (500000), Bytes::tempo (500000) },
        { "a track name", Bytes::trackName ("Canci\xc3\xb3n"), Bytes::trackName ("Canci\xc3\xb3n") },
    };

    std::vector<Bytes::Event> events;
    juce::uint32 tick = 0;
    for (const auto& clipping : clippings)
        events.push_back ({ tick += 10, clipping.written });

    const juce::TemporaryFile temporary (".mid");
    ASSERT_TRUE (Bytes::write (temporary.getFile(), oneTrackFile (events)));
    juce::MidiFile midi;
    ASSERT_TRUE (readMidiFile (temporary.getFile(), midi));

    const auto& track = *midi.getTrack (0);
    ASSERT_GE (track.getNumEvents(), (int) std::size (clippings));
    for (size_t i = 0; i < std::size (clippings); ++i)
    {
        const auto& message = track.getEventPointer ((int) i)->message;
        const Bytes::Bytes read (message.getRawData(), message.getRawData() + message.getRawDataSize());
        EXPECT_EQ (read, clippings[i].read) << clippings[i].name;
    }

    for (const auto* holder : track)
        if (holder->message.isNoteOn())
            EXPECT_LE (holder->message.getFloatVelocity(), 1.0f);
}
