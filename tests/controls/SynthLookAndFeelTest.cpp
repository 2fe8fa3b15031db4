/*
 * Tests SynthLookAndFeel by drawing into images and comparing pixels or sizes. It checks loaded
 * picture sizes, which knob and wheel frame is chosen, the line pointer and envelope highlights.
 * It also checks popup menu and combo box sizing, the progress bar, scroll bars, font resolution
 * and month-name translation. renderKnob and expectedKnob build whole images of the same size so
 * samePixels can compare them exactly.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/FontFaces.h"
#include "controls/MySlider.h"

using namespace ControlTestSupport;

namespace
{
    /** What a knob of this name and size shows at a position. */
    juce::Image renderKnob (SynthLookAndFeel& lookAndFeel, const juce::String& name, int width, int height, float position)
    {
        // The slider only supplies its name and size; drawRotarySlider picks the scale and frame
        // from those.
        juce::Slider slider (name);
        slider.setSize (width, height);
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, 0, 0, width, height, position, 0.0f, 1.0f, slider);
        return image;
    }

    // Draws the scale first, if any, at scaleAt, then the frame centred in a box shifted down by
    // frameTop. The frame is shrunk only if larger than the box.
    juce::Image expectedKnob (SynthLookAndFeel& lookAndFeel, const juce::Image* scale, juce::Point<int> scaleAt,
                              int frame, int width, int height, float frameTop)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);

        if (scale != nullptr)
            g.drawImageAt (*scale, scaleAt.x, scaleAt.y);

        g.drawImage (lookAndFeel.knobFrames[frame], juce::Rectangle<float> (0.0f, frameTop, (float) width, (float) height),
                     juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
        return image;
    }

    bool isDark (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        // Counts a pixel as dark only if it is fairly opaque as well as dim, so faint antialiased
        // edges do not count.
        return c.getAlpha() > 100 && c.getBrightness() < 0.3f;
    }

    bool anyDarkNear (const juce::Image& image, int cx, int cy)
    {
        // Looks at a 3 × 3 square, so a pointer drawn a pixel off still passes.
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x)
                if (isDark (image, x, y))
                    return true;
        return false;
    }
}

TEST (SynthLookAndFeel, LoadsEveryPictureAtItsSize)
{
    SynthLookAndFeel lf;

    struct Expected { const juce::Image& image; int w, h; };
    // Each loaded picture must have its exact expected pixel size.
    for (const auto& e : { Expected { lf.tickOnImage, 16, 16 }, Expected { lf.tickOffImage, 16, 16 },
                           Expected { lf.trackImage, 982, 11 }, Expected { lf.trackFillImage, 982, 11 },
                           Expected { lf.scrollTrackImage, 9, 638 }, Expected { lf.thumbTopImage, 9, 20 },
                           Expected { lf.thumbBottomImage, 9, 20 }, Expected { lf.thumbMiddleImage, 9, 30 },
                           Expected { lf.plainThumbImage, 9, 26 }, Expected { lf.faderThumbOnImage, 18, 17 },
                           Expected { lf.faderThumbOffImage, 18, 17 }, Expected { lf.knobScaleLargeImage, 51, 43 },
                           Expected { lf.knobScaleMediumImage, 40, 35 }, Expected { lf.knobScaleSmallImage, 38, 31 } })
    {
        EXPECT_EQ (e.image.getWidth(), e.w);
        EXPECT_EQ (e.image.getHeight(), e.h);
    }

    // 48 knob frames and 32 wheel frames; the last of each sets the drawn size, 49 × 51 and 17 ×
    // 47.
    ASSERT_EQ (lf.knobFrames.size(), 48);
    ASSERT_EQ (lf.wheelFrames.size(), 32);
    EXPECT_EQ (lf.knobFrames[47].getBounds(), juce::Rectangle<int> (49, 51));
    EXPECT_EQ (lf.wheelFrames[31].getBounds(), juce::Rectangle<int> (17, 47));
}

TEST (SynthLookAndFeel, LargeKnobShowsFrameByTruncatedPositionOverLargeScale)
{
    ScopedSynthLookAndFeel scoped;
    auto& lf = scoped.get();

    struct Case { float position; int frame; };
    // The frame is position × 47 truncated: 0.5 gives 23.5, hence 23; 0.999 gives 46.95, hence 46;
    // 1.0 gives 47.
    for (const auto& c : { Case { 0.0f, 0 }, Case { 0.5f, 23 }, Case { 1.0f, 47 }, Case { 0.999f, 46 } })
    {
        const auto shown = renderKnob (lf, "cutoff", 49, 51, c.position);
        // The large scale is drawn at (-1, -1) under a frame at the top.
        EXPECT_TRUE (samePixels (shown, expectedKnob (lf, &lf.knobScaleLargeImage, { -1, -1 }, c.frame, 49, 51, 0.0f)))
            << "position " << c.position;
        // The next frame, wrapping 47 to 0, must not match, so the comparison really tells frames
        // apart.
        EXPECT_FALSE (samePixels (shown, expectedKnob (lf, &lf.knobScaleLargeImage, { -1, -1 }, (c.frame + 1) % 48, 49, 51, 0.0f)));
    }
}

TEST (SynthLookAndFeel, UnlistedKnobShowsOnlyItsPointerOnePixelHigher)
{
    ScopedSynthLookAndFeel scoped;
    auto& lf = scoped.get();

    // 0.25 × 47 = 11.75 gives frame 11, drawn without a scale and one pixel above the top.
    const auto shown = renderKnob (lf, "responseVolumeKnob", 38, 40, 0.25f);
    EXPECT_TRUE (samePixels (shown, expectedKnob (lf, nullptr, {}, 11, 38, 40, -1.0f)));
    EXPECT_FALSE (samePixels (shown, expectedKnob (lf, nullptr, {}, 11, 38, 40, 0.0f)));
}

TEST (SynthLookAndFeel, CentreFrameOfTheKnobPointsStraightUp)
{
    SynthLookAndFeel lf;

    // Frame 23 (position 0.5) points straight up: its pointer's weight lies on the
    // knob's vertical centre line and above the centre; frame 0 lies to the lower left.
    auto centreOfWeight = [] (const juce::Image& frame)
    {
        const juce::Image::BitmapData data (frame, juce::Image::BitmapData::readOnly);
        double sum = 0.0, sumX = 0.0, sumY = 0.0;

        for (int y = 0; y < frame.getHeight(); ++y)
            for (int x = 0; x < frame.getWidth(); ++x)
            {
                const double alpha = data.getPixelColour (x, y).getFloatAlpha();
                sum += alpha;
                sumX += alpha * (x + 0.5);
                sumY += alpha * (y + 0.5);
            }

        return juce::Point<double> (sumX / sum, sumY / sum);
    };

    const auto up = centreOfWeight (lf.knobFrames[23]);
    // Frames are 49 wide, so the vertical centre line is at x = 24.5.
    EXPECT_NEAR (up.x, 24.5, 0.25);
    EXPECT_LT (up.y, 20.0);

    const auto first = centreOfWeight (lf.knobFrames[0]);
    EXPECT_LT (first.x, 20.0);
    EXPECT_GT (first.y, 26.0);

    const auto last = centreOfWeight (lf.knobFrames[47]);
    // The last frame mirrors the first about that centre line: x becomes 49 minus the first's x,
    // and y stays the same.
    EXPECT_NEAR (last.x, 49.0 - first.x, 0.25);
    EXPECT_NEAR (last.y, first.y, 0.25);
}

TEST (SynthLookAndFeel, LinePointerSweepsFromLowerLeftOverTheTopToLowerRight)
{
    ScopedSynthLookAndFeel scoped;
    auto& lf = scoped.get();
    // With linePointer set, the knob is checked for a dark line towards each end of the sweep
    // rather than for a matching frame.
    lf.linePointer = true;

    const auto middle = renderKnob (lf, "cutoff", 49, 51, 0.5f);
    EXPECT_TRUE (anyDarkNear (middle, 24, 8));   // near the top end (23.9, 6.0)
    EXPECT_FALSE (anyDarkNear (middle, 15, 34));

    const auto start = renderKnob (lf, "cutoff", 49, 51, 0.0f);
    EXPECT_TRUE (anyDarkNear (start, 15, 34));   // towards (13.8, 36.2)

    const auto end = renderKnob (lf, "cutoff", 49, 51, 1.0f);
    EXPECT_TRUE (anyDarkNear (end, 34, 34));
    EXPECT_FALSE (anyDarkNear (end, 15, 34));
}

TEST (SynthLookAndFeel, WheelShowsFrameZeroAtTheTopAndThirtyOneAtTheBottom)
{
    ScopedSynthLookAndFeel scoped;
    auto& lf = scoped.get();

    MySlider wheel ("pbSlider");
    wheel.setSliderStyle (juce::Slider::LinearVertical);
    wheel.setRange (0.0, 16383.0, 1.0);
    wheel.setSize (17, 47);

    auto expected = [&lf] (int frame)
    {
        juce::Image image (juce::Image::ARGB, 17, 47, true);
        juce::Graphics g (image);
        g.drawImage (lf.wheelFrames[frame], juce::Rectangle<float> (17.0f, 47.0f),
                     juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
        return image;
    };

    // The highest value shows frame 0 and the lowest frame 31, so the frames run from the top
    // down.
    wheel.setValue (16383.0, juce::dontSendNotification);
    EXPECT_TRUE (samePixels (snapshot (wheel), expected (0)));

    wheel.setValue (0.0, juce::dontSendNotification);
    EXPECT_TRUE (samePixels (snapshot (wheel), expected (31)));
}

TEST (SynthLookAndFeel, EnvelopeHighlightDimsOnlyTheNamedFader)
{
    ScopedSynthLookAndFeel scoped;
    auto& lf = scoped.get();

    struct Case { const char* name; int index; };
    // Names are matched case-sensitively: "DAmpEnv" gives -1, as do faders that are not envelope
    // faders.
    for (const auto& c : { Case { "aAmpEnv", 0 }, Case { "dAmpEnv", 1 }, Case { "sAmpEnv", 2 }, Case { "rAmpEnv", 3 },
                           Case { "aFilEnv", 4 }, Case { "dFilEnv", 5 }, Case { "sFilEnv", 6 }, Case { "rFilEnv", 7 },
                           Case { "aModEnv", 8 }, Case { "dModEnv", 9 }, Case { "porta", -1 }, Case { "damp", -1 },
                           Case { "DAmpEnv", -1 } })
        EXPECT_EQ (SynthLookAndFeel::envelopeKnobIndex (c.name), c.index) << c.name;

    MySlider fader ("dAmpEnv");
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setRange (0.0, 1.0);
    fader.setValue (0.5);
    fader.setSize (20, 67);
    const auto highlighted = snapshot (fader);

    // A name that is not an envelope fader changes nothing on screen.
    SynthLookAndFeel::setEnvelopeHighlight ("porta", false);
    EXPECT_TRUE (samePixels (snapshot (fader), highlighted));

    // The static call changes the array of the installed look-and-feel: index 1 for "dAmpEnv".
    SynthLookAndFeel::setEnvelopeHighlight ("dAmpEnv", false);
    EXPECT_FALSE (lf.envelopeHighlight[1]);
    EXPECT_FALSE (samePixels (snapshot (fader), highlighted));

    // Resetting turns every highlight back on, and the first picture returns.
    lf.resetEnvelopeHighlights();
    EXPECT_TRUE (samePixels (snapshot (fader), highlighted));
}

TEST (SynthLookAndFeel, PopupMenuItemsAreFourteenPixelsHighWhateverTheCallerAsks)
{
    SynthLookAndFeel lf;
    int width = 0, height = 0;

    // The requested 24 is ignored: items are 14 high, and width is the text width rounded up plus
    // 28.
    lf.getIdealPopupMenuItemSize ("MIDI Learn", false, 24, width, height);
    EXPECT_EQ (height, 14);
    EXPECT_EQ (width, (int) std::ceil (lf.getPopupMenuFont().getStringWidthFloat ("MIDI Learn")) + 28);

    // A separator is 10 high.
    lf.getIdealPopupMenuItemSize ({}, true, 24, width, height);
    EXPECT_EQ (height, 10);
}

TEST (SynthLookAndFeel, ComboBoxFontAndTextPlaceByName)
{
    SynthLookAndFeel lf;

    struct Case { const char* name; float height; int top; };
    // In a 120 × 21 box the label is (1, top, 102, 19). The font is 11 high for "presetBox" and 14
    // otherwise; top is 2 for the audio and buffer boxes and 1 for the others.
    for (const auto& c : { Case { "audio output", 14.0f, 2 }, Case { "buffer size", 14.0f, 2 },
                           Case { "presetBox", 11.0f, 1 }, Case { "osc1Wave", 14.0f, 1 } })
    {
        juce::ComboBox box (c.name);
        box.setSize (120, 21);
        juce::Label label;
        lf.positionComboBoxText (box, label);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, c.top, 120 - 21 + 3, 19)) << c.name;
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), c.height) << c.name;
    }

    juce::ComboBox audio ("audio input");
    // Audio device boxes use the DejaVu Sans face.
    EXPECT_EQ (lf.getComboBoxFont (audio).getTypefacePtr()->getName(), "DejaVu Sans");
}

TEST (SynthLookAndFeel, ProgressBarFillsToItsValueOrShowsStripes)
{
    ScopedSynthLookAndFeel scoped;
    auto& lf = scoped.get();

    double progress = 0.5;
    juce::ProgressBar bar (progress);
    bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::white);
    bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colours::red);

    // Draws at the given value rather than the bar's own progress variable.
    auto render = [&] (double value)
    {
        juce::Image image (juce::Image::ARGB, 200, 20, true);
        juce::Graphics g (image);
        lf.drawProgressBar (g, bar, 200, 20, value, {});
        return image;
    };

    const auto half = render (0.5);
    // At 0.5 the left half is filled with the foreground colour and the right half stays
    // background.
    EXPECT_EQ (half.getPixelAt (50, 10), juce::Colours::red);
    EXPECT_EQ (half.getPixelAt (150, 10), juce::Colours::white);

    // Both 1.0 and -1.0 draw stripes: along one row, more than 30 pixels each must read as red,
    // with green below 128, and as white.
    for (const double busy : { 1.0, -1.0 })
    {
        const auto striped = render (busy);
        int reddish = 0, whitish = 0;
        for (int x = 10; x < 190; ++x)
        {
            const auto c = striped.getPixelAt (x, 10);
            (c.getGreen() < 128 ? reddish : whitish)++;
        }
        EXPECT_GT (reddish, 30) << busy;
        EXPECT_GT (whitish, 30) << busy;
    }
}

TEST (SynthLookAndFeel, ScrollBarsHaveNoButtons)
{
    ScopedSynthLookAndFeel scoped;
    juce::ScrollBar bar (true);
    // Buttons of size 0 leave the whole bar to the track.
    EXPECT_EQ (scoped.get().getScrollbarButtonSize (bar), 0);
}

TEST (SynthLookAndFeel, InterfaceFamiliesResolveToTheEmbeddedFaces)
{
    ScopedSynthLookAndFeel scoped;

    struct Case { juce::Font font; const char* family; bool bold; };
    // Each requested family must resolve to the listed embedded family and boldness; "Arial Black"
    // becomes bold DejaVu Sans even though the font is plain.
    for (const auto& c : { Case { juce::Font ("Arial", 14.0f, juce::Font::plain), "Liberation Sans", false },
                           Case { juce::Font ("Arial", 18.0f, juce::Font::bold), "Liberation Sans", true },
                           Case { juce::Font ("Arial Black", 15.0f, juce::Font::plain), "DejaVu Sans", true },
                           Case { juce::Font ("Myriad Pro", 14.0f, juce::Font::plain), "DejaVu Sans", false },
                           Case { juce::Font (12.0f), "Liberation Sans", false } })
    {
        const auto typeface = c.font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), c.family) << c.font.getTypefaceName();
        EXPECT_EQ (typeface->getStyle().containsIgnoreCase ("Bold"), c.bold) << c.font.getTypefaceName();
    }

    // The segment-display face resolves to its own embedded family.
    EXPECT_EQ (FontFaces::getFont (FontFaces::Face::segmentDisplay, 28.0f).getTypefacePtr()->getName(), "Vornix Segments");
    // A family with no embedded match gives no typeface at all.
    EXPECT_EQ (FontFaces::findEmbeddedTypeface (juce::Font ("Some Other Face", 12.0f, 0)), nullptr);
}

// The file chooser's dates show their month in the interface language; nothing else changes.
TEST (SynthLookAndFeel, FileDatesNameTheirMonthInTheInterfaceLanguage)
{
    struct Case
    {
        const char* date;
        const char* spanish;
    };
    // Only Dec and May are mapped; the mappings are global, so they are cleared again at the end
    // of the test.
    const juce::String table ("\"Dec\" = \"dic\"\n\"May\" = \"may\"\n");
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (table, false));
    // Only whole month tokens are translated: "Decor" is left alone, and an empty string stays
    // empty.
    for (const auto& c : { Case { "13 Dec '26 14:32", "13 dic '26 14:32" },
                           Case { "01 May '25 09:05", "01 may '25 09:05" },
                           Case { "Dec", "dic" },
                           Case { "13 Decor 14:32", "13 Decor 14:32" },
                           Case { "", "" } })
        EXPECT_EQ (SynthLookAndFeel::translateMonthNames (c.date), c.spanish) << c.date;
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    // With no mappings installed the date comes back unchanged.
    EXPECT_EQ (SynthLookAndFeel::translateMonthNames ("13 Dec '26 14:32"), "13 Dec '26 14:32");
}
