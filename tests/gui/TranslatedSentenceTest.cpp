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

// A sentence with several marks gets each name where its translation puts the mark, in whatever
// order the translation needs; a name is put in as it stands, even one that reads like a mark.
TEST (TranslatedSentence, SeveralNamesGoWhereTheTranslationPutsTheirMarks)
{
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (juce::String::fromUTF8 (
        "language: Test\n"
        "\"Dry <dry>% - Wet <wet>%\" = \"Seco <dry>% - Húmedo <wet>%\"\n"
        "\"<semitones> (<octaves> Oct & 5th)\" = \"<octaves> oct. y 5.ª (<semitones>)\"\n"
        "\"<a> and <b>\" = \"<b> y <a>\"\n"
        "\"<from> to <to>\" = \"de <from> a <destino>\"\n"),
        false));
    const juce::ScopeGuard noTable { [] { juce::LocalisedStrings::setCurrentMappings (nullptr); } };

    struct Case
    {
        const char* sentence;
        std::pair<const char*, const char*> first, second;
        const char* shown;
    };
    const Case cases[] = {
        { "Dry <dry>% - Wet <wet>%", { "dry", "70" }, { "wet", "30" }, "Seco 70% - Húmedo 30%" },
        { "<semitones> (<octaves> Oct & 5th)", { "semitones", "19" }, { "octaves", "1" }, "1 oct. y 5.ª (19)" },
        { "<a> and <b>", { "a", "<b>" }, { "b", "Bea" }, "Bea y <b>" },
        { "<from> to <to>", { "from", "Lead" }, { "to", "Pad" }, "Lead to Pad" },
        { "Osc 1 <osc1>% - Osc 2 <osc2>%", { "osc1", "50" }, { "osc2", "50" }, "Osc 1 50% - Osc 2 50%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (juce::String::fromUTF8 (c.shown),
                   translateWithNames (juce::String::fromUTF8 (c.sentence),
                                       { { c.first.first, juce::String::fromUTF8 (c.first.second) },
                                         { c.second.first, juce::String::fromUTF8 (c.second.second) } }))
            << c.sentence;
}
