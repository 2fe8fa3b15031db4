#pragma once

#include "ArtworkStyle.h"

#include <juce_graphics/juce_graphics.h>

/*  The shapes of the shell's slate-and-cyan pictures, shared by every screen
    drawn in that style (the shell's own and the lesson screens').
*/
namespace ShellShapes
{
    struct KeyShades
    {
        juce::Colour top, bottom;
    };

    /** Face colours of a key, lit from above when up and from below when pressed. */
    KeyShades keyShades (bool down);

    /** A gradient running from the first pixel row's centre to the last's. */
    juce::ColourGradient rowsGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> bounds);

    /** A rounded, vertically shaded face filling the canvas, edged by a one-pixel line. */
    void drawFace (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom,
                   juce::Colour edge = ArtworkStyle::Palette::shellEdge);

    /** A caption centred on the key; one that does not fit on one line breaks at its space. */
    void drawWord (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& word, juce::Colour colour);

    void drawWordKey (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& word, KeyShades shades,
                      juce::Colour text);

    /** The close key (30 x 31): a cyan cross. */
    void drawCloseKey (juce::Graphics& g, juce::Rectangle<float> bounds, bool down);

    /** A five-pointed star filling a 28 x 27 canvas. */
    void drawStar (juce::Graphics& g);
} // namespace ShellShapes
