/*
 * Registers the pictures of the common controls: the look-and-feel parts, the alert window and its
 * buttons, the transport and quiz buttons, checkboxes, fields, lists and combo arrows. Each entry
 * pairs a file name and size with a lambda that calls the local drawing helpers, which build on
 * the shared ArtworkStyle primitives. Buttons carrying words go through addWorded, so they also
 * get Spanish pictures. Letters, icons and plain parts go through add and exist in one version
 * only. The knob pointer and the wheel are filmstrips whose frame counts are fixed here.
 */
#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"

using namespace ArtworkStyle;

namespace
{
    using R = juce::Rectangle<float>;

    // These are the frame counts of the two filmstrips; each strip is one frame wide and this many
    // frames tall.
    constexpr int kKnobFrames = 48;
    constexpr int kWheelFrames = 32;

    /** Knob position shown by pointer frame i. The look and feel picks frame (int)(p x 47),
        so frame 23 covers the centre 0.5 exactly and the end frames the end stops. */
    float pointerFramePosition (int frame)
    {
        // Frame 23 gives 23.5 / 47 = 0.5, and frame 1 gives 1.5 / 47, the middle of the positions
        // (int)(p x 47) maps to it. The end frames are pinned to exactly 0 and 1.
        if (frame <= 0)
            return 0.0f;
        if (frame >= kKnobFrames - 1)
            return 1.0f;
        return ((float) frame + 0.5f) / (float) (kKnobFrames - 1);
    }

    juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
    {
        // Angle 0 points straight up and angles grow clockwise, because screen y grows downward:
        // an angle of pi/2 gives a point `radius` to the right of the centre.
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    void drawScale (juce::Graphics& g, KnobSize size)
    {
        const auto geometry = knobGeometry (size);
        const auto centre = scaleCentre (size);

        // The eleven ticks cover positions 0 to 1 in steps of 0.1.
        for (int i = 0; i < kScaleTicks; ++i)
        {
            const float angle = knobAngle ((float) i / (float) (kScaleTicks - 1));
            // The major ticks are the two ends and the middle: with 11 ticks, indices 0, 10 and 5.
            const bool major = i == 0 || i == kScaleTicks - 1 || i == kScaleTicks / 2;
            const float outer = geometry.tickOuter + (major ? 0.5f : 0.0f);
            g.setColour (Palette::tickMark.withAlpha (major ? 1.0f : 0.75f));
            g.drawLine (juce::Line<float> (polar (centre, geometry.tickInner, angle), polar (centre, outer, angle)),
                        major ? 1.6f : 1.1f);
        }
    }

    void drawPointer (juce::Graphics& g, int frame)
    {
        const auto geometry = knobGeometry (KnobSize::large);
        // Every pointer frame uses the large geometry; the comment in knobGeometry describes how
        // the strip is fitted to each knob.
        const float angle = knobAngle (pointerFramePosition (frame));
        const auto inner = polar (geometry.centre, geometry.capRadius * 0.3f, angle);
        // The line runs from 30% of the cap radius to just inside the aluminium top. With the
        // large values that is from 4.8 out to 16 - 2.6 - 0.8 = 12.6.
        const auto outer = polar (geometry.centre, geometry.capRadius - knobTopInset (KnobSize::large) - 0.8f, angle);

        // An engraved black line on the aluminium top, lit along one edge.
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        // The wider white line is drawn first, so a light edge stays visible around the dark line
        // drawn on top. At the inner end the white line is half a pixel shorter.
        g.drawLine (juce::Line<float> (inner, outer).withShortenedStart (0.5f), 3.4f);
        g.setColour (Palette::groove);
        g.drawLine (juce::Line<float> (inner, outer), 2.2f);
    }

    /** Wheel frame i: the wheel turned so its marker goes from the top (0) to the bottom (31). */
    void drawWheel (juce::Graphics& g, R bounds, int frame)
    {
        drawGroove (g, bounds, 3.0f);
        const auto face = bounds.reduced (2.5f, 2.0f);
        // The face is treated as the side of a cylinder seen edge-on: a rib at angle a lies at the
        // centre plus radius x sin a.
        const float radius = face.getHeight() * 0.5f;
        const float centreY = face.getCentreY();

        juce::ColourGradient shade (Palette::capBottom.darker (0.6f), 0.0f, face.getY(),
                                    Palette::capBottom.darker (0.6f), 0.0f, face.getBottom(), false);
        shade.addColour (0.5, Palette::capTop.brighter (0.25f));
        g.setGradientFill (shade);
        g.fillRoundedRectangle (face, 2.0f);

        // Frame 0 turns the wheel to -1.1 radians, with the marker near the top, and frame 31 to
        // +1.1, near the bottom. Frame 15 gives about -0.035.
        const float turn = juce::jmap ((float) frame / (float) (kWheelFrames - 1), -1.1f, 1.1f);
        constexpr float ribStep = 0.2f;

        // Ribs are 0.2 radians apart around the turn. Those at 1.45 radians or more from the front
        // are skipped, and the rest fade with cos, so ribs near the edges are fainter.
        for (int k = -12; k <= 12; ++k)
        {
            const float angle = turn + (float) k * ribStep;

            if (std::abs (angle) >= 1.45f)
                continue;

            const float y = centreY + radius * std::sin (angle);
            const float light = std::cos (angle);
            g.setColour (juce::Colours::black.withAlpha (0.55f * light));
            g.drawHorizontalLine ((int) y, face.getX() + 1.0f, face.getRight() - 1.0f);
        }

        const float markerY = centreY + radius * std::sin (turn);
        // The marker flattens towards the edges with cos, but is never thinner than 1.2 pixels.
        const float markerHeight = juce::jmax (1.2f, 3.0f * std::cos (turn));
        g.setColour (Palette::accent);
        g.fillRect (R (face.getX() + 1.0f, markerY - markerHeight * 0.5f, face.getWidth() - 2.0f, markerHeight));

        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawVerticalLine ((int) face.getX() + 1, face.getY() + 2.0f, face.getBottom() - 2.0f);
    }

    void drawFaderThumb (juce::Graphics& g, R bounds, bool highlighted)
    {
        const auto cap = bounds.reduced (1.0f, 2.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // The shadow is the cap's shape moved down one pixel.
        g.fillRoundedRectangle (cap.translated (0.0f, 1.0f), 2.0f);

        if (highlighted)
            drawMetal (g, cap, 2.0f);
        else
        {
            g.setGradientFill (vertical (Palette::metalDark, Palette::panelMid, cap));
            g.fillRoundedRectangle (cap, 2.0f);
            g.setColour (Palette::bezel);
            g.drawRoundedRectangle (cap.reduced (0.5f), 2.0f, 1.0f);
        }

        g.setColour (highlighted ? Palette::accent : Palette::panelDark);
        // A two-pixel line across the middle of the cap, amber on the highlighted thumb.
        g.fillRect (R (cap.getX() + 2.0f, cap.getCentreY() - 1.0f, cap.getWidth() - 4.0f, 2.0f));
    }

    void drawTick (juce::Graphics& g, R bounds, bool ticked)
    {
        const auto box = bounds.reduced (1.5f);
        drawGroove (g, box, 2.5f);

        if (! ticked)
            return;

        juce::Path check;
        // The check mark is laid out with fixed pixel offsets from the box, sized for the 16 x 16
        // tick pictures.
        check.startNewSubPath (box.getX() + 3.0f, box.getCentreY());
        check.lineTo (box.getX() + 5.8f, box.getBottom() - 3.5f);
        check.lineTo (box.getRight() - 3.0f, box.getY() + 3.2f);
        g.setColour (Palette::accent);
        g.strokePath (check, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void drawCheckbox (juce::Graphics& g, R bounds, bool on, bool pressed)
    {
        // The box is always 13 x 13 and sits three pixels from the top, whatever bounds are
        // passed.
        const auto box = R (1.0f, 3.0f, 13.0f, 13.0f);
        juce::ignoreUnused (bounds);
        drawGroove (g, box, 2.5f);

        if (pressed)
        {
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.fillRoundedRectangle (box.reduced (1.5f), 2.0f);
        }

        if (on)
        {
            g.setColour (pressed ? Palette::accentDark : Palette::accent);
            g.fillRoundedRectangle (box.reduced (3.0f), 1.5f);
            g.setColour (Palette::accent.withAlpha (pressed ? 0.15f : 0.35f));
            g.drawRoundedRectangle (box.reduced (2.0f), 2.0f, 1.0f);
        }
    }

    void drawPlayIcon (juce::Graphics& g, juce::Point<float> centre, float size, juce::Colour colour)
    {
        juce::Path triangle;
        // The triangle spans from 0.4 of `size` left of centre to its tip 0.5 right, so it is 0.9
        // wide and 1 tall.
        triangle.addTriangle (centre.x - size * 0.4f, centre.y - size * 0.5f,
                              centre.x - size * 0.4f, centre.y + size * 0.5f,
                              centre.x + size * 0.5f, centre.y);
        g.setColour (colour);
        g.fillPath (triangle);
    }

    void drawStopIcon (juce::Graphics& g, juce::Point<float> centre, float size, juce::Colour colour)
    {
        g.setColour (colour);
        // A square 0.85 of `size` on each side, centred.
        g.fillRoundedRectangle (R (size * 0.85f, size * 0.85f).withCentre (centre), 1.0f);
    }

    void drawTransportButton (juce::Graphics& g, R bounds, bool play, bool pressed, const juce::String& caption)
    {
        drawKeyCap (g, bounds.reduced (1.0f), 5.0f, pressed);
        const float shift = pressed ? 1.0f : 0.0f;
        const auto lit = pressed ? Palette::accent : Palette::textOnDark;
        // The icon sits 24 pixels from the left; the icon and caption move down one pixel while
        // pressed.
        const juce::Point<float> icon (bounds.getX() + 24.0f, bounds.getCentreY() - 0.5f + shift);

        if (play)
            drawPlayIcon (g, icon, 16.0f, lit);
        else
            drawStopIcon (g, icon, 16.0f, lit);

        // The caption box is fixed in picture coordinates, to the right of the icon.
        drawCaption (g, caption, R (40.0f, 10.0f + shift, 56.0f, 22.0f), 16.0f, lit);
        // The lamp is lit on the stop pictures and dark on the play pictures, pressed or not.
        drawLed (g, { bounds.getRight() - 10.0f, bounds.getY() + 9.0f }, 2.2f, ! play);
    }

    void drawSmallButton (juce::Graphics& g, R bounds, bool pressed, std::function<void (juce::Colour, float)> content)
    {
        drawKeyCap (g, bounds.reduced (1.0f), 4.0f, pressed);
        // The content callback gets the caption colour and the vertical shift that match the
        // pressed state.
        content (pressed ? Palette::accent : Palette::textOnDark, pressed ? 1.0f : 0.0f);
    }

    void drawAlertBackground (juce::Graphics& g, R bounds)
    {
        // Opaque everywhere: a translucent top-level window shows black without a compositor.
        g.fillAll (Palette::panelDark);
        // The gradient covers the whole window, and the light panel inset by 6 leaves a dark frame
        // around it.
        g.setGradientFill (vertical (Palette::panelMid, Palette::bezel, bounds));
        g.fillRect (bounds);

        const auto face = bounds.reduced (6.0f);
        drawLightPanel (g, face, 5.0f);

        // Four small dots, three pixels in from each corner of the window.
        for (auto corner : { bounds.getTopLeft() + juce::Point<float> (3.0f, 3.0f),
                             bounds.getTopRight() + juce::Point<float> (-3.0f, 3.0f),
                             bounds.getBottomLeft() + juce::Point<float> (3.0f, -3.0f),
                             bounds.getBottomRight() + juce::Point<float> (-3.0f, -3.0f) })
        {
            g.setColour (Palette::metalDark);
            g.fillEllipse (R (4.0f, 4.0f).withCentre (corner));
        }

        // A thin amber rule between the title and the message.
        auto rule = juce::ColourGradient (Palette::accent.withAlpha (0.0f), 150.0f, 0.0f,
                                          Palette::accent.withAlpha (0.0f), 437.0f, 0.0f, false);
        rule.addColour (0.5, Palette::accent);
        g.setGradientFill (rule);
        // The rule spans x 150 to 437, the gradient's own ends, so it is clear at both ends and
        // full amber in the middle.
        g.fillRect (R (150.0f, 68.0f, 287.0f, 1.5f));
    }

    void addAlertButton (ArtworkCatalogue& catalogue, const juce::String& word, int width, int height, int pressedHeight)
    {
        // Spaces become underscores: "go back" gives alert_go_back.png and
        // alert_go_back_pressed.png.
        const auto file = "alert_" + word.replaceCharacter (' ', '_');

        for (const bool pressed : { false, true })
        {
            // The caption is the word in capitals, such as "GO BACK", which is also the key looked
            // up in the Spanish table.
            catalogue.addWorded (file + (pressed ? "_pressed" : "") + ".png", width, pressed ? pressedHeight : height,
                                 word.toUpperCase(), [pressed] (juce::Graphics& g, R bounds, const juce::String& caption)
                                 {
                                     // The key face is always 32 high from the top, so a picture
                                     // 33 high keeps one clear row at the bottom.
                                     const auto cap = R (bounds.getX(), bounds.getY(), bounds.getWidth(), 32.0f);
                                     drawWordedKey (g, cap, caption, 11.5f, pressed, 0.5f, 4.0f);
                                 });
        }
    }
}

void addControlsArtwork (ArtworkCatalogue& catalogue)
{
    // Look and feel.
    catalogue.add ("tick_on.png", 16, 16, [] (juce::Graphics& g, R b, int) { drawTick (g, b, true); });
    catalogue.add ("tick_off.png", 16, 16, [] (juce::Graphics& g, R b, int) { drawTick (g, b, false); });
    // The groove is 2 in from the top and bottom of the 11-pixel track, and the fill below is 3
    // in, so the fill sits inside the groove.
    catalogue.add ("slider_track.png", 982, 11, [] (juce::Graphics& g, R b, int) { drawGroove (g, b.reduced (0.0f, 2.0f), 3.5f); });
    catalogue.add ("slider_track_fill.png", 982, 11, [] (juce::Graphics& g, R b, int)
    {
        const auto fill = b.reduced (0.0f, 3.0f);
        g.setGradientFill (vertical (Palette::accent.brighter (0.3f), Palette::accentDark, fill));
        g.fillRoundedRectangle (fill, 2.5f);
    });
    catalogue.add ("scroll_track.png", 9, 638, [] (juce::Graphics& g, R b, int) { drawGroove (g, b.reduced (1.0f, 0.0f), 3.5f); });
    // The three thumb slices cut one capsule apart. The top draws a capsule 30 tall clipped to 20,
    // so its lower end is square. The bottom starts its capsule 10 above the picture, and the
    // middle extends 6 beyond both edges so no corner shows.
    catalogue.add ("scroll_thumb_top.png", 9, 20, [] (juce::Graphics& g, R b, int) { drawMetal (g, b.withHeight (30.0f), 4.0f); });
    catalogue.add ("scroll_thumb_bottom.png", 9, 20, [] (juce::Graphics& g, R b, int) { drawMetal (g, b.withTop (-10.0f), 4.0f); });
    catalogue.add ("scroll_thumb_middle.png", 9, 30, [] (juce::Graphics& g, R b, int) { drawMetal (g, b.expanded (0.0f, 6.0f), 4.0f); });
    catalogue.add ("scroll_thumb_plain.png", 9, 26, [] (juce::Graphics& g, R b, int) { drawMetal (g, b, 4.0f); });
    catalogue.add ("fader_thumb_on.png", 18, 17, [] (juce::Graphics& g, R b, int) { drawFaderThumb (g, b, true); });
    catalogue.add ("fader_thumb_off.png", 18, 17, [] (juce::Graphics& g, R b, int) { drawFaderThumb (g, b, false); });
    // The scale helpers ignore the bounds and place ticks by the fixed centre for each size.
    catalogue.add ("knob_scale_large.png", 51, 43, [] (juce::Graphics& g, R, int) { drawScale (g, KnobSize::large); });
    catalogue.add ("knob_scale_medium.png", 40, 35, [] (juce::Graphics& g, R, int) { drawScale (g, KnobSize::medium); });
    catalogue.add ("knob_scale_small.png", 38, 31, [] (juce::Graphics& g, R, int) { drawScale (g, KnobSize::small); });
    // 48 frames of 49 x 51 make a strip 49 x 2448; each frame is drawn from the fixed large
    // geometry.
    catalogue.addFilmstrip ("knob_pointer_frames.png", 49, 51, kKnobFrames, [] (juce::Graphics& g, R, int frame) { drawPointer (g, frame); });
    // 32 frames of 17 x 47 make a strip 17 x 1504.
    catalogue.addFilmstrip ("wheel_frames.png", 17, 47, kWheelFrames, [] (juce::Graphics& g, R b, int frame) { drawWheel (g, b, frame); });

    // Alert.
    catalogue.add ("alert_background.png", 587, 216, [] (juce::Graphics& g, R b, int) { drawAlertBackground (g, b); });
    struct Word { const char* word; int width, height, pressedHeight; };
    // Each picture's height is given for the normal and the pressed state; restart is the only
    // word whose pressed picture (32) is shorter than its normal one (33).
    for (const auto& w : { Word { "close", 57, 32, 32 }, Word { "reset", 57, 32, 32 }, Word { "new", 57, 32, 32 },
                           Word { "yes", 57, 33, 33 }, Word { "no", 57, 33, 33 }, Word { "resume", 60, 32, 32 },
                           Word { "stay", 57, 32, 32 }, Word { "go back", 61, 32, 32 }, Word { "switch", 57, 32, 32 },
                           Word { "cancel", 57, 33, 33 }, Word { "restart", 62, 33, 32 }, Word { "find", 57, 32, 32 },
                           Word { "import", 57, 32, 32 }, Word { "choose", 65, 32, 32 }, Word { "load", 57, 32, 32 } })
        addAlertButton (catalogue, w.word, w.width, w.height, w.pressedHeight);

    // Play buttons.
    for (const bool play : { true, false })
        for (const bool pressed : { false, true })
            catalogue.addWorded (juce::String (play ? "play" : "stop") + (pressed ? "_pressed" : "") + ".png", 105, 44,
                                 play ? "PLAY" : "STOP", [play, pressed] (juce::Graphics& g, R b, const juce::String& caption)
                                 { drawTransportButton (g, b, play, pressed, caption); });

    // Quiz letter buttons.
    for (const auto* letter : { "a", "b", "c", "d" })
        for (const bool pressed : { false, true })
            catalogue.add (juce::String ("letter_") + letter + (pressed ? "_pressed" : "") + ".png", 31, 31,
                           [letter, pressed] (juce::Graphics& g, R b, int)
                           {
                               // The inner lambda takes `g` and `b` by reference, and it is only
                               // called inside drawSmallButton while both are alive. Letters are
                               // drawn heavy, in capitals and one pixel above centre, and have no
                               // Spanish version.
                               drawSmallButton (g, b, pressed, [&] (juce::Colour c, float shift)
                               {
                                   drawCaption (g, juce::String (letter).toUpperCase(), b.translated (0.0f, shift - 1.0f), 17.0f, c, true);
                               });
                           });

    // The small play and stop buttons reuse the transport icon shapes at 11 and 10 pixels.
    for (const bool play : { true, false })
        for (const bool pressed : { false, true })
            catalogue.add (juce::String (play ? "letter_play" : "letter_stop") + (pressed ? "_pressed" : "") + ".png", 31, 31,
                           [play, pressed] (juce::Graphics& g, R b, int)
                           {
                               drawSmallButton (g, b, pressed, [&] (juce::Colour c, float shift)
                               {
                                   // The play triangle moves half a pixel right, since its shape
                                   // reaches 0.4 left and 0.5 right of centre.
                                   const auto centre = b.getCentre().translated (play ? 0.5f : 0.0f, shift - 0.5f);
                                   if (play)
                                       drawPlayIcon (g, centre, 11.0f, c);
                                   else
                                       drawStopIcon (g, centre, 10.0f, c);
                               });
                           });

    // On/off boxes.
    catalogue.add ("checkbox_on.png", 15, 18, [] (juce::Graphics& g, R b, int) { drawCheckbox (g, b, true, false); });
    catalogue.add ("checkbox_off.png", 15, 18, [] (juce::Graphics& g, R b, int) { drawCheckbox (g, b, false, false); });
    catalogue.add ("checkbox_pressed_while_on.png", 15, 18, [] (juce::Graphics& g, R b, int) { drawCheckbox (g, b, true, true); });
    // A pressed picture keeps its on or off state; pressed while on dims the fill to the dark
    // accent.
    catalogue.add ("checkbox_pressed_while_off.png", 15, 18, [] (juce::Graphics& g, R b, int) { drawCheckbox (g, b, false, true); });

    // Text field and list.
    catalogue.add ("text_field.png", 232, 23, [] (juce::Graphics& g, R b, int)
    {
        g.setColour (Palette::lightEdge);
        g.fillRoundedRectangle (b, 3.0f);
        const auto field = b.reduced (1.0f);
        // The field fades from light grey at the top to white, and a faint dark line two pixels
        // down forms an inner top shadow.
        g.setGradientFill (vertical (juce::Colour (0xffe6e7e9), juce::Colours::white, field));
        g.fillRoundedRectangle (field, 2.5f);
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        g.drawHorizontalLine (2, 3.0f, b.getRight() - 3.0f);
    });
    catalogue.add ("list_outer.png", 202, 69, [] (juce::Graphics& g, R b, int)
    {
        g.setGradientFill (vertical (Palette::panelMid, Palette::panelDark, b));
        g.fillRoundedRectangle (b, 4.0f);
        g.setColour (Palette::bezel);
        g.drawRoundedRectangle (b.reduced (0.5f), 4.0f, 1.0f);
    });
    catalogue.add ("list_inner.png", 190, 66, [] (juce::Graphics& g, R b, int)
    {
        const auto face = b.reduced (2.0f, 1.0f);
        g.setColour (juce::Colour (0xfffafafa));
        g.fillRoundedRectangle (face, 2.5f);
        // A band 5 pixels high at the top of the face, fading from dark to clear, reads as an
        // inset shadow.
        g.setGradientFill (vertical (juce::Colours::black.withAlpha (0.16f), juce::Colours::transparentBlack, face.withHeight (5.0f)));
        g.fillRoundedRectangle (face.withHeight (5.0f), 2.5f);
    });

    // Combo box arrows: dark for light boxes, light for dark boxes.
    catalogue.add ("combo_arrow_dark.png", 8, 8, [] (juce::Graphics& g, R, int)
    {
        juce::Path arrow;
        // A single downward triangle inside the 8 x 8 picture.
        arrow.addTriangle (0.5f, 2.0f, 7.5f, 2.0f, 4.0f, 6.5f);
        g.setColour (Palette::panelDark);
        g.fillPath (arrow);
    });
    catalogue.add ("combo_arrow_light.png", 13, 15, [] (juce::Graphics& g, R, int)
    {
        juce::Path arrows;
        // Two triangles, one pointing up and one down, with a 3-pixel gap between their bases.
        arrows.addTriangle (2.0f, 6.0f, 11.0f, 6.0f, 6.5f, 1.5f);
        arrows.addTriangle (2.0f, 9.0f, 11.0f, 9.0f, 6.5f, 13.5f);
        g.setColour (juce::Colour (0xffd8d8d8));
        g.fillPath (arrows);
    });
}
