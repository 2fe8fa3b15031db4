#include "online/ArchiveEntryNames.h"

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

// Which code a writer that marks its names as made on MS-DOS stored them in shows in the characters
// their bytes make as UTF-8: Latin letters, punctuation and symbols, and emoji are UTF-8 that no code
// page 850 name makes, each of them alone; code page 850's capitals before a small letter are UTF-8
// only by chance, also beside UTF-8 names.
TEST (ArchiveEntryNames, AnMsDosArchiveIsUtf8WhenANameHoldsACharacterNoCodePage850NameMakes)
{
    const ArchiveNamesCase cases[] = {
        { "an en dash", { "Pack/Ritmo \xe2\x80\x93 swing.txt" }, { "Pack/Ritmo \xe2\x80\x93 swing.txt" } },
        { "curly quotes", { "Pack/\xe2\x80\x9c" "Citas\xe2\x80\x9d.txt" }, { "Pack/\xe2\x80\x9c" "Citas\xe2\x80\x9d.txt" } },
        { "an emoji", { "Pack/\xf0\x9f\x8e\xb9 Piano.txt" }, { "Pack/\xf0\x9f\x8e\xb9 Piano.txt" } },
        { "a euro sign", { "Pack/5 \xe2\x82\xac.txt" }, { "Pack/5 \xe2\x82\xac.txt" } },
        { "a heart with its emoji variation selector", { "Pack/\xe2\x9d\xa4\xef\xb8\x8f.txt" },
          { "Pack/\xe2\x9d\xa4\xef\xb8\x8f.txt" } },
        { "a Latin letter", { "Pack/Canci\xc3\xb3n.txt" }, { "Pack/Canci\xc3\xb3n.txt" } },
        // Another script is read as UTF-8 where a name beside it shows the writer's code.
        { "another script beside a dash", { "Pack/\xe9\x9f\xb3\xe6\xa5\xbd.txt", "Pack/Ritmo \xe2\x80\x93 swing.txt" },
          { "Pack/\xe9\x9f\xb3\xe6\xa5\xbd.txt", "Pack/Ritmo \xe2\x80\x93 swing.txt" } },
        { "another script alone", { "Pack/\xe9\x9f\xb3\xe6\xa5\xbd.txt" },
          { "Pack/\xc3\x9a\xc6\x92\xe2\x94\x82\xc2\xb5\xc3\x91\xc2\xa2.txt" } },
        // "Íñigo" in code page 850 is D6 A4, which reads as U+05A4.
        { "a code page 850 capital before a small letter", { "Pack/\xd6\xa4igo.txt" },
          { "Pack/\xc3\x8d\xc3\xb1igo.txt" } },
        { "the same beside UTF-8 names", { "Pack/Canci\xc3\xb3n.txt", "Pack/\xd6\xa4igo.txt", "Pack/\xf0\x9f\x8e\xb9.txt" },
          { "Pack/Canci\xc3\xb3n.txt", "Pack/\xc3\x8d\xc3\xb1igo.txt", "Pack/\xf0\x9f\x8e\xb9.txt" } },
        { "code page 850 that is no UTF-8", { "Pack/\xb5rea \xa2.txt" }, { "Pack/\xc3\x81rea \xc3\xb3.txt" } },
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
