#include "controls/ControlImages.h"
#include "controls/ShellImages.h"
#include "shell/InterfaceLanguage.h"
#include "support/TestSupport.h"
#include "support/WordedPictures.h"

#include <gtest/gtest.h>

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
