#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The pictures that carry words, as resources/images/worded-pictures.txt lists them
    (the artwork generator writes it): each English picture with its Spanish version
    and both captions, and their decoded pictures straight from the embedded data.
*/
struct WordedPicture
{
    juce::String englishFile, spanishFile, englishCaption, spanishCaption;
    juce::Image english, spanish;  // null when not embedded

    bool hasSpanishVersion() const { return spanishFile != englishFile; }
};

std::vector<WordedPicture> readWordedPictures();

/** Whether two pictures have the same size and pixels. */
bool samePixels (const juce::Image& a, const juce::Image& b);

/** The English pictures with words that an image button under `root` shows (normal, over or
    down) although a Spanish version exists; empty when the interface shows only Spanish ones.
    `checked` counts the buttons that showed a worded picture at all. */
juce::StringArray findEnglishWordedPictures (juce::Component& root, int& checked);
