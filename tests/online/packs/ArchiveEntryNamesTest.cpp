#include "online/packs/ArchiveEntryNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** The names one archive's writer stored, each as made on MS-DOS without the UTF-8 flag unless it
    says it was made on Unix, and the names they unpack under. */
struct ArchiveNamesCase
{
    const char* what;
    std::vector<std::string> storedBytes;
    std::vector<std::string> expectedNames;
    bool madeOnUnix = false;
};

/** The names as the download thread reads them: every name of the archive taken into account
    first, as the archive's directory is read. */
std::vector<std::string> decodeArchive (const ArchiveNamesCase& archive)
{
    std::vector<StoredEntryName> names;
    ArchiveWriterHabits habits;
    for (const auto& bytes : archive.storedBytes)
    {
        StoredEntryName name;
        name.bytes = bytes;
        name.madeOnWindows = ! archive.madeOnUnix;
        habits.consider (name);
        names.push_back (name);
    }

    std::vector<std::string> decoded;
    for (auto& name : names)
    {
        habits.applyTo (name);
        decoded.push_back (decodeArchiveEntryName (name).value_or ("(none)"));
    }
    return decoded;
}
} // namespace

// Which code a writer that marks its names as made on MS-DOS stored a name in shows in the characters
// its bytes make as UTF-8: every character beyond ASCII that real names hold (Latin letters,
// combining marks, Greek, Cyrillic, IPA, every script, sign and emoji from U+0800 on) is UTF-8 that
// no code page 850 name makes, each of them alone, and so are Hebrew letters whose bytes read as
// code page 850's accented capitals and small letters, and Armenian ones in a word of their own;
// code page 850's accented capitals before an accented letter ("Æ" and "Ø" among them) are UTF-8
// only by chance, also beside UTF-8 names and where they read as an Armenian letter among Latin
// ones, and so are the Faroese "ð" and "Ð" before a vowel, which read as a Cyrillic letter among
// Latin ones; a folder is read as the names under it.
TEST (ArchiveEntryNames, AnMsDosNameIsUtf8WhenItHoldsACharacterNoCodePage850NameMakes)
{
    const ArchiveNamesCase cases[] = {
        { "an en dash", { "Pack/Ritmo \xe2\x80\x93 swing.txt" }, { "Pack/Ritmo \xe2\x80\x93 swing.txt" } },
        { "curly quotes", { "Pack/\xe2\x80\x9c" "Citas\xe2\x80\x9d.txt" }, { "Pack/\xe2\x80\x9c" "Citas\xe2\x80\x9d.txt" } },
        { "an emoji", { "Pack/\xf0\x9f\x8e\xb9 Piano.txt" }, { "Pack/\xf0\x9f\x8e\xb9 Piano.txt" } },
        { "a euro sign", { "Pack/5 \xe2\x82\xac.txt" }, { "Pack/5 \xe2\x82\xac.txt" } },
        { "a heart with its emoji variation selector", { "Pack/\xe2\x9d\xa4\xef\xb8\x8f.txt" },
          { "Pack/\xe2\x9d\xa4\xef\xb8\x8f.txt" } },
        { "a Latin letter", { "Pack/Canci\xc3\xb3n.txt" }, { "Pack/Canci\xc3\xb3n.txt" } },
        { "Chinese alone", { "Pack/\xe9\x9f\xb3\xe6\xa5\xbd.txt" }, { "Pack/\xe9\x9f\xb3\xe6\xa5\xbd.txt" } },
        { "Thai alone", { "Pack/\xe0\xb9\x80\xe0\xb8\xaa\xe0\xb8\xb5\xe0\xb8\xa2\xe0\xb8\x87.txt" },
          { "Pack/\xe0\xb9\x80\xe0\xb8\xaa\xe0\xb8\xb5\xe0\xb8\xa2\xe0\xb8\x87.txt" } },
        { "Hindi alone", { "Pack/\xe0\xa4\xaa\xe0\xa4\xbe\xe0\xa4\xa0.txt" }, { "Pack/\xe0\xa4\xaa\xe0\xa4\xbe\xe0\xa4\xa0.txt" } },
        { "Greek alone", { "\xce\x9c\xce\xac\xce\xb8\xce\xb7\xce\xbc\xce\xb1/a.txt" },
          { "\xce\x9c\xce\xac\xce\xb8\xce\xb7\xce\xbc\xce\xb1/a.txt" } },
        { "Russian beside a dash", { "\xd0\xa3\xd1\x80\xd0\xbe\xd0\xba/a.txt", "Pack/Ritmo \xe2\x80\x93 swing.txt" },
          { "\xd0\xa3\xd1\x80\xd0\xbe\xd0\xba/a.txt", "Pack/Ritmo \xe2\x80\x93 swing.txt" } },
        { "Greek beside Spanish", { "Lecci\xc3\xb3n/\xce\x9c\xce\xac\xce\xb8\xce\xb7\xce\xbc\xce\xb1.txt", "Lecci\xc3\xb3n/a.txt" },
          { "Lecci\xc3\xb3n/\xce\x9c\xce\xac\xce\xb8\xce\xb7\xce\xbc\xce\xb1.txt", "Lecci\xc3\xb3n/a.txt" } },
        { "an IPA sign", { "Fon\xc3\xa9tica/\xca\x83.txt" }, { "Fon\xc3\xa9tica/\xca\x83.txt" } },
        { "an IPA sign alone", { "Pack/\xca\x83.txt" }, { "Pack/\xca\x83.txt" } },
        { "Arabic alone", { "\xd8\xaf\xd8\xb1\xd8\xb3/a.txt" }, { "\xd8\xaf\xd8\xb1\xd8\xb3/a.txt" } },
        // Composed once read: a Mac's decomposed folder and a composed one are one folder.
        { "a Mac's decomposed names", { "Cancio\xcc\x81n/An\xcc\x83o/a.txt", "Canci\xc3\xb3n/A\xc3\xb1o/b.txt" },
          { "Canci\xc3\xb3n/A\xc3\xb1o/a.txt", "Canci\xc3\xb3n/A\xc3\xb1o/b.txt" } },
        // Hebrew whose letters all make code page 850 pairs ("אחד" reads "ÎÉÎùÎô"), as a folder of
        // names that hold other letters too; its own letters show its code.
        { "a folder whose letters make pairs", { "Pack/\xd7\x90\xd7\x97\xd7\x93/", "Pack/\xd7\x90\xd7\x97\xd7\x93/\xd7\x9e\xd7\xa1\xd7\xa0\xd7\x9f.xml" },
          { "Pack/\xd7\x90\xd7\x97\xd7\x93/", "Pack/\xd7\x90\xd7\x97\xd7\x93/\xd7\x9e\xd7\xa1\xd7\xa0\xd7\x9f.xml" } },
        // Arabic whose letter makes a code page 850 pair ("أ" reads "Ïú"), as a folder of names that
        // hold other letters too.
        { "a folder whose letter makes a pair", { "\xd8\xa3/", "\xd8\xa3/\xd8\xaf\xd8\xb1\xd8\xb3.txt" },
          { "\xd8\xa3/", "\xd8\xa3/\xd8\xaf\xd8\xb1\xd8\xb3.txt" } },
        // Hebrew and Armenian letters whose bytes all make code page 850 pairs: "הודו" reads
        // "ÎöÎòÎôÎò", the Armenian "օր" "ÍàÍÇ".
        { "Hebrew alone", { "\xd7\x94\xd7\x95\xd7\x93\xd7\x95.txt" }, { "\xd7\x94\xd7\x95\xd7\x93\xd7\x95.txt" } },
        { "a Hebrew folder with a file", { "\xd7\x94\xd7\x95\xd7\x93\xd7\x95/", "\xd7\x94\xd7\x95\xd7\x93\xd7\x95/a.txt" },
          { "\xd7\x94\xd7\x95\xd7\x93\xd7\x95/", "\xd7\x94\xd7\x95\xd7\x93\xd7\x95/a.txt" } },
        { "Armenian alone", { "Pack/\xd6\x85\xd6\x80.txt" }, { "Pack/\xd6\x85\xd6\x80.txt" } },
        // A Cyrillic word beside a Latin one that holds a Cyrillic letter: each word shows its code.
        { "Russian beside a mixed word", { "\xd0\xa3\xd1\x80\xd0\xbe\xd0\xba mi\xd0\x9bld.txt" },
          { "\xd0\xa3\xd1\x80\xd0\xbe\xd0\xba mi\xd0\x9bld.txt" } },
        // "Íñigo" in code page 850 is D6 A4, which reads as U+05A4; "ÍÑIGO" D6 A5, "ÈÉ" D4 90.
        { "a code page 850 capital before a small letter", { "Pack/\xd6\xa4igo.txt" },
          { "Pack/\xc3\x8d\xc3\xb1igo.txt" } },
        { "the same beside UTF-8 names", { "Pack/Canci\xc3\xb3n.txt", "Pack/\xd6\xa4igo.txt", "Pack/\xf0\x9f\x8e\xb9.txt" },
          { "Pack/Canci\xc3\xb3n.txt", "Pack/\xc3\x8d\xc3\xb1igo.txt", "Pack/\xf0\x9f\x8e\xb9.txt" } },
        { "code page 850 capitals beside UTF-8 names", { "Pack/\xd6\xa5IGO.txt", "Pack/\xd4\x90.txt", "\xce\x9c/\xe9\x9f\xb3.txt" },
          { "Pack/\xc3\x8d\xc3\x91IGO.txt", "Pack/\xc3\x88\xc3\x89.txt", "\xce\x9c/\xe9\x9f\xb3.txt" } },
        // An accented capital before "Ç" or a small letter of 0x80-0x8F reads as an Armenian letter
        // among Latin ones: "SUÍÇA" is 53 55 D6 80 41, and D6 80 reads as "ր"; "Íédere" reads "ւdere".
        { "a Portuguese word in capitals", { "Pack/SU\xd6\x80" "A.txt" }, { "Pack/SU\xc3\x8d\xc3\x87" "A.txt" } },
        { "a Dutch word with its capital first", { "Pack/\xd6\x82" "dere.txt" }, { "Pack/\xc3\x8d\xc3\xa9" "dere.txt" } },
        { "the same beside an Armenian folder and a Spanish name",
          { "\xd6\x85\xd6\x80/", "\xd6\x85\xd6\x80/a.txt", "Pack/SU\xd6\x80" "A.txt", "Pack/Canci\xc3\xb3n.txt" },
          { "\xd6\x85\xd6\x80/", "\xd6\x85\xd6\x80/a.txt", "Pack/SU\xc3\x8d\xc3\x87" "A.txt", "Pack/Canci\xc3\xb3n.txt" } },
        // "Ø" and "Æ" after "Í" ("FRÍØKI" is 46 52 D6 9D 4B 49, and D6 9D reads as a Hebrew accent).
        { "Faroese capitals", { "Pack/FR\xd6\x9dKI.TXT", "Pack/TV\xd6\x92TTABIL.TXT" },
          { "Pack/FR\xc3\x8d\xc3\x98KI.TXT", "Pack/TV\xc3\x8d\xc3\x86TTABIL.TXT" } },
        // The Faroese "ð" and "Ð" before "á", "í", "ó", "ú", "æ" or "ø": "miðøld" is 6D 69 D0 9B 6C 64,
        // and D0 9B reads as the Cyrillic "Л"; "Eyðálv" makes "Р", "MIÐØLD" "ѝ".
        { "a Faroese word", { "Pack/mi\xd0\x9bld.txt" }, { "Pack/mi\xc3\xb0\xc3\xb8ld.txt" } },
        { "a Faroese folder before a file in it", { "Ey\xd0\xa0lv/", "Ey\xd0\xa0lv/T\xa2nar.txt" },
          { "Ey\xc3\xb0\xc3\xa1lv/", "Ey\xc3\xb0\xc3\xa1lv/T\xc3\xb3nar.txt" } },
        { "a file in a Faroese folder before it", { "Ey\xd0\xa0lv/mi\xd0\x9bld.txt", "Ey\xd0\xa0lv/" },
          { "Ey\xc3\xb0\xc3\xa1lv/mi\xc3\xb0\xc3\xb8ld.txt", "Ey\xc3\xb0\xc3\xa1lv/" } },
        { "a Faroese capital", { "Pack/MI\xd1\x9dLD.TXT" }, { "Pack/MI\xc3\x90\xc3\x98LD.TXT" } },
        { "a Faroese word beside UTF-8 names", { "Pack/Canci\xc3\xb3n.txt", "Pack/mi\xd0\x9bld.txt", "\xce\x9c/\xe9\x9f\xb3.txt" },
          { "Pack/Canci\xc3\xb3n.txt", "Pack/mi\xc3\xb0\xc3\xb8ld.txt", "\xce\x9c/\xe9\x9f\xb3.txt" } },
        // "Se¤Çia" is 53 65 CF 80 69 61, and CF 80 reads as the Greek "π".
        { "a Greek letter among Latin ones", { "Pack/Se\xcf\x80ia.txt" }, { "Pack/Se\xc2\xa4\xc3\x87ia.txt" } },
        // Only a letter inside a Latin word is no sign: "Δt" begins with the Greek one.
        { "a Greek letter before a Latin one", { "Pack/\xce\x94t.txt" }, { "Pack/\xce\x94t.txt" } },
        { "code page 850 that is no UTF-8", { "Pack/\xb5rea \xa2.txt" }, { "Pack/\xc3\x81rea \xc3\xb3.txt" } },
        { "Portuguese code page 850 beside UTF-8 names", { "Li\x87\xe4" "es/Informa\x87\xc6o.txt", "Pack/\xe9\x9f\xb3.txt" },
          { "Li\xc3\xa7\xc3\xb5" "es/Informa\xc3\xa7\xc3\xa3o.txt", "Pack/\xe9\x9f\xb3.txt" } },
    };

    for (const auto& archive : cases)
    {
        SCOPED_TRACE (archive.what);
        EXPECT_EQ (archive.expectedNames, decodeArchive (archive));
    }
}

// The "/" a writer put before every name is dropped, and nothing else: a "/" before some names only,
// a second "/", or a "\" first from Windows stays for the judgement to refuse.
TEST (ArchiveEntryNames, TheSlashAWriterPutBeforeEveryNameIsDroppedAndNothingMore)
{
    const ArchiveNamesCase cases[] = {
        { "before every name", { "/Pack/", "/Pack/a.txt" }, { "Pack/", "Pack/a.txt" }, true },
        { "before every name from MS-DOS", { "/Pack/a.txt" }, { "Pack/a.txt" } },
        { "before one name only", { "Pack/a.txt", "/Pack/b.txt" }, { "Pack/a.txt", "/Pack/b.txt" }, true },
        { "twice", { "//Pack/a.txt" }, { "/Pack/a.txt" }, true },
        { "before ./", { "/./Pack/a.txt" }, { "./Pack/a.txt" }, true },
        { "a backslash from Windows", { "\\Pack\\a.txt" }, { "/Pack/a.txt" } },
    };

    for (const auto& archive : cases)
    {
        SCOPED_TRACE (archive.what);
        EXPECT_EQ (archive.expectedNames, decodeArchive (archive));
    }
}
