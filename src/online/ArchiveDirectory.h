#pragma once

#include "online/ArchiveEntryNames.h"

#include <optional>
#include <vector>

/*  One entry of a ZIP archive's central directory, with what juce::ZipFile does
    not look at. The framework inflates every method but "stored" as Deflate,
    ignores the encryption flag, the system that made the entry and the Unix
    file type beyond links, and checks no CRC; so whether an entry can be
    unpacked at all is decided from these fields first, and what was unpacked is
    checked against its CRC-32 afterwards.
*/
struct ArchiveDirectoryEntry
{
    static constexpr juce::uint16 kStored = 0;
    static constexpr juce::uint16 kDeflated = 8;

    StoredEntryName name;
    juce::uint16 flags = 0;
    juce::uint16 method = 0;
    /** The CRC-32 of the unpacked bytes. */
    juce::uint32 crc = 0;
    juce::int64 uncompressedSize = 0;
    juce::uint32 externalAttributes = 0;

    /** General-purpose bit 0: the entry's data is encrypted (ZipCrypto, or AES as method 99). */
    bool isEncrypted() const;

    /** Stored or Deflate, the two methods the framework unpacks correctly. */
    bool hasSupportedMethod() const;

    /** The method's usual name ("bzip2", "LZMA", "PPMd"...), else "method <n>". */
    juce::String getMethodName() const;

    /** What the Unix mode in the external attributes makes of the entry when it is neither a plain
        file nor a folder ("a link", "a device", "a FIFO", "a socket"); empty otherwise, and for
        entries that carry no Unix mode. */
    juce::String describeSpecialFileType() const;
};

/*  Reads the central directory of a ZIP archive from its bytes. Only the plain
    layout is read (no ZIP64, no comment longer than the format allows); every
    field is read within the bytes the file holds, and anything that does not
    fit is no directory.
*/
class ArchiveDirectory
{
public:
    /** The entries of `archive` in directory order; nullopt when its directory cannot be read. */
    static std::optional<std::vector<ArchiveDirectoryEntry>> read (const juce::File& archive);
};
