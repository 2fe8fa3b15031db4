// Draws every picture of the synthesizer panel and the keyboard strip and writes
// them as PNG files into resources/images/panel/. The whole style lives here:
// change a colour or a shape, run `build/tools/panel-artwork/VornixPanelArtwork
// resources/images/panel`, and rebuild.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace
{
using Draw = std::function<void (juce::Graphics&, float width, float height)>;

// The palette: a light brushed-metal panel with dark ink, dark knobs, amber lamps.
const juce::Colour kPanelLight (0xffdcdcd8);
const juce::Colour kPanelDark (0xffc3c3bf);
const juce::Colour kSectionFill (0xffe8e8e4);
const juce::Colour kSectionEdge (0xff8e8e8a);
const juce::Colour kInk (0xff2b2b2b);
const juce::Colour kKnobBody (0xff3a3d42);
const juce::Colour kKnobTop (0xff5c6068);
const juce::Colour kLampOn (0xffffa41c);
const juce::Colour kLampOff (0xff5a4a38);
const juce::Colour kCorrect (0xff2fb84a);
const juce::Colour kWrong (0xffe0352b);
const juce::Colour kDisplay (0xfff3f1e6);

juce::Colour markColour (int mark)
{
    return mark == 1 ? kCorrect : mark == 2 ? kWrong : juce::Colours::transparentBlack;
}

bool writePng (const juce::File& folder, const juce::String& name, int width, int height, const Draw& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        draw (g, (float) width, (float) height);
    }

    juce::MemoryOutputStream data;
    juce::PNGImageFormat png;

    if (! png.writeImageToStream (image, data))
        return false;

    const auto file = folder.getChildFile (name + ".png");

    juce::MemoryBlock existing;

    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == data.getMemoryBlock())
        return true;

    juce::TemporaryFile temporary (file);
    return temporary.getFile().replaceWithData (data.getData(), data.getDataSize())
           && temporary.overwriteTargetFileWithTemporary();
}

// Fine horizontal streaks, drawn from a fixed seed so the output never changes.
void brushedMetal (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, 0, area.getY(), bottom, 0, area.getBottom(), false));
    g.fillRect (area);

    juce::Random random (20261212);

    for (float y = area.getY(); y < area.getBottom(); y += 1.0f)
    {
        const auto alpha = random.nextFloat() * 0.05f;
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (alpha));
        g.fillRect (area.getX(), y, area.getWidth(), 1.0f);
    }
}

void section (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (juce::Colours::black.withAlpha (0.12f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f), 5.0f);
    g.setColour (kSectionFill.withAlpha (0.75f));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (kSectionEdge);
    g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawHorizontalLine ((int) area.getY() + 1, area.getX() + 5.0f, area.getRight() - 5.0f);
}

void screw (juce::Graphics& g, float cx, float cy)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff4f4f4), cx - 3, cy - 3, juce::Colour (0xff8a8a8a), cx + 3, cy + 3, false));
    g.fillEllipse (cx - 4, cy - 4, 8, 8);
    g.setColour (juce::Colour (0xff5a5a5a));
    g.drawEllipse (cx - 4, cy - 4, 8, 8, 0.8f);
    g.drawLine (cx - 2.5f, cy - 2.5f, cx + 2.5f, cy + 2.5f, 1.0f);
}

void panelBackground (juce::Graphics& g, float w, float h)
{
    brushedMetal (g, { 0, 0, w, h }, kPanelLight, kPanelDark);

    using R = juce::Rectangle<float>;
    // Oscillators, mixer, filter, envelopes, LFO, output; then the lower row.
    for (auto area : { R (3, 3, 127, 98), R (3, 103, 127, 88), R (3, 193, 127, 40), R (132, 3, 90, 230),
                       R (227, 3, 160, 195), R (395, 3, 133, 96), R (395, 101, 133, 97), R (531, 3, 110, 176),
                       R (531, 183, 110, 68), R (3, 238, 98, 135), R (103, 238, 112, 135), R (218, 255, 98, 118),
                       R (319, 252, 48, 121), R (369, 252, 60, 121), R (431, 252, 60, 121), R (493, 252, 88, 121),
                       R (583, 252, 58, 121) })
        section (g, area);

    // A thin groove under each envelope fader.
    g.setColour (juce::Colours::black.withAlpha (0.10f));
    g.fillRoundedRectangle (246, 113, 118, 78, 4);
    g.fillRoundedRectangle (400, 17, 118, 82, 4);
    g.fillRoundedRectangle (398, 117, 58, 81, 4);

    for (auto point : { juce::Point<float> (228, 207), juce::Point<float> (386, 207) })
        screw (g, point.x, point.y);
}

void stripBackground (juce::Graphics& g, float w, float h)
{
    brushedMetal (g, { 0, 0, w, h }, kPanelDark, juce::Colour (0xffb2b2ae));
    section (g, { 3, 4, 85, h - 8 });
    g.setColour (juce::Colour (0xff1c1c1c));
    g.fillRoundedRectangle (92, 8, 546, h - 10, 3);

    // Slots the two wheels turn in.
    for (float x : { 24.0f, 54.0f })
    {
        g.setColour (juce::Colour (0xff262626));
        g.fillRoundedRectangle (x, 8, 21, 52, 3);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawRoundedRectangle (x - 0.5f, 7.5f, 22, 53, 3, 1.0f);
    }
}

void knobFace (juce::Graphics& g, float w, float h, int mark, float inset)
{
    const auto size = juce::jmin (w, h) - inset * 2.0f;
    const juce::Rectangle<float> body ((w - size) * 0.5f, inset + (h - w > 0 ? (h - w) * 0.5f : 0.0f), size, size);
    const auto face = body.reduced (size * 0.16f);

    if (mark != 0)
    {
        g.setColour (markColour (mark).withAlpha (0.9f));
        g.drawEllipse (face.expanded (3.0f), 2.0f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (face.translated (0.0f, 1.5f).expanded (0.5f));
    g.setGradientFill (juce::ColourGradient (kKnobTop, face.getX(), face.getY(), kKnobBody, face.getRight(), face.getBottom(), false));
    g.fillEllipse (face);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawEllipse (face.reduced (1.5f), 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (face, 1.0f);
}

void faderSlot (juce::Graphics& g, float w, float h, int mark)
{
    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillRoundedRectangle (w * 0.5f - 2.0f, 3.0f, 4.0f, h - 6.0f, 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawVerticalLine ((int) (w * 0.5f + 2.0f), 4.0f, h - 4.0f);

    for (int i = 0; i <= 6; ++i)
    {
        const auto y = 9.0f + (h - 18.0f) * (float) i / 6.0f;
        g.setColour (kInk.withAlpha (0.45f));
        g.drawHorizontalLine ((int) y, 0.0f, 3.0f);
        g.drawHorizontalLine ((int) y, w - 3.0f, w);
    }

    if (mark != 0)
    {
        g.setColour (markColour (mark));
        g.fillRoundedRectangle (0.0f, h - 3.0f, w, 3.0f, 1.5f);
        g.fillRoundedRectangle (0.0f, 0.0f, w, 3.0f, 1.5f);
    }
}

void displayBox (juce::Graphics& g, float w, float h, int mark)
{
    const juce::Rectangle<float> area (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setGradientFill (juce::ColourGradient (kDisplay, 0, 0, kDisplay.darker (0.08f), 0, h, false));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (mark != 0 ? markColour (mark) : juce::Colour (0xff55554f));
    g.drawRoundedRectangle (area, 3.0f, mark != 0 ? 1.6f : 1.0f);

    // The arrow of the drop-down.
    juce::Path arrow;
    arrow.addTriangle (w - 11.0f, h * 0.42f, w - 5.0f, h * 0.42f, w - 8.0f, h * 0.66f);
    g.setColour (kInk.withAlpha (0.7f));
    g.fillPath (arrow);
}

void lampButton (juce::Graphics& g, float w, float h, bool on, int mark, bool pressed)
{
    // The plain pictures are 17 x 19; the marked ones leave a pixel of halo all round.
    const auto cap = juce::Rectangle<float> (0, 0, 17, 19).withCentre ({ w * 0.5f, h * 0.5f });

    if (mark != 0)
    {
        g.setColour (markColour (mark));
        g.fillRoundedRectangle (juce::Rectangle<float> (w, h), 3.0f);
    }

    g.setColour (juce::Colour (0xff1f1f1f));
    g.fillRoundedRectangle (cap, 2.5f);
    const auto face = cap.reduced (2.0f).translated (0.0f, pressed ? 1.0f : 0.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6d72), face.getX(), face.getY(), juce::Colour (0xff3a3c40), face.getX(), face.getBottom(), false));
    g.fillRoundedRectangle (face, 2.0f);

    const auto lamp = juce::Rectangle<float> (face.getX() + 3.0f, face.getY() + 2.0f, face.getWidth() - 6.0f, 4.0f);
    g.setColour (on ? kLampOn : kLampOff);
    g.fillRoundedRectangle (lamp, 1.5f);

    if (on)
    {
        g.setColour (kLampOn.withAlpha (0.35f));
        g.fillRoundedRectangle (lamp.expanded (1.5f), 2.5f);
    }
}

void wave (juce::Graphics& g, float w, float h, const std::function<float (float)>& shape)
{
    juce::Path path;

    for (int x = 0; x <= (int) (w - 2.0f) * 4; ++x)
    {
        const auto fx = 1.0f + (float) x / 4.0f;
        const auto fy = h * 0.5f - shape ((fx - 1.0f) / (w - 2.0f)) * (h * 0.5f - 1.5f);

        if (x == 0)
            path.startNewSubPath (fx, fy);
        else
            path.lineTo (fx, fy);
    }

    g.setColour (kInk);
    g.strokePath (path, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void pulse (juce::Graphics& g, float w, float h, float duty)
{
    wave (g, w, h, [duty] (float p) { return std::fmod (p * 2.0f, 1.0f) < duty ? 1.0f : -1.0f; });
}

void fineOverlay (juce::Graphics& g, float w, float, bool plus)
{
    g.setColour (kInk.withAlpha (0.8f));
    const auto cx = plus ? w - 5.0f : 5.0f;
    g.fillRect (cx - 2.5f, 3.5f, 5.0f, 1.0f);

    if (plus)
        g.fillRect (cx - 0.5f, 1.5f, 1.0f, 5.0f);
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc != 2)
    {
        std::fprintf (stderr, "usage: VornixPanelArtwork <output folder>\n");
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! folder.createDirectory())
        return 1;

    bool ok = true;
    const auto add = [&] (const juce::String& name, int w, int h, const Draw& draw) { ok = ok && writePng (folder, "panel_" + name, w, h, draw); };

    add ("background", 644, 377, panelBackground);
    add ("strip_background", 644, 77, stripBackground);

    for (int mark = 0; mark < 3; ++mark)
    {
        const auto m = juce::String (mark);
        add ("knob_large_" + m, 49, 51, [mark] (juce::Graphics& g, float w, float h) { knobFace (g, w, h, mark, 1.0f); });
        add ("knob_medium_" + m, 40, 44, [mark] (juce::Graphics& g, float w, float h) { knobFace (g, w, h, mark, 1.0f); });
        add ("knob_small_" + m, 38, 40, [mark] (juce::Graphics& g, float w, float h) { knobFace (g, w, h, mark, 1.0f); });
        add ("fader_" + m, 12, 67, [mark] (juce::Graphics& g, float w, float h) { faderSlot (g, w, h, mark); });
        add ("box_wide_" + m, 92, 21, [mark] (juce::Graphics& g, float w, float h) { displayBox (g, w, h, mark); });
        add ("box_medium_" + m, 70, 21, [mark] (juce::Graphics& g, float w, float h) { displayBox (g, w, h, mark); });
        add ("box_small_" + m, 52, 21, [mark] (juce::Graphics& g, float w, float h) { displayBox (g, w, h, mark); });

        const int size = mark == 0 ? 0 : 2;
        add ("button_on_" + m, 17 + size, 19 + size, [mark] (juce::Graphics& g, float w, float h) { lampButton (g, w, h, true, mark, false); });
        add ("button_off_" + m, 17 + size, 19 + size, [mark] (juce::Graphics& g, float w, float h) { lampButton (g, w, h, false, mark, false); });
    }

    add ("button_pressed", 17, 19, [] (juce::Graphics& g, float w, float h) { lampButton (g, w, h, false, 0, true); });
    add ("icon_saw", 18, 12, [] (juce::Graphics& g, float w, float h) { wave (g, w, h, [] (float p) { return 1.0f - 2.0f * std::fmod (p * 2.0f, 1.0f); }); });
    add ("icon_triangle", 20, 12, [] (juce::Graphics& g, float w, float h)
         { wave (g, w, h, [] (float p) { const auto x = std::fmod (p * 2.0f, 1.0f); return x < 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x; }); });
    add ("icon_sine", 20, 12, [] (juce::Graphics& g, float w, float h)
         { wave (g, w, h, [] (float p) { return std::sin (p * juce::MathConstants<float>::twoPi * 2.0f); }); });
    add ("icon_sample_hold", 19, 13, [] (juce::Graphics& g, float w, float h)
         { wave (g, w, h, [] (float p) { const float levels[] { 0.3f, -0.8f, 0.9f, -0.2f, 0.6f }; return levels[juce::jlimit (0, 4, (int) (p * 5.0f))]; }); });
    add ("icon_pulse_0", 21, 12, [] (juce::Graphics& g, float w, float h) { pulse (g, w, h, 0.5f); });
    add ("icon_pulse_1", 21, 12, [] (juce::Graphics& g, float w, float h) { pulse (g, w, h, 0.3f); });
    add ("icon_pulse_2", 21, 12, [] (juce::Graphics& g, float w, float h) { pulse (g, w, h, 0.15f); });
    add ("fine_overlay_1", 19, 29, [] (juce::Graphics& g, float w, float h) { fineOverlay (g, w, h, true); });
    add ("fine_overlay_2", 19, 29, [] (juce::Graphics& g, float w, float h) { fineOverlay (g, w, h, false); });

    return ok ? 0 : 1;
}
