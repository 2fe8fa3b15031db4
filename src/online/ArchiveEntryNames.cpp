/*
 * Reads a ZIP archive's entry names as raw bytes and judges whether a decoded name stays below the
 * folder it unpacks into. readArchiveEntryNames walks the central directory as
 * ArchiveDirectory::read does but keeps only each name's bytes. isSafeArchiveEntryName checks the
 * bytes with isValidUtf8 and then judges each path component.
 */
#include "online/ArchiveEntryNames.h"

namespace
{
constexpr std::string_view kEndRecordSignature { "PK\x05\x06", 4 };
constexpr std::string_view kDirectoryEntrySignature { "PK\x01\x02", 4 };
constexpr size_t kEndRecordBytes = 22;
constexpr size_t kLongestCommentBytes = 0xffff;
constexpr size_t kDirectoryEntryBytes = 46;

// Little-endian field read; callers check the bounds first.
juce::uint32 readLittleEndian (const std::string& bytes, size_t at, int width)
{
    juce::uint32 value = 0;

    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | (juce::uint8) bytes[at + (size_t) i];

    return value;
}

bool readBytesAt (juce::FileInputStream& in, juce::int64 position, size_t count, std::string& bytes)
{
    bytes.assign (count, '\0');
    return in.setPosition (position) && in.read (bytes.data(), (int) count) == (int) count;
}

/** How many continuation bytes a lead byte announces; -1 for a byte that cannot lead. */
int continuationBytesAfter (juce::uint8 lead)
{
    // Lead patterns: 0xxxxxxx has none, 110xxxxx one, 1110xxxx two, 11110xxx three; a continuation
    // byte 10xxxxxx, or any byte from 0xF8 up, cannot lead.
    if (lead < 0x80)
        return 0;
    if ((lead & 0xe0) == 0xc0)
        return 1;
    if ((lead & 0xf0) == 0xe0)
        return 2;
    if ((lead & 0xf8) == 0xf0)
        return 3;
    return -1;
}

/** Strict UTF-8: shortest forms only, no surrogate halves, nothing above U+10FFFF. */
bool isValidUtf8 (std::string_view text)
{
    constexpr juce::uint32 kSmallestCodePoint[] = { 0, 0x80, 0x800, 0x10000 };

    for (size_t i = 0; i < text.size();)
    {
        const auto lead = (juce::uint8) text[i];
        const auto extra = continuationBytesAfter (lead);

        // Also false when fewer than `extra` bytes remain after the lead.
        if (extra < 0 || text.size() - i <= (size_t) extra)
            return false;

        // 0x7f >> extra keeps the lead's payload bits: 0x3f, 0x1f and 0x0f for one to three
        // continuation bytes, each mask stopping at the pattern's 0 bit.
        auto codePoint = (juce::uint32) (lead & (0x7fu >> extra));

        for (int k = 1; k <= extra; ++k)
        {
            const auto next = (juce::uint8) text[i + (size_t) k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        // C3 A9 gives 0xE9, at least 0x80, so it is valid. C0 80 gives 0, an overlong form, and ED
        // A0 80 gives 0xD800, a surrogate half. F4 90 80 80 gives 0x110000, above the range. All
        // three are rejected.
        if (codePoint < kSmallestCodePoint[extra] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += (size_t) extra + 1;
    }

    return true;
}
} // namespace

std::optional<std::vector<std::string>> readArchiveEntryNames (const juce::File& archive)
{
    juce::FileInputStream in (archive);

    if (! in.openedOk())
        return std::nullopt;

    // The end record sits within the last 22 bytes plus the longest comment.
    const auto total = in.getTotalLength();
    const auto tailBytes = (size_t) juce::jmin (total, (juce::int64) (kEndRecordBytes + kLongestCommentBytes));
    std::string tail;

    if (! readBytesAt (in, total - (juce::int64) tailBytes, tailBytes, tail))
        return std::nullopt;

    const auto end = tail.rfind (kEndRecordSignature);

    if (end == std::string::npos || end + kEndRecordBytes > tail.size())
        return std::nullopt;

    const auto count = readLittleEndian (tail, end + 10, 2);
    const auto directoryBytes = readLittleEndian (tail, end + 12, 4);
    const auto directoryStart = (juce::int64) readLittleEndian (tail, end + 16, 4);
    std::string directory;

    if (directoryStart + directoryBytes > total || ! readBytesAt (in, directoryStart, directoryBytes, directory))
        return std::nullopt;

    std::vector<std::string> names;
    size_t position = 0;

    for (juce::uint32 i = 0; i < count; ++i)
    {
        if (position + kDirectoryEntryBytes > directory.size()
            || directory.compare (position, kDirectoryEntrySignature.size(), kDirectoryEntrySignature) != 0)
            return std::nullopt;

        const auto nameBytes = readLittleEndian (directory, position + 28, 2);
        const auto extraBytes = readLittleEndian (directory, position + 30, 2);
        const auto commentBytes = readLittleEndian (directory, position + 32, 2);

        if (position + kDirectoryEntryBytes + nameBytes > directory.size())
            return std::nullopt;

        // Raw bytes, not decoded: reading the name's encoding is left to the caller.
        names.push_back (directory.substr (position + kDirectoryEntryBytes, nameBytes));
        position += kDirectoryEntryBytes + nameBytes + extraBytes + commentBytes;
    }

    return names;
}

bool isSafeArchiveEntryName (std::string_view name)
{
    // A second character ':' rejects a drive-qualified name such as "C:x" even without a slash
    // after it.
    if (name.empty() || ! isValidUtf8 (name) || name.find ('\0') != std::string_view::npos
        || name.find ('\\') != std::string_view::npos || name.front() == '/'
        || (name.size() > 1 && name[1] == ':'))
        return false;

    // A folder entry ends in "/"; every component before that must name something.
    if (name.back() == '/')
        name.remove_suffix (1);

    for (size_t start = 0;;)
    {
        const auto slash = name.find ('/', start);
        const auto part = name.substr (start, slash == std::string_view::npos ? std::string_view::npos : slash - start);

        // An empty part rejects "a//b" and "a//" (one trailing slash is removed first, leaving
        // "a/"); ".." rejects "docs/../x".
        if (part.empty() || part == "." || part == "..")
            return false;

        // Reached only at the last part, so "docs/" passes as "docs".
        if (slash == std::string_view::npos)
            return true;

        start = slash + 1;
    }
}
