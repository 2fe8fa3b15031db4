/*
 * Reads back the title the X server holds for a component's native window (its WM_NAME property).
 * It gives an empty string when the component has no peer, no display opens or no name is set.
 */
#include "support/TestSupport.h"

// Kept apart from the test files: the X headers define names that clash with the test framework's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

juce::String readDisplayedTitle (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return {};

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::String title;
    const auto nativeWindow = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    XTextProperty name {};

    if (XGetWMName (display, nativeWindow, &name) != 0 && name.value != nullptr)
    {
        char** lines = nullptr;
        int count = 0;

        if (Xutf8TextPropertyToTextList (display, &name, &lines, &count) == Success && lines != nullptr)
        {
            // Only the first line of the converted text is kept as the title.
            if (count > 0)
                title = juce::String::fromUTF8 (lines[0]);
            XFreeStringList (lines);
        }

        XFree (name.value);
    }

    XCloseDisplay (display);
    return title;
}
