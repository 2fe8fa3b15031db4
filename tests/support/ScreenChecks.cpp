/*
 * Judges rendered components by their pixels. Each check takes component snapshots, sometimes
 * changes one property between two of them (a caption's visibility, a label's minimum horizontal
 * scale) and restores it, then compares the pictures pixel by pixel. The dialog check also
 * compares a snapshot with a capture of the real display.
 */
#include "support/ScreenChecks.h"

#include "support/DisplayCapture.h"

namespace
{
float luminance (juce::Colour c)
{
    // Rec. 709 luminance weights on the colour's components, from 0 for black to 1 for white.
    return 0.2126f * c.getFloatRed() + 0.7152f * c.getFloatGreen() + 0.0722f * c.getFloatBlue();
}

// A caption pixel counts as ink at alpha 160 of 255 or above, so faint anti-aliased edges are left
// out.
constexpr juce::uint8 kInkAlpha = 160;
// A stroke shows when it changes brightness by more than a quarter of the full range.
constexpr float kVisibleStep = 0.25f;
// A minimum scale of 1% lets the label squeeze its text as far as it needs.
constexpr float kAnySqueeze = 0.01f;
} // namespace

float ScreenChecks::visibleStrokeShare (juce::Component& host, juce::Label& caption)
{
    // All three snapshots have the caption's size, so the same (x, y) is the same spot in each of
    // them.
    const auto strokes = caption.createComponentSnapshot (caption.getLocalBounds(), true, 1.0f);
    const auto area = host.getLocalArea (&caption, caption.getLocalBounds());
    const auto withCaption = host.createComponentSnapshot (area);
    // With the caption hidden, the host shows what lies behind it; the caption is shown again
    // right after.
    caption.setVisible (false);
    const auto without = host.createComponentSnapshot (area);
    caption.setVisible (true);

    int ink = 0, shown = 0;
    for (int y = 0; y < strokes.getHeight(); ++y)
        for (int x = 0; x < strokes.getWidth(); ++x)
        {
            if (strokes.getPixelAt (x, y).getAlpha() < kInkAlpha)
                continue;

            ++ink;
            if (std::abs (luminance (withCaption.getPixelAt (x, y)) - luminance (without.getPixelAt (x, y))) > kVisibleStep)
                ++shown;
        }

    // For example, 200 ink pixels of which 150 change by more than 0.25 give 0.75; a caption with
    // no ink gives 0.
    return ink > 0 ? (float) shown / (float) ink : 0.0f;
}

juce::Range<int> ScreenChecks::inkRows (juce::Component& host, juce::Label& caption)
{
    const auto strokes = caption.createComponentSnapshot (caption.getLocalBounds(), true, 1.0f);
    const auto origin = host.getLocalPoint (&caption, juce::Point<int>());
    int first = -1, last = -1;

    for (int y = 0; y < strokes.getHeight(); ++y)
        for (int x = 0; x < strokes.getWidth(); ++x)
            if (strokes.getPixelAt (x, y).getAlpha() >= kInkAlpha)
            {
                first = first < 0 ? y : first;
                last = y;
            }

    // The end is exclusive: ink in caption rows 3 to 7 with the caption's top at host row 40 gives
    // 43 to 48.
    return first < 0 ? juce::Range<int>() : juce::Range<int> (origin.y + first, origin.y + last + 1);
}

bool ScreenChecks::drawsWholeText (juce::Label& label)
{
    const auto asShown = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
    const auto allowedScale = label.getMinimumHorizontalScale();
    // A label that neither squeezes beyond its limit nor elides draws the same with the limit
    // loosened, so any differing pixel means the shown text was cut.
    label.setMinimumHorizontalScale (kAnySqueeze);
    const auto squeezedAtWill = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
    label.setMinimumHorizontalScale (allowedScale);

    for (int y = 0; y < asShown.getHeight(); ++y)
        for (int x = 0; x < asShown.getWidth(); ++x)
            if (asShown.getPixelAt (x, y) != squeezedAtWill.getPixelAt (x, y))
                return false;

    return true;
}

bool ScreenChecks::showsCentredOver (juce::ResizableWindow& dialog, juce::Component& window, juce::String& detail)
{
    constexpr int kMostOffCentre = 2;
    const auto dialogBounds = dialog.getScreenBounds();
    const auto windowCentre = window.getScreenBounds().getCentre();
    detail = "dialog " + dialogBounds.toString() + ", main window " + window.getScreenBounds().toString();

    auto* content = dialog.getContentComponent();
    // Fails when there is no content, or when the centres are more than 2 pixels apart in
    // straight-line distance.
    if (content == nullptr || dialogBounds.getCentre().getDistanceFrom (windowCentre) > kMostOffCentre)
        return false;

    const auto face = content->createComponentSnapshot (content->getLocalBounds());
    const auto contentOrigin = content->getScreenPosition();
    // This reads the real display, so a dialog that is covered or not yet drawn fails the check.
    const auto shown = captureDisplayArea (content->getScreenBounds());
    if (!shown.isValid())
        return false;

    for (const auto offset : {juce::Point<int>(), juce::Point<int> (-100, -50), juce::Point<int> (120, 60)})
    {
        // Each screen point is turned into content coordinates; it must lie in the content, and
        // the display pixel there must equal the snapshot's pixel exactly.
        const auto inContent = windowCentre + offset - contentOrigin;
        if (!content->getLocalBounds().contains (inContent) ||
            shown.getPixelAt (inContent.x, inContent.y) != face.getPixelAt (inContent.x, inContent.y))
            return false;
    }
    return true;
}
