/*
 * Implements the shared drawing primitives and knob geometry used by the picture files. Caption
 * fitting shrinks a font step by step and records any caption that still overflows in one list
 * shared by the whole process, which main checks after every picture has been drawn. drawWordedKey
 * combines a key cap with a fitted caption, and the knob functions return fixed positions for each
 * of the three sizes.
 */
#include "ArtworkStyle.h"

#include "controls/FontFaces.h"

namespace ArtworkStyle
{
juce::Colour markColour (int mark)
{
    // Any value other than 1 or 2, not only 0, gives a transparent colour.
    if (mark == 1)
        return Palette::correct;
    if (mark == 2)
        return Palette::wrong;
    return juce::Colours::transparentBlack;
}

juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area)
{
    // Both points share one x, so the colour changes only with y; the final false makes the
    // gradient linear rather than radial.
    return juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false);
}

void drawKeyCap (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool pressed)
{
    // Drop shadow under the cap.
    g.setColour (juce::Colours::black.withAlpha (pressed ? 0.25f : 0.45f));
    // The shadow is the area less its top pixel, and the cap drawn over it is smaller, so the
    // shadow shows mostly below the cap.
    g.fillRoundedRectangle (area.withTrimmedTop (1.0f), corner);

    // An unpressed cap sits 0.5 in from each side with 1.5 more off the bottom, which exposes the
    // shadow below it. A pressed cap loses only 0.5 at the bottom and moves down by 1, so it sits
    // lower over less shadow.
    auto cap = area.reduced (0.5f).withTrimmedBottom (pressed ? 0.5f : 1.5f).translated (0.0f, pressed ? 1.0f : 0.0f);
    g.setGradientFill (vertical (pressed ? Palette::capBottom.brighter (0.15f) : Palette::capTop,
                                 pressed ? Palette::capBottom : Palette::capBottom, cap));
    g.fillRoundedRectangle (cap, corner);

    g.setColour (Palette::bezel);
    g.drawRoundedRectangle (cap, corner, 1.0f);

    if (! pressed)
    {
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        // The highlight runs one pixel below the cap's top, between the ends of the two corner
        // curves.
        g.drawHorizontalLine ((int) cap.getY() + 1, cap.getX() + corner, cap.getRight() - corner);
    }
}

void drawGroove (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setGradientFill (vertical (Palette::groove, Palette::panelMid.darker (0.4f), area));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

void drawMetal (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    juce::ColourGradient metal (Palette::metalMid, area.getX(), area.getY(), Palette::metalDark, area.getRight(), area.getY(), false);
    // The gradient runs left to right from mid to dark, and the light stop at 35% of the width
    // puts a bright band left of centre.
    metal.addColour (0.35, Palette::metalLight);
    g.setGradientFill (metal);
    g.fillRoundedRectangle (area, corner);
    g.setColour (Palette::bezel.withAlpha (0.8f));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

juce::StringArray& unfittedCaptions()
{
    // This is a function-local static, so every caller shares one list for the whole process;
    // nothing here ever clears it.
    static juce::StringArray captions;
    return captions;
}

juce::Font fitCaptionFont (juce::Font font, const juce::String& text, float width)
{
    const auto fullHeight = font.getHeight();
    // The font shrinks in 0.25 steps while the text is too wide and the height is still above 70%
    // of the start. A font 16 high stops at 11.0 at the latest, the first step not above 11.2,
    // whether or not the text fits.
    while (font.getStringWidthFloat (text) > width && font.getHeight() > fullHeight * kSmallestCaptionScale)
        font = font.withHeight (font.getHeight() - 0.25f);

    // A caption that is still too wide is drawn at the smallest size anyway and is recorded once.
    if (font.getStringWidthFloat (text) > width)
        unfittedCaptions().addIfNotAlreadyThere (text);

    return font;
}

void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height,
                  juce::Colour colour, bool heavy)
{
    const auto box = area.toNearestInt();
    // The width passed is the box divided by kNarrowestCaption, so an 80-pixel box is measured as
    // 100. drawFittedText below may squeeze text to 0.8 of its width, so the font shrinks only
    // when that squeeze alone would not be enough.
    g.setFont (fitCaptionFont (FontFaces::getFont (heavy ? FontFaces::Face::heavy : FontFaces::Face::bold, height),
                               text, (float)box.getWidth() / kNarrowestCaption));
    g.setColour (colour);
    // Draws one centred line; the last argument lets drawFittedText compress the glyphs down to
    // 80% of their width.
    g.drawFittedText (text, box, juce::Justification::centred, 1, kNarrowestCaption);
}

void drawWordedKey (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& word, float textHeight,
                    bool pressed, float inset, float corner)
{
    drawKeyCap (g, bounds.reduced (inset), corner, pressed);
    // The caption area is the full bounds less the side margins, not the inset cap. It moves down
    // 1 when pressed to follow the cap, and up half a pixel otherwise.
    drawCaption (g, word, bounds.reduced (kKeyCaptionSideMargin, 0.0f).translated (0.0f, pressed ? 1.0f : -0.5f),
                 textHeight, pressed ? Palette::accent : Palette::textOnDark);
}

void drawLed (juce::Graphics& g, juce::Point<float> centre, float radius, bool lit)
{
    const auto body = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    if (lit)
    {
        // The glow is radial from the centre and fades to clear 2.2 radii out; it fills an ellipse
        // 1.2 radii beyond the body on every side.
        g.setGradientFill (juce::ColourGradient (Palette::accent.withAlpha (0.55f), centre.x, centre.y,
                                                 Palette::accent.withAlpha (0.0f), centre.x + radius * 2.2f, centre.y, true));
        g.fillEllipse (body.expanded (radius * 1.2f));
    }

    // The body gradient is radial, with its bright point up and to the left of centre.
    g.setGradientFill (juce::ColourGradient (lit ? Palette::accent.brighter (0.6f) : Palette::panelMid.brighter (0.2f),
                                             centre.x - radius * 0.3f, centre.y - radius * 0.4f,
                                             lit ? Palette::accentDark : Palette::groove, centre.x + radius, centre.y + radius, true));
    g.fillEllipse (body);
    g.setColour (Palette::bezel);
    g.drawEllipse (body, 0.8f);
}

void drawLightPanel (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setColour (Palette::bezel);
    g.fillRoundedRectangle (area, corner);
    const auto face = area.reduced (1.0f);
    g.setGradientFill (vertical (Palette::lightFace, Palette::lightFaceShade, face));
    // The face is one pixel smaller and its corner one smaller, clamped at zero, so the bezel
    // shows as an even one-pixel rim.
    g.fillRoundedRectangle (face, juce::jmax (0.0f, corner - 1.0f));
}

KnobGeometry knobGeometry (KnobSize size)
{
    // The pointer frames (49 x 51) are drawn reduced into each knob's bounds by the
    // look and feel; these centres and radii match that placement.
    switch (size)
    {
        case KnobSize::large:  return { { 24.5f, 24.5f }, 16.0f, 19.0f, 22.5f };
        case KnobSize::medium: return { { 20.0f, 20.2f }, 13.0f, 15.0f, 18.0f };
        case KnobSize::small:  return { { 19.0f, 18.2f }, 12.4f, 14.2f, 17.0f };
    }

    // Reached only for a value outside the enum; it repeats the large geometry.
    return { { 24.5f, 24.5f }, 16.0f, 19.0f, 22.5f };
}

float knobTopInset (KnobSize size)
{
    return size == KnobSize::large ? 2.6f : 2.2f;
}

juce::Point<float> scaleCentre (KnobSize size)
{
    switch (size)
    {
        case KnobSize::large:  return { 25.5f, 25.5f };  // the large scale is drawn at (-1, -1)
        case KnobSize::medium: return { 20.0f, 20.2f };
        case KnobSize::small:  return { 19.0f, 18.2f };
    }

    // Reached only for a value outside the enum, like the fallback in knobGeometry.
    return { 25.5f, 25.5f };
}

float knobAngle (float position)
{
    // Position 0 gives -135 degrees, 0.5 gives straight up, and 1 gives +135 degrees, since
    // kKnobSweep is 1.5 pi.
    return (position - 0.5f) * kKnobSweep;
}
}
