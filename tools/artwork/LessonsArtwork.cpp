/*
 * Registers the lesson screens' pictures with the catalogue, each entry being a name, a pixel size
 * and a lambda that paints it. Two local wrappers in addLessonsArtwork add the folder, the name
 * prefix and the extension. One loop over the up and down states builds every key in both states.
 * The helpers above each paint one kind of picture into the bounds they are given, and the stamp
 * and the small star change the graphics transform before drawing.
 */
#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"
#include "ShellShapes.h"

#include "controls/FontFaces.h"

using namespace ArtworkStyle;
using namespace ShellShapes;

/*  The lesson screens' pictures (resources/images/lessons, every name prefixed
    `lessons_`): the lesson screen's view keys, the challenge's keys under the
    synthesizer, the hidden-patch cover's screw and stamp, the finish panel and
    its keys, and the task screen's next key. Same slate faces and cyan light as
    the shell; a chosen key carries a green bar.
*/
namespace
{
    using R = juce::Rectangle<float>;

    /** A word key with the accent faces (the keys that move the lesson on). */
    void drawAccentKey (juce::Graphics& g, R bounds, const juce::String& word, bool down)
    {
        // Pressing swaps the two accent shades, so a down key's gradient runs the other way; its
        // text also dims slightly.
        const KeyShades shades = down ? KeyShades { Palette::shellAccentDeep, Palette::shellAccent }
                                      : KeyShades { Palette::shellAccent, Palette::shellAccentDeep };
        drawWordKey (g, bounds, word, shades, down ? juce::Colour (0xffe0e0e0) : juce::Colours::white);
    }

    /** A word key that can be the chosen one of a pair: chosen keys carry a green bar and bright text.
        A long single word is narrowed to fit the key rather than cut. */
    void drawChoiceKey (juce::Graphics& g, R bounds, const juce::String& word, bool chosen, bool down)
    {
        // A chosen key gives up its bottom 4 pixels to the green bar: for a 108 x 35 key the face
        // is 108 x 31, and the bar is 96 x 4 at y 31, inset 6 pixels on each side.
        const auto face = bounds.withTrimmedBottom (chosen ? 4.0f : 0.0f);
        const auto text = chosen ? Palette::shellAccentBright : Palette::shellText;
        // Captions with a space go through drawWordKey; a single word is drawn here at a fixed
        // 12-pixel height, in the face less 6 pixels at each side.
        if (word.containsChar (' '))
        {
            drawWordKey (g, face, word, keyShades (down), text);
        }
        else
        {
            const auto shades = keyShades (down);
            drawFace (g, face, shades.top, shades.bottom);
            drawCaption (g, word, face.reduced (6.0f, 0.0f), 12.0f, text, true);
        }
        if (chosen)
        {
            g.setColour (Palette::correct);
            g.fillRoundedRectangle (bounds.removeFromBottom (4.0f).reduced (6.0f, 0.0f), 1.5f);
        }
    }

    void drawScrewHead (juce::Graphics& g, R bounds)
    {
        // fillAll covers the whole clip region in the light colour first, so the corners around
        // the round head are opaque rather than transparent.
        g.setColour (juce::Colour (0xfff6f6f6));
        g.fillAll();
        const auto head = bounds.reduced (0.5f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd0d0d0), head.getX(), head.getY(),
                                                 juce::Colour (0xff7a7a7a), head.getRight(), head.getBottom(), false));
        g.fillEllipse (head);
        g.setColour (juce::Colour (0xff4a4a4a));
        g.drawLine (head.getX() + 1.5f, head.getCentreY(), head.getRight() - 1.5f, head.getCentreY(), 1.0f);
    }

    /** The word HIDDEN in black inside a dashed frame, tilted like a rubber stamp, on transparency. */
    void drawHiddenStamp (juce::Graphics& g, R bounds, const juce::String& caption)
    {
        const auto centre = bounds.getCentre();
        // Rotates by -0.14 radians about the centre, so every later fill here is tilted; the 250 x
        // 110 frame then spans about 263 x 144, which still fits inside the 311 x 206 canvas.
        g.addTransform (juce::AffineTransform::rotation (-0.14f, centre.x, centre.y));

        const auto frame = bounds.withSizeKeepingCentre (250.0f, 110.0f);
        juce::Path outline;
        outline.addRoundedRectangle (frame, 8.0f);
        juce::Path dashed;
        const float dashes[] = { 14.0f, 7.0f };
        // The dashed stroke comes back as an outline path, so it is filled rather than stroked:
        // 14-pixel dashes with 7-pixel gaps, 5 pixels wide.
        juce::PathStrokeType (5.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (juce::Colours::black);
        g.fillPath (dashed);

        // The caption box is the frame less 14 pixels at each side and 18 at top and bottom,
        // giving 222 x 74 for the 70-pixel text.
        drawCaption (g, caption, frame.reduced (14.0f, 18.0f), 70.0f, juce::Colours::black, true);
    }

    void drawFinishPanel (juce::Graphics& g, R bounds, const juce::String& caption)
    {
        g.setColour (juce::Colour (0xffe9e9e9));
        g.fillRoundedRectangle (bounds, 10.0f);
        g.setColour (Palette::shellAccentDeep);
        g.drawRoundedRectangle (bounds.reduced (1.5f), 9.0f, 3.0f);
        g.setColour (juce::Colour (0xffd2d2d2));
        // The caption strip sits 12 pixels in from the top, left and right edges and is 22 pixels
        // high; on the 603 x 274 panel it is 579 x 22 at (12, 12).
        g.fillRoundedRectangle (bounds.reduced (12.0f).withHeight (22.0f), 4.0f);
        drawCaption (g, caption, bounds.reduced (12.0f).withHeight (22.0f), 14.0f, juce::Colour (0xff434343), true);
    }

    void drawEmptyStarRow (juce::Graphics& g, R bounds)
    {
        g.setColour (juce::Colour (0xffc4c4c4));
        g.fillRoundedRectangle (bounds, 4.0f);
        g.setColour (juce::Colour (0xff9a9a9a));
        g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);
    }

    void drawSmallStar (juce::Graphics& g, R bounds)
    {
        // Maps a 28 x 27 drawing space onto the bounds size: for the 18 x 18 star that is about
        // 0.64 across by 0.67 down.
        g.addTransform (juce::AffineTransform::scale (bounds.getWidth() / 28.0f, bounds.getHeight() / 27.0f));
        drawStar (g);
    }
} // namespace

void addLessonsArtwork (ArtworkCatalogue& catalogue)
{
    // Both wrappers add the folder, the lessons_ prefix and the extension, so
    // demonstration_selected_down becomes lessons/lessons_demonstration_selected_down.png.
    const auto add = [&catalogue] (const juce::String& name, int width, int height, ArtworkCatalogue::DrawFunction draw)
    {
        catalogue.add ("lessons/lessons_" + name + ".png", width, height, std::move (draw));
    };
    const auto addWorded = [&catalogue] (const juce::String& name, int width, int height, const juce::String& caption,
                                         ArtworkCatalogue::CaptionDrawFunction draw)
    {
        catalogue.addWorded ("lessons/lessons_" + name + ".png", width, height, caption, std::move (draw));
    };

    // Every key below is registered twice, with normal or down in its name.
    for (const bool down : { false, true })
    {
        const juce::String state (down ? "down" : "normal");
        const auto shades = keyShades (down);

        // Lesson screen: the two view keys, plain and chosen.
        for (const bool chosen : { false, true })
        {
            // Four view keys, each plain or chosen and in two states, make 16 images; the chosen
            // ones carry selected_ in their names.
            const juce::String choice (chosen ? "selected_" : "");
            const auto choiceKey = [chosen, down] (juce::Graphics& g, R b, const juce::String& caption)
            { drawChoiceKey (g, b, caption, chosen, down); };
            addWorded ("demonstration_" + choice + state, 108, 35, "DEMONSTRATION", choiceKey);
            addWorded ("challenge_" + choice + state, 108, 35, "CHALLENGE", choiceKey);
            addWorded ("my_patch_" + choice + state, 85, 45, "MY PATCH", choiceKey);
            addWorded ("hidden_patch_" + choice + state, 85, 45, "HIDDEN PATCH", choiceKey);
        }

        const auto plainKey = [shades] (juce::Graphics& g, R b, const juce::String& caption)
        { drawWordKey (g, b, caption, shades, Palette::shellText); };
        const auto accentKey = [down] (juce::Graphics& g, R b, const juce::String& caption)
        { drawAccentKey (g, b, caption, down); };

        // Challenge keys.
        for (const juce::String word : { "reset", "hint", "fav", "next" })
            addWorded (word + "_small_" + state, 57, 32, word.toUpperCase(), plainKey);
        addWorded ("try_again_" + state, 85, 44, "TRY AGAIN", plainKey);
        // next appears both here and in the small list; the _small_ infix keeps the two file names
        // apart.
        for (const juce::String word : { "start", "submit", "next", "finish" })
            addWorded (word + "_" + state, 85, 44, word.toUpperCase(), accentKey);

        // Finish panel keys.
        addWorded ("next_lesson_" + state, 107, 71, "NEXT LESSON", accentKey);
        addWorded ("repeat_large_" + state, 107, 71, "REPEAT LESSON", accentKey);
        addWorded ("repeat_small_" + state, 85, 44, "REPEAT LESSON", plainKey);
        addWorded ("exit_" + state, 85, 44, "EXIT", plainKey);
        // The share keys use add rather than addWorded, so their single letter is fixed inside the
        // lambda instead of being passed in as a caption.
        add ("share_a_" + state, 57, 32, [shades] (juce::Graphics& g, R b, int)
             { drawWordKey (g, b, "f", shades, Palette::shellAccentBright); });
        add ("share_b_" + state, 57, 32, [shades] (juce::Graphics& g, R b, int)
             { drawWordKey (g, b, "t", shades, Palette::shellAccentBright); });
    }

    // Hidden-patch cover.
    add ("screw", 8, 9, [] (juce::Graphics& g, R b, int) { drawScrewHead (g, b); });
    addWorded ("hidden_stamp", 311, 206, "HIDDEN", [] (juce::Graphics& g, R b, const juce::String& caption)
               { drawHiddenStamp (g, b, caption); });

    // Finish panel.
    addWorded ("finish_panel", 603, 274, "LESSON COMPLETE", [] (juce::Graphics& g, R b, const juce::String& caption)
               { drawFinishPanel (g, b, caption); });
    add ("star_row_empty", 49, 18, [] (juce::Graphics& g, R b, int) { drawEmptyStarRow (g, b); });
    add ("star_small", 18, 18, [] (juce::Graphics& g, R b, int) { drawSmallStar (g, b); });
}
