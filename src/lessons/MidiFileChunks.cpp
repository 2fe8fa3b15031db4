#include "lessons/MidiFileChunks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace
{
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

constexpr juce::uint8 kLargestDataByte = 0x7f;

/** The message with every data byte past 127 clipped to 127, when it is a channel message
    (note, controller, program, pressure, pitch bend) that has one; otherwise the message as
    it stands. The framework keeps such bytes as read, so a malformed file's velocity of 255
    would reach the synthesizer as twice the loudest note there is. Clipped, as lenient
    readers clip them, it plays at full velocity. */
juce::MidiMessage withDataBytesClipped (juce::MidiMessage message)
{
    const auto* bytes = message.getRawData();
    const int size = message.getRawDataSize();
    const bool isChannelMessage = size > 1 && bytes[0] >= 0x80 && bytes[0] < 0xf0;

    if (! isChannelMessage || std::all_of (bytes + 1, bytes + size, [] (juce::uint8 b) { return b <= kLargestDataByte; }))
        return message;

    const auto clip = [] (juce::uint8 b) { return (int) std::min (b, kLargestDataByte); };
    const auto time = message.getTimeStamp();
    return size == 2 ? juce::MidiMessage (bytes[0], clip (bytes[1]), time)
                     : juce::MidiMessage (bytes[0], clip (bytes[1]), clip (bytes[2]), time);
}

/** One track chunk's events in the file's order, each message parsed as the framework
    parses it (running status, system-exclusive and meta events). */
std::vector<juce::MidiMessage> readTrackEvents (const juce::uint8* data, int size)
{
    std::vector<juce::MidiMessage> track;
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

        track.push_back (withDataBytesClipped (std::move (message)));
    }

    return track;
}

constexpr int kMaximumMidiFileFormat = 2;
/** Format, track count and time format. */
constexpr juce::uint32 kMidiHeaderFieldBytes = 6;
} // namespace

bool MidiFileChunks::read (const juce::MemoryBlock& contents, MidiFileChunks& midi, juce::String& refusal)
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
