#include "lessons/MidiClip.h"

#include "engine/ClipEvents.h"
#include "platform/XmlReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace
{
    /** One track's events, in the order the file gives them. */
    using TrackEvents = std::vector<juce::MidiMessage>;

    /** A file's tick-to-seconds map, walked forward once per track (the events of a track are in
        time order), so converting a clip costs one pass instead of a pass over the tempo map per
        event. Tempo and time-signature events of every track are its break points in the order
        and with the arithmetic of the framework's own conversion, so times come out the same. */
    class TickClock
    {
    public:
        TickClock (const std::vector<TrackEvents>& tracks, short fileTimeFormat) : timeFormat (fileTimeFormat)
        {
            for (auto isBreakPoint : { &juce::MidiMessage::isTempoMetaEvent, &juce::MidiMessage::isTimeSignatureMetaEvent })
                for (const auto& track : tracks)
                    for (const auto& message : track)
                        if ((message.*isBreakPoint)())
                            breakPoints.push_back ({ message.getTimeStamp(), message.isTempoMetaEvent(),
                                                     message.getTempoSecondsPerQuarterNote() });

            std::stable_sort (breakPoints.begin(), breakPoints.end(),
                              [] (const BreakPoint& a, const BreakPoint& b) { return a.tick < b.tick; });
            rewind();
        }

        /** False for a time format that gives no duration to a tick. */
        bool isUsable() const noexcept
        {
            return timeFormat > 0 ? (timeFormat & 0x7fff) != 0 : timeFormat < 0 && getSmpteTicksPerSecond() != 0.0;
        }

        void rewind() noexcept
        {
            next = 0;
            secondsBefore = lastTick = 0.0;
            tickLength = timeFormat > 0 ? 1.0 / (timeFormat & 0x7fff) : 0.0;
            secondsPerTick = 0.5 * tickLength;
        }

        /** Seconds at `tick`; ticks must not decrease between rewinds. */
        double toSeconds (double tick) noexcept
        {
            if (timeFormat < 0)
                return tick / getSmpteTicksPerSecond();

            while (next < breakPoints.size() && breakPoints[next].tick < tick)
            {
                const double at = breakPoints[next].tick;
                secondsBefore += (at - lastTick) * secondsPerTick;
                lastTick = at;

                for (; next < breakPoints.size() && breakPoints[next].tick == at; ++next)
                    if (breakPoints[next].isTempo)
                        secondsPerTick = tickLength * breakPoints[next].secondsPerQuarterNote;
            }

            return secondsBefore + (tick - lastTick) * secondsPerTick;
        }

    private:
        struct BreakPoint
        {
            double tick;
            bool isTempo;
            double secondsPerQuarterNote;
        };

        /** Frames a second times ticks a frame. The frame rate written 29 is 30 frames of drop-frame
            time code, which run at 30000 / 1001 (29.97) a second. */
        double getSmpteTicksPerSecond() const noexcept
        {
            const int framesPerSecond = -(timeFormat >> 8);
            const double frameRate = framesPerSecond == kDropFrameRate ? kDropFrameFramesPerSecond : framesPerSecond;
            return frameRate * (timeFormat & 0xff);
        }

        static constexpr int kDropFrameRate = 29;
        static constexpr double kDropFrameFramesPerSecond = 30000.0 / 1001.0;

        short timeFormat;
        std::vector<BreakPoint> breakPoints;
        size_t next = 0;
        double tickLength = 0.0, secondsBefore = 0.0, lastTick = 0.0, secondsPerTick = 0.0;
    };

    /** Ticks a quarter note when positive, else SMPTE frames a second (negated) and ticks a frame. */
    void setTimeFormat (juce::MidiFile& midi, short timeFormat)
    {
        if (timeFormat > 0)
            midi.setTicksPerQuarterNote (timeFormat);
        else
            midi.setSmpteTimeFormat (-(timeFormat >> 8), timeFormat & 0xff);
    }

    /** A Standard MIDI File's header fields and track chunks. */
    struct ChunkedFile
    {
        int format = 0;
        short timeFormat = 0;
        std::vector<TrackEvents> tracks;
    };

    /** Reads through a byte range without ever stepping past its end. Chunk lengths and the
        header's fields are big-endian; RIFF's chunk lengths are little-endian. */
    class ByteReader
    {
    public:
        ByteReader (const juce::uint8* start, size_t size) noexcept : data (start), remaining (size) {}

        size_t bytesLeft() const noexcept { return remaining; }
        const juce::uint8* position() const noexcept { return data; }

        /** Reads a four-letter chunk type when it is `tag`; reads nothing otherwise. */
        bool readTag (const char* tag) noexcept
        {
            if (remaining < kTagBytes || std::memcmp (data, tag, kTagBytes) != 0)
                return false;

            skip (kTagBytes);
            return true;
        }

        juce::uint32 readBigEndian32() noexcept { return read (juce::ByteOrder::bigEndianInt, 4); }
        juce::uint32 readBigEndian16() noexcept { return read (juce::ByteOrder::bigEndianShort, 2); }
        juce::uint32 readLittleEndian32() noexcept { return read (juce::ByteOrder::littleEndianInt, 4); }

        void skip (size_t count) noexcept
        {
            count = std::min (count, remaining);
            data += count;
            remaining -= count;
        }

        static constexpr size_t kTagBytes = 4;
        /** A chunk's type and its 32-bit length. */
        static constexpr size_t kChunkHeaderBytes = 8;

    private:
        template <typename Reader>
        juce::uint32 read (Reader reader, size_t size) noexcept
        {
            if (remaining < size)
            {
                skip (remaining);
                return 0;
            }

            const auto value = (juce::uint32) reader (data);
            skip (size);
            return value;
        }

        const juce::uint8* data;
        size_t remaining;
    };

    /** The Standard MIDI File inside a RIFF MIDI file ("RIFF", length, "RMID", chunks): the
        contents of its "data" chunk, or nothing. RIFF pads each chunk to an even length. */
    std::optional<ByteReader> findRiffMidiData (ByteReader riff)
    {
        riff.skip (4); // the length of the whole, which not every writer gets right
        if (! riff.readTag ("RMID"))
            return std::nullopt;

        while (riff.bytesLeft() >= ByteReader::kChunkHeaderBytes)
        {
            const bool isData = riff.readTag ("data");
            if (! isData)
                riff.skip (ByteReader::kTagBytes);

            const auto length = (size_t) riff.readLittleEndian32();

            if (isData)
                return ByteReader (riff.position(), std::min (length, riff.bytesLeft()));

            riff.skip (length + (length & 1));
        }

        return std::nullopt;
    }

    /** A delay of one byte and a channel message of two under a running status. */
    constexpr int kSmallestEventBytes = 3;

    /** One track chunk's events, parsed as the framework parses them; the track stops at its
        first unreadable event. Unlike the framework's reader it keeps the file's order of the
        events on one tick (that one puts every note-off first, so a note that starts and ends on
        one tick would start after its end and ring on). */
    TrackEvents readTrackEvents (const juce::uint8* data, int size)
    {
        TrackEvents track;
        track.reserve ((size_t) size / kSmallestEventBytes);
        double tick = 0.0;
        juce::uint8 runningStatus = 0;

        while (size > 0)
        {
            const auto delay = juce::MidiMessage::readVariableLengthValue (data, size);
            if (! delay.isValid())
                break;

            data += delay.bytesUsed;
            size -= delay.bytesUsed;
            tick += delay.value;

            if (size <= 0)
                break;

            int used = 0;
            juce::MidiMessage message (data, size, used, runningStatus, tick);
            if (used <= 0)
                break;

            data += used;
            size -= used;

            const auto status = *message.getRawData();
            if ((status & 0xf0) != 0xf0)
                runningStatus = status;

            track.push_back (std::move (message));
        }

        return track;
    }

    constexpr int kMaximumMidiFileFormat = 2;
    constexpr juce::uint32 kMidiHeaderFieldBytes = 6;

    /** Reads a Standard MIDI File's header and track chunks. Taken as the format allows: a RIFF
        wrapper, a header longer than its three fields, chunks of other types among the tracks,
        and anything after the last track. Refused as the framework's reader refuses them: a
        wrong first chunk, a format beyond 2, a format-0 file without exactly one track, and a
        file that ends before its last track does. */
    bool readChunks (const juce::MemoryBlock& contents, ChunkedFile& midi, juce::String& refusal)
    {
        ByteReader file (static_cast<const juce::uint8*> (contents.getData()), contents.getSize());

        if (file.readTag ("RIFF"))
        {
            auto data = findRiffMidiData (file);
            if (! data)
            {
                refusal = "is a RIFF file without MIDI data";
                return false;
            }

            file = *data;
        }

        if (! file.readTag ("MThd"))
        {
            refusal = "is not a Standard MIDI File";
            return false;
        }

        const auto headerLength = file.readBigEndian32();
        if (headerLength < kMidiHeaderFieldBytes || headerLength > file.bytesLeft())
        {
            refusal = "has a damaged header";
            return false;
        }

        ByteReader header (file.position(), headerLength);
        file.skip (headerLength);
        midi.format = (int) header.readBigEndian16();
        const auto trackCount = (size_t) header.readBigEndian16();
        midi.timeFormat = (short) header.readBigEndian16();

        if (midi.format > kMaximumMidiFileFormat || (midi.format == 0 && trackCount != 1))
        {
            refusal = "has format " + juce::String (midi.format) + " with " + juce::String (trackCount) + " tracks";
            return false;
        }

        // Each chunk takes at least its header, so the walk ends.
        while (midi.tracks.size() < trackCount)
        {
            if (file.bytesLeft() < ByteReader::kChunkHeaderBytes)
            {
                refusal = "ends before its last track";
                return false;
            }

            const bool isTrack = file.readTag ("MTrk");
            if (! isTrack)
                file.skip (ByteReader::kTagBytes);

            const auto length = file.readBigEndian32();
            if (length > file.bytesLeft() || length > (juce::uint32) std::numeric_limits<int>::max())
            {
                refusal = "ends before its last track";
                return false;
            }

            if (isTrack)
                midi.tracks.push_back (readTrackEvents (file.position(), (int) length));

            file.skip (length);
        }

        return true;
    }

    bool holdsANote (const TrackEvents& track) noexcept
    {
        return std::any_of (track.begin(), track.end(), [] (const juce::MidiMessage& m) { return m.isNoteOn(); });
    }

    /** A format-2 file holds independent patterns, not parts to sound together: its first
        pattern with a note is the one played. */
    void keepFirstPatternWithANote (std::vector<TrackEvents>& tracks)
    {
        const auto pattern = std::find_if (tracks.begin(), tracks.end(),
                                           [] (const TrackEvents& track) { return holdsANote (track); });

        if (pattern != tracks.end() && pattern != tracks.begin())
            std::swap (tracks.front(), *pattern);

        tracks.resize (std::min (tracks.size(), (size_t) 1));
    }

    /** Every track's times from ticks to seconds on `clock`, in place; false when one comes out
        at no valid time. */
    bool convertToSeconds (std::vector<TrackEvents>& tracks, TickClock& clock)
    {
        for (auto& track : tracks)
        {
            clock.rewind();

            for (auto& message : track)
            {
                const double seconds = clock.toSeconds (message.getTimeStamp());
                if (! std::isfinite (seconds) || seconds < 0.0)
                    return false;

                message.setTimeStamp (seconds);
            }
        }

        return true;
    }

    /** All tracks as one sequence in time order: a file from a sequencer keeps its tempo map in
        one track and each part in a track of its own, and they sound together. Events of one
        time keep their track's order, lower tracks first. Each event is moved, not copied, and
        costs log(tracks). */
    juce::MidiMessageSequence mergeTracks (std::vector<TrackEvents>& tracks)
    {
        struct Cursor
        {
            double time;
            size_t track;
            size_t index;
        };

        // A heap whose top is the earliest next event.
        const auto comesLater = [] (const Cursor& a, const Cursor& b)
        { return a.time != b.time ? a.time > b.time : a.track > b.track; };

        std::vector<Cursor> heap;

        for (size_t t = 0; t < tracks.size(); ++t)
            if (! tracks[t].empty())
                heap.push_back ({ tracks[t].front().getTimeStamp(), t, 0 });

        std::make_heap (heap.begin(), heap.end(), comesLater);
        juce::MidiMessageSequence merged;

        while (! heap.empty())
        {
            std::pop_heap (heap.begin(), heap.end(), comesLater);
            auto& next = heap.back();
            auto& track = tracks[next.track];

            // In time order, so each event lands at the end at once.
            merged.addEvent (std::move (track[next.index]));

            if (++next.index < track.size())
            {
                next.time = track[next.index].getTimeStamp();
                std::push_heap (heap.begin(), heap.end(), comesLater);
            }
            else
            {
                heap.pop_back();
            }
        }

        return merged;
    }
} // namespace

bool readMidiFile (const juce::File& file, juce::MidiFile& midi)
{
    juce::MemoryBlock contents;
    juce::String error;
    if (! readRegularFile (file, kMaximumMidiClipBytes, contents, error))
    {
        juce::Logger::writeToLog (error);
        return false;
    }

    const auto refuse = [&file] (const juce::String& reason)
    {
        juce::Logger::writeToLog ("The MIDI file " + file.getFullPathName() + " " + reason + ".");
        return false;
    };

    // Read, converted, merged and paired here rather than by the framework: linear this way, each
    // event is allocated once, and the events of one tick keep the file's order.
    ChunkedFile chunks;
    juce::String refusal;
    if (! readChunks (contents, chunks, refusal))
        return refuse (refusal);

    if (chunks.format == 2)
        keepFirstPatternWithANote (chunks.tracks);

    TickClock clock (chunks.tracks, chunks.timeFormat);
    if (! clock.isUsable())
        return refuse ("gives its ticks no length");

    if (! convertToSeconds (chunks.tracks, clock))
        return refuse ("has an event at no valid time");

    auto events = mergeTracks (chunks.tracks);
    ClipEvents::releaseSoundingKeysFirst (events);

    // A clip whose keys are all released before being struck again is used as read, without a copy.
    if (ClipEvents::needsNoteOffs (events))
    {
        juce::MidiMessageSequence withNoteOffs;
        ClipEvents::appendWithNoteOffs (events, withNoteOffs);
        events.swapWith (withNoteOffs);
    }

    ClipEvents::linkNoteOffs (events);

    midi.clear();
    setTimeFormat (midi, chunks.timeFormat);
    midi.addTrack (juce::MidiMessageSequence());
    ClipEvents::trackOf (midi, 0).swapWith (events);
    return true;
}

bool holdsANote (const juce::MidiFile& midi)
{
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* holder : *midi.getTrack (t))
            if (holder->message.isNoteOn())
                return true;

    return false;
}

bool readMidiClip (const juce::File& file, juce::MidiFile& clip)
{
    return readMidiFile (file, clip) && clip.getNumTracks() > 0 && clip.getTrack (0)->getNumEvents() > 0;
}
