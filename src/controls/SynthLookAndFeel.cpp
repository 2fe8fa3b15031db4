/*
 * Draws the program's controls from embedded pictures, choosing each picture by the component's
 * name, and maps font requests to embedded typefaces. The constructor loads every picture and
 * frame strip once; after that, the drawing methods only pick a picture or frame and place it.
 * Knob and wheel positions become frame indices scaled over their frame counts. Envelope faders
 * pick a lit or unlit thumb from a flag array, which the static setEnvelopeHighlight reaches
 * through the default look and feel. Combo box fonts shrink to fit their widest item, and progress
 * bars draw either a proportional fill or moving stripes.
 */
#include "SynthLookAndFeel.h"

#include <cmath>
#include <iterator>
#include "ControlImages.h"
#include "FontFaces.h"

namespace
{
    constexpr float kPresetBoxFontHeight = 11.0f;
    constexpr float kPopupMenuFontHeight = 11.0f;
    constexpr float kAudioBoxFontHeight = 14.0f;
    constexpr float kComboBoxFontHeight = 14.0f;
    constexpr float kSmallestComboBoxFontHeight = 10.0f;
    // Text may be squeezed to 85% of its width before the font shrinks: the room is textWidth /
    // 0.85, so an 85 px label allows an item 100 px wide at full height.
    constexpr float kMostComboBoxSqueeze = 0.85f;
    // This is the highest valid frame index, so a position of 1.0 maps to the last frame and not
    // one past it.
    constexpr int kLastKnobFrame = SynthLookAndFeel::kKnobFrameCount - 1;
    constexpr int kLastWheelFrame = SynthLookAndFeel::kWheelFrameCount - 1;
    // The wheel's travel starts this many pixels down; slider positions above it clamp to frame 0.
    constexpr float kWheelTravelTop = 9.0f;
    // The line pointer's angle in radians is position * kLinePointerSweep + kLinePointerStart, fed
    // to cos and sin with y growing downwards.
    constexpr float kLinePointerSweep = 4.858f;
    constexpr float kLinePointerStart = 2.25f;
    constexpr float kProgressCorner = 6.0f;

    // Centres a picture in its target area, shrinking it when it is too large but never enlarging
    // it.
    const juce::RectanglePlacement kReduceCentred (juce::RectanglePlacement::centred
                                                   | juce::RectanglePlacement::onlyReduceInSize);

    // These four names mark the audio settings boxes; getComboBoxFont, positionComboBoxText and
    // fitWidestItem all branch on this same test.
    bool isAudioSettingsBox (const juce::String& name)
    {
        return name == "audio output" || name == "audio input" || name == "sample rate" || name == "buffer size";
    }

    /** `font`, made smaller where the widest of the box's items would otherwise be squeezed
        hard or shortened in `textWidth`, so that every choice reads whole. Audio device names
        and preset names are the user's own and may be long: their boxes keep their face. */
    juce::Font fitWidestItem (const juce::ComboBox& box, juce::Font font, int textWidth)
    {
        if (isAudioSettingsBox (box.getName()) || box.getName() == "presetBox")
            return font;

        // Each item is measured at the unshrunk height. A box with no items leaves widest at 0, so
        // the font comes back unchanged.
        float widest = 0.0f;
        for (int i = 0; i < box.getNumItems(); ++i)
            widest = juce::jmax (widest, font.getStringWidthFloat (box.getItemText (i)));

        const float room = (float) textWidth / kMostComboBoxSqueeze;
        // The font shrinks in proportion: with a room of 100 and a widest item of 125, a 14 px
        // font becomes 11.2 px. It never drops below 10 px, so very long items may still be
        // squeezed or shortened.
        if (widest > room)
            font.setHeight (juce::jmax (kSmallestComboBoxFontHeight, font.getHeight() * room / widest));

        return font;
    }

    // Shorthand for a float rectangle, used as the target of the drawImage calls below.
    juce::Rectangle<float> area (float x, float y, float w, float h)
    {
        return { x, y, w, h };
    }
}

// The preset, popup menu and combo box fonts are built from a height only; the audio box font asks
// FontFaces for the list face.
SynthLookAndFeel::SynthLookAndFeel()
    : presetBoxFont (kPresetBoxFontHeight),
      popupMenuFont (kPopupMenuFontHeight),
      audioBoxFont (FontFaces::getFont (FontFaces::Face::list, kAudioBoxFontHeight)),
      comboBoxFont (kComboBoxFontHeight)
{
    tickOnImage = ControlImages::load ("tick_on.png");
    tickOffImage = ControlImages::load ("tick_off.png");
    trackImage = ControlImages::load ("slider_track.png");
    trackFillImage = ControlImages::load ("slider_track_fill.png");
    scrollTrackImage = ControlImages::load ("scroll_track.png");
    thumbTopImage = ControlImages::load ("scroll_thumb_top.png");
    thumbBottomImage = ControlImages::load ("scroll_thumb_bottom.png");
    thumbMiddleImage = ControlImages::load ("scroll_thumb_middle.png");
    plainThumbImage = ControlImages::load ("scroll_thumb_plain.png");
    faderThumbOnImage = ControlImages::load ("fader_thumb_on.png");
    faderThumbOffImage = ControlImages::load ("fader_thumb_off.png");
    knobScaleLargeImage = ControlImages::load ("knob_scale_large.png");
    knobScaleMediumImage = ControlImages::load ("knob_scale_medium.png");
    knobScaleSmallImage = ControlImages::load ("knob_scale_small.png");
    // Splits one strip picture into the given number of frames. The drawing code checks the
    // resulting count before indexing, so a short or missing strip draws no pointer.
    knobFrames = ControlImages::loadFrames ("knob_pointer_frames.png", kKnobFrameCount);
    wheelFrames = ControlImages::loadFrames ("wheel_frames.png", kWheelFrameCount);

    // Every envelope fader starts lit.
    resetEnvelopeHighlights();
}

SynthLookAndFeel::~SynthLookAndFeel() = default;

//==============================================================================
juce::Typeface::Ptr SynthLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    FontFaces::Face face;

    // Fonts whose face FontFaces does not recognise go to the base class. The others are created
    // on first request and kept in embeddedFaces, so each face is read at most once per look and
    // feel.
    if (! FontFaces::findFace (font, face))
        return juce::LookAndFeel_V2::getTypefaceForFont (font);

    // operator[] inserts a null entry for a face not yet seen, and the next step fills it in.
    auto& typeface = embeddedFaces[face];

    if (typeface == nullptr)
        typeface = FontFaces::createTypeface (face);

    return typeface;
}

//==============================================================================
int SynthLookAndFeel::envelopeKnobIndex (const juce::String& name)
{
    // The order fixes each fader's slot in envelopeHighlight, and the ten names match
    // kEnvelopeFaderCount. indexOf gives -1 for any other name.
    static const juce::StringArray names { "aAmpEnv", "dAmpEnv", "sAmpEnv", "rAmpEnv", "aFilEnv",
                                           "dFilEnv", "sFilEnv", "rFilEnv", "aModEnv", "dModEnv" };
    return names.indexOf (name);
}

void SynthLookAndFeel::setEnvelopeFlag (const juce::String& name, bool highlighted)
{
    const int index = envelopeKnobIndex (name);

    // Unknown names are ignored, so nothing is written outside the array.
    if (index >= 0)
        envelopeHighlight[(size_t) index] = highlighted;
}

void SynthLookAndFeel::setEnvelopeHighlight (const juce::String& name, bool highlighted)
{
    // Does nothing while the default look and feel is some other class, for example before this
    // one is installed.
    if (auto* lookAndFeel = dynamic_cast<SynthLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
        lookAndFeel->setEnvelopeFlag (name, highlighted);
}

void SynthLookAndFeel::resetEnvelopeHighlights()
{
    envelopeHighlight.fill (true);
}

bool SynthLookAndFeel::isEnvelopeHighlighted (int index) const
{
    // The bounds check makes the -1 from envelopeKnobIndex read as not highlighted, so any
    // vertical fader outside the envelope list gets the unlit thumb.
    return index >= 0 && index < kEnvelopeFaderCount && envelopeHighlight[(size_t) index];
}

bool SynthLookAndFeel::isLargeKnob (const juce::String& name)
{
    return name == "mainVol" || name == "cutoff" || name == "oscMix";
}

// A knob whose name is in none of the three lists gets no scale picture, only its pointer.
bool SynthLookAndFeel::isMediumKnob (const juce::String& name)
{
    static const juce::StringArray names { "subVol", "noise", "res", "lfoRate", "lfoAmt", "distAmt" };
    return names.contains (name);
}

bool SynthLookAndFeel::isSmallKnob (const juce::String& name)
{
    static const juce::StringArray names { "osc1Semi", "osc1Fine", "osc1PW", "osc2Semi", "osc2Fine", "osc2PW",
                                           "fm", "fEnvAmt", "mEnvAmt", "porta", "mwAmt", "velAmt", "phaserFeed",
                                           "phaserMix", "chorusRate", "chorusMix", "delayMix", "delayFeed",
                                           "delaySpread", "delayTime", "reverbMix", "reverbSize", "unisonDetune",
                                           "unisonSpread", "key" };
    return names.contains (name);
}

//==============================================================================
void SynthLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                         float position, float, float, juce::Slider& slider)
{
    const auto name = slider.getName();
    const bool large = isLargeKnob (name);
    const auto w = (float) width;
    const auto h = (float) height;

    // Large knobs draw their scale unscaled, one pixel up and left. Medium and small knobs are
    // centred horizontally, aligned to the top, and only shrunk to fit the bounds.
    if (large)
        g.drawImageAt (knobScaleLargeImage, -1, -1);
    else if (isMediumKnob (name))
        g.drawImage (knobScaleMediumImage, area (0.0f, 0.0f, w, h),
                     juce::RectanglePlacement::xMid | juce::RectanglePlacement::yTop | juce::RectanglePlacement::onlyReduceInSize);
    else if (isSmallKnob (name))
        g.drawImage (knobScaleSmallImage, area (0.0f, 0.0f, w, h),
                     juce::RectanglePlacement::xMid | juce::RectanglePlacement::yTop | juce::RectanglePlacement::onlyReduceInSize);

    if (! linePointer)
    {
        // For example, position 0.5 gives (int) (0.5 * 47) = 23. jlimit keeps positions outside
        // 0..1 within frames 0..47.
        const int frame = juce::jlimit (0, kLastKnobFrame, (int) (position * (float) kLastKnobFrame));

        // Skipped when the strip yielded fewer frames than expected; pointers of knobs that are
        // not large are drawn one pixel higher.
        if (frame < knobFrames.size())
            g.drawImage (knobFrames.getReference (frame), area (0.0f, large ? 0.0f : -1.0f, w, h), kReduceCentred);

        return;
    }

    const float cx = w * 0.5f;
    // The radius is the smaller half-dimension less a margin of 7 px for large knobs or 8 px for
    // others; a 40 x 50 knob gets 20 - 8 = 12 px.
    const float radius = (float) (juce::jmin (height / 2, width / 2) - (large ? 7 : 8));
    // The centre sits slightly above the middle: at 45% of the height for large knobs and 47% for
    // the rest.
    const float cy = h * (large ? 0.45f : 0.47f);
    const float angle = position * kLinePointerSweep + kLinePointerStart;
    const float x2 = cx + radius * std::cos (angle);
    const float y2 = cy + radius * std::sin (angle);

    g.setColour (juce::Colour (0xff000000));
    // Only the outer two thirds of the radius is stroked, leaving the knob's centre clear.
    g.drawLine (cx + (x2 - cx) * 0.33f, cy + (y2 - cy) * 0.33f, x2, y2, 1.5f);
}

void SynthLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                   float, float, float, juce::Slider::SliderStyle style, juce::Slider&)
{
    // Only horizontal tracks get the track picture; vertical faders and wheels draw no background
    // here.
    if (style == juce::Slider::LinearHorizontal)
        g.drawImage (trackImage, area ((float) x, (float) y, (float) width, (float) height));
}

void SynthLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPos, float minSliderPos, float maxSliderPos,
                                              juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style == juce::Slider::LinearHorizontal)
    {
        // The fill starts one pixel in and stops 7 px short of the thumb position, so sliderPos 57
        // gives a 50 px fill; the width is truncated to whole pixels.
        g.drawImage (trackFillImage, area ((float) (x + 1), (float) y, (float) (int) (sliderPos - 7.0f), (float) height));
        return;
    }

    if (style == juce::Slider::LinearVertical)
    {
        const auto name = slider.getName();

        if (name == "pbSlider" || name == "mwSlider")
        {
            // A frame is picked by the fraction of travel from kWheelTravelTop to maxSliderPos:
            // with max 109 and position 59, (59 - 9) / 100 * 31 = 15.5 gives frame 15. A zero or
            // negative travel uses frame 0 rather than dividing by it.
            const float travel = maxSliderPos - kWheelTravelTop;
            const int frame = travel > 0.0f
                                  ? juce::jlimit (0, kLastWheelFrame,
                                                  (int) ((sliderPos - kWheelTravelTop) / travel * (float) kLastWheelFrame))
                                  : 0;

            if (frame < wheelFrames.size())
                g.drawImage (wheelFrames.getReference (frame),
                             area (0.0f, 0.0f, (float) slider.getWidth(), (float) slider.getHeight()), kReduceCentred);
            return;
        }

        // The thumb is centred horizontally on the track and vertically on sliderPos, one pixel
        // lower, at its picture's own size.
        const auto& thumb = isEnvelopeHighlighted (envelopeKnobIndex (name)) ? faderThumbOnImage : faderThumbOffImage;
        const float tw = (float) thumb.getWidth();
        const float th = (float) thumb.getHeight();
        const int thumbX = (int) ((float) x + (float) width / 2.0f - tw * 0.5f);
        const int thumbY = (int) (sliderPos - th * 0.5f + 1.0f);
        g.drawImage (thumb, area ((float) thumbX, (float) thumbY, tw, th), kReduceCentred);
        return;
    }

    // Other styles fall back to the base class's drawing.
    juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

int SynthLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // The radius is at most 7 px plus 2, and shrinks for small sliders: a slider 10 px wide gives
    // min (7, 5) + 2 = 7.
    return juce::jmin (7, slider.getWidth() / 2, slider.getHeight() / 2) + 2;
}

//==============================================================================
void SynthLookAndFeel::drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool)
{
}

// Zero-size buttons give the whole scrollbar length to the track, so the empty drawScrollbarButton
// never has anything to paint.
int SynthLookAndFeel::getScrollbarButtonSize (juce::ScrollBar&)
{
    return 0;
}

void SynthLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int, int width, int height,
                                      bool, int thumbStart, int thumbSize, bool, bool)
{
    g.setColour (juce::Colours::black);
    const auto name = bar.getName();
    const int topHeight = thumbTopImage.getHeight();
    const int bottomHeight = thumbBottomImage.getHeight();

    // The sidebar bar draws the pictures at their own widths. It builds the thumb from a top cap,
    // a bottom cap and a middle drawn last, which overlaps both caps by a pixel or two.
    if (name == "sidebarScrollbar")
    {
        g.drawImageAt (scrollTrackImage, 0, 0);
        g.drawImageAt (thumbTopImage, 0, thumbStart + 1);
        g.drawImageAt (thumbBottomImage, 0, thumbStart + thumbSize + 1 - bottomHeight);
        g.drawImage (thumbMiddleImage, area (0.0f, (float) (thumbStart + topHeight), (float) thumbMiddleImage.getWidth(),
                                             (float) (thumbSize - topHeight - bottomHeight + 3)));
    }
    else if (name == "downloadScrollbar")
    {
        // The download list's bar stretches the track and each thumb part to the bar's full width
        // and height.
        g.drawImage (scrollTrackImage, area (0.0f, 0.0f, (float) width, (float) height));
        g.drawImage (thumbTopImage, area (0.0f, (float) (thumbStart + 1), (float) width, (float) topHeight));
        g.drawImage (thumbBottomImage, area (0.0f, (float) (thumbStart + thumbSize - bottomHeight), (float) width, (float) bottomHeight));
        g.drawImage (thumbMiddleImage, area (0.0f, (float) (thumbStart + topHeight), (float) width,
                                             (float) (thumbSize - topHeight - bottomHeight)));
    }
    else
    {
        // Any other bar draws the track and a single stretched thumb 8 px in from x, at the
        // pictures' own width.
        g.drawImageAt (scrollTrackImage, x + 8, 0);
        g.drawImage (plainThumbImage, area ((float) (x + 8), (float) thumbStart, (float) plainThumbImage.getWidth(), (float) thumbSize));
    }
}

//==============================================================================
void SynthLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float, float,
                                    bool ticked, bool, bool, bool)
{
    // Both states are drawn in a rectangle the size of tickOnImage, at a whole-pixel x and one
    // pixel below y.
    const auto& image = ticked ? tickOnImage : tickOffImage;
    g.drawImage (image, area ((float) (int) x, (float) (int) (y + 1.0f), (float) tickOnImage.getWidth(), (float) tickOnImage.getHeight()),
                 kReduceCentred);
}

//==============================================================================
juce::String SynthLookAndFeel::translateMonthNames (const juce::String& date)
{
    // A word is replaced only when it equals an English abbreviation exactly; then it takes the
    // translation at the same index. Words with attached punctuation, and all other words, pass
    // through unchanged.
    static constexpr const char* kEnglishMonths[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // The translations are built on each call, so they follow whatever translation is current when
    // the row is drawn.
    const juce::String months[] = { TRANS ("Jan"), TRANS ("Feb"), TRANS ("Mar"), TRANS ("Apr"),
                                    TRANS ("May"), TRANS ("Jun"), TRANS ("Jul"), TRANS ("Aug"),
                                    TRANS ("Sep"), TRANS ("Oct"), TRANS ("Nov"), TRANS ("Dec") };

    auto words = juce::StringArray::fromTokens (date, " ", {});
    for (auto& word : words)
        for (size_t month = 0; month < std::size (kEnglishMonths); ++month)
            if (word == kEnglishMonths[month])
                word = months[month];

    return words.joinIntoString (" ");
}

void SynthLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                           const juce::String& filename, juce::Image* icon,
                                           const juce::String& fileSizeDescription,
                                           const juce::String& fileTimeDescription, bool isDirectory,
                                           bool isItemSelected, int itemIndex,
                                           juce::DirectoryContentsDisplayComponent& display)
{
    // Only the date column changes; everything else is the base class's row.
    juce::LookAndFeel_V2::drawFileBrowserRow (g, width, height, file, filename, icon, fileSizeDescription,
                                              translateMonthNames (fileTimeDescription), isDirectory,
                                              isItemSelected, itemIndex, display);
}

//==============================================================================
juce::Font SynthLookAndFeel::getPopupMenuFont()
{
    return popupMenuFont;
}

void SynthLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int,
                                                  int& idealWidth, int& idealHeight)
{
    const auto font = getPopupMenuFont();
    // Separators are 10 px tall. Items are 1.3 times the font height, so an 11 px font gives 14
    // px, and the width adds one item height of margin on each side of the text.
    idealHeight = isSeparator ? 10 : juce::roundToInt (font.getHeight() * 1.3f);
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

void SynthLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (juce::Colour (0xffebebeb));
}

//==============================================================================
juce::Font SynthLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // This is the same name test as in fitWidestItem, so audio and preset boxes keep their own
    // font, unshrunk.
    const auto name = box.getName();

    if (isAudioSettingsBox (name))
        return audioBoxFont;

    if (name == "presetBox")
        return presetBoxFont;

    return comboBoxFont;
}

void SynthLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int top = isAudioSettingsBox (box.getName()) ? 2 : 1;
    // The label leaves room for the arrow on the right, with a width of the box's width minus its
    // height plus 3; audio boxes sit one pixel lower.
    label.setBounds (1, top, box.getWidth() - box.getHeight() + 3, box.getHeight() - 2);
    // The font is fitted to the label's inner width after its border. That width depends on the
    // bounds just set, so setBounds must come first.
    label.setFont (fitWidestItem (box, getComboBoxFont (box), label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth()));
}

//==============================================================================
void SynthLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                        double progress, const juce::String& text)
{
    const auto background = bar.findColour (juce::ProgressBar::backgroundColourId);
    const auto foreground = bar.findColour (juce::ProgressBar::foregroundColourId);

    g.setColour (background);
    g.fillRoundedRectangle (area (0.0f, 0.0f, (float) width, (float) height), kProgressCorner);

    // A progress in [0, 1) draws a proportional fill. Negative values, the framework's
    // indeterminate case, and finished bars draw moving stripes instead.
    if (progress >= 0.0 && progress < 1.0)
    {
        g.setColour (foreground);
        // For example, width 100 at progress 0.4 fills 39 px; jmax keeps a tiny progress from
        // giving a negative width.
        g.fillRoundedRectangle (area (1.0f, 1.0f, (float) juce::jmax (0, (int) (width * progress - 1.0)), (float) (height - 2)),
                                kProgressCorner);
    }
    else
    {
        // Stripes repeat every two bar heights, each leaning by half a period.
        const int stripeWidth = 2 * height;

        // Bars too small for stripes draw none, and the stripeWidth check also keeps the modulo
        // below from dividing by zero.
        if (stripeWidth > 0 && width > 2 && height > 2)
        {
            // The offset advances one pixel every 15 ms and wraps at the period, so each repaint
            // shifts the stripes.
            const int offset = (int) ((juce::Time::getMillisecondCounter() / 15) % (juce::uint32) stripeWidth);
            juce::Path stripes;

            // The loop starts one offset left of zero and runs a period past the width, so the
            // slanted edges cover both ends.
            for (float px = (float) -offset; px < (float) (width + stripeWidth); px += (float) stripeWidth)
                stripes.addQuadrilateral (px, 0.0f, px + (float) stripeWidth * 0.5f, 0.0f,
                                          px, (float) height, px - (float) stripeWidth * 0.5f, (float) height);

            // The stripes take their colour from a rounded foreground picture tiled at 85%
            // opacity, so the pattern keeps the bar's rounded corners.
            juce::Image fill (juce::Image::ARGB, width, height, true);
            {
                juce::Graphics fillGraphics (fill);
                fillGraphics.setColour (foreground);
                fillGraphics.fillRoundedRectangle (area (1.0f, 1.0f, (float) (width - 2), (float) (height - 2)), kProgressCorner);
            }

            g.setTiledImageFill (fill, 0, 0, 0.85f);
            g.fillPath (stripes);
        }
    }

    if (text.isNotEmpty())
    {
        // The text colour contrasts with both bar colours, and its height is 60% of the bar's: a
        // 20 px bar gives 12 px text.
        g.setColour (juce::Colour::contrasting (background, foreground));
        g.setFont ((float) height * 0.6f);
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
    }
}
