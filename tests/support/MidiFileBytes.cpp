/*
 * Assembles Standard MIDI File bytes from small pieces. Event builders return raw message bytes,
 * and track turns tick-stamped events into a delta-timed "MTrk" chunk. header and chunk write
 * big-endian, length-prefixed chunks, and riff wraps a finished file in little-endian RIFF
 * framing. join concatenates the pieces in the order given and write stores the result, so a test
 * spells out every layout explicitly.
 */
#include "support/MidiFileBytes.h"

#include <cstring>

namespace MidiFileBytes
{
namespace
{
Bytes toBytes (const juce::MemoryOutputStream& out)
{
    const auto* data = static_cast<const juce::uint8*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

void writeBytes (juce::MemoryOutputStream& out, const Bytes& bytes)
{
    out.write (bytes.data(), bytes.size());
}

// Writes a variable-length quantity: 7 bits per byte, most significant group first, with 0x80 set
// on every byte but the last. The first loop finds the highest non-zero group; 200 gives 0x81
// 0x48, and 0 gives the single byte 0x00.
void writeVariableLength (juce::MemoryOutputStream& out, juce::uint32 value)
{
    int shift = 28;
    while (shift > 0 && (value >> shift) == 0)
        shift -= 7;

    for (; shift > 0; shift -= 7)
        out.writeByte ((char) (((value >> shift) & 0x7f) | 0x80));

    out.writeByte ((char) (value & 0x7f));
}

void writeTag (juce::MemoryOutputStream& out, const char* tag)
{
    out.write (tag, 4);
}
} // namespace

Bytes noteOn (int channel, int note, int velocity)
{
    // Channels count from 1: channel 1 gives status 0x90 and channel 16 gives 0x9F.
    return { (juce::uint8) (0x90 | (channel - 1)), (juce::uint8) note, (juce::uint8) velocity };
}

Bytes noteOff (int channel, int note)
{
    return { (juce::uint8) (0x80 | (channel - 1)), (juce::uint8) note, 0 };
}

Bytes tempo (juce::uint32 microsecondsPerQuarterNote)
{
    const auto byte = [microsecondsPerQuarterNote] (int shift)
    { return (juce::uint8) (microsecondsPerQuarterNote >> shift); };
    // Meta type 0x51 with length 3, then a 24-bit big-endian value; 500000 µs gives 07 A1 20.
    return { 0xff, 0x51, 0x03, byte (16), byte (8), byte (0) };
}

Bytes trackName (const char* name)
{
    juce::MemoryOutputStream out;
    out.writeByte ((char) 0xff);
    // Meta type 3, then the name's byte count as a variable-length quantity, then its bytes
    // without the terminating zero.
    out.writeByte (0x03);
    const auto length = std::strlen (name);
    writeVariableLength (out, (juce::uint32) length);
    out.write (name, length);
    return toBytes (out);
}

Bytes header (int format, int trackCount, juce::int16 timeFormat, int extraBytes)
{
    juce::MemoryOutputStream out;
    writeTag (out, "MThd");
    // The header length counts the three 16-bit fields (6 bytes) plus the extra zero bytes, so a
    // reader that honours it skips them.
    out.writeIntBigEndian (6 + extraBytes); // the three fields and the extra bytes
    out.writeShortBigEndian ((short) format);
    out.writeShortBigEndian ((short) trackCount);
    out.writeShortBigEndian (timeFormat);
    out.writeRepeatedByte (0, (size_t) extraBytes);
    return toBytes (out);
}

juce::int16 smpte (int framesPerSecond, int ticksPerFrame)
{
    // The negated frame rate goes in the high byte and the ticks in the low byte: smpte(25, 40)
    // gives 0xE728.
    return (juce::int16) (((-framesPerSecond) << 8) | ticksPerFrame);
}

Bytes track (const std::vector<Event>& events)
{
    juce::MemoryOutputStream payload;
    juce::uint32 lastTick = 0;

    for (const auto& event : events)
    {
        // Deltas are measured from the previous event's tick; events sharing a tick get delta 0
        // and keep the order given.
        writeVariableLength (payload, event.tick - lastTick);
        writeBytes (payload, event.message);
        lastTick = event.tick;
    }

    writeBytes (payload, { 0x00, 0xff, 0x2f, 0x00 }); // end of track
    return chunk ("MTrk", toBytes (payload));
}

Bytes chunk (const char* type, const Bytes& payload)
{
    juce::MemoryOutputStream out;
    writeTag (out, type);
    out.writeIntBigEndian ((int) payload.size());
    writeBytes (out, payload);
    return toBytes (out);
}

Bytes riff (const Bytes& midiFile)
{
    juce::MemoryOutputStream body;
    writeTag (body, "RMID");
    writeTag (body, "data");
    // RIFF sizes use writeInt, which writes little-endian, unlike the big-endian fields of the
    // MIDI file itself.
    body.writeInt ((int) midiFile.size());
    writeBytes (body, midiFile);

    // An odd-length MIDI file gets one pad byte, which the data chunk's size does not count.
    if (midiFile.size() % 2 != 0)
        body.writeByte (0);

    writeTag (body, "LIST");
    body.writeInt (12); // "INFO", then "ICMT" and its length
    writeTag (body, "INFO");
    writeTag (body, "ICMT");
    body.writeInt (0);

    juce::MemoryOutputStream out;
    writeTag (out, "RIFF");
    // The RIFF size counts everything after itself: "RMID", the padded data chunk and the LIST
    // chunk.
    out.writeInt ((int) body.getDataSize());
    out << body.getMemoryBlock();
    return toBytes (out);
}

Bytes join (std::initializer_list<Bytes> parts)
{
    juce::MemoryOutputStream out;
    for (const auto& part : parts)
        writeBytes (out, part);
    return toBytes (out);
}

bool write (const juce::File& file, const Bytes& bytes)
{
    return file.replaceWithData (bytes.data(), bytes.size());
}
} // namespace MidiFileBytes
