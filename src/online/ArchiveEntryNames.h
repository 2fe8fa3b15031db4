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

    A name is read as the system that made the archive reads it. Info-ZIP's Unicode Path extra
    field, which Zip 3.0 on Windows writes beside a name it could only store in a lossy code page,
    gives the name in UTF-8 whenever it was written for the very bytes the entry stores (its CRC-32
    says so; a tool that renamed the entry later leaves a field that no longer belongs). Otherwise a
    name with the format's UTF-8 flag (general-purpose bit 11) is UTF-8. Without the flag, MS-DOS
    and Windows archivers store the PC's OEM code page. The format names IBM code page 437 for that;
    a Spanish Windows writes its own, code page 850, which agrees with 437 on ASCII and on every
    lowercase Spanish letter and has the capitals with accents where 437 has box-drawing and Greek
    signs that no real name holds, so such names are read as code page 850.

    Some writers mark their entries as made on MS-DOS all the same and store UTF-8 there without the
    flag (zlib's minizip; Java's zip file system on its folder entries). The characters real names
    hold beyond ASCII, Latin letters (U+00A0-U+024F), punctuation and symbols (U+2010-U+2BFF:
    dashes, quotes, currency, letter-like signs, arrows, notes) and those beyond U+FFFF (emoji), are
    in code page 850 a box-drawing sign, "ã" or "Ã" before another byte above ASCII, "Ô" before two
    accented letters or signs (an en dash reads "ÔÇô"), or one of the soft hyphen, "±", "‗", "¾" and
    "¶" before three, which no real name holds. So an archive with a name whose bytes are UTF-8 of
    one of them was written in UTF-8, as a writer stores all its names in one code, and each of its
    names made on MS-DOS without the flag that is UTF-8 is read so (an ASCII folder beside names
    with a dash, a name in another script); in any other archive they are code page 850. The bytes
    of a real code page 850 name can be UTF-8 too, of U+0250-U+07FF, where its accented capitals
    followed by a small letter land ("Íñigo" is D6 A4 69 67 6F, which reads as U+05A4): a name with
    such a character is code page 850 in every archive, as a tool may have added it to an archive of
    UTF-8 names (Greek, Cyrillic, Hebrew and Arabic names from such writers are misread so).

    Other systems store the bytes their locale gives: UTF-8 today (Info-ZIP on Unix), or the Latin-1
    of an older Unix locale, read as Windows-1252, its superset. Archivers on MS-DOS and Windows may
    separate folders with "\" (PowerShell's Compress-Archive does), so there "\" is read as "/". A
    Mac hands its archivers decomposed names (NFD), so names are compared in composed form. Some
    writers put "/" before every name (Node's archiver given namePrependSlash); unzip, 7-Zip and
    bsdtar drop that "/", and so is it dropped here, from the names of an archive all of whose names
    have it. One such name among plain ones was not put there by the writer's habit, and is left for
    the judgement to refuse, as is a "\" first in a name from Windows, which names the root of a
    drive as "C:\" does.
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
        ArchiveWriterHabits). */
    bool unflaggedWindowsNamesInUtf8 = false;
    /** The archive's writer put "/" before every name; the same for every entry of one archive
        (see ArchiveWriterHabits). */
    bool everyNameBehindSlash = false;
    /** The data of the entry's Unicode Path extra field (0x7075) in the central directory: a version
        byte, the CRC-32 of `bytes` and the name in UTF-8. Empty when the entry has none. */
    std::string unicodePathField;
};

/** What the writer of one archive did to every name alike, learnt from all its entry names: whether
    it stored the names it made on MS-DOS or Windows without the UTF-8 flag in UTF-8 (one such name
    read from its bytes, not from a Unicode Path field, is UTF-8 of a character that no code page 850
    name makes: a Latin letter, punctuation or a symbol, or one beyond U+FFFF), and whether it put
    "/" before every name. */
class ArchiveWriterHabits
{
public:
    /** Takes one more entry name of the archive into account. */
    void consider (const StoredEntryName& stored);

    /** Marks a name of the archive with what the names considered so far tell of its writer. */
    void applyTo (StoredEntryName& stored) const;

private:
    bool oneIsProvenUtf8 = false;
    bool everyNameBehindSlash = true;
};

/** The UTF-8 name an entry unpacks under, before it is judged: the Unicode Path field's name when it
    belongs to the stored bytes, else the stored bytes decoded (UTF-8 when flagged; without the flag
    when made on Windows, UTF-8 when they are UTF-8 of no character of U+0250-U+07FF and the
    archive's writer stored such names so, else code page 850; else UTF-8 when they are and
    Windows-1252 when not); without the "/"
    first when the writer put one before every name, with "\" read as "/" when made on Windows,
    composed (NFC), and, when no "/" was dropped, without a leading "./" (bsdtar given "." writes
    every name so). nullopt when, without such a field, the flag claims UTF-8 the bytes are not. */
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
