/*
 * Registers the online screens' pictures with the catalogue: each add call pairs an embedded file
 * name and a pixel size with a lambda that paints the picture into bounds of that size. addWorded
 * does the same for keys, whose painter receives the caption to draw. Every lambda here ignores
 * its trailing int argument.
 */
#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"

using namespace ArtworkStyle;

/*  The pictures of the feedback forms (background, message field, submit and
    close keys) and of the About window (background, product mark, close key
    and the two layers behind its text box). The forms sit 15 pixels down in a
    303-pixel window, so their keys stay within the 288 pixels left visible.
*/
namespace
{
    using R = juce::Rectangle<float>;

    // Fixes drawWordedKey's last two arguments, so all six feedback and About keys share one look
    // and differ only in caption, text height and pressed state.
    void drawKey (juce::Graphics& g, R bounds, const juce::String& word, float textHeight, bool pressed)
    {
        drawWordedKey (g, bounds, word, textHeight, pressed, 1.0f, 5.0f);
    }

    void drawLightBackground (juce::Graphics& g, R b)
    {
        g.setGradientFill (vertical (Palette::lightFace, Palette::lightFaceShade, b));
        g.fillRect (b);
        g.setColour (Palette::lightEdge);
        g.drawRect (b, 1.0f);
    }
}

void addOnlineArtwork (ArtworkCatalogue& catalogue)
{
    catalogue.add ("online/feedback_background.png", 500, 303, [] (juce::Graphics& g, R b, int)
    {
        drawLightBackground (g, b);
    });

    catalogue.add ("online/feedback_text_box.png", 459, 158, [] (juce::Graphics& g, R b, int)
    {
        g.setColour (juce::Colours::white);
        // Inset by one pixel so the one-pixel edge, which is centred on the rounded outline, lies
        // wholly inside the 459 × 158 canvas.
        g.fillRoundedRectangle (b.reduced (1.0f), 4.0f);
        g.setColour (Palette::lightEdge);
        g.drawRoundedRectangle (b.reduced (1.0f), 4.0f, 1.0f);
    });

    catalogue.add ("online/about_background.png", 600, 300, [] (juce::Graphics& g, R b, int)
    {
        g.setGradientFill (vertical (Palette::lightFace, Palette::lightFaceShade, b));
        g.fillRect (b);
        // The rule is transparent at both ends, x 280 and x 600, and fully accent-coloured at 0.3
        // of the span, which is x 280 + 0.3 × 320 = 376; it is one pixel tall at y 108.
        auto rule = juce::ColourGradient (Palette::accent.withAlpha (0.0f), 280.0f, 0.0f,
                                          Palette::accent.withAlpha (0.0f), 600.0f, 0.0f, false);
        rule.addColour (0.3, Palette::accent);
        g.setGradientFill (rule);
        g.fillRect (R (280.0f, 108.0f, 320.0f, 1.0f));
    });

    catalogue.add ("online/about_logo.png", 240, 240, [] (juce::Graphics& g, R b, int)
    {
        // A knob face with a sine and a saw: the product's mark.
        const auto disc = b.reduced (8.0f);
        g.setColour (Palette::bezel);
        g.fillEllipse (disc);
        g.setGradientFill (vertical (Palette::capTop, Palette::capBottom, disc));
        g.fillEllipse (disc.reduced (6.0f));
        juce::Path wave;
        const auto waveArea = disc.reduced (44.0f);
        // 65 points: the first half traces one full sine cycle and the second half is a straight
        // ramp from -1 to 1 (i = 48 gives phase 0.75, so 4 × 0.25 - 1 = 0). Subtracting from the
        // centre makes positive values go up.
        for (int i = 0; i <= 64; ++i)
        {
            const float x = waveArea.getX() + waveArea.getWidth() * (float) i / 64.0f;
            const float phase = (float) i / 64.0f;
            const float y = waveArea.getCentreY()
                            - waveArea.getHeight() * 0.35f
                                  * (phase < 0.5f ? std::sin (phase * 4.0f * juce::MathConstants<float>::pi)
                                                  : 2.0f * (phase - 0.5f) * 2.0f - 1.0f);
            i == 0 ? wave.startNewSubPath (x, y) : wave.lineTo (x, y);
        }
        g.setColour (Palette::accent);
        g.strokePath (wave, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });

    catalogue.add ("online/about_text_back.png", 240, 90, [] (juce::Graphics& g, R b, int)
    {
        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.fillRoundedRectangle (b.reduced (1.0f), 4.0f);
    });

    catalogue.add ("online/about_text_frame.png", 240, 90, [] (juce::Graphics& g, R b, int)
    {
        g.setColour (Palette::lightEdge);
        g.drawRoundedRectangle (b.reduced (1.0f), 4.0f, 1.0f);
    });

    for (const bool pressed : { false, true })
    {
        const juce::String suffix = pressed ? "_pressed" : "";
        // A factory that captures the pressed state and a text height, so each key below gets its
        // own caption painter.
        const auto key = [pressed] (float textHeight)
        {
            return [pressed, textHeight] (juce::Graphics& g, R b, const juce::String& caption) { drawKey (g, b, caption, textHeight, pressed); };
        };
        catalogue.addWorded ("online/feedback_submit" + suffix + ".png", 88, 34, "SUBMIT", key (12.0f));
        catalogue.addWorded ("online/feedback_close" + suffix + ".png", 66, 30, "CLOSE", key (11.0f));
        catalogue.addWorded ("online/about_close" + suffix + ".png", 70, 30, "CLOSE", key (11.0f));
    }
}
