/*
 * Implements the control tests' helpers: a look and feel installed as the default for one scope, a
 * desktop window for components that must be on screen, real mouse presses sent through a
 * component's peer, synthetic mouse events, lookup and closing of pop-up menus, snapshots compared
 * pixel by pixel, and a layout of a label's text that follows how the label draws it. The press
 * helpers share one event clock, so later events never carry an earlier time stamp.
 */
#include "ControlTestSupport.h"

#include "controls/WholeLinesLabel.h"
#include "support/TestSupport.h"

#include <map>

namespace ControlTestSupport
{
ScopedSynthLookAndFeel::ScopedSynthLookAndFeel()
    : lookAndFeel (std::make_unique<SynthLookAndFeel>())
{
    // Typefaces are cached by family; the look and feel decides which face a family gets.
    juce::Typeface::clearTypefaceCache();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
}

ScopedSynthLookAndFeel::~ScopedSynthLookAndFeel()
{
    // The default is removed before the cache is cleared, so no face chosen by this look and feel
    // is left cached for a later test.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

TestWindow::TestWindow (int width, int height)
{
    setSize (width, height);
    // Being on the desktop gives the window a peer, and sendMouse sends every event through that
    // peer.
    addToDesktop (0);
    setTopLeftPosition (200, 200);
    setVisible (true);
}

TestWindow::~TestWindow()
{
    removeFromDesktop();
}

namespace
{
    // Time stamp of the last event sent, shared by all the press helpers.
    juce::int64 nextEventTime = 0;

    void sendMouse (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods)
    {
        auto* peer = component.getPeer();
        jassert (peer != nullptr);
        // The peer takes positions relative to its own top-level component, so the point is
        // converted from the target's coordinate space.
        const auto inPeer = peer->getComponent().getLocalPoint (&component, position);
        // Each event is at least 50 ms after the previous one. For example, a last event at 1000
        // with the clock at 1020 gives 1050, while a clock at 1200 gives 1200.
        nextEventTime = juce::jmax (nextEventTime + 50, juce::Time::currentTimeMillis());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                nextEventTime);
    }
}

void pressWithMouse (juce::Component& component, juce::Point<float> position, juce::ModifierKeys button)
{
    // A move with no buttons held places the mouse first, so the change to a held button that
    // follows is read as a press at that point.
    sendMouse (component, position, {});
    sendMouse (component, position, button);
}

void releaseMouse (juce::Component& component, juce::Point<float> position)
{
    // The same point with no buttons held reads as the release of any button that was down.
    sendMouse (component, position, {});
}

void clickWithMouse (juce::Component& component, juce::Point<float> position, juce::ModifierKeys button)
{
    pressWithMouse (component, position, button);
    releaseMouse (component, position);
}

juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers,
                             juce::Point<float> downPosition, bool dragged)
{
    // The default down position of (-1, -1) stands for a press made where the event is.
    if (downPosition.x < 0.0f)
        downPosition = position;

    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, 1,
                             dragged);
}

juce::Component* findOpenMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    // Searches from the highest desktop index down and returns the first visible component named
    // "menu".
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            return c;

    return nullptr;
}

void closeMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    // Dismissal does not close the windows at once, so messages are pumped until no menu window is
    // found, with 2000 given as the limit.
    pumpMessagesUntil ([] { return findOpenMenuWindow() == nullptr; }, 2000);
}

juce::Image snapshot (juce::Component& component)
{
    // The snapshot includes child components and is drawn at scale 1.0.
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes never match. Otherwise the pixel colours are compared until the
    // first one that differs.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                return false;

    return true;
}

LaidOutText layOutAsLabelDraws (const juce::Label& label)
{
    // A label that draws in whole lines draws each line at its font's width: one wider than the
    // label would be cut.
    if (auto* wholeLines = dynamic_cast<const WholeLinesLabel*> (&label))
    {
        LaidOutText laidOut;
        const auto width = (float) wholeLines->getBorderSize().subtractedFrom (wholeLines->getLocalBounds()).getWidth();
        for (const auto& line : wholeLines->getLines())
        {
            laidOut.lines.add (line.trim());
            // The 0.01 allowance keeps a line that exactly fills the width from counting as
            // squeezed because of rounding.
            laidOut.squeezed = laidOut.squeezed || label.getFont().getStringWidthFloat (line) > width + 0.01f;
        }
        return laidOut;
    }

    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
    const auto font = label.getFont();
    // Example: an area 40 high with a 15-high font allows 2 lines. An area shorter than one line
    // still allows 1.
    const auto maximumLines = juce::jmax (1, (int) (area.getHeight() / font.getHeight()));
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, label.getText(), 0.0f, 0.0f, area.getWidth(), area.getHeight(),
                          label.getJustificationType(), maximumLines, label.getMinimumHorizontalScale());

    // A line is the glyphs on one baseline; its width runs from its first to its last drawn glyph.
    struct Line
    {
        juce::String text;
        float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    };
    // Keyed by baseline, so the map iterates the lines from top to bottom.
    std::map<float, Line> lines;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto& glyph = glyphs.getGlyph (i);
        auto& line = lines[glyph.getBaselineY()];
        line.text += juce::String::charToString (glyph.getCharacter());
        // Whitespace goes into the text but not into the measured extent, so spaces at the ends of
        // a line do not widen it.
        if (! glyph.isWhitespace())
        {
            line.left = std::min (line.left, glyph.getLeft());
            line.right = std::max (line.right, glyph.getRight());
        }
    }

    LaidOutText laidOut;
    for (const auto& [baseline, line] : lines)
    {
        const auto text = line.text.trim();
        laidOut.lines.add (text);
        // A line drawn under 99% of its font's natural width was shrunk when it was fitted. For
        // example, text 100 wide drawn across 95 counts as squeezed. Empty lines are skipped.
        if (text.isNotEmpty() && line.right - line.left < 0.99f * font.getStringWidthFloat (text))
            laidOut.squeezed = true;
    }
    return laidOut;
}
}
