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

    A name is read as the system that made the archive reads it. Info-ZIP's
    Unicode Path extra field, which Zip 3.0 on Windows writes beside a name it
    could only store in a lossy code page, gives the name in UTF-8 whenever it
    was written for the very bytes the entry stores (its CRC-32 says so; a tool
    that renamed the entry later leaves a field that no longer belongs).
    Otherwise a name with the format's UTF-8 flag (general-purpose bit 11) is
    UTF-8. Without the flag, MS-DOS and Windows archivers store the PC's OEM
    code page. The format names IBM code page 437 for that; a Spanish Windows
    writes its own, code page 850, which agrees with 437 on ASCII and on every
    lowercase Spanish letter and has the capitals with accents where 437 has
    box-drawing and Greek signs that no real name holds, so such names are read
    as code page 850. Some writers mark their entries as made on MS-DOS all the
    same and store UTF-8 there without the flag (zlib's minizip; Java's zip file
    system on its folder entries). Code page 850 bytes can be UTF-8 too ("Íñigo"
    is D6 A4 69 67 6F, which reads as U+05A4), but never UTF-8 of Latin letters
    (U+00A0-U+024F): those need a box-drawing sign, "ã" or "Ã" right before
    another byte above ASCII, which no real name holds. So an archive one of
    whose unflagged MS-DOS names is such Latin UTF-8 was written in UTF-8, and
    each of those names that is UTF-8 is read so, also one with signs beyond
    Latin (a dash, a note); the others, and every one of any other archive, are
    code page 850. A writer stores all its names in one code; judged one by one,
    a name with a dash would be read otherwise than its item's folder, and its
    file left out. Other systems store the bytes their locale
    gives: UTF-8 today (Info-ZIP on Unix), or the Latin-1 of an older Unix
    locale, read as Windows-1252, its superset. Archivers on MS-DOS
    and Windows may separate folders with "\" (PowerShell's Compress-Archive
    does), so there "\" is read as "/". A Mac hands its archivers decomposed
    names (NFD), so names are compared in composed form.
*/

/** One entry name as the central directory stores it. */
struct StoredEntryName
{
    std::string bytes;
    /** General-purpose bit 11: the writer says the name is UTF-8. */
    bool flaggedUtf8 = false;
    /** The "version made by" host is MS-DOS or Windows, where "\" separates folders and names
        without the UTF-8 flag are in the OEM code page. */
    bool madeOnWindows = false;
    /** The archive's writer stored the names it made on MS-DOS or Windows without the flag in
        UTF-8, not in the OEM code page; the same for every entry of one archive (see
        UnflaggedWindowsNames). */
    bool unflaggedWindowsNamesInUtf8 = false;
    /** The data of the entry's Unicode Path extra field (0x7075) in the central directory: a version
        byte, the CRC-32 of `bytes` and the name in UTF-8. Empty when the entry has none. */
    std::string unicodePathField;
};

/** Tells, from every entry name of one archive, whether its writer stored the names it made on
    MS-DOS or Windows without the UTF-8 flag in UTF-8: one such name read from its bytes (not from a
    Unicode Path field) is UTF-8 that holds characters beyond ASCII, all of them Latin
    (U+00A0-U+024F). */
class UnflaggedWindowsNames
{
public:
    /** Takes one more entry name of the archive into account. */
    void consider (const StoredEntryName& stored);

    /** Whether the names considered so far were written in UTF-8. */
    bool areUtf8() const { return oneIsLatinUtf8; }

private:
    bool oneIsLatinUtf8 = false;
};

/** The UTF-8 name an entry unpacks under, before it is judged: the Unicode Path field's name when it
    belongs to the stored bytes, else the stored bytes decoded (UTF-8 when flagged; without the flag
    when made on Windows, UTF-8 when they are and the archive's writer stored such names so, else
    code page 850; else UTF-8 when they are and Windows-1252 when not); with
    "\" read as "/" when made on Windows, composed (NFC), and without a leading "./" (bsdtar given
    "." writes every name so). nullopt when, without such a field, the flag claims UTF-8 the bytes
    are not. */
std::optional<std::string> decodeArchiveEntryName (const StoredEntryName& stored);

/** Whether the stored name is "./" (".\" from Windows), the folder an archive was made from:
    nothing to unpack. */
bool isArchiveRootEntry (const StoredEntryName& stored);

/** An entry name (decoded, UTF-8) that unpacks only below its folder: valid UTF-8 without a zero
    byte, relative, no drive letter, no backslash, no empty, "." or ".." component (a folder
    entry may end in one "/"), and a first component that does not start with "~", which
    juce::File::getChildFile takes for a home folder. Decided from the name alone: nothing on disk
    is looked at. */
bool isSafeArchiveEntryName (std::string_view name);

/** `text` in Unicode's composed form (NFC); unchanged when it is not valid UTF-8. */
juce::String toComposedForm (const juce::String& text);
