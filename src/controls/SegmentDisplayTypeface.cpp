/*
 * A custom typeface that draws letters, digits and a set of marks as fourteen-segment display
 * glyphs, built as paths the first time each character is asked for. loadGlyphIfPossible sends a
 * character to findDisplayGlyph, which folds it to one case and tries three tables in turn: the
 * segment table, the accented-letter table (the base letter's segments plus a stroked accent),
 * then the narrow-mark table. Any other character is taken from the fallback typeface, scaled so
 * that its capital H matches the cell's height. All geometry is in units of the font height, with
 * y negative above the baseline.
 */
#include "controls/SegmentDisplayTypeface.h"

#include <map>
#include <optional>

namespace
{
// Proportions of the font height. A cell holds the fourteen bars; above it lies a
// strip for accents, below the baseline room for the tails of "," and "¡".
constexpr float kAscent = 0.86f;
// Each segment cell is 0.5 wide and 0.68 tall, so a full-cell glyph advances 0.5 + 0.13 = 0.63 of
// the font height.
constexpr float kCellWidth = 0.5f;
constexpr float kCellHeight = 0.68f;
constexpr float kBar = 0.085f;          // thickness of a bar
constexpr float kDiagonalBar = 0.085f;  // thickness of a diagonal bar
constexpr float kGap = 0.02f;           // between two bars that meet
constexpr float kLetterSpace = 0.13f;
// This is the advance of a space, which the constructor adds with an empty outline.
constexpr float kWordSpace = 0.3f;
constexpr float kMarkWidth = 0.22f;     // advance of ".", ":", "!" and their kin
// The accent strip runs from 0.73 to 0.84 above the baseline, which stays inside the 0.86 ascent.
constexpr float kAccentLow = kCellHeight + 0.05f;
constexpr float kAccentHigh = kCellHeight + 0.16f;

// Each bar has one bit, and a glyph is the OR of its bars. The six outer bars and the split
// crossbar carry the a–g2 letters; the rest are the two centre verticals and the four diagonals
// that meet at the cell's middle.
enum Segment : unsigned
{
    top = 1u << 0,          // a
    upperRight = 1u << 1,   // b
    lowerRight = 1u << 2,   // c
    bottom = 1u << 3,       // d
    lowerLeft = 1u << 4,    // e
    upperLeft = 1u << 5,    // f
    middleLeft = 1u << 6,   // g1
    middleRight = 1u << 7,  // g2
    diagonalUpperLeft = 1u << 8,
    upperCentre = 1u << 9,
    diagonalUpperRight = 1u << 10,
    diagonalLowerLeft = 1u << 11,
    lowerCentre = 1u << 12,
    diagonalLowerRight = 1u << 13
};

// kFrame is the six outer bars, drawn alone for 'O'. kMiddle is both halves of the crossbar.
constexpr unsigned kFrame = top | upperRight | lowerRight | bottom | lowerLeft | upperLeft;
constexpr unsigned kMiddle = middleLeft | middleRight;

// The table is built once, on the first call, and shared after that. Its keys are capitals, digits
// and symbols only, because findDisplayGlyph folds letters to capitals before the lookup.
const std::map<juce::juce_wchar, unsigned>& segmentTable()
{
    static const std::map<juce::juce_wchar, unsigned> table {
        { 'A', top | upperRight | lowerRight | lowerLeft | upperLeft | kMiddle },
        { 'B', top | upperRight | lowerRight | bottom | middleRight | upperCentre | lowerCentre },
        { 'C', top | bottom | lowerLeft | upperLeft },
        { 'D', top | upperRight | lowerRight | bottom | upperCentre | lowerCentre },
        { 'E', top | bottom | lowerLeft | upperLeft | middleLeft },
        { 'F', top | lowerLeft | upperLeft | middleLeft },
        { 'G', top | lowerRight | bottom | lowerLeft | upperLeft | middleRight },
        { 'H', upperRight | lowerRight | lowerLeft | upperLeft | kMiddle },
        { 'I', top | bottom | upperCentre | lowerCentre },
        { 'J', upperRight | lowerRight | bottom | lowerLeft },
        { 'K', lowerLeft | upperLeft | middleLeft | diagonalUpperRight | diagonalLowerRight },
        { 'L', bottom | lowerLeft | upperLeft },
        { 'M', upperRight | lowerRight | lowerLeft | upperLeft | diagonalUpperLeft | diagonalUpperRight },
        { 'N', upperRight | lowerRight | lowerLeft | upperLeft | diagonalUpperLeft | diagonalLowerRight },
        { 'O', kFrame },
        { 'P', top | upperRight | lowerLeft | upperLeft | kMiddle },
        { 'Q', kFrame | diagonalLowerRight },
        { 'R', top | upperRight | lowerLeft | upperLeft | kMiddle | diagonalLowerRight },
        { 'S', top | lowerRight | bottom | upperLeft | kMiddle },
        { 'T', top | upperCentre | lowerCentre },
        { 'U', upperRight | lowerRight | bottom | lowerLeft | upperLeft },
        { 'V', lowerLeft | upperLeft | diagonalLowerLeft | diagonalUpperRight },
        { 'W', upperRight | lowerRight | lowerLeft | upperLeft | diagonalLowerLeft | diagonalLowerRight },
        { 'X', diagonalUpperLeft | diagonalUpperRight | diagonalLowerLeft | diagonalLowerRight },
        { 'Y', diagonalUpperLeft | diagonalUpperRight | lowerCentre },
        { 'Z', top | bottom | diagonalUpperRight | diagonalLowerLeft },
        { '0', kFrame | diagonalUpperRight | diagonalLowerLeft },
        { '1', upperRight | lowerRight | diagonalUpperRight },
        { '2', top | upperRight | bottom | lowerLeft | kMiddle },
        { '3', top | upperRight | lowerRight | bottom | middleRight },
        { '4', upperRight | lowerRight | upperLeft | kMiddle },
        { '5', top | lowerRight | bottom | upperLeft | kMiddle },
        { '6', top | lowerRight | bottom | lowerLeft | upperLeft | kMiddle },
        { '7', top | upperRight | lowerRight },
        { '8', kFrame | kMiddle },
        { '9', top | upperRight | lowerRight | bottom | upperLeft | kMiddle },
        { '>', diagonalUpperLeft | diagonalLowerLeft },
        { '<', diagonalUpperRight | diagonalLowerRight },
        { '-', kMiddle },
        { '+', kMiddle | upperCentre | lowerCentre },
        { '*', kMiddle | upperCentre | lowerCentre | diagonalUpperLeft | diagonalUpperRight | diagonalLowerLeft
                   | diagonalLowerRight },
        { '/', diagonalUpperRight | diagonalLowerLeft },
        { '\\', diagonalUpperLeft | diagonalLowerRight },
        { '_', bottom },
        { '=', kMiddle | bottom },
        { '|', upperCentre | lowerCentre },
        { '(', diagonalUpperRight | diagonalLowerRight },
        { ')', diagonalUpperLeft | diagonalLowerLeft },
        { '[', top | bottom | lowerLeft | upperLeft },
        { ']', top | upperRight | lowerRight | bottom },
        { '\'', upperCentre },
        { '"', upperLeft | upperCentre },
        { '`', diagonalUpperLeft },
        { '?', top | upperRight | middleRight | lowerCentre },
        { 0xbf /* ¿ */, bottom | lowerLeft | middleLeft | upperCentre },
        { '$', top | lowerRight | bottom | upperLeft | kMiddle | upperCentre | lowerCentre },
        { '%', upperLeft | lowerRight | kMiddle | diagonalUpperRight | diagonalLowerLeft },
    };
    return table;
}

enum class Accent
{
    acute,
    grave,
    circumflex,
    diaeresis,
    tilde,
    cedilla
};

// A precomposed capital drawn as its base letter's segments with one accent added.
struct AccentedLetter
{
    juce::juce_wchar base;
    Accent accent;
};

// Maps a precomposed capital to its base letter and accent. Every base used here (A, E, I, O, U,
// N, C) is a key of segmentTable, which the segments.at call in findDisplayGlyph depends on.
const std::map<juce::juce_wchar, AccentedLetter>& accentTable()
{
    static const std::map<juce::juce_wchar, AccentedLetter> table {
        { 0xc1, { 'A', Accent::acute } },      { 0xc9, { 'E', Accent::acute } },
        { 0xcd, { 'I', Accent::acute } },      { 0xd3, { 'O', Accent::acute } },
        { 0xda, { 'U', Accent::acute } },      { 0xc0, { 'A', Accent::grave } },
        { 0xc8, { 'E', Accent::grave } },      { 0xcc, { 'I', Accent::grave } },
        { 0xd2, { 'O', Accent::grave } },      { 0xd9, { 'U', Accent::grave } },
        { 0xc2, { 'A', Accent::circumflex } }, { 0xca, { 'E', Accent::circumflex } },
        { 0xce, { 'I', Accent::circumflex } }, { 0xd4, { 'O', Accent::circumflex } },
        { 0xdb, { 'U', Accent::circumflex } }, { 0xc4, { 'A', Accent::diaeresis } },
        { 0xcb, { 'E', Accent::diaeresis } },  { 0xcf, { 'I', Accent::diaeresis } },
        { 0xd6, { 'O', Accent::diaeresis } },  { 0xdc, { 'U', Accent::diaeresis } },
        { 0xd1, { 'N', Accent::tilde } },      { 0xc3, { 'A', Accent::tilde } },
        { 0xd5, { 'O', Accent::tilde } },      { 0xc7, { 'C', Accent::cedilla } },
    };
    return table;
}

/** The marks that are narrower than a cell. */
enum class Mark
{
    stop,
    comma,
    colon,
    semicolon,
    exclamation,
    invertedExclamation
};

// This table is searched with the character as given, not case-folded. Its glyphs advance
// kMarkWidth instead of a full cell.
const std::map<juce::juce_wchar, Mark>& markTable()
{
    static const std::map<juce::juce_wchar, Mark> table {
        { '.', Mark::stop },        { ',', Mark::comma },
        { ':', Mark::colon },       { ';', Mark::semicolon },
        { '!', Mark::exclamation }, { 0xa1 /* ¡ */, Mark::invertedExclamation },
    };
    return table;
}

/** Capitals stand for their small letters; the display has only one case. (The C
    library's case mapping knows only ASCII in the "C" locale, hence Latin-1 by hand.) */
juce::juce_wchar displayCase (juce::juce_wchar character)
{
    constexpr juce::juce_wchar kDivisionSign = 0xf7;
    // Example: 0xe9 becomes 0xc9, which accentTable maps to 'E' with Accent::acute.
    if (character >= 0xe0 && character <= 0xfe && character != kDivisionSign)
        return character - 0x20;
    // Every other character, ASCII included, goes through JUCE's case mapping.
    return juce::CharacterFunctions::toUpperCase (character);
}

/** A bar between two points of its centre line, with pointed ends that leave a gap to its neighbours. */
void addBar (juce::Path& path, juce::Point<float> from, juce::Point<float> to)
{
    // direction is the unit vector along the bar. across is perpendicular to it and half a bar
    // thick, giving the bar's two long edges.
    const auto direction = (to - from) / from.getDistanceFrom (to);
    const juce::Point<float> across (-direction.y * kBar * 0.5f, direction.x * kBar * 0.5f);
    // Both tips are pulled in by kGap, so bars that meet at a corner or at the middle keep a
    // visible gap between them.
    const auto start = from + direction * kGap;
    const auto end = to - direction * kGap;
    const auto inset = direction * (kBar * 0.5f);

    // Draws a hexagon with pointed tips at start and end, reaching full width half a bar in from
    // each tip. For the top bar, the centre line runs from x 0.0425 to 0.4575, the tips sit at
    // 0.0625 and 0.4375, and the bar is full width between 0.105 and 0.395.
    path.startNewSubPath (start);
    path.lineTo (start + inset + across);
    path.lineTo (end - inset + across);
    path.lineTo (end);
    path.lineTo (end - inset - across);
    path.lineTo (start + inset - across);
    path.closeSubPath();
}

/** A diagonal bar from a corner of the cell to its centre. The bars run right into the
    centre, so an "X" is two whole strokes and a ">" a clean chevron: at the header's
    size, bars that stopped short of the centre would be specks. */
void addDiagonal (juce::Path& path, juce::Point<float> corner, juce::Point<float> centre)
{
    const auto direction = (centre - corner) / corner.getDistanceFrom (centre);
    // The bar starts 0.7 bar (0.0595) in from the corner, so it clears the frame bars there. It
    // ends 0.35 bar (about 0.03) past the centre, so opposite diagonals overlap into one stroke.
    const auto from = corner + direction * (kBar * 0.7f);
    const auto to = centre + direction * (kDiagonalBar * 0.35f);
    const juce::Point<float> across (-direction.y * kDiagonalBar * 0.5f, direction.x * kDiagonalBar * 0.5f);

    // This is a plain rectangle with flat ends, unlike the pointed bars from addBar.
    path.startNewSubPath (from + across);
    path.lineTo (to + across);
    path.lineTo (to - across);
    path.lineTo (from - across);
    path.closeSubPath();
}

juce::Path segmentPath (unsigned segments)
{
    // The outer bars' centre lines sit half a bar inside the cell, so their outer edges touch x 0
    // and 0.5 and y 0 and −0.68. topY is −0.6375, bottomY is −0.0425 and middleY is −0.34.
    const float left = kBar * 0.5f;
    const float right = kCellWidth - kBar * 0.5f;
    const float centreX = kCellWidth * 0.5f;
    const float topY = -kCellHeight + kBar * 0.5f;
    const float bottomY = -kBar * 0.5f;
    const float middleY = -kCellHeight * 0.5f;
    using P = juce::Point<float>;

    juce::Path path;
    // Each lit bit adds its own closed subpath, so crossing bars, such as the crossbar and the
    // centre verticals in '+', just overlap within one path.
    const auto lit = [segments] (Segment s) { return (segments & s) != 0; };

    if (lit (top)) addBar (path, { left, topY }, { right, topY });
    if (lit (upperRight)) addBar (path, { right, topY }, { right, middleY });
    if (lit (lowerRight)) addBar (path, { right, middleY }, { right, bottomY });
    if (lit (bottom)) addBar (path, { left, bottomY }, { right, bottomY });
    if (lit (lowerLeft)) addBar (path, { left, middleY }, { left, bottomY });
    if (lit (upperLeft)) addBar (path, { left, topY }, { left, middleY });
    if (lit (middleLeft)) addBar (path, { left, middleY }, { centreX, middleY });
    if (lit (middleRight)) addBar (path, { centreX, middleY }, { right, middleY });
    if (lit (upperCentre)) addBar (path, { centreX, topY }, { centreX, middleY });
    if (lit (lowerCentre)) addBar (path, { centreX, middleY }, { centreX, bottomY });

    // All four diagonals run from their corner to the cell centre at (0.25, −0.34).
    const P centre (centreX, middleY);
    if (lit (diagonalUpperLeft)) addDiagonal (path, { left, topY }, centre);
    if (lit (diagonalUpperRight)) addDiagonal (path, { right, topY }, centre);
    if (lit (diagonalLowerLeft)) addDiagonal (path, { left, bottomY }, centre);
    if (lit (diagonalLowerRight)) addDiagonal (path, { right, bottomY }, centre);
    return path;
}

// Adds a square 1.1 bar (0.0935) wide, centred on the given point.
void addDot (juce::Path& path, float centreX, float centreY)
{
    path.addRectangle (centreX - kBar * 0.55f, centreY - kBar * 0.55f, kBar * 1.1f, kBar * 1.1f);
}

juce::Path markPath (Mark mark)
{
    // A mark is centred in its own 0.22 advance, at x 0.11. dotY is −0.04675, which puts the dot's
    // bottom edge exactly on the baseline.
    const float x = kMarkWidth * 0.5f;
    const float dotY = -kBar * 0.55f;
    juce::Path path;

    switch (mark)
    {
        case Mark::stop:
            addDot (path, x, dotY);
            break;
        case Mark::comma:
            addDot (path, x, dotY);
            // The tail runs down and to the left, from just above the baseline to 1.8 bars (0.153)
            // below it, into the room under the baseline.
            addBar (path, { x, -kBar * 0.3f }, { x - kBar * 0.6f, kBar * 1.8f });
            break;
        case Mark::colon:
            addDot (path, x, dotY);
            // The upper dot is centred at 0.62 of the cell height, y ≈ −0.42.
            addDot (path, x, -kCellHeight * 0.62f);
            break;
        case Mark::semicolon:
            addBar (path, { x, -kBar * 0.3f }, { x - kBar * 0.6f, kBar * 1.8f });
            addDot (path, x, -kCellHeight * 0.62f);
            break;
        case Mark::exclamation:
            // The stroke runs from the top bar's line (−0.6375) down to 2.4 bars above the
            // baseline (−0.204), which leaves room for the dot below it.
            addBar (path, { x, -kCellHeight + kBar * 0.5f }, { x, -kBar * 2.4f });
            addDot (path, x, dotY);
            break;
        case Mark::invertedExclamation:
            // This mirrors '!': the dot sits at the top of the cell, and the stroke runs from 2.4
            // bars below the top down to half a bar above the baseline.
            addDot (path, x, -kCellHeight + kBar * 0.55f);
            addBar (path, { x, -kCellHeight + kBar * 2.4f }, { x, -kBar * 0.5f });
            break;
    }
    return path;
}

juce::Path accentPath (Accent accent)
{
    const float centreX = kCellWidth * 0.5f;
    const float low = -kAccentLow;
    const float high = -kAccentHigh;
    // half is 0.08, and the accent shapes are multiples of it around the cell's centre. low is
    // −0.73 and high is −0.84, the two edges of the accent strip.
    const float half = kCellWidth * 0.16f;
    // Open lines are stroked into filled outlines 0.0765 thick, with butt ends so each stroke
    // stops at its end points.
    const juce::PathStrokeType stroke (kBar * 0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    juce::Path line, path;

    switch (accent)
    {
        case Accent::acute:
            line.startNewSubPath (centreX - half * 0.6f, low);
            line.lineTo (centreX + half * 0.8f, high);
            break;
        case Accent::grave:
            line.startNewSubPath (centreX + half * 0.6f, low);
            line.lineTo (centreX - half * 0.8f, high);
            break;
        case Accent::circumflex:
            line.startNewSubPath (centreX - half * 1.2f, low);
            line.lineTo (centreX, high);
            line.lineTo (centreX + half * 1.2f, low);
            break;
        case Accent::tilde:
            line.startNewSubPath (centreX - half * 1.6f, low);
            line.lineTo (centreX - half * 0.7f, high);
            line.lineTo (centreX + half * 0.7f, low);
            line.lineTo (centreX + half * 1.6f, high);
            break;
        case Accent::diaeresis:
            addDot (path, centreX - half * 1.1f, (low + high) * 0.5f);
            addDot (path, centreX + half * 1.1f, (low + high) * 0.5f);
            // The diaeresis is made of dots straight away and has no line to stroke, so it returns
            // before the stroking step.
            return path;
        case Accent::cedilla:
            // The cedilla hangs below the baseline (positive y, down to 2.2 bars ≈ 0.187), under
            // the letter's bottom bar.
            line.startNewSubPath (centreX, kBar * 0.2f);
            line.lineTo (centreX + half * 0.5f, kBar * 1.4f);
            line.lineTo (centreX - half * 0.5f, kBar * 2.2f);
            break;
    }

    // Turns the open line into the filled shape that findDisplayGlyph lays over the base letter.
    stroke.createStrokedPath (path, line);
    return path;
}

/** The segment or mark glyph of a character, or an empty optional when the display has none. */
std::optional<std::pair<juce::Path, float>> findDisplayGlyph (juce::juce_wchar character)
{
    // Case folding lets 'a' and 'A' share one glyph. The mark lookup and the fallback still get
    // the original character.
    const auto upper = displayCase (character);
    const auto& segments = segmentTable();
    const auto& accents = accentTable();
    const auto& marks = markTable();

    // The three tables share no key, so at most one of them matches a character.
    if (auto found = segments.find (upper); found != segments.end())
    {
        // ">" lies in the cell's left half, so the loading marks run close together.
        const bool leftHalfOnly = (found->second & ~(diagonalUpperLeft | diagonalLowerLeft)) == 0;
        return std::make_pair (segmentPath (found->second),
                               (leftHalfOnly ? (kCellWidth + kBar) * 0.5f : kCellWidth) + kLetterSpace);
    }

    if (auto found = accents.find (upper); found != accents.end())
    {
        // The glyph is the base letter's bars with the accent laid over them. It keeps the full
        // 0.63 advance, because the accent sits in the strip above the cell.
        auto path = segmentPath (segments.at (found->second.base));
        path.addPath (accentPath (found->second.accent));
        return std::make_pair (path, kCellWidth + kLetterSpace);
    }

    // Marks advance 0.22 with no letter space added.
    if (auto found = marks.find (character); found != marks.end())
        return std::make_pair (markPath (found->second), kMarkWidth);

    // An empty result sends loadGlyphIfPossible to the fallback face.
    return {};
}
} // namespace

// fallbackFace may be null; then characters with no built-in glyph get none.
SegmentDisplayTypeface::SegmentDisplayTypeface (juce::Typeface::Ptr fallback) : fallbackFace (std::move (fallback))
{
    // The 0.86 ascent leaves room for the accent strip. ' ' is the default character drawn for
    // glyphs that are missing.
    setCharacteristics (kFamily, "Bold", kAscent, ' ');
    // The space has an empty outline and only its 0.3 advance.
    addGlyph (' ', {}, kWordSpace);
}

bool SegmentDisplayTypeface::hasSegmentsFor (juce::juce_wchar character)
{
    // Checks only the built-in tables, so a character the fallback could supply still returns
    // false.
    return character == ' ' || findDisplayGlyph (character).has_value();
}

bool SegmentDisplayTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    // Built-in glyphs take priority over the fallback. addGlyph stores the result in the typeface.
    if (auto glyph = findDisplayGlyph (character))
    {
        addGlyph (character, glyph->first, glyph->second);
        return true;
    }

    if (fallbackFace == nullptr)
        return false;

    // The fallback's capitals are scaled to the cell's height, its glyph set on the baseline.
    const auto outlineOf = [this] (juce::juce_wchar wanted, juce::Path& outline) {
        juce::Array<int> glyphNumbers;
        juce::Array<float> offsets;
        fallbackFace->getGlyphPositions (juce::String::charToString (wanted), glyphNumbers, offsets);
        // Fails when the fallback maps the character to no glyph or gives no outline for it. When
        // there are several glyphs, only the first one is used.
        return ! glyphNumbers.isEmpty() && fallbackFace->getOutlineForGlyph (glyphNumbers.getFirst(), outline);
    };

    juce::Path capital, outline;
    // Without an 'H' of positive height there is nothing to scale by, so the character is refused
    // and no glyph is added.
    if (! outlineOf ('H', capital) || capital.getBounds().getHeight() <= 0.0f || ! outlineOf (character, outline))
        return false;

    // Example: an 'H' 0.7 tall gives a scale of 0.68 / 0.7 ≈ 0.971, so the fallback's capitals
    // match the segment cell's height.
    const auto scale = kCellHeight / capital.getBounds().getHeight();
    outline.applyTransform (juce::AffineTransform::scale (scale));
    // The advance is scaled the same way, plus half a letter space (0.065). A fallback glyph 0.6
    // wide therefore advances 0.6 × 0.971 + 0.065 ≈ 0.648.
    const auto width = fallbackFace->getStringWidth (juce::String::charToString (character)) * scale;
    addGlyph (character, outline, width + kLetterSpace * 0.5f);
    return true;
}
