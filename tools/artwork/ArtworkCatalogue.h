#pragma once

#include <functional>
#include <vector>
#include <juce_graphics/juce_graphics.h>

/*  The list of pictures the generator draws. A piece is one PNG of a fixed size,
    or a filmstrip of equal frames stacked top to bottom (frame 0 at the top).
    Each area of the program adds its pieces in its own file (see ArtworkMain).

    A picture that carries words is added with its caption: it is drawn once with the
    English caption and once more, into "es/es_<name>", with the caption's Spanish
    translation from the interface's own table, which the program shows instead on a
    Spanish desktop. Both are listed in the word list the generator writes beside them.
*/
class ArtworkCatalogue
{
public:
    /** Draws frame `frame` into a cleared, transparent canvas of the piece's size. */
    using DrawFunction = std::function<void (juce::Graphics&, juce::Rectangle<float> bounds, int frame)>;

    struct Piece
    {
        juce::String fileName;
        int width = 0;
        int height = 0;
        int frames = 1;
        DrawFunction draw;
    };

    /** Draws a picture carrying `caption` into a cleared, transparent canvas of the piece's size. */
    using CaptionDrawFunction = std::function<void (juce::Graphics&, juce::Rectangle<float> bounds, const juce::String& caption)>;

    /** The interface's Spanish table; captions are looked up in it. */
    explicit ArtworkCatalogue (const juce::LocalisedStrings& spanish);

    void add (const juce::String& fileName, int width, int height, DrawFunction draw);

    /** A picture with words: the English caption (as drawn, in capitals) is also the key of its
        Spanish translation. A caption the table lacks is reported by `getMissingTranslations`. */
    void addWorded (const juce::String& fileName, int width, int height, const juce::String& caption,
                    CaptionDrawFunction draw);
    void addFilmstrip (const juce::String& fileName, int frameWidth, int frameHeight, int frames, DrawFunction draw);

    const std::vector<Piece>& getPieces() const { return pieces; }

    /** Renders one piece (all its frames). */
    static juce::Image render (const Piece& piece);

    /** Writes every piece as a PNG into the folder, and the list of worded pictures as
        kWordListName; returns false when a write fails. */
    bool writeAll (const juce::File& folder, juce::StringArray& written) const;

    /** Captions without a Spanish translation. */
    const juce::StringArray& getMissingTranslations() const { return missingTranslations; }

    /** The list of worded pictures: one line per picture, tab-separated: English file, Spanish
        file, English caption, Spanish caption. */
    static constexpr const char* kWordListName = "worded-pictures.txt";

    /** The Spanish picture's file name for an English one ("shell/shell_start_lesson.png" ->
        "es/es_shell_start_lesson.png"); the program embeds it under the name "es_" + file name. */
    static juce::String spanishFileName (const juce::String& fileName);

private:
    struct WordedPiece
    {
        juce::String englishFile, spanishFile, englishCaption, spanishCaption;
    };

    const juce::LocalisedStrings& spanishTable;
    std::vector<Piece> pieces;
    std::vector<WordedPiece> wordedPieces;
    juce::StringArray missingTranslations;
};
