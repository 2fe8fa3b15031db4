#pragma once

#include <cstddef>
#include <cstdint>
#include <juce_core/juce_core.h>

/*  SHA-1, which the framework does not offer: the program's anonymous
    identifiers (the share identifier, the analytics user id and the machine
    identifier) are SHA-1 digests of short texts, written as 40 lowercase
    hexadecimal characters. Messages must be shorter than 2^29 bytes.
*/

constexpr size_t kSha1DigestBytes = 20;
constexpr size_t kSha1BlockBytes = 64;

/** Compresses one 64-byte block into the five-word state. */
void sha1ProcessBlock (uint32_t state[5], const uint8_t block[kSha1BlockBytes]);

/** The SHA-1 digest of `length` bytes, padded as the standard prescribes. */
void sha1Digest (const void* bytes, size_t length, uint8_t digest[kSha1DigestBytes]);

/** The digest as 40 lowercase hexadecimal characters, high nibble first. */
juce::String sha1ToHex (const uint8_t digest[kSha1DigestBytes]);

/** The hex digest of every byte of the text's UTF-8 encoding. */
juce::String sha1HexOfText (const juce::String& text);
