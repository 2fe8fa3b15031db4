#include "online/packs/InstalledItemPlace.h"
#include "shell/InterfaceLanguage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

/*  The names beside an item's place that are the student's kept things: exactly those
    makeKeptFileName gives, shortened ones of long names too, in any language the interface has
    shipped in, and nothing else. */
namespace
{
struct KeptNameCase
{
    const char* what;
    juce::String placeName;
    juce::String candidateName;
    bool isKept;
};

TEST (InstalledItemPlaceTest, AKeptNameIsExactlyOneMakeKeptFileNameGives)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kept-names");
    const auto longName = juce::String::repeatedString ("L", 250);
    const auto wideName = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 125); // 250 bytes
    const auto wideStem = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 122);
    const KeptNameCase cases[] = {
        { "a folder", "Bass Patches", "Bass Patches (your own)", true },
        { "a file", "Warm.syn", "Warm (your own).syn", true },
        { "the second", "Warm.syn", "Warm (your own 2).syn", true },
        { "a number never given", "Warm.syn", "Warm (your own 1).syn", false },
        { "a number with a leading zero", "Warm.syn", "Warm (your own 02).syn", false },
        { "something after the number", "Warm.syn", "Warm (your own 2x).syn", false },
        { "another name", "Warm.syn", "Cold (your own).syn", false },
        { "a shortened name that needs no shortening", "Warm.syn", "War (your own).syn", false },
        { "a long name, shortened", longName, juce::String::repeatedString ("L", 244) + " (your own)", true },
        { "a long name, numbered", longName, juce::String::repeatedString ("L", 242) + " (your own 2)", true },
        { "a long name, shortened too far", longName, juce::String::repeatedString ("L", 243) + " (your own)", false },
        { "a long name, shortened too little", longName, juce::String::repeatedString ("L", 245) + " (your own)", false },
        { "a long two-byte name, shortened", wideName, wideStem + " (your own)", true },
        { "a long two-byte name, shortened too far", wideName, wideStem.dropLastCharacters (1) + " (your own)", false },
        { "a long file name, shortened before its extension", longName + ".syn",
          juce::String::repeatedString ("L", 240) + " (your own).syn", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto place = folder.getChildFile (c.placeName);
        EXPECT_EQ (c.isKept, isKeptFileNameOf (folder.getChildFile (c.candidateName), place)) << c.candidateName;
        EXPECT_FALSE (isKeptFileNameOf (folder.getChildFile ("elsewhere").getChildFile (c.candidateName), place));
    }

    // And what makeKeptFileName gives is kept, file or folder.
    for (const auto& name : { longName, wideName, longName + ".syn" })
        EXPECT_TRUE (isKeptFileNameOf (makeKeptFileName (folder.getChildFile (name)), folder.getChildFile (name)));
}

// A kept name is made in the interface's language, so the student reads it in theirs, and read in
// any: a name on disk says whose it is whatever language the program runs in later.
TEST (InstalledItemPlaceTest, AKeptNameIsMadeInTheInterfacesLanguageAndReadInAny)
{
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kept-names");
    const auto longName = juce::String::repeatedString ("L", 250);
    struct Case
    {
        const char* locale;
        juce::String made, madeLong;
    };
    const Case cases[] = {
        { "C", "Warm (your own).syn", juce::String::repeatedString ("L", 244) + " (your own)" },
        { "es_ES.UTF-8", "Warm (propio).syn", juce::String::repeatedString ("L", 246) + " (propio)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.locale);
        installInterfaceLanguage (c.locale);
        EXPECT_EQ (c.made, makeKeptFileName (folder.getChildFile ("Warm.syn")).getFileName());
        EXPECT_EQ (c.madeLong, makeKeptFileName (folder.getChildFile (longName)).getFileName());
        for (const auto& other : cases)
        {
            EXPECT_TRUE (isKeptFileNameOf (folder.getChildFile (other.made), folder.getChildFile ("Warm.syn")))
                << other.made;
            EXPECT_TRUE (isKeptFileNameOf (folder.getChildFile (other.madeLong), folder.getChildFile (longName)))
                << other.madeLong;
        }
        EXPECT_FALSE (isKeptFileNameOf (folder.getChildFile ("Warm (tuyo).syn"), folder.getChildFile ("Warm.syn")));
    }
}

// Every language the interface ships in writes the mark its student reads, and each such mark is
// one the program recognises for good: a language added without its mark fails here.
TEST (InstalledItemPlaceTest, EveryShippedLanguageWritesAMarkThatIsAlwaysRecognised)
{
    const auto translations = getFixturesFolder().getChildFile ("../../resources/translations").findChildFiles (
        juce::File::findFiles, false, "*.txt");
    ASSERT_FALSE (translations.isEmpty());
    for (const auto& file : translations)
    {
        const juce::LocalisedStrings table (file.loadFileAsString(), false);
        SCOPED_TRACE (table.getLanguageName());
        const auto mark = getKeptNameMark (table.getLanguageName());
        EXPECT_EQ (table.translate ("your own"), mark);
        EXPECT_TRUE (getKeptNameMarks().contains (mark));
    }
    EXPECT_EQ (juce::String ("your own"), getKeptNameMark ("English"));
}
} // namespace
