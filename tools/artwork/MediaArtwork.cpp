/*
 * Registers the video players' pictures with the catalogue, each as a name, a size and a painting
 * lambda. The four symbol keys share addKey, which builds a normal and a down image from one plain
 * function pointer. It paints a cap, sets the symbol colour and then hands the symbol a 22 x 14
 * area centred on the key, so each symbol function only draws lines or paths in the current
 * colour. The control bar and the speed box are painted directly inside addMediaArtwork.
 */
#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"

using namespace ArtworkStyle;

/*  The video players' pictures (media_*): the full-screen, leave-full-screen,
    exit and next-lesson keys (57 x 32, normal and down), the help window's
    control bar (993 x 76) and the speed box (188 x 25). Dark key caps with
    light symbols, on the program's dark panel.
*/
namespace
{
    using R = juce::Rectangle<float>;

    using SymbolFunction = void (*) (juce::Graphics&, R);

    void drawCorners (juce::Graphics& g, R area, bool outward)
    {
        // The arm length is 35% of the height: 4.9 pixels in the 22 x 14 symbol area, and 3.5 in
        // the 18 x 10 area of the leave key.
        const float arm = area.getHeight() * 0.35f;
        juce::Path path;
        const auto corner = [&] (juce::Point<float> tip, float dx, float dy) {
            // Outward, each L bends at the area's corner itself; inward, the bend moves arm pixels
            // in on both axes, so for a top-left corner at (0, 0) the line runs (0, a), (a, a),
            // (a, 0).
            const auto bend = outward ? tip : tip.translated (dx * arm, dy * arm);
            path.startNewSubPath (bend.translated (-dx * (outward ? -arm : arm), 0.0f));
            path.lineTo (bend);
            path.lineTo (bend.translated (0.0f, -dy * (outward ? -arm : arm)));
        };
        corner (area.getTopLeft(), 1.0f, 1.0f);
        corner (area.getTopRight(), -1.0f, 1.0f);
        corner (area.getBottomLeft(), 1.0f, -1.0f);
        corner (area.getBottomRight(), -1.0f, -1.0f);
        g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    }

    void drawFullScreenSymbol (juce::Graphics& g, R area)  { drawCorners (g, area, true); }
    void drawLeaveFullScreenSymbol (juce::Graphics& g, R area) { drawCorners (g, area.reduced (2.0f), false); }

    void drawExitSymbol (juce::Graphics& g, R area)
    {
        // A square as tall as the area keeps the cross at 45 degrees: it is 14 x 14 inside the 22
        // x 14 area.
        const auto cross = area.withSizeKeepingCentre (area.getHeight(), area.getHeight());
        g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 2.2f);
        g.drawLine ({ cross.getTopRight(), cross.getBottomLeft() }, 2.2f);
    }

    void drawNextSymbol (juce::Graphics& g, R area)
    {
        // The box is 1.4 times as wide as it is high, and each triangle takes half its width, so
        // the second triangle begins where the first one points.
        const auto box = area.withSizeKeepingCentre (area.getHeight() * 1.4f, area.getHeight());
        juce::Path arrows;
        const float half = box.getWidth() * 0.5f;
        for (int i = 0; i < 2; ++i)
        {
            const float x = box.getX() + (float) i * half;
            arrows.addTriangle (x, box.getY(), x + half, box.getCentreY(), x, box.getBottom());
        }
        g.fillPath (arrows);
    }

    void addKey (ArtworkCatalogue& catalogue, const juce::String& name, SymbolFunction symbol)
    {
        for (const bool down : { false, true })
        {
            catalogue.add ("media_" + name + (down ? "_down" : "") + ".png", 57, 32,
                           [symbol, down] (juce::Graphics& g, R bounds, int) {
                               drawKeyCap (g, bounds.reduced (1.0f), 4.0f, down);
                               g.setColour (Palette::textOnDark.withAlpha (down ? 0.8f : 1.0f));
                               // On a down key the symbol area drops 1 pixel, together with the
                               // dimmer colour set above.
                               symbol (g, bounds.withSizeKeepingCentre (22.0f, 14.0f).translated (0.0f, down ? 1.0f : 0.0f));
                           });
        }
    }
}

void addMediaArtwork (ArtworkCatalogue& catalogue)
{
    addKey (catalogue, "full_screen", drawFullScreenSymbol);
    addKey (catalogue, "leave_full_screen", drawLeaveFullScreenSymbol);
    addKey (catalogue, "exit", drawExitSymbol);
    addKey (catalogue, "next_lesson", drawNextSymbol);

    catalogue.add ("media_control_bar.png", 993, 76, [] (juce::Graphics& g, R bounds, int) {
        g.setGradientFill (juce::ColourGradient (Palette::panelMid, 0.0f, 0.0f, Palette::panelDark, 0.0f, bounds.getBottom(), false));
        g.fillRect (bounds);
        g.setColour (Palette::bezel);
        g.fillRect (bounds.withHeight (1.0f));
    });

    catalogue.add ("media_speed_box.png", 188, 25, [] (juce::Graphics& g, R bounds, int) {
        g.setColour (Palette::groove);
        g.fillRoundedRectangle (bounds.reduced (0.5f), 4.0f);
        g.setColour (Palette::metalDark);
        g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);
    });
}
