#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

/*  The names of a ZIP archive's entries as the bytes its central directory
    holds (see ArchiveDirectory), and the names they unpack under.
    juce::ZipFile decodes each name leniently as UTF-8 (bytes that are not UTF-8
    turn into other characters, a stray byte can even end the name early), so
    whether an entry may be unpacked is decided from these bytes, before any
    path is made from it.

    Archivers store names in three ways, all read the same in the end: UTF-8
    with the format's UTF-8 flag (general-purpose bit 11), UTF-8 without it
    (Info-ZIP on Unix), and the PC's OEM code page without it (Windows
    archivers). The format names IBM code page 437 for that; a Spanish Windows
    writes its own, code page 850, which agrees with 437 on ASCII and on every
    lowercase Spanish letter and has the capitals with accents where 437 has
    box-drawing and Greek signs that no real name holds, so such names are read
    as code page 850. Archivers on MS-DOS and Windows may separate folders with
    "\" (PowerShell's Compress-Archive does), so there "\" is read as "/". A Mac
    hands its archivers decomposed names (NFD), so names are compared in
    composed form.
*/

/** One entry name as the central directory stores it. */
struct StoredEntryName
{
    std::string bytes;
    /** General-purpose bit 11: the writer says the name is UTF-8. */
    bool flaggedUtf8 = false;
    /** The "version made by" host is MS-DOS or Windows, where "\" separates folders. */
    bool madeOnWindows = false;
};

/** The UTF-8 name an entry unpacks under, before it is judged: with "\" read as "/" when made on
    Windows, decoded (UTF-8 when flagged or when the bytes are UTF-8, else code page 850), composed
    (NFC), and without a leading "./" (bsdtar given "." writes every name so). nullopt when the flag
    claims UTF-8 the bytes are not. */
std::optional<std::string> decodeArchiveEntryName (const StoredEntryName& stored);

/** Whether the stored name is "./" (".\" from Windows), the folder an archive was made from:
    nothing to unpack. */
bool isArchiveRootEntry (const StoredEntryName& stored);

/** An entry name (decoded, UTF-8) that unpacks only below its folder: valid UTF-8 without a zero
    byte, relative, no drive letter, no backslash, and no empty, "." or ".." component (a folder
    entry may end in one "/"). Decided from the name alone: nothing on disk is looked at. */
bool isSafeArchiveEntryName (std::string_view name);

/** `text` in Unicode's composed form (NFC); unchanged when it is not valid UTF-8. */
juce::String toComposedForm (const juce::String& text);
