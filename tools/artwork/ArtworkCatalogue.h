#pragma once

#include <functional>
#include <vector>
#include <juce_graphics/juce_graphics.h>

/*  The list of pictures the generator draws. A piece is one PNG of a fixed size,
    or a filmstrip of equal frames stacked top to bottom (frame 0 at the top).
    Each area of the program adds its pieces in its own file (see ArtworkMain).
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

    void add (const juce::String& fileName, int width, int height, DrawFunction draw);
    void addFilmstrip (const juce::String& fileName, int frameWidth, int frameHeight, int frames, DrawFunction draw);

    const std::vector<Piece>& getPieces() const { return pieces; }

    /** Renders one piece (all its frames). */
    static juce::Image render (const Piece& piece);

    /** Writes every piece as a PNG into the folder; returns false when a write fails. */
    bool writeAll (const juce::File& folder, juce::StringArray& written) const;

private:
    std::vector<Piece> pieces;
};
