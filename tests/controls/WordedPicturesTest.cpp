#include "controls/ControlImages.h"
#include "gui/ShellImages.h"
#include "shell/InterfaceLanguage.h"
#include "support/TestSupport.h"
#include "support/WordedPictures.h"

#include <gtest/gtest.h>

#include <tuple>

// Every picture that carries words has a Spanish version drawn with the caption's
// translation in the interface's own table, embedded at the same size; the Spanish
// interface shows it wherever the code asks for the English picture.
TEST (WordedPictures, EveryPictureWithWordsShowsItsSpanishCaptionInTheSpanishInterface)
{
    const auto pictures = readWordedPictures();
    ASSERT_GT (pictures.size(), 100u);

    const juce::LocalisedStrings spanish (getSpanishTranslationText(), false);
    juce::StringArray englishFiles;
    for (const auto& picture : pictures)
    {
        englishFiles.add (picture.englishFile.fromLastOccurrenceOf ("/", false, false));
        EXPECT_EQ (spanish.translate (picture.englishCaption, {}), picture.spanishCaption)
            << picture.englishFile << ": the translation changed; run scripts/artwork";
        ASSERT_TRUE (picture.english.isValid()) << picture.englishFile << " is not embedded";
        ASSERT_TRUE (picture.spanish.isValid()) << picture.spanishFile << " is not embedded";
        EXPECT_EQ (picture.english.getBounds(), picture.spanish.getBounds()) << picture.spanishFile;
        EXPECT_EQ (picture.hasSpanishVersion(), picture.spanishCaption != picture.englishCaption) << picture.englishFile;
        if (picture.hasSpanishVersion())
        {
            EXPECT_FALSE (samePixels (picture.english, picture.spanish)) << picture.spanishFile << " shows no other words";
        }
    }

    // The words of the screens a student meets first.
    for (const auto* file : { "shell_start_lesson.png", "download_download.png", "download_remove.png",
                              "download_close.png", "alert_close.png", "lessons_challenge_normal.png", "play.png" })
        EXPECT_TRUE (englishFiles.contains (file)) << file;

    // Asked for by their English names, the Spanish interface gives the Spanish pictures.
    juce::Image gallery (juce::Image::ARGB, 2 * 320, 72 * (int) pictures.size() / 2 + 72, true);
    juce::Graphics g (gallery);
    int index = 0;
    for (const auto* locale : { "C", "es_ES.UTF-8" })
    {
        installInterfaceLanguage (locale);
        const bool inSpanish = juce::String (locale).startsWith ("es");
        for (const auto& picture : pictures)
        {
            const auto name = picture.englishFile.fromLastOccurrenceOf ("/", false, false);
            const auto& expected = inSpanish ? picture.spanish : picture.english;
            EXPECT_TRUE (samePixels (ControlImages::load (name), expected)) << locale << ": " << name;
            EXPECT_TRUE (samePixels (loadShellImage (name.replaceCharacter ('.', '_').toRawUTF8()), expected))
                << locale << ": " << name;
        }
    }
    installInterfaceLanguage ("C");

    // Side by side, to look at.
    for (const auto& picture : pictures)
    {
        if (! picture.hasSpanishVersion() || picture.englishFile.contains ("_pressed") || picture.englishFile.contains ("_down"))
            continue;
        const int x = (index % 2) * 320, y = (index / 2) * 72;
        g.drawImageAt (picture.english.rescaled (juce::jmin (150, picture.english.getWidth()),
                                                  juce::jmin (70, picture.english.getHeight())), x, y);
        g.drawImageAt (picture.spanish.rescaled (juce::jmin (150, picture.spanish.getWidth()),
                                                  juce::jmin (70, picture.spanish.getHeight())), x + 160, y);
        ++index;
    }
    saveScreenshot (gallery.getClippedImage ({ 0, 0, gallery.getWidth(), (index / 2 + 1) * 72 }), "es_worded_pictures");
}

namespace
{
/** How far a key's words (and marks) stay from the key's outer edges, in columns: from the
    key's first column to the first column with ink, and from the last column with ink to
    the key's last column. Ink is what stands out brighter from the row's face (every key
    carries light words on a darker face); the key is where the picture is mostly opaque. */
struct SideMargins
{
    int left = -1, right = -1;
};

SideMargins measureSideMargins (const juce::Image& key)
{
    constexpr juce::uint8 kOpaque = 128;
    constexpr float kInkStep = 60.0f / 255.0f;
    int keyLeft = key.getWidth(), keyRight = -1, inkLeft = key.getWidth(), inkRight = -1;

    for (int y = 0; y < key.getHeight(); ++y)
    {
        int first = -1, last = -1;
        for (int x = 0; x < key.getWidth(); ++x)
            if (key.getPixelAt (x, y).getAlpha() >= kOpaque)
            {
                first = first < 0 ? x : first;
                last = x;
            }
        if (first < 0)
            continue;
        keyLeft = juce::jmin (keyLeft, first);
        keyRight = juce::jmax (keyRight, last);

        // Inside the key's edge line: the face is the darkest of the row.
        float face = 1.0f;
        for (int x = first + 2; x <= last - 2; ++x)
            face = juce::jmin (face, key.getPixelAt (x, y).getPerceivedBrightness());
        for (int x = first + 2; x <= last - 2; ++x)
            if (key.getPixelAt (x, y).getPerceivedBrightness() > face + kInkStep)
            {
                inkLeft = juce::jmin (inkLeft, x);
                inkRight = juce::jmax (inkRight, x);
            }
    }

    if (inkRight < 0)
        return {};
    return {inkLeft - keyLeft, keyRight - inkRight};
}
} // namespace

// The words on every key, English and Spanish, keep a margin of face between them and the
// key's left and right edges: a long translation is drawn smaller or narrower, never edge to edge.
// Keys of the usual size (the alerts', the dialogs', the screens') keep the same room; the small
// keys of the table of contents a little less.
TEST (WordedPictures, EveryKeysWordsKeepAMarginFromItsEdges)
{
    constexpr int kMinimumMargin = 5;
    constexpr int kSmallKeyWidth = 50;
    constexpr int kSmallKeyMinimumMargin = 4;
    // Pictures with words that are not keys.
    const juce::StringArray notKeys{"lessons/lessons_hidden_stamp.png", "lessons/lessons_finish_panel.png"};
    int keys = 0;

    for (const auto& picture : readWordedPictures())
    {
        if (notKeys.contains (picture.englishFile))
            continue;

        for (const auto& [file, caption, image] :
             {std::tuple (picture.englishFile, picture.englishCaption, picture.english),
              std::tuple (picture.spanishFile, picture.spanishCaption, picture.spanish)})
        {
            const auto margins = measureSideMargins (image);
            const int minimum = image.getWidth() < kSmallKeyWidth ? kSmallKeyMinimumMargin : kMinimumMargin;
            EXPECT_GE (margins.left, minimum) << file << " \"" << caption << "\"";
            EXPECT_GE (margins.right, minimum) << file << " \"" << caption << "\"";
        }
        ++keys;
    }

    EXPECT_GT (keys, 100);
}
