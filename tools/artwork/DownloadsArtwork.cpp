#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"

using namespace ArtworkStyle;

/*  The pictures of the lesson-pack download window: its background, the frame
    behind the list of packs, the row buttons (download, pause, continue,
    remove, update; normal and pressed) and the close key.
*/
namespace
{
    using R = juce::Rectangle<float>;

    void drawKey (juce::Graphics& g, R bounds, const juce::String& word, float textHeight, bool pressed)
    {
        drawWordedKey (g, bounds, word, textHeight, pressed, 1.0f, 5.0f);
    }
}

void addDownloadsArtwork (ArtworkCatalogue& catalogue)
{
    catalogue.add ("downloads/download_background.png", 496, 325, [] (juce::Graphics& g, R b, int)
    {
        // Opaque: a translucent top-level window shows black without a compositor.
        g.setGradientFill (vertical (Palette::panelMid, Palette::panelDark, b));
        g.fillRect (b);
        auto rule = juce::ColourGradient (Palette::accent.withAlpha (0.0f), 40.0f, 0.0f,
                                          Palette::accent.withAlpha (0.0f), b.getRight() - 40.0f, 0.0f, false);
        rule.addColour (0.5, Palette::accent);
        g.setGradientFill (rule);
        g.fillRect (R (40.0f, 31.0f, b.getWidth() - 80.0f, 1.0f));
    });

    catalogue.add ("downloads/download_list_frame.png", 240, 130, [] (juce::Graphics& g, R b, int)
    {
        g.setColour (Palette::bezel);
        g.fillRoundedRectangle (b, 6.0f);
        drawLightPanel (g, b.reduced (3.0f), 5.0f);
    });

    for (const bool pressed : { false, true })
    {
        const juce::String suffix = pressed ? "_pressed" : "";
        for (const auto* word : { "download", "pause", "continue", "remove", "update" })
            catalogue.addWorded ("downloads/download_" + juce::String (word) + suffix + ".png", 70, 40,
                                 juce::String (word).toUpperCase(), [pressed] (juce::Graphics& g, R b, const juce::String& caption)
                                 { drawKey (g, b, caption, 10.0f, pressed); });

        catalogue.addWorded ("downloads/download_close" + suffix + ".png", 100, 45, "CLOSE",
                             [pressed] (juce::Graphics& g, R b, const juce::String& caption) { drawKey (g, b, caption, 13.0f, pressed); });
    }
}
