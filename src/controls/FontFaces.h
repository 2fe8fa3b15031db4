#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The one place that turns the font families the interface asks for into the
    free faces embedded in the program, so text looks the same on every machine:
    "Arial" -> Liberation Sans, "Arial Black" and other heavy titles -> DejaVu Sans
    Bold, the list face -> DejaVu Sans, the status display -> the program's own
    segment face (SegmentDisplayTypeface).
    Each call of createTypeface reads the embedded font data again; callers keep
    the result (fonts hold their typeface), or name a family and let the look and
    feel resolve it once through the framework's typeface cache.
*/
class FontFaces
{
public:
    enum class Face
    {
        regular,      // "Arial"
        bold,         // "Arial" bold
        heavy,        // "Arial Black"
        list,         // the list face of device lists and the audio boxes
        listBold,
        segmentDisplay  // the status display
    };

    static constexpr const char* arialFamily = "Arial";
    static constexpr const char* heavyFamily = "Arial Black";
    static constexpr const char* listFamily = "Myriad Pro";

    /** A new typeface from the embedded data of a face. */
    static juce::Typeface::Ptr createTypeface (Face face);

    /** The embedded face that stands for the font's family and style; false when
        the family is none that the program carries. */
    static bool findFace (const juce::Font& font, Face& face);

    /** A new typeface of the embedded face standing for the font, or null. */
    static juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font);

    /** A font of the family as the interface names it ("Arial", "Arial Black", ...). */
    static juce::Font getFont (const juce::String& family, float height, int styleFlags = juce::Font::plain);

    /** A font made directly from an embedded face, independent of the look and feel. */
    static juce::Font getFont (Face face, float height);
};
