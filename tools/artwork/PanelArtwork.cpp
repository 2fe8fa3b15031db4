/*
 * Registers the synthesizer panel's pictures: knobs, faders, chooser boxes and switches in marks 0
 * to 2 (0 plain; 1 and 2 framed or ringed in markColour), one pressed switch, the wave choosers'
 * waveform icons, and the panel, strip and fine-tune backgrounds. Each helper in the anonymous
 * namespace paints one kind of picture. addPanelArtwork loops over sizes and marks, builds each
 * file name from them, and hands the catalogue a lambda that captures those values. Knob faces
 * take their geometry from knobGeometry; the other helpers work from the bounds they are given or
 * from fixed panel coordinates.
 */
#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"

using namespace ArtworkStyle;

namespace
{
    /** Rows of a chooser picture that the box itself takes; the rest are transparent. */
    constexpr float kBoxFaceHeight = 18.0f;

    using R = juce::Rectangle<float>;

    /** A knob cap: knurled black skirt under a brushed-aluminium top, which carries
        the pointer; grading ring for marks 1 and 2. */
    void drawKnobFace (juce::Graphics& g, KnobSize size, int mark)
    {
        // The canvas bounds are not used: the centre and cap radius come from knobGeometry for the
        // size, so changing a knob's canvas size in addPanelArtwork does not move its face.
        const auto k = knobGeometry (size);
        const auto skirt = R (k.capRadius * 2.0f, k.capRadius * 2.0f).withCentre (k.centre);

        // Soft drop shadow: the skirt is moved 1.5 px down and grown by half a pixel. It is
        // painted before the skirt, so only its lower rim shows.
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillEllipse (skirt.translated (0.0f, 1.5f).expanded (0.5f));

        g.setGradientFill (vertical (Palette::capTop, Palette::bezel, skirt));
        g.fillEllipse (skirt);

        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // Knurling: 40 radial ticks, one every 9 degrees, on the skirt's outer 2 px. Angles run
        // clockwise from 12 o'clock because x uses sin and y subtracts cos.
        for (int i = 0; i < 40; ++i)
        {
            const float a = (float) i * juce::MathConstants<float>::twoPi / 40.0f;
            const juce::Point<float> from (k.centre.x + (k.capRadius - 2.0f) * std::sin (a), k.centre.y - (k.capRadius - 2.0f) * std::cos (a));
            const juce::Point<float> to (k.centre.x + k.capRadius * std::sin (a), k.centre.y - k.capRadius * std::cos (a));
            g.drawLine (juce::Line<float> (from, to), 0.7f);
        }

        const auto top = skirt.reduced (knobTopInset (size));
        // The brushed top's light runs diagonally from its top-left corner to its bottom-right
        // corner, with the mid shade 45 percent of the way along.
        juce::ColourGradient brushed (Palette::metalLight, top.getX(), top.getY(),
                                      Palette::metalDark, top.getRight(), top.getBottom(), false);
        brushed.addColour (0.45, Palette::metalMid);
        g.setGradientFill (brushed);
        g.fillEllipse (top);

        // Fine concentric brushing.
        for (float r = 1.5f; r < top.getWidth() * 0.5f; r += 1.5f)
        {
            // There is one ring every 1.5 px of radius out to the top's edge, each a faint
            // half-pixel line centred on the knob.
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            g.drawEllipse (R (r * 2.0f, r * 2.0f).withCentre (k.centre), 0.5f);
        }

        // The outlines come last so they sit over the brushing: a dark line round the top, then
        // the bezel round the skirt.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawEllipse (top, 0.8f);
        g.setColour (Palette::bezel);
        g.drawEllipse (skirt, 1.0f);

        // Only marks 1 and 2 get a ring, drawn just outside the skirt; any other mark leaves the
        // face plain.
        if (mark == 1 || mark == 2)
        {
            g.setColour (markColour (mark));
            g.drawEllipse (skirt.expanded (1.2f), 1.8f);
        }
    }

    void drawFaderSlot (juce::Graphics& g, R bounds, int mark)
    {
        // The 4 px slot is centred on the canvas and inset 2 px at the top and bottom. For the 12
        // × 67 fader it spans x 4 to 8 and y 2 to 65.
        const auto slot = R (bounds.getCentreX() - 2.0f, bounds.getY() + 2.0f, 4.0f, bounds.getHeight() - 4.0f);

        if (mark == 1 || mark == 2)
        {
            // The halo is painted before the groove, so the groove covers its middle and leaves a
            // coloured rim 2.5 px wide at the sides and 1.5 px at the ends.
            g.setColour (markColour (mark));
            g.fillRoundedRectangle (slot.expanded (2.5f, 1.5f), 3.0f);
        }

        drawGroove (g, slot, 2.0f);

        // Eleven ticks sit at the left edge, spread over the height less 6 px at each end. On a 67
        // px fader they fall every 5.5 px from y 6 to 61, and drawHorizontalLine truncates each y
        // to a whole row, so 11.5 becomes 11. Ticks 0, 5 and 10 are longer and darker.
        for (int i = 0; i <= 10; ++i)
        {
            const float y = bounds.getY() + 6.0f + (bounds.getHeight() - 12.0f) * (float) i / 10.0f;
            g.setColour (Palette::tickMark.withAlpha (i % 5 == 0 ? 0.9f : 0.5f));
            g.drawHorizontalLine ((int) y, bounds.getX(), bounds.getX() + (i % 5 == 0 ? 3.0f : 2.0f));
        }
    }

    /** A light display box for a chooser; marks frame it in green or red. The box fills the
        picture's top rows only: the rows below stay clear, since the panel puts the
        chooser's caption there. */
    void drawBox (juce::Graphics& g, R picture, int mark)
    {
        // withHeight keeps the picture's top edge and width, so the wide, medium and small boxes
        // all share the same 18-row face.
        const auto bounds = picture.withHeight (kBoxFaceHeight);
        const auto frame = mark == 0 ? Palette::bezel : markColour (mark);
        g.setColour (frame);
        g.fillRoundedRectangle (bounds, 3.0f);
        // The frame is the rim left by insetting the face: 1 px for a plain box and 1.5 px for a
        // marked one, so marked frames look heavier.
        const auto face = bounds.reduced (mark == 0 ? 1.0f : 1.5f);
        g.setGradientFill (vertical (juce::Colour (0xffd9dde1), juce::Colour (0xfff4f5f6), face));
        g.fillRoundedRectangle (face, 2.5f);
        g.setColour (juce::Colours::black.withAlpha (0.15f));
        // A faint shadow on the face's second row, inset 2 px at each end to stay clear of the
        // rounded corners.
        g.drawHorizontalLine ((int) face.getY() + 1, face.getX() + 2.0f, face.getRight() - 2.0f);
    }

    /** A panel switch: a small cap with an indicator light; marked switches are ringed. */
    void drawSwitch (juce::Graphics& g, R bounds, bool on, int mark, bool pressed)
    {
        auto cap = bounds;

        // Marked switches get a canvas 2 px larger each way. The ring fills that canvas and the
        // cap is inset 1 px, so the cap stays 17 × 19, the same as on a plain switch.
        if (mark == 1 || mark == 2)
        {
            g.setColour (markColour (mark));
            g.fillRoundedRectangle (bounds, 3.5f);
            cap = bounds.reduced (1.0f);
        }

        drawKeyCap (g, cap.reduced (0.5f), 3.0f, pressed);
        // The light sits half a pixel above the cap's centre and drops 1 px when pressed, moving
        // with the cap.
        drawLed (g, { cap.getCentreX(), cap.getCentreY() - 0.5f + (pressed ? 1.0f : 0.0f) }, 2.6f, on);
    }

    constexpr float kIconStroke = 1.6f;

    /** Where a waveform picture's strokes may run: far enough inside the canvas that a stroke's
        width stays on it. */
    R strokeArea (R canvas)
    {
        // The 2 px inset leaves room for half of the 1.6 px stroke (0.8 px) beyond any point of
        // the path.
        return canvas.reduced (2.0f, 2.0f);
    }

    void strokeIcon (juce::Graphics& g, const juce::Path& path,
                     juce::PathStrokeType::JointStyle joints = juce::PathStrokeType::mitered)
    {
        g.setColour (Palette::textOnLight);
        // Butt caps end each stroke exactly at its path's ends, so open ends stay inside
        // strokeArea. The caller chooses the join style.
        g.strokePath (path, juce::PathStrokeType (kIconStroke, joints, juce::PathStrokeType::butt));
    }

    void drawPulseIcon (juce::Graphics& g, R b, float duty)
    {
        const auto s = strokeArea (b);
        // duty is the fraction of the area's width spent high. On the 21 px canvas the area runs
        // from x 2 to 19, so duty 0.3 puts the falling edge at 2 + 17 × 0.3 = 7.1.
        const float split = s.getX() + s.getWidth() * duty;
        juce::Path p;
        // The path rises at the left edge, falls at split, then rises again at the right edge, so
        // one period plus the next rising edge is drawn.
        p.startNewSubPath (s.getX(), s.getBottom());
        p.lineTo (s.getX(), s.getY());
        p.lineTo (split, s.getY());
        p.lineTo (split, s.getBottom());
        p.lineTo (s.getRight(), s.getBottom());
        p.lineTo (s.getRight(), s.getY());
        strokeIcon (g, p);
    }

    /** Fine horizontal streaks, drawn from a fixed seed so the picture never changes. */
    void drawBrushedMetal (juce::Graphics& g, R area, juce::Colour top, juce::Colour bottom)
    {
        g.setGradientFill (vertical (top, bottom, area));
        g.fillRect (area);

        // The fixed seed makes the streaks identical on every run. Each row draws two values in
        // turn, so adding or reordering random calls changes every row after it.
        juce::Random random (20261212);

        for (float y = area.getY(); y < area.getBottom(); y += 1.0f)
        {
            // Each streak shades the gradient beneath it by at most 5 percent, towards white or
            // black.
            const auto alpha = random.nextFloat() * 0.05f;
            g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (alpha));
            g.fillRect (area.getX(), y, area.getWidth(), 1.0f);
        }
    }

    /** A slightly raised plate grouping one section's controls. */
    void drawSection (juce::Graphics& g, R area)
    {
        // A shadow one pixel down comes first. The plate follows at 75 percent opacity, so the
        // brushing shows through. Then comes an edge inset half a pixel so its 1 px line lands on
        // whole pixels, and a highlight on the second row, inset by the 5 px corner radius.
        g.setColour (juce::Colours::black.withAlpha (0.12f));
        g.fillRoundedRectangle (area.translated (0.0f, 1.0f), 5.0f);
        g.setColour (Palette::sectionFill.withAlpha (0.75f));
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (Palette::sectionEdge);
        g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.drawHorizontalLine ((int) area.getY() + 1, area.getX() + 5.0f, area.getRight() - 5.0f);
    }

    void drawScrew (juce::Graphics& g, juce::Point<float> centre)
    {
        const auto head = R (8.0f, 8.0f).withCentre (centre);
        // The head is 8 px across and lit from top-left to bottom-right. Its slot runs 2.5 px each
        // way from the centre, along the same diagonal.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff4f4f4), centre.x - 3.0f, centre.y - 3.0f,
                                                 juce::Colour (0xff8a8a8a), centre.x + 3.0f, centre.y + 3.0f, false));
        g.fillEllipse (head);
        g.setColour (juce::Colour (0xff5a5a5a));
        g.drawEllipse (head, 0.8f);
        g.drawLine (centre.x - 2.5f, centre.y - 2.5f, centre.x + 2.5f, centre.y + 2.5f, 1.0f);
    }

    /** The panel behind all synthesizer controls: one plate per section. */
    void drawPanelBackground (juce::Graphics& g, R bounds)
    {
        // Order matters: the metal goes first, then the plates over it, then the grooves darkening
        // the plates, then the screws on top.
        drawBrushedMetal (g, bounds, Palette::panelMetalLight, Palette::panelMetalDark);

        // Oscillators, mixer, filter, envelopes, LFO, output; then the lower row.
        for (auto area : { R (3, 3, 127, 98), R (3, 103, 127, 88), R (3, 193, 127, 40), R (132, 3, 90, 230),
                           R (227, 3, 160, 195), R (395, 3, 133, 96), R (395, 101, 133, 97), R (531, 3, 110, 176),
                           R (531, 183, 110, 68), R (3, 238, 98, 135), R (103, 238, 112, 135), R (218, 255, 98, 118),
                           R (319, 252, 48, 121), R (369, 252, 60, 121), R (431, 252, 60, 121), R (493, 252, 88, 121),
                           R (583, 252, 58, 121) })
            drawSection (g, area);

        // A thin groove under each envelope's faders.
        g.setColour (juce::Colours::black.withAlpha (0.10f));
        // The groove and screw positions are fixed panel coordinates and do not scale with bounds.
        g.fillRoundedRectangle (246, 113, 118, 78, 4);
        g.fillRoundedRectangle (400, 17, 118, 82, 4);
        g.fillRoundedRectangle (398, 117, 58, 81, 4);

        for (auto point : { juce::Point<float> (228, 207), juce::Point<float> (386, 207) })
            drawScrew (g, point);
    }

    /** The strip under the panel: the wheels' plate and the keyboard's dark bed. */
    void drawStripBackground (juce::Graphics& g, R bounds)
    {
        drawBrushedMetal (g, bounds, Palette::panelMetalDark, Palette::stripMetalDark);
        // The wheels' plate spans x 3 to 88 and leaves 4 px at the top and bottom. The keyboard
        // bed spans x 92 to 638; on the 77 px strip it runs from y 8 to 75.
        drawSection (g, { 3, 4, 85, bounds.getHeight() - 8 });
        g.setColour (juce::Colour (0xff1c1c1c));
        g.fillRoundedRectangle (92, 8, 546, bounds.getHeight() - 10, 3);

        // Slots the two wheels turn in; they end above the wheels' captions ("PB", "MW"),
        // which stand on the light plate below them.
        for (float x : { 24.0f, 54.0f })
        {
            g.setColour (juce::Colour (0xff262626));
            // Each slot is 21 × 50, from y 8 to 58.
            g.fillRoundedRectangle (x, 8, 21, 50, 3);
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            // This outline is half a pixel out and one pixel larger than the slot, so its 1 px
            // stroke fills the ring of pixels just outside the slot.
            g.drawRoundedRectangle (x - 0.5f, 7.5f, 22, 51, 3, 1.0f);
        }
    }

    /** The plus or minus mark beside a fine-tune knob. */
    void drawFineOverlay (juce::Graphics& g, R bounds, bool plus)
    {
        g.setColour (Palette::panelInk.withAlpha (0.8f));
        // The mark is centred 5 px in from the right edge for plus and from the left edge for
        // minus; on the 19 px canvas that is x 14 or x 5.
        const auto cx = plus ? bounds.getWidth() - 5.0f : 5.0f;
        // The 5 × 1 bar covers y 3.5 to 4.5. The plus adds a 1 × 5 bar from y 1.5 to 6.5 that
        // crosses it at its middle.
        g.fillRect (cx - 2.5f, 3.5f, 5.0f, 1.0f);

        if (plus)
            g.fillRect (cx - 0.5f, 1.5f, 1.0f, 5.0f);
    }
}

void addPanelArtwork (ArtworkCatalogue& catalogue)
{
    // Canvas sizes for each knob size. The face is placed by knobGeometry, not fitted to these
    // sizes.
    struct KnobPicture { const char* name; KnobSize size; int width, height; };

    // Three sizes times marks 0 to 2 give nine files, such as knob_medium_1.png. The lambda copies
    // the struct and the mark, so each keeps its own values after the loop.
    for (const auto& knob : { KnobPicture { "large", KnobSize::large, 49, 51 },
                              KnobPicture { "medium", KnobSize::medium, 40, 44 },
                              KnobPicture { "small", KnobSize::small, 38, 40 } })
        for (int mark = 0; mark < 3; ++mark)
            catalogue.add (juce::String ("knob_") + knob.name + "_" + juce::String (mark) + ".png", knob.width, knob.height,
                           [knob, mark] (juce::Graphics& g, R, int) { drawKnobFace (g, knob.size, mark); });

    for (int mark = 0; mark < 3; ++mark)
        catalogue.add ("fader_" + juce::String (mark) + ".png", 12, 67, [mark] (juce::Graphics& g, R b, int) { drawFaderSlot (g, b, mark); });

    struct BoxPicture { const char* name; int width; };

    // Every box is 21 px tall, and drawBox paints only its top 18 rows; only the width differs
    // between wide, medium and small.
    for (const auto& box : { BoxPicture { "wide", 92 }, BoxPicture { "medium", 70 }, BoxPicture { "small", 52 } })
        for (int mark = 0; mark < 3; ++mark)
            catalogue.add (juce::String ("box_") + box.name + "_" + juce::String (mark) + ".png", box.width, 21,
                           [mark] (juce::Graphics& g, R b, int) { drawBox (g, b, mark); });

    // Switch table: on (plain, correct, wrong), off (plain, correct, wrong), then pressed.
    for (const bool on : { true, false })
        for (int mark = 0; mark < 3; ++mark)
        {
            // Marked switches get 2 extra pixels each way for their ring: switch_on_1.png is 19 ×
            // 21, while switch_on_0.png is 17 × 19.
            const int size = mark == 0 ? 0 : 2;
            catalogue.add (juce::String ("switch_") + (on ? "on" : "off") + "_" + juce::String (mark) + ".png", 17 + size, 19 + size,
                           [on, mark] (juce::Graphics& g, R b, int) { drawSwitch (g, b, on, mark, false); });
        }
    // A single pressed picture, unmarked and off, at the plain 17 × 19 size.
    catalogue.add ("switch_pressed.png", 17, 19, [] (juce::Graphics& g, R b, int) { drawSwitch (g, b, false, 0, true); });

    // Waveform pictures of the wave choosers: every stroke, ends and corners included, stays
    // inside its canvas (the box shows the canvas whole); the acute corners are bevelled so
    // that they do not run out of it. The triangle zigzags twice with straight strokes, so
    // that it never passes for the sine's single smooth wave.
    catalogue.add ("wave_saw.png", 18, 12,
                   [] (juce::Graphics& g, R b, int)
                   {
                       const auto s = strokeArea (b);
                       juce::Path p;
                       // Two ramps, each rising across half the area's width and then falling
                       // straight back to the bottom, so the path ends at the bottom-right.
                       p.startNewSubPath (s.getX(), s.getBottom());
                       p.lineTo (s.getCentreX(), s.getY());
                       p.lineTo (s.getCentreX(), s.getBottom());
                       p.lineTo (s.getRight(), s.getY());
                       p.lineTo (s.getRight(), s.getBottom());
                       strokeIcon (g, p, juce::PathStrokeType::beveled);
                   });
    // Index i picks the duty, so wave_pulse_0 is 0.5, wave_pulse_1 is 0.3 and wave_pulse_2 is
    // 0.15. The init-capture copies the duty into each lambda.
    const float duties[] = { 0.5f, 0.3f, 0.15f };
    for (int i = 0; i < 3; ++i)
        catalogue.add ("wave_pulse_" + juce::String (i) + ".png", 21, 12,
                       [duty = duties[i]] (juce::Graphics& g, R b, int) { drawPulseIcon (g, b, duty); });
    catalogue.add ("wave_triangle.png", 20, 12,
                   [] (juce::Graphics& g, R b, int)
                   {
                       // This icon is inset half a pixel more than the others. On the 20 px canvas
                       // the area runs from x 2.5 to 17.5, so a quarter is 3.75 px, and the
                       // corners fall at 6.25 (top), 10 (bottom), 13.75 (top) and 17.5 (bottom).
                       const auto s = strokeArea (b).reduced (0.5f);
                       const float quarter = s.getWidth() / 4.0f;
                       juce::Path p;
                       p.startNewSubPath (s.getX(), s.getBottom());
                       for (int corner = 1; corner <= 4; ++corner)
                           p.lineTo (s.getX() + quarter * (float)corner, corner % 2 == 1 ? s.getY() : s.getBottom());
                       strokeIcon (g, p, juce::PathStrokeType::beveled);
                   });
    catalogue.add ("wave_sine.png", 20, 12,
                   [] (juce::Graphics& g, R b, int)
                   {
                       const auto s = strokeArea (b);
                       juce::Path p;
                       // 41 points cover one full period. The amplitude is half the area's height,
                       // so the wave reaches both its top and bottom edges.
                       for (int i = 0; i <= 40; ++i)
                       {
                           const float t = (float)i / 40.0f;
                           const juce::Point<float> point (s.getX() + t * s.getWidth(),
                                                           s.getCentreY() -
                                                               s.getHeight() * 0.5f *
                                                                   std::sin (t * juce::MathConstants<float>::twoPi));
                           if (i == 0)
                               p.startNewSubPath (point);
                           else
                               p.lineTo (point);
                       }
                       strokeIcon (g, p, juce::PathStrokeType::curved);
                   });
    catalogue.add ("wave_sample_hold.png", 19, 13,
                   [] (juce::Graphics& g, R b, int)
                   {
                       // Each level is a fraction of the height measured down from the top: 0 is
                       // the top edge and 1 the bottom edge.
                       const float levels[] = {0.6f, 0.0f, 1.0f, 0.35f};
                       const auto s = strokeArea (b);
                       // Four steps, each a quarter of the width (3.75 px on the 19 px canvas).
                       // Each step jumps vertically from the previous step's end to its own level,
                       // then runs flat for one step.
                       const float step = s.getWidth() / 4.0f;
                       juce::Path p;
                       for (int i = 0; i < 4; ++i)
                       {
                           const float y = s.getY() + s.getHeight() * levels[i];
                           const float x = s.getX() + step * (float)i;
                           if (i == 0)
                               p.startNewSubPath (x, y);
                           else
                               p.lineTo (x, y);
                           p.lineTo (x + step, y);
                       }
                       strokeIcon (g, p);
                   });

    // The panel and strip behind the controls.
    catalogue.add ("panel/panel_background.png", 644, 377, [] (juce::Graphics& g, R b, int) { drawPanelBackground (g, b); });
    // The strip's plate, bed and wheel-slot heights follow its bounds; its x positions, like
    // everything on the panel, are fixed coordinates.
    catalogue.add ("panel/panel_strip_background.png", 644, 77, [] (juce::Graphics& g, R b, int) { drawStripBackground (g, b); });
    // overlay_1 is the plus mark and overlay_2 the minus mark.
    catalogue.add ("panel/panel_fine_overlay_1.png", 19, 29, [] (juce::Graphics& g, R b, int) { drawFineOverlay (g, b, true); });
    catalogue.add ("panel/panel_fine_overlay_2.png", 19, 29, [] (juce::Graphics& g, R b, int) { drawFineOverlay (g, b, false); });
}
