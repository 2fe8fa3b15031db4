#include "lessons/MidiClip.h"

#include <gtest/gtest.h>

#include <functional>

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

    /** The framework's own reading: note pairing and tick conversion. */
    juce::MidiFile readAsTheFrameworkDoes (const juce::File& file)
    {
        juce::MidiFile midi;
        juce::FileInputStream in (file);
        EXPECT_TRUE (midi.readFrom (in));
        midi.convertTimestampTicksToSeconds();
        return midi;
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
            // A malformed file's note number is its whole second byte, here past the MIDI range.
            { "aNoteNumberPastTheMidiRange", kTicks480,
              { { at (MidiMessage (0x9f, 0xff, 90), 0), at (MidiMessage (0x9f, 0xff, 70), 120),
                  at (MidiMessage (0x8f, 0xff, 0), 240) } } },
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
    const auto expected = readAsTheFrameworkDoes (temporary.getFile());

    juce::MidiFile clip;
    ASSERT_TRUE (readMidiClip (temporary.getFile(), clip));
    ASSERT_EQ (clip.getNumTracks(), expected.getNumTracks());

    for (int t = 0; t < clip.getNumTracks(); ++t)
    {
        const auto& track = *clip.getTrack (t);
        const auto& expectedTrack = *expected.getTrack (t);
        ASSERT_EQ (track.getNumEvents(), expectedTrack.getNumEvents()) << "track " << t;

        for (int e = 0; e < track.getNumEvents(); ++e)
        {
            const auto& message = track.getEventPointer (e)->message;
            const auto& expectedMessage = expectedTrack.getEventPointer (e)->message;
            EXPECT_EQ (message.getDescription(), expectedMessage.getDescription()) << "track " << t << " event " << e;
            EXPECT_EQ (message.getTimeStamp(), expectedMessage.getTimeStamp()) << "track " << t << " event " << e;
            EXPECT_EQ (track.getIndexOfMatchingKeyUp (e), expectedTrack.getIndexOfMatchingKeyUp (e)) << "track " << t << " event " << e;
        }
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
