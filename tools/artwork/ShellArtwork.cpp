#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"
#include "ShellShapes.h"

#include "controls/FontFaces.h"

using namespace ArtworkStyle;

/*  The shell's pictures (resources/images/shell): the header's screen frame,
    status display, stars, guide bar and sidebar keys; the home screen's start
    key, progress bar, counter and banners; the standalone screen's arrow, close,
    file and notches keys, the preset box and the choosers' arrow. Flat slate
    faces with a thin edge and cyan marks.
*/
namespace ShellShapes
{
    using R = juce::Rectangle<float>;
    using P = juce::Point<float>;

    constexpr float kCorner = 5.0f;
    // The caption face's em is 11 pixels: its ascent and descent together span 2384/2048 em.
    constexpr float kCaptionHeight = 11.0f * 2384.0f / 2048.0f;

    /** A gradient running from the first pixel row's centre to the last's. */
    juce::ColourGradient rowsGradient (juce::Colour top, juce::Colour bottom, R bounds)
    {
        return juce::ColourGradient (top, 0.0f, bounds.getY() + 0.5f, bottom, 0.0f, bounds.getBottom() - 0.5f, false);
    }

    /** A rounded, vertically shaded face filling the canvas, edged by a one-pixel line. */
    void drawFace (juce::Graphics& g, R bounds, juce::Colour top, juce::Colour bottom, juce::Colour edge)
    {
        g.setGradientFill (rowsGradient (top, bottom, bounds));
        g.fillRoundedRectangle (bounds, kCorner + 0.5f);
        g.setColour (edge);
        g.drawRoundedRectangle (bounds.reduced (0.5f), kCorner, 1.0f);
    }

    /** A line of words centred on the key in the heavy face, made narrower where it is wider than `room`. */
    void drawCentredLine (juce::Graphics& g, const juce::Font& font, const juce::String& text, float centreX,
                          float baseline, float room)
    {
        const auto width = font.getStringWidthFloat (text);
        juce::Graphics::ScopedSaveState state (g);
        if (width > room)
            g.addTransform (juce::AffineTransform::scale (room / width, 1.0f, centreX, baseline));

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, centreX - width * 0.5f, baseline);
        glyphs.draw (g);
    }

    /** A caption centred on the key, clear of its sides by kKeyCaptionSideMargin; one that does not fit on one
        line breaks at its space (a long translation at its middle space) and is made smaller when a line
        is still too wide; a long single word is made smaller and narrower, never run to the key's edges. */
    void drawWord (juce::Graphics& g, R bounds, const juce::String& word, juce::Colour colour)
    {
        const auto room = bounds.getWidth() - 2.0f * kKeyCaptionSideMargin;
        auto font = FontFaces::getFont (FontFaces::Face::heavy, kCaptionHeight);
        g.setColour (colour);

        if (font.getStringWidthFloat (word) <= room || ! word.containsChar (' '))
        {
            font = fitCaptionFont (font, word, room / kNarrowestCaption);
            const auto baseline = bounds.getCentreY() + (font.getAscent() - font.getDescent()) * 0.5f;
            drawCentredLine (g, font, word, bounds.getCentreX(), baseline, room);
            return;
        }

        const auto words = juce::StringArray::fromTokens (word, " ", {});
        const auto split = (words.size() + 1) / 2;
        const auto first = words.joinIntoString (" ", 0, split);
        const auto second = words.joinIntoString (" ", split);
        font = fitCaptionFont (font, font.getStringWidthFloat (first) > font.getStringWidthFloat (second) ? first : second,
                               room);
        const auto centreBaseline = bounds.getCentreY() + (font.getAscent() - font.getDescent()) * 0.5f;
        const auto halfLine = font.getHeight() * 0.55f;
        drawCentredLine (g, font, first, bounds.getCentreX(), centreBaseline - halfLine, room);
        drawCentredLine (g, font, second, bounds.getCentreX(), centreBaseline + halfLine, room);
    }

    /** A closed outline through the centres of the given pixels. */
    juce::Path outlineThrough (std::initializer_list<P> pixels)
    {
        juce::Path path;
        bool first = true;

        for (const auto& pixel : pixels)
        {
            const auto point = pixel + P (0.5f, 0.5f);

            if (first)
                path.startNewSubPath (point);
            else
                path.lineTo (point);

            first = false;
        }

        path.closeSubPath();
        return path;
    }

    /** A solid shape covering the given corner pixels entirely. */
    void fillThrough (juce::Graphics& g, std::initializer_list<P> pixels, juce::Colour colour)
    {
        const auto path = outlineThrough (pixels);
        g.setColour (colour);
        g.fillPath (path);
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }

    KeyShades keyShades (bool down)
    {
        return down ? KeyShades { Palette::shellDark, Palette::shellMid } : KeyShades { Palette::shellMid, Palette::shellDark };
    }

    /** The sidebar key: three bars and an arrow pointing to where the sidebar goes. */
    void drawSidebarKey (juce::Graphics& g, R bounds, bool open, bool down)
    {
        drawFace (g, bounds, down ? Palette::shellPressed : Palette::shellMid, down ? Palette::shellMid : Palette::shellDark);

        const float barsLeft = open ? 12.0f : 16.0f;
        g.setColour (Palette::shellAccent);

        for (float y : { 8.0f, 13.0f, 18.0f })
            g.fillRect (barsLeft, y, 25.0f, 3.0f);

        if (open)
            fillThrough (g, { { 40, 9 }, { 46, 14 }, { 40, 19 } }, Palette::shellAccent);
        else
            fillThrough (g, { { 12, 9 }, { 6, 14 }, { 12, 19 } }, Palette::shellAccent);
    }

    void drawArrowKey (juce::Graphics& g, R bounds, bool up, bool down)
    {
        const auto shades = keyShades (down);
        drawFace (g, bounds, shades.top, shades.bottom);

        if (up)
            fillThrough (g, { { 8, 20 }, { 14, 11 }, { 20, 20 } }, Palette::shellAccent);
        else
            fillThrough (g, { { 8, 12 }, { 14, 21 }, { 20, 12 } }, Palette::shellAccent);
    }

    void drawCloseKey (juce::Graphics& g, R bounds, bool down)
    {
        const auto shades = keyShades (down);
        drawFace (g, bounds, shades.top, shades.bottom);
        g.setColour (Palette::shellAccent);
        g.drawLine (9.5f, 9.5f, 21.5f, 22.5f, 3.0f);
        g.drawLine (21.5f, 9.5f, 9.5f, 22.5f, 3.0f);
    }

    void drawWordKey (juce::Graphics& g, R bounds, const juce::String& word, KeyShades shades, juce::Colour text)
    {
        drawFace (g, bounds, shades.top, shades.bottom);
        drawWord (g, bounds, word, text);
    }

    /** A five-pointed star in the bright accent with a darker rim. */
    void drawStar (juce::Graphics& g)
    {
        const auto star = outlineThrough ({ { 14, 2 }, { 17, 10 }, { 26, 10 }, { 19, 15 }, { 22, 24 },
                                            { 14, 19 }, { 6, 24 }, { 9, 15 }, { 2, 10 }, { 11, 10 } });
        g.setColour (Palette::shellAccentBright);
        g.fillPath (star);
        g.setColour (juce::Colour (0xff2a7a96));
        g.strokePath (star, juce::PathStrokeType (1.0f));
    }

    /** The frame around the lesson screen: a wide edge with a dark line inside. */
    void drawScreenFrame (juce::Graphics& g, R bounds)
    {
        g.setColour (Palette::shellEdge);
        g.drawRoundedRectangle (bounds.reduced (1.5f), 8.0f, 3.0f);
        g.setColour (juce::Colour (0xff101214));
        g.drawRoundedRectangle (bounds.reduced (4.5f), 6.0f, 1.0f);
    }

    /** A faint glass highlight over the top of a display. */
    void drawGlare (juce::Graphics& g, R area, float corner, juce::uint8 alpha)
    {
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.fillRoundedRectangle (area, corner);
    }

    void drawProgressTrack (juce::Graphics& g, R bounds)
    {
        g.fillAll (juce::Colour (0xff0d1013));
        g.setColour (juce::Colour (0xff22282e));
        g.drawRect (bounds, 1.0f);
    }

    void drawProgressFrame (juce::Graphics& g, R bounds)
    {
        juce::Path frame;
        frame.addRectangle (bounds.reduced (1.5f));
        g.setColour (Palette::shellEdge);
        g.strokePath (frame, juce::PathStrokeType (2.0f));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x20));
        g.fillRect (R (3.5f, 4.0f, bounds.getWidth() - 7.0f, 1.0f));
    }

    /** Two small triangles, up and down. */
    void drawChooserArrow (juce::Graphics& g)
    {
        const juce::Colour grey (0xffc8c8c8);
        fillThrough (g, { { 1, 3 }, { 4, 0 }, { 7, 3 } }, grey);
        fillThrough (g, { { 1, 5 }, { 4, 8 }, { 7, 5 } }, grey);
    }
}

using namespace ShellShapes;

void addShellArtwork (ArtworkCatalogue& catalogue)
{
    // Embedded names share one namespace with the other folders' pictures, hence the prefix.
    const auto add = [&catalogue] (const juce::String& name, int width, int height, ArtworkCatalogue::DrawFunction draw)
    {
        catalogue.add ("shell/shell_" + name + ".png", width, height, std::move (draw));
    };
    const auto addWorded = [&catalogue] (const juce::String& name, int width, int height, const juce::String& caption,
                                         ArtworkCatalogue::CaptionDrawFunction draw)
    {
        catalogue.addWorded ("shell/shell_" + name + ".png", width, height, caption, std::move (draw));
    };

    const auto face = [] (juce::Colour top, juce::Colour bottom)
    {
        return [top, bottom] (juce::Graphics& g, R b, int) { drawFace (g, b, top, bottom); };
    };

    // Header.
    add ("screen_frame", 652, 566, [] (juce::Graphics& g, R b, int) { drawScreenFrame (g, b); });
    add ("status_background", 465, 38, face (Palette::shellDisplayTop, Palette::shellDisplayBottom));
    add ("status_overlay", 465, 38, [] (juce::Graphics& g, R, int) { drawGlare (g, { 3, 3, 459, 15 }, kCorner, 0x18); });
    add ("star_row", 87, 29, face (juce::Colour (0xff101419), juce::Colour (0xff05080a)));
    add ("star", 28, 27, [] (juce::Graphics& g, R, int) { drawStar (g); });
    add ("guide_bar", 651, 24, face (Palette::shellMid, Palette::shellDark));

    for (const bool down : { false, true })
    {
        const juce::String state (down ? "down" : "normal");
        add ("sidebar_open_" + state, 52, 28, [down] (juce::Graphics& g, R b, int) { drawSidebarKey (g, b, true, down); });
        add ("sidebar_close_" + state, 52, 28, [down] (juce::Graphics& g, R b, int) { drawSidebarKey (g, b, false, down); });
    }

    // Home screen.
    addWorded ("start_lesson", 147, 64, "START LESSON", [] (juce::Graphics& g, R b, const juce::String& caption)
               { drawWordKey (g, b, caption, { Palette::shellAccent, Palette::shellAccentDeep }, juce::Colours::white); });
    addWorded ("start_lesson_down", 147, 64, "START LESSON", [] (juce::Graphics& g, R b, const juce::String& caption)
               { drawWordKey (g, b, caption, { Palette::shellAccentDeep, Palette::shellAccent }, juce::Colour (0xffe0e0e0)); });
    add ("progress_track", 516, 34, [] (juce::Graphics& g, R b, int) { drawProgressTrack (g, b); });
    add ("progress_fill", 516, 34, [] (juce::Graphics& g, R b, int)
         {
             g.setGradientFill (rowsGradient (Palette::shellAccentBright, Palette::shellAccentDeep, b));
             g.fillAll();
         });
    add ("progress_frame", 516, 34, [] (juce::Graphics& g, R b, int) { drawProgressFrame (g, b); });
    add ("counter_background", 70, 34, face (Palette::shellDisplayTop, Palette::shellDisplayBottom));
    add ("counter_overlay", 70, 34, [] (juce::Graphics& g, R, int) { drawGlare (g, { 3, 3, 64, 13 }, 4.0f, 0x14); });
    add ("lessons_banner", 598, 50, face (Palette::shellMid, Palette::shellDark));
    add ("next_lesson_panel", 461, 55, face (Palette::shellMid, Palette::shellDark));

    // Standalone screen.
    for (const bool down : { false, true })
    {
        const juce::String suffix (down ? "_down" : "");
        add ("up" + suffix, 29, 32, [down] (juce::Graphics& g, R b, int) { drawArrowKey (g, b, true, down); });
        add ("down" + suffix, 28, 32, [down] (juce::Graphics& g, R b, int) { drawArrowKey (g, b, false, down); });
    }

    for (const bool down : { false, true })
    {
        const juce::String state (down ? "down" : "normal");
        const auto shades = keyShades (down);

        add ("close_" + state, 30, 31, [down] (juce::Graphics& g, R b, int) { drawCloseKey (g, b, down); });

        for (const juce::String word : { "load", "save", "reset" })
            addWorded (word + "_" + state, 57, 32, word.toUpperCase(), [shades] (juce::Graphics& g, R b, const juce::String& caption)
                       { drawWordKey (g, b, caption, shades, Palette::shellText); });

        addWorded ("notches_off_" + state, 85, 45, "NOTCHES OFF", [shades] (juce::Graphics& g, R b, const juce::String& caption)
                   { drawWordKey (g, b, caption, shades, juce::Colour (0xff8a8a8a)); });
        addWorded ("notches_on_" + state, 85, 45, "NOTCHES ON", [shades] (juce::Graphics& g, R b, const juce::String& caption)
                   { drawWordKey (g, b, caption, shades, Palette::shellAccentBright); });
    }

    add ("preset_box_background", 188, 25, face (juce::Colour (0xff101316), juce::Colour (0xff181c20)));
    add ("chooser_arrow", 8, 8, [] (juce::Graphics& g, R, int) { drawChooserArrow (g); });
}
