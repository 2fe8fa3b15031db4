#include "controls/FontFaces.h"
#include "controls/SegmentDisplayTypeface.h"
#include "lessons/LessonTestSupport.h"
#include "shell/InterfaceLanguage.h"
#include "shell/ShellTestSupport.h"
#include "shell/TopComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** The outline a character is drawn with. */
juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    juce::Path outline;
    if (! glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs[0], outline);
    return outline;
}

juce::String repeated (const juce::String& text, int count)
{
    return juce::String::repeatedString (text, count);
}

/** Every status text the program puts in the header, in the language installed now, each at
    its longest: the loading and connecting marks as far as they grow, the largest numbers. */
juce::StringArray everyStatusText()
{
    juce::StringArray texts;
    // The screens' "Loading" grows until it is 23 characters long, the connecting text to 20.
    texts.add (TRANS ("Loading") + repeated (">", 23 - TRANS ("Loading").length()));
    texts.add (TRANS ("Connecting") + repeated (">", 20 - TRANS ("Connecting").length()));
    texts.add (TRANS ("Hey ") + "Ada");
    for (const auto* text : { "No Demonstration", "Demonstration Ready", "Demonstration Stopped",
                              "Demonstration Playing", "End Of Demonstration", "Video is missing", "Challenge Loaded",
                              "Challenge Finished", "Synth Loaded", "Correct!", "Incorrect" })
        texts.add (TRANS (text));
    // A challenge's steps add nine marks while they run.
    for (const auto* step : { "Checking", "Finishing", "Loading" })
        texts.add (TRANS (step) + repeated (">", 9));
    texts.add (TRANS ("PATCH ") + "12" + TRANS (" OF ") + "12");
    texts.add (TRANS ("RETRY PATCH ") + "12");
    texts.add (TRANS ("Question ") + "12" + TRANS (" of ") + "12");
    texts.add (TRANS ("Retry Question ") + "12");
    for (int stars = 0; stars <= 3; ++stars)
        texts.add (TRANS (TopComponent::getStarWord (stars)));
    return texts;
}

/** The pixels of `area` that differ between two pictures of the same size. */
int countDifferences (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int differences = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++differences;
    return differences;
}

/** The smallest rectangle holding every pixel in which the two pictures differ. */
juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}
} // namespace

// The status display draws every character of every status text with a glyph of its own
// (lower case as capitals, accents and Spanish marks included), and letters a segment
// display could draw alike stay apart.
TEST (StatusFont, EveryStatusTextHasItsGlyphsAndLettersStayApart)
{
    const auto font = FontFaces::getFont (FontFaces::Face::segmentDisplay, 28.0f);
    auto typeface = font.getTypefacePtr();
    ASSERT_NE (typeface, nullptr);

    for (const auto* locale : { "C", "es_ES.UTF-8" })
    {
        installInterfaceLanguage (locale);
        auto texts = everyStatusText();
        texts.add ("Hey ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
        texts.add (juce::String::fromUTF8 ("¡¿ÁÉÍÓÚÜÑáéíóúüñ?!"));

        for (const auto& text : texts)
        {
            for (auto character : text)
            {
                if (character == ' ')
                    continue;

                EXPECT_TRUE (SegmentDisplayTypeface::hasSegmentsFor (character))
                    << "no segments for '" << juce::String::charToString (character) << "' in \"" << text << "\"";
                EXPECT_FALSE (outlineOf (*typeface, character).isEmpty())
                    << "'" << juce::String::charToString (character) << "' of \"" << text << "\" draws nothing";
            }
        }
    }
    installInterfaceLanguage ("C");

    for (juce::juce_wchar a = 'A'; a <= 'Z'; ++a)
        for (juce::juce_wchar b = a + 1; b <= 'Z'; ++b)
            EXPECT_NE (outlineOf (*typeface, a).toString(), outlineOf (*typeface, b).toString())
                << juce::String::charToString (a) << " and " << juce::String::charToString (b) << " look alike";

    EXPECT_NE (outlineOf (*typeface, '>').toString(), outlineOf (*typeface, '_').toString());
    EXPECT_EQ (outlineOf (*typeface, 'y').toString(), outlineOf (*typeface, 'Y').toString()) << "one case";

    // A character no display has still shows, taken from the fallback face.
    EXPECT_FALSE (SegmentDisplayTypeface::hasSegmentsFor (0x416));
    EXPECT_FALSE (outlineOf (*typeface, 0x416).isEmpty()) << "Cyrillic Zhe";
}

// Every status text, in English and in Spanish, shows whole on the lesson screen's header
// beside the star frame: none is squeezed or cut, and no pixel of it lies under the frame.
TEST (StatusFontOnJack, EveryStatusTextStaysClearOfTheStarFrame)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (shell.clickNextAndWait());
    ASSERT_EQ (shell.submitAnswer (true), 3);

    auto& top = shell.top();
    auto& label = top.getStatusLabel();
    const auto snapshot = [&top] { return top.createComponentSnapshot (top.getLocalBounds(), true, 1.0f); };

    // The star frame is where the header changes when the stars show.
    top.setStatusText ({}, juce::dontSendNotification, true);
    top.setStarRowHidden (true);
    const auto withoutStars = snapshot();
    top.setStarRowHidden (false);
    const auto blank = snapshot();
    const auto starFrame = differingArea (withoutStars, blank);
    ASSERT_GT (starFrame.getWidth(), 50);

    for (const auto* locale : { "C", "es_ES.UTF-8" })
    {
        installInterfaceLanguage (locale);
        for (const auto& text : everyStatusText())
        {
            top.setStatusText (text, juce::dontSendNotification, true);
            const auto shown = snapshot();
            const auto drawn = differingArea (blank, shown);

            EXPECT_FALSE (drawn.isEmpty()) << text;
            EXPECT_EQ (countDifferences (blank, shown, starFrame), 0) << "\"" << text << "\" reaches under the stars";
            EXPECT_LT (drawn.getRight(), starFrame.getX()) << text;

            const auto font = label.getLookAndFeel().getLabelFont (label);
            const auto room = label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
            EXPECT_LE (font.getStringWidthFloat (text), (float) room) << "\"" << text << "\" is squeezed to fit";
        }

        // The display enlarged three times, to judge the segments by eye.
        top.setStatusText (TRANS ("Perfect!") + " XYVK>", juce::dontSendNotification, true);
        const auto display = snapshot().getClippedImage (label.getBoundsInParent().withRight (starFrame.getRight()));
        saveScreenshot (display.rescaled (display.getWidth() * 3, display.getHeight() * 3, juce::Graphics::lowResamplingQuality),
                        juce::String ("header-zoomed-") + (juce::String (locale) == "C" ? "en" : "es"));

        top.setStatusText (TRANS ("Challenge Finished"), juce::dontSendNotification, true);
        saveScreenshot (top, juce::String ("header-challenge-finished-") + (juce::String (locale) == "C" ? "en" : "es"));
        top.setStatusText (TRANS ("End Of Demonstration"), juce::dontSendNotification, true);
        saveScreenshot (top, juce::String ("header-end-of-demonstration-") + (juce::String (locale) == "C" ? "en" : "es"));
    }
    installInterfaceLanguage ("C");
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
