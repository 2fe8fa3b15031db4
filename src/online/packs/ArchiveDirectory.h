#pragma once

#include "online/packs/ArchiveEntryNames.h"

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

    /** What the Unix mode in the external attributes makes of the entry when it can be neither a
        plain file nor a folder ("a link", "a device", "a socket"); empty otherwise, and for entries
        that carry no Unix mode. Info-ZIP stores data it read from a pipe with the FIFO type, and
        archivers unpack such an entry as the plain file of its data; so it is no special file. */
    juce::String describeSpecialFileType() const;

    /** The name the entry unpacks under (see decodeArchiveEntryName), ending in "/" for a folder:
        also when the name lacks it but the Unix mode (040000) or, without a Unix mode, the MS-DOS
        attribute (0x10) says folder. nullopt when the name cannot be decoded. */
    std::optional<std::string> decodeName() const;
};

/*  Reads the central directory of a ZIP archive from its bytes. Only the plain
    layout is read (no comment longer than the format allows); an archive that
    needs ZIP64 to find its directory or entries, or whose offsets do not count
    bytes put before it (a self-extractor stub added without "zip -A"), is not
    read, and the fault says which. Every field is read within the bytes the
    file holds, and anything that does not fit is no directory.
*/
class ArchiveDirectory
{
public:
    struct Reading
    {
        /** The entries in directory order; empty when the directory cannot be used. */
        std::vector<ArchiveDirectoryEntry> entries;
        /** Why the directory cannot be used ("the archive uses ZIP64", "the file has 512 bytes
            before the archive", "the archive's directory cannot be read"); empty when it can. */
        juce::String fault;
        /** False when the bytes do not even end as a ZIP archive does (no end record): a page
            served in the archive's place, or an archive cut short. */
        bool endsAsAnArchive = true;
    };

    static Reading read (juce::InputStream& archive);
    static Reading read (const juce::File& archive);
};
