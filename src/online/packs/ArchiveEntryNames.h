#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <set>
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
    flag (zlib's minizip, also on a Mac; Go's archive/zip given NonUTF8; .NET-based writers; Java's
    zip file system on its folder entries). Such a name shows its code in the pairs of characters its
    bytes make in code page 850. Every character real names hold beyond ASCII reads there as a pair
    or more that no real code page 850 name holds: Latin letters a box-drawing sign, "ã" or "Ã"
    before another byte above ASCII; combining marks (a Mac's decomposed names), Greek, Cyrillic and
    IPA a box-drawing sign, "¤", "ð" or "Ð" first; every character from U+0800 on (Chinese,
    Japanese, Korean, Thai, Hindi, dashes, quotes, emoji) one of "Ó ß Ô Ò õ Õ µ þ Þ Ú Û Ù ý Ý ¯ ´",
    the soft hyphen, "±", "‗", "¾" or "¶" before two or three accented letters or signs. Real code
    page 850 names whose bytes are UTF-8 too make two kinds of such pair. One is an accented capital
    before an accented letter, "Æ" and "Ø" among them ("Íñigo" is D6 A4 69 67 6F, and D6 A4 reads
    as U+05A4, a Hebrew mark; "ÍÑIGO", "ÈÉ", "FRÍØKI"), never with "Î", the first byte of every
    Hebrew letter; where such a pair reads as an Armenian letter ("SUÍÇA" reads "SUրA", "Íédere"
    "ւdere"), Latin letters stand beside it in its word, as they never do in an Armenian word. The
    other is the Faroese and Icelandic "ð" or "Ð" before one of their vowels, a Cyrillic letter
    among Latin ones ("miðøld" is 6D 69 D0 9B 6C 64, and D0 9B reads as "Л"). So a name whose bytes
    are UTF-8 is UTF-8 when one of its words (runs of letters) or a character between them holds a
    character beyond ASCII that is no pair of the first kind and no Cyrillic or Greek letter inside
    a Latin word (Latin letters before and after it), or holds a Hebrew letter, or an Armenian
    letter in a word without Latin letters; any other name is code page 850, also where a tool added
    it to an archive of UTF-8 names. A name of another script (Arabic)
    holds a few characters that happen to be such pairs beside others; the rare short one made of
    such pairs alone (the Arabic "أ" reads "Ïú") is misread, unless it is a folder: a folder entry
    is read as the names under it are, as its writer may have flagged the files and not the folder
    (Java's zip file system).

    Other systems store the bytes their locale gives: UTF-8 today (Info-ZIP on Unix), or the Latin-1
    of an older Unix locale, read as Windows-1252, its superset. Archivers on MS-DOS and Windows may
    separate folders with "\" (PowerShell's Compress-Archive does), so there "\" is read as "/". A
    Mac hands its archivers decomposed names (NFD), so every name is composed (NFC) once read. Some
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
    /** A name under this one, as under its folder, is read as UTF-8 from its own bytes (see
        ArchiveWriterHabits). */
    bool namesUnderItReadAsUtf8 = false;
    /** The archive's writer put "/" before every name; the same for every entry of one archive
        (see ArchiveWriterHabits). */
    bool everyNameBehindSlash = false;
    /** The data of the entry's Unicode Path extra field (0x7075) in the central directory: a version
        byte, the CRC-32 of `bytes` and the name in UTF-8. Empty when the entry has none. */
    std::string unicodePathField;
};

/** What the writer of one archive did to its names alike, learnt from all its entry names: the
    folders of the names it stored in UTF-8 (read so from their own bytes, not from a Unicode Path
    field), whose folder entries it may have stored otherwise, and whether it put "/" before every
    name. */
class ArchiveWriterHabits
{
public:
    /** Takes one more entry name of the archive into account. */
    void consider (const StoredEntryName& stored);

    /** Marks a name of the archive with what the names considered so far tell of its writer. */
    void applyTo (StoredEntryName& stored) const;

private:
    /** Each folder of a name read as UTF-8, with "/" between folders and none at the end. */
    std::set<std::string> foldersOfUtf8Names;
    bool everyNameBehindSlash = true;
};

/** The UTF-8 name an entry unpacks under, before it is judged: the Unicode Path field's name when it
    belongs to the stored bytes, else the stored bytes decoded (UTF-8 when flagged; without the flag
    when made on Windows, UTF-8 when their characters show it as told above, or of a folder whose
    names are read as UTF-8, else code page 850; else UTF-8 when
    they are and Windows-1252 when not); without the "/"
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
