#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The face of the header's status display: every letter and digit drawn from the
    fourteen bars of a segment display, so the header reads like the panel of a
    hardware synthesizer. Its bars are thick enough that the diagonal ones (X, Y, V,
    ">") stay legible at the header's size.

    Lower-case letters take the capitals' segments, as a display has no others;
    accented letters (Spanish among them) carry their accent above the cell, and the
    Spanish marks "¡" and "¿" are drawn like "!" and "?". A character the display has
    no segments for (a user name in another script, say) is taken from the fallback
    face, scaled to the cell, so no text ever loses a character.

    Glyphs are built once, at construction; fallback glyphs the first time they are
    drawn. Message thread, like every typeface the interface draws with.
*/
class SegmentDisplayTypeface : public juce::CustomTypeface
{
public:
    static constexpr const char* kFamily = "Vornix Segments";

    /** `fallback` draws what the segments cannot (may be null: such characters then
        come from the framework's own fallback). */
    explicit SegmentDisplayTypeface (juce::Typeface::Ptr fallback);

    /** Whether the character is drawn from the display's own segments or marks (not
        from the fallback face). Spaces count as drawn. */
    static bool hasSegmentsFor (juce::juce_wchar character);

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    juce::Typeface::Ptr fallbackFace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentDisplayTypeface)
};
