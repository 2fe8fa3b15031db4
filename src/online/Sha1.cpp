/*
 * SHA-1 over a byte buffer, plus hex output. sha1Digest feeds each whole 64-byte block to
 * sha1ProcessBlock, then pads the tail with the 0x80 marker and the big-endian bit length into one
 * or two more blocks. The five state words are finally written big-endian as the 20-byte digest.
 * sha1HexOfText hashes a string's UTF-8 bytes and returns the hex text.
 */
#include "online/Sha1.h"

#include <cstring>

namespace
{
uint32_t rotateLeft (uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

void writeBigEndian32 (uint32_t value, uint8_t* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = (uint8_t) (value >> (24 - 8 * i));
}
} // namespace

void sha1ProcessBlock (uint32_t state[5], const uint8_t block[kSha1BlockBytes])
{
    // Expands the 16 big-endian words of the block into the 80-word message schedule.
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = ((uint32_t) block[4 * i] << 24) | ((uint32_t) block[4 * i + 1] << 16)
               | ((uint32_t) block[4 * i + 2] << 8) | (uint32_t) block[4 * i + 3];
    for (int i = 16; i < 80; ++i)
        w[i] = rotateLeft (w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

    // There are four rounds of 20 steps each, with their own mixing function and constant, as the
    // standard sets them.
    for (int i = 0; i < 80; ++i)
    {
        uint32_t f, k;
        if (i < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5a827999;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ed9eba1;
        }
        else if (i < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8f1bbcdc;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xca62c1d6;
        }

        const uint32_t next = rotateLeft (a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotateLeft (b, 30);
        b = a;
        a = next;
    }

    // The block's result is added to the running state, wrapping modulo 2^32.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void sha1Digest (const void* bytes, size_t length, uint8_t digest[kSha1DigestBytes])
{
    uint32_t state[5] = { 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0 };
    const auto* message = static_cast<const uint8_t*> (bytes);

    size_t offset = 0;
    // Only whole blocks are processed here; the remainder, under 64 bytes, is left for the
    // padding.
    for (; offset + kSha1BlockBytes <= length; offset += kSha1BlockBytes)
        sha1ProcessBlock (state, message + offset);

    // The tail, the 0x80 marker and the bit length fill one block, or two when
    // fewer than 9 bytes remain after the tail.
    uint8_t tail[2 * kSha1BlockBytes] = {};
    const size_t remaining = length - offset;
    if (remaining > 0)
        std::memcpy (tail, message + offset, remaining);
    tail[remaining] = 0x80;

    // For example, with 55 bytes left, 55 + 9 = 64 fits in one block, with the length in bytes 56
    // to 63. With 56 bytes left, 65 is too many, so two blocks are used and the length goes in
    // bytes 120 to 127. An empty message gives one block starting with 0x80.
    const size_t tailBytes = remaining + 9 <= kSha1BlockBytes ? kSha1BlockBytes : 2 * kSha1BlockBytes;
    const uint64_t bitLength = (uint64_t) length * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailBytes - 1 - (size_t) i] = (uint8_t) (bitLength >> (8 * i));

    for (size_t block = 0; block < tailBytes; block += kSha1BlockBytes)
        sha1ProcessBlock (state, tail + block);

    for (int i = 0; i < 5; ++i)
        writeBigEndian32 (state[i], digest + 4 * i);
}

juce::String sha1ToHex (const uint8_t digest[kSha1DigestBytes])
{
    static const char* const hexDigits = "0123456789abcdef";
    char text[2 * kSha1DigestBytes + 1];
    for (size_t i = 0; i < kSha1DigestBytes; ++i)
    {
        text[2 * i] = hexDigits[digest[i] >> 4];
        text[2 * i + 1] = hexDigits[digest[i] & 0x0f];
    }
    text[2 * kSha1DigestBytes] = 0;
    return juce::String (text);
}

juce::String sha1HexOfText (const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    uint8_t digest[kSha1DigestBytes];
    // sizeInBytes counts the terminating null, which is left out of the hash.
    sha1Digest (utf8.getAddress(), utf8.sizeInBytes() - 1, digest);
    return sha1ToHex (digest);
}
