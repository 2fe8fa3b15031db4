#include "support/ScreenChecks.h"

namespace
{
float luminance (juce::Colour c)
{
    return 0.2126f * c.getFloatRed() + 0.7152f * c.getFloatGreen() + 0.0722f * c.getFloatBlue();
}

constexpr juce::uint8 kInkAlpha = 160;
constexpr float kVisibleStep = 0.25f;
constexpr float kAnySqueeze = 0.01f;
} // namespace

float ScreenChecks::visibleStrokeShare (juce::Component& host, juce::Label& caption)
{
    const auto strokes = caption.createComponentSnapshot (caption.getLocalBounds(), true, 1.0f);
    const auto area = host.getLocalArea (&caption, caption.getLocalBounds());
    const auto withCaption = host.createComponentSnapshot (area);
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

    return first < 0 ? juce::Range<int>() : juce::Range<int> (origin.y + first, origin.y + last + 1);
}

bool ScreenChecks::drawsWholeText (juce::Label& label)
{
    const auto asShown = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
    const auto allowedScale = label.getMinimumHorizontalScale();
    label.setMinimumHorizontalScale (kAnySqueeze);
    const auto squeezedAtWill = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
    label.setMinimumHorizontalScale (allowedScale);

    for (int y = 0; y < asShown.getHeight(); ++y)
        for (int x = 0; x < asShown.getWidth(); ++x)
            if (asShown.getPixelAt (x, y) != squeezedAtWill.getPixelAt (x, y))
                return false;

    return true;
}
