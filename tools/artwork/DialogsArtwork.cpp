#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"

using namespace ArtworkStyle;

/*  The pictures of the settings dialogs and the new-user window: their light
    backgrounds framed like the alert, the large enter key, the small Test key
    and the device choosers' field.
*/
namespace
{
    using R = juce::Rectangle<float>;

    /** A light dialog face in a dark frame with screw heads, filling `face` of the canvas. */
    void drawDialogFace (juce::Graphics& g, R face)
    {
        // Opaque: a translucent top-level window shows black without a compositor.
        g.setGradientFill (vertical (Palette::panelMid, Palette::bezel, face));
        g.fillRect (face);
        drawLightPanel (g, face.reduced (6.0f), 5.0f);

        for (auto corner : { face.getTopLeft() + juce::Point<float> (3.0f, 3.0f),
                             face.getTopRight() + juce::Point<float> (-3.0f, 3.0f),
                             face.getBottomLeft() + juce::Point<float> (3.0f, -3.0f),
                             face.getBottomRight() + juce::Point<float> (-3.0f, -3.0f) })
        {
            g.setColour (Palette::metalDark);
            g.fillEllipse (R (4.0f, 4.0f).withCentre (corner));
        }
    }

    /** A thin amber rule fading out at both ends. */
    void drawRule (juce::Graphics& g, R line)
    {
        auto rule = juce::ColourGradient (Palette::accent.withAlpha (0.0f), line.getX(), 0.0f,
                                          Palette::accent.withAlpha (0.0f), line.getRight(), 0.0f, false);
        rule.addColour (0.5, Palette::accent);
        g.setGradientFill (rule);
        g.fillRect (line);
    }

    /** A faint recessed band behind a group of rows. */
    void drawInset (juce::Graphics& g, R area)
    {
        g.setColour (juce::Colours::black.withAlpha (0.05f));
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (Palette::lightEdge.withAlpha (0.8f));
        g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    }

    void drawKey (juce::Graphics& g, R bounds, const juce::String& word, float textHeight, bool pressed)
    {
        drawWordedKey (g, bounds, word, textHeight, pressed, 0.5f, 4.0f);
    }

    /** The enter key of the new-user window: a large cap with an amber return arrow. */
    void drawEnterKey (juce::Graphics& g, R bounds, bool pressed, const juce::String& caption)
    {
        const auto cap = bounds.reduced (2.0f);
        drawKeyCap (g, cap, 7.0f, pressed);

        const float shift = pressed ? 1.5f : 0.0f;
        const auto colour = pressed ? Palette::accent : Palette::textOnDark;
        drawCaption (g, caption, R (cap.getX(), cap.getY() + 10.0f + shift, cap.getWidth(), 20.0f), 15.0f, colour, true);

        juce::Path arrow;
        const float y = cap.getY() + 45.0f + shift;
        arrow.startNewSubPath (cap.getCentreX() + 22.0f, y - 9.0f);
        arrow.lineTo (cap.getCentreX() + 22.0f, y);
        arrow.lineTo (cap.getCentreX() - 18.0f, y);
        g.setColour (Palette::accent);
        g.strokePath (arrow, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        juce::Path head;
        head.addTriangle (cap.getCentreX() - 24.0f, y, cap.getCentreX() - 15.0f, y - 5.5f, cap.getCentreX() - 15.0f, y + 5.5f);
        g.fillPath (head);
    }
}

void addDialogsArtwork (ArtworkCatalogue& catalogue)
{
    // "MIDI and Audio Preferences": stretched over the 587 x 392 content.
    catalogue.add ("dialogs/dialog_audio_background.png", 587, 346, [] (juce::Graphics& g, R b, int)
    {
        drawDialogFace (g, b);
        // Stretched by 392 / 346 in height: the MIDI list and the device rows each sit in a band.
        drawInset (g, R (22.0f, 10.0f, 543.0f, 68.0f));
        drawInset (g, R (22.0f, 112.0f, 543.0f, 160.0f));
    });

    // "Preferences": drawn at its own size, only the top-left 400 x 204 is seen.
    catalogue.add ("dialogs/dialog_prefs_background.png", 587, 346, [] (juce::Graphics& g, R b, int)
    {
        g.fillAll (Palette::lightFace);
        const auto face = R (0.0f, 0.0f, 400.0f, 204.0f);
        drawDialogFace (g, face);

        for (const float y : { 56.0f, 107.0f, 156.0f })
            drawRule (g, R (30.0f, y, 340.0f, 1.0f));

        juce::ignoreUnused (b);
    });

    // The new-user window.
    catalogue.add ("dialogs/dialog_user_background.png", 587, 332, [] (juce::Graphics& g, R b, int)
    {
        drawDialogFace (g, b);
        drawRule (g, R (150.0f, 60.0f, 287.0f, 1.5f));
        drawInset (g, R (60.0f, 112.0f, 467.0f, 80.0f));
    });

    for (const bool pressed : { false, true })
    {
        const juce::String suffix = pressed ? "_pressed" : "";
        catalogue.addWorded ("dialogs/dialog_enter" + suffix + ".png", 107, 71, "ENTER",
                             [pressed] (juce::Graphics& g, R b, const juce::String& caption) { drawEnterKey (g, b, pressed, caption); });
        catalogue.addWorded ("dialogs/dialog_test" + suffix + ".png", 51, 28, "TEST",
                             [pressed] (juce::Graphics& g, R b, const juce::String& caption) { drawKey (g, b, caption, 11.0f, pressed); });
    }

    // The device choosers' field: a light field with a dark edge, the arrow drawn by the box.
    catalogue.add ("dialogs/dialog_combo.png", 202, 23, [] (juce::Graphics& g, R b, int)
    {
        g.setColour (Palette::lightEdge.darker (0.3f));
        g.fillRoundedRectangle (b, 3.0f);
        const auto field = b.reduced (1.0f);
        g.setGradientFill (vertical (juce::Colours::white, juce::Colour (0xffe4e5e8), field));
        g.fillRoundedRectangle (field, 2.5f);
        g.setColour (Palette::lightEdge);
        g.drawVerticalLine ((int) field.getRight() - 22, field.getY() + 3.0f, field.getBottom() - 3.0f);
    });
}
