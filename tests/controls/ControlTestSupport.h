#pragma once

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/SynthLookAndFeel.h"

/*  Helpers for the control tests: the program's look and feel installed as the
    default for one test, mouse events aimed at a component, and the pop-up menu
    windows that are open.
*/
namespace ControlTestSupport
{
    /** Installs a SynthLookAndFeel as the default look and feel while it lives. */
    class ScopedSynthLookAndFeel
    {
    public:
        ScopedSynthLookAndFeel();
        ~ScopedSynthLookAndFeel();

        SynthLookAndFeel& get() { return *lookAndFeel; }

    private:
        std::unique_ptr<SynthLookAndFeel> lookAndFeel;
    };

    /** A mouse event at `position` of `component`, pressed at `downPosition`. */
    juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                 juce::Point<float> downPosition = { -1.0f, -1.0f }, bool dragged = false);

    inline juce::ModifierKeys rightButton() { return juce::ModifierKeys::rightButtonModifier; }

    /** A real press (and release) of a mouse button at `position` of a component
        that is showing on the desktop, delivered through its window. */
    void pressWithMouse (juce::Component& component, juce::Point<float> position,
                         juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier);
    void releaseMouse (juce::Component& component, juce::Point<float> position);
    void clickWithMouse (juce::Component& component, juce::Point<float> position,
                         juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier);

    /** A top-level window for components that need to be on screen. */
    class TestWindow : public juce::Component
    {
    public:
        TestWindow (int width = 400, int height = 300);
        ~TestWindow() override;
    };

    /** The pop-up menu window on the desktop, or null. */
    juce::Component* findOpenMenuWindow();

    /** Closes every open pop-up menu and lets it go. */
    void closeMenus();

    /** A label's text as the label draws it: fitted into the area inside its border, on as
        many lines as the area's height holds, a line squeezed at most to the label's minimum
        horizontal scale; a WholeLinesLabel's in its whole lines. Measured with the default look
        and feel's typefaces. */
    struct LaidOutText
    {
        /** Top to bottom, each without the spaces at its ends. */
        juce::StringArray lines;
        /** Whether a line was drawn narrower than its font draws it. */
        bool squeezed = false;
    };
    LaidOutText layOutAsLabelDraws (const juce::Label& label);

    /** Renders the component (with its children) as it would appear on screen. */
    juce::Image snapshot (juce::Component& component);

    /** Whether two images have identical pixels. */
    bool samePixels (const juce::Image& a, const juce::Image& b);
}
