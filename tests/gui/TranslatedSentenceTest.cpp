#include "gui/TranslatedSentence.h"

#include <gtest/gtest.h>

// A name goes where the translation puts its mark. A translation that lost the mark (or names
// another one) would show its sentence without the name; the English sentence, with the name,
// is shown instead. A sentence the table lacks is English too.
TEST (TranslatedSentence, TheNameIsShownEvenWhereTheTranslationLostItsMark)
{
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: Test\n"
        "\"<pack> cannot be installed\" = \"No se puede instalar <pack>\"\n"
        "\"The file <file> could not be written.\" = \"No se pudo escribir el archivo.\"\n"
        "\"<user> is missing\" = \"No se encuentra <usuario>\"\n",
        false));
    const juce::ScopeGuard noTable { [] { juce::LocalisedStrings::setCurrentMappings (nullptr); } };

    struct Case
    {
        const char *sentence, *placeholder, *name, *shown;
    };
    const Case cases[] = {
        { "<pack> cannot be installed", "pack", "Low End", "No se puede instalar Low End" },
        { "The file <file> could not be written.", "file", "/home/ada/Lead.syn",
          "The file /home/ada/Lead.syn could not be written." },
        { "<user> is missing", "user", "Ada", "Ada is missing" },
        { "Level for <lesson> not found", "lesson", "Saw Waves", "Level for Saw Waves not found" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (juce::String (c.shown), translateWithName (c.sentence, c.placeholder, c.name)) << c.sentence;
}
