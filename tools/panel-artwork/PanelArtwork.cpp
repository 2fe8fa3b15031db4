// Draws the synthesizer panel's background, the keyboard strip and the fine-tune marks and writes
// them as PNG files into resources/images/panel/. The whole style lives here:
// change a colour or a shape, configure with -DVORNIX_BUILD_TOOLS=ON, run
// `build/tools/panel-artwork/VornixPanelArtwork resources/images/panel`, and rebuild.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace
{
using Draw = std::function<void (juce::Graphics&, float width, float height)>;

// The palette: a light brushed-metal panel with dark ink; the controls' own
// pictures come from the widget artwork (tools/artwork).
const juce::Colour kPanelLight (0xffdcdcd8);
// The bottom of the panel's gradient and the top of the strip's, so the strip carries on the
// panel's shade.
const juce::Colour kPanelDark (0xffc3c3bf);
const juce::Colour kSectionFill (0xffe8e8e4);
const juce::Colour kSectionEdge (0xff8e8e8a);
const juce::Colour kInk (0xff2b2b2b);

// Draws onto a transparent ARGB image and encodes it in memory before touching the file.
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

    // An unchanged image leaves its file untouched, so a run that changes nothing rewrites
    // nothing.
    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == data.getMemoryBlock())
        return true;

    // Writes to a temporary file and then moves it over the target, so a failed write never leaves
    // a half-written PNG.
    juce::TemporaryFile temporary (file);
    return temporary.getFile().replaceWithData (data.getData(), data.getDataSize())
           && temporary.overwriteTargetFileWithTemporary();
}

// Fine horizontal streaks, drawn from a fixed seed so the output never changes.
void brushedMetal (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, 0, area.getY(), bottom, 0, area.getBottom(), false));
    g.fillRect (area);

    // The fixed seed makes the streaks the same on every run, which lets writePng find unchanged
    // images byte-equal.
    juce::Random random (20261212);

    for (float y = area.getY(); y < area.getBottom(); y += 1.0f)
    {
        // One 1-pixel streak per row, white or black, at up to 5% opacity.
        const auto alpha = random.nextFloat() * 0.05f;
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (alpha));
        g.fillRect (area.getX(), y, area.getWidth(), 1.0f);
    }
}

void section (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (juce::Colours::black.withAlpha (0.12f));
    // A shadow one pixel below the section, at 12% black.
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f), 5.0f);
    g.setColour (kSectionFill.withAlpha (0.75f));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (kSectionEdge);
    // Inset by half a pixel so the 1-pixel edge falls on whole pixels.
    g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    // A highlight one pixel below the top edge, inset 5 px to clear the rounded corners.
    g.drawHorizontalLine ((int) area.getY() + 1, area.getX() + 5.0f, area.getRight() - 5.0f);
}

void screw (juce::Graphics& g, float cx, float cy)
{
    // The screw head is lit from the top left, and a diagonal line marks its slot.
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
    // The wheel section on the left; a dark recess fills the strip from x 92 to 638.
    section (g, { 3, 4, 85, h - 8 });
    g.setColour (juce::Colour (0xff1c1c1c));
    g.fillRoundedRectangle (92, 8, 546, h - 10, 3);

    // Slots the two wheels turn in.
    for (float x : { 24.0f, 54.0f })
    {
        // Each slot is 21 × 52 with a faint light rim one pixel outside it.
        g.setColour (juce::Colour (0xff262626));
        g.fillRoundedRectangle (x, 8, 21, 52, 3);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawRoundedRectangle (x - 0.5f, 7.5f, 22, 53, 3, 1.0f);
    }
}

void fineOverlay (juce::Graphics& g, float w, float, bool plus)
{
    g.setColour (kInk.withAlpha (0.8f));
    // The plus mark sits 5 px from the right edge (x 14 on the 19-px image) and the minus mark 5
    // px from the left. The height is not used.
    const auto cx = plus ? w - 5.0f : 5.0f;
    g.fillRect (cx - 2.5f, 3.5f, 5.0f, 1.0f);

    // The vertical bar runs from 1.5 to 6.5 and crosses the horizontal bar at its centre, y 4.
    if (plus)
        g.fillRect (cx - 0.5f, 1.5f, 1.0f, 5.0f);
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    // Takes exactly one argument and returns 2 otherwise.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: VornixPanelArtwork <output folder>\n");
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // An existing folder is accepted; the tool returns 1 only if the folder cannot be made.
    if (! folder.createDirectory())
        return 1;

    bool ok = true;
    // Once one image fails, the && skips every later image; each file name gets the "panel_"
    // prefix.
    const auto add = [&] (const juce::String& name, int w, int h, const Draw& draw) { ok = ok && writePng (folder, "panel_" + name, w, h, draw); };

    add ("background", 644, 377, panelBackground);
    add ("strip_background", 644, 77, stripBackground);

    add ("fine_overlay_1", 19, 29, [] (juce::Graphics& g, float w, float h) { fineOverlay (g, w, h, true); });
    add ("fine_overlay_2", 19, 29, [] (juce::Graphics& g, float w, float h) { fineOverlay (g, w, h, false); });

    return ok ? 0 : 1;
}
