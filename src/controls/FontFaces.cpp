/*
 * Maps the font families the interface names onto embedded font data. findFace picks a Face from
 * the family name and bold flag, and createTypeface builds a fresh typeface from that face's
 * embedded bytes on every call.
 */
#include "FontFaces.h"

#include "controls/SegmentDisplayTypeface.h"

#include "VornixBinaryData.h"

juce::Typeface::Ptr FontFaces::createTypeface (Face face)
{
    switch (face)
    {
        case Face::regular:
            return juce::Typeface::createSystemTypefaceFor (VornixBinaryData::LiberationSansRegular_ttf,
                                                            (size_t) VornixBinaryData::LiberationSansRegular_ttfSize);
        case Face::bold:
            return juce::Typeface::createSystemTypefaceFor (VornixBinaryData::LiberationSansBold_ttf,
                                                            (size_t) VornixBinaryData::LiberationSansBold_ttfSize);
        // Both faces share the DejaVu Sans Bold data.
        case Face::heavy:
        case Face::listBold:
            return juce::Typeface::createSystemTypefaceFor (VornixBinaryData::DejaVuSansBold_ttf,
                                                            (size_t) VornixBinaryData::DejaVuSansBold_ttfSize);
        case Face::list:
            return juce::Typeface::createSystemTypefaceFor (VornixBinaryData::DejaVuSans_ttf,
                                                            (size_t) VornixBinaryData::DejaVuSans_ttfSize);
        case Face::segmentDisplay:
            // The segment face wraps a newly created list-bold typeface.
            return new SegmentDisplayTypeface (createTypeface (Face::listBold));
    }

    // Reached only for a value outside the enum's named cases, and gives a null typeface.
    return {};
}

bool FontFaces::findFace (const juce::Font& font, Face& face)
{
    const auto family = font.getTypefaceName();
    const bool bold = font.isBold();

    // The system's default sans-serif name also lands on Liberation Sans, and bold picks the bold
    // face. The heavy and segment families ignore bold.
    if (family == arialFamily || family == "Liberation Sans" || family == juce::Font::getDefaultSansSerifFontName())
        face = bold ? Face::bold : Face::regular;
    else if (family == heavyFamily)
        face = Face::heavy;
    else if (family == listFamily || family == "DejaVu Sans")
        face = bold ? Face::listBold : Face::list;
    else if (family == SegmentDisplayTypeface::kFamily)
        face = Face::segmentDisplay;
    else
        return false;

    return true;
}

juce::Typeface::Ptr FontFaces::findEmbeddedTypeface (const juce::Font& font)
{
    Face face;
    // findFace leaves `face` unset when it fails, so `face` is read only after it returned true.
    return findFace (font, face) ? createTypeface (face) : nullptr;
}

juce::Font FontFaces::getFont (const juce::String& family, float height, int styleFlags)
{
    return juce::Font (family, height, styleFlags);
}

juce::Font FontFaces::getFont (Face face, float height)
{
    return juce::Font (createTypeface (face)).withHeight (height);
}
