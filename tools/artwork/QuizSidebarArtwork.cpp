#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"
#include "ShellShapes.h"

using namespace ArtworkStyle;
using namespace ShellShapes;

/*  The course screens' pictures (resources/images/lessons, every name prefixed
    `lessons_`): the table of contents (divider, level arrows, star bar, launch
    key, lock, stars, progress mark), the quiz's answer rows and the favourite
    dialog's face and cancel key. The slate and cyan of the shell; the quiz's
    NEXT, FINISH and exit keys and the dialog's SAVE key are the lesson
    screens' and the standalone screen's own.
*/
namespace
{
    using R = juce::Rectangle<float>;

    void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c,
                       juce::Colour colour)
    {
        juce::Path path;
        path.addTriangle (a, b, c);
        g.setColour (colour);
        g.fillPath (path);
    }

    /** A five-pointed star filling the bounds. */
    juce::Path starPath (R bounds)
    {
        juce::Path star;
        star.addStar (bounds.getCentre().translated (0.0f, 0.5f), 5, bounds.getHeight() * 0.22f,
                      bounds.getHeight() * 0.5f);
        return star;
    }

    void drawArrow (juce::Graphics& g, bool open)
    {
        if (open)
            fillTriangle (g, { 0.5f, 2.0f }, { 8.5f, 2.0f }, { 4.5f, 8.0f }, Palette::shellAccent);
        else
            fillTriangle (g, { 2.0f, 0.5f }, { 8.0f, 4.5f }, { 2.0f, 8.5f }, Palette::shellAccent);
    }

    void drawBarTrack (juce::Graphics& g, R b)
    {
        g.setColour (juce::Colour (0xff0d1013));
        g.fillRoundedRectangle (b, 3.0f);
    }

    void drawBarFill (juce::Graphics& g, R b)
    {
        g.setGradientFill (vertical (Palette::shellAccentBright, Palette::shellAccentDeep, b));
        g.fillRoundedRectangle (b.reduced (1.0f), 2.5f);
    }

    void drawBarFrame (juce::Graphics& g, R b)
    {
        g.setColour (Palette::shellEdge);
        g.drawRoundedRectangle (b.reduced (0.5f), 3.0f, 1.0f);
    }

    /** The small launch key: a cyan "GO" with a play mark, darker when pressed. */
    void drawGoKey (juce::Graphics& g, R b, bool down, const juce::String& caption)
    {
        g.setGradientFill (vertical (down ? Palette::shellPressed : Palette::shellMid,
                                     down ? Palette::shellMid : Palette::shellDark, b));
        g.fillRoundedRectangle (b.reduced (0.5f), 3.5f);
        g.setColour (Palette::shellEdge);
        g.drawRoundedRectangle (b.reduced (0.5f), 3.5f, 1.0f);

        const auto ink = down ? Palette::shellAccentDeep : Palette::shellAccentBright;
        drawCaption (g, caption, R (3.0f, 2.0f + (down ? 1.0f : 0.0f), 17.0f, 15.0f), 10.0f, ink, true);
        const float y = b.getCentreY() + (down ? 1.0f : 0.0f);
        fillTriangle (g, { 20.5f, y - 4.0f }, { 26.5f, y }, { 20.5f, y + 4.0f }, ink);
    }

    void drawLock (juce::Graphics& g, R b)
    {
        g.setColour (juce::Colour (0xffb0b6bd));
        g.drawRoundedRectangle (R (3.5f, 1.5f, 6.0f, 8.0f), 3.0f, 1.6f);
        g.setGradientFill (vertical (juce::Colour (0xffd8dce0), juce::Colour (0xff8d949c), b));
        g.fillRoundedRectangle (R (1.0f, 6.0f, 11.0f, 9.0f), 1.5f);
        g.setColour (Palette::shellDark);
        g.fillRect (R (6.0f, 9.0f, 1.0f, 3.0f));
    }

    void drawStarTrack (juce::Graphics& g, R b)
    {
        for (int i = 0; i < 3; ++i)
        {
            g.setColour (juce::Colour (0xff1f2327));
            g.fillPath (starPath (R (i * 13.0f - 1.0f, -1.0f, 14.0f, 13.0f)));
        }
        juce::ignoreUnused (b);
    }

    void drawStar (juce::Graphics& g, R b)
    {
        const auto star = starPath (b.reduced (0.5f));
        g.setColour (Palette::shellAccentBright);
        g.fillPath (star);
        g.setColour (juce::Colour (0xff2a7a96));
        g.strokePath (star, juce::PathStrokeType (1.0f));
    }

    /** A half-filled amber circle: the challenge was left half-way. */
    void drawProgressMark (juce::Graphics& g, R b)
    {
        const auto circle = b.reduced (1.0f);
        g.setColour (Palette::accent);
        g.drawEllipse (circle, 1.5f);
        juce::Path half;
        half.addPieSegment (circle.reduced (2.0f), 0.0f, juce::MathConstants<float>::pi, 0.0f);
        g.fillPath (half);
    }

    /** An answer row: a light face under the dark answer text, green or red for the right and the wrong answer. */
    void drawAnswerRow (juce::Graphics& g, R b, juce::Colour top, juce::Colour bottom)
    {
        drawFace (g, b.reduced (1.0f, 2.0f), top, bottom, Palette::lightEdge);
    }

    /** The favourite dialog's face: a light panel with a groove under the title. */
    void drawFavoriteBackground (juce::Graphics& g, R b)
    {
        drawLightPanel (g, b, 0.0f);
        g.setColour (Palette::lightEdge);
        g.fillRect (R (20.0f, 60.0f, b.getWidth() - 40.0f, 1.0f));
        g.setColour (Palette::accent);
        g.fillRect (R (20.0f, 61.0f, 60.0f, 2.0f));
    }
}

void addQuizSidebarArtwork (ArtworkCatalogue& catalogue)
{
    // Embedded names share one namespace with the other folders' pictures, hence the prefix.
    const auto add = [&catalogue] (const juce::String& name, int width, int height, ArtworkCatalogue::DrawFunction draw)
    {
        catalogue.add ("lessons/lessons_" + name + ".png", width, height, std::move (draw));
    };

    // Table of contents.
    add ("sidebar_divider", 9, 638, [] (juce::Graphics& g, R b, int)
         {
             g.setGradientFill (juce::ColourGradient (Palette::shellEdge, 0.0f, 0.0f, Palette::shellDark, b.getRight(), 0.0f, false));
             g.fillAll();
             g.setColour (Palette::shellAccentDeep);
             g.fillRect (R (3.0f, 0.0f, 1.0f, b.getHeight()));
         });
    add ("sidebar_arrow_closed", 9, 9, [] (juce::Graphics& g, R, int) { drawArrow (g, false); });
    add ("sidebar_arrow_open", 9, 9, [] (juce::Graphics& g, R, int) { drawArrow (g, true); });
    add ("sidebar_bar_track", 40, 13, [] (juce::Graphics& g, R b, int) { drawBarTrack (g, b); });
    add ("sidebar_bar_fill", 40, 13, [] (juce::Graphics& g, R b, int) { drawBarFill (g, b); });
    add ("sidebar_bar_frame", 40, 13, [] (juce::Graphics& g, R b, int) { drawBarFrame (g, b); });
    for (const bool down : { false, true })
        catalogue.addWorded (juce::String ("lessons/lessons_sidebar_go_") + (down ? "down" : "normal") + ".png", 30, 19, "GO",
                             [down] (juce::Graphics& g, R b, const juce::String& caption) { drawGoKey (g, b, down, caption); });
    add ("sidebar_lock", 13, 15, [] (juce::Graphics& g, R b, int) { drawLock (g, b); });
    add ("sidebar_star_track", 39, 12, [] (juce::Graphics& g, R b, int) { drawStarTrack (g, b); });
    add ("sidebar_star", 15, 14, [] (juce::Graphics& g, R b, int) { drawStar (g, b); });
    add ("sidebar_progress_mark", 12, 12, [] (juce::Graphics& g, R b, int) { drawProgressMark (g, b); });

    // Quiz.
    add ("quiz_row", 574, 40, [] (juce::Graphics& g, R b, int)
         { drawAnswerRow (g, b, Palette::lightFace, Palette::lightFaceShade.darker (0.08f)); });
    add ("quiz_row_correct", 574, 40, [] (juce::Graphics& g, R b, int)
         { drawAnswerRow (g, b, Palette::correct.brighter (0.5f), Palette::correct); });
    add ("quiz_row_wrong", 574, 40, [] (juce::Graphics& g, R b, int)
         { drawAnswerRow (g, b, Palette::wrong.brighter (0.5f), Palette::wrong); });

    for (const bool down : { false, true })
        catalogue.addWorded (juce::String ("lessons/lessons_favorite_cancel_") + (down ? "down" : "normal") + ".png", 57, 32,
                             "CANCEL", [down] (juce::Graphics& g, R b, const juce::String& caption)
                             { drawWordKey (g, b, caption, keyShades (down), Palette::shellText); });

    // Favourite dialog.
    add ("favorite_background", 450, 145, [] (juce::Graphics& g, R b, int) { drawFavoriteBackground (g, b); });
}
