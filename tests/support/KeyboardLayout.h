#pragma once

#include <juce_core/juce_core.h>

/*  The X keyboard layout of the test display, as setxkbmap sets it for a person who
    types on, say, a Spanish keyboard. Changing it changes the keys of every window on
    the display, so tests that use it send real keys and run alone (suites named
    *RealInput*).
*/
class ScopedKeyboardLayout
{
public:
    /** Sets `layout` ("es", say) and keeps the layout it found, to put back when the object goes. */
    explicit ScopedKeyboardLayout (const juce::String& layout);
    ~ScopedKeyboardLayout();

    /** Whether the display now has the layout asked for. */
    bool isSet() const { return set; }

    /** The display's layout as setxkbmap reports it; empty without a display. */
    static juce::String getCurrentLayout();

private:
    juce::String previousLayout;
    bool set = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedKeyboardLayout)
};
