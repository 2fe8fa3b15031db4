#include "controls/FontFaces.h"
#include "shell/ShellTestSupport.h"
#include "shell/TopComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** The outline a character is drawn with (a missing character gets the face's stand-in). */
juce::String outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    juce::Path outline;
    if (! glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs[0], outline);
    return outline.toString();
}
} // namespace

// Every text the header shows is drawn with glyphs of its own face, and letters that a
// seven-segment face would draw alike ("X" as "H") stay apart.
TEST (StatusFont, EveryHeaderTextHasItsGlyphsAndLettersStayApart)
{
    const auto font = FontFaces::getFont (FontFaces::Face::sevenSegment, 30.0f);
    auto typeface = font.getTypefacePtr();
    ASSERT_NE (typeface, nullptr);

    juce::StringArray texts { "Loading>>>>>>>", "Synth Loaded", "Hey ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                              "Hey abcdefghijklmnopqrstuvwxyz", "Hey Ada 1234567890" };
    for (int stars = 0; stars <= 3; ++stars)
        texts.add (TopComponent::getStarWord (stars));

    // A character from the private-use area shows what this face draws for one it lacks.
    const auto missing = outlineOf (*typeface, 0xe123);

    for (const auto& text : texts)
    {
        for (auto character : text)
        {
            if (character == ' ')
                continue;

            EXPECT_NE (outlineOf (*typeface, character), missing)
                << "no glyph for '" << juce::String::charToString (character) << "' in \"" << text << "\"";
        }
    }

    for (juce::juce_wchar a = 'A'; a <= 'Z'; ++a)
        for (juce::juce_wchar b = a + 1; b <= 'Z'; ++b)
            EXPECT_NE (outlineOf (*typeface, a), outlineOf (*typeface, b))
                << juce::String::charToString (a) << " and " << juce::String::charToString (b) << " look alike";
}

// The header greets a user with a long name: a picture for a person to look at.
TEST (StatusFontOnJack, HeaderWithALongUserName)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Maximiliana Wolkenstein");
    shell.writeSettings (userFile, true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    EXPECT_EQ (shell.top().getStatusText(), "Hey Maximiliana Wolkenstein");
    pumpMessagesFor (100);
    ASSERT_TRUE (saveScreenshot (shell.top(), "header-long-user-name").existsAsFile());
}
