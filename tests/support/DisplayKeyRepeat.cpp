#include "support/TestSupport.h"

// Kept apart from the test files: the X headers define names that clash with the test framework's.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>

bool turnDisplayKeyRepeatOn (int delayMs, int ratePerSecond)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    XAutoRepeatOn (display);
    const bool set = XkbSetAutoRepeatRate (display, XkbUseCoreKbd, (unsigned int) delayMs,
                                           (unsigned int) (1000 / std::max (1, ratePerSecond))) == True;
    XSync (display, False);
    XCloseDisplay (display);
    return set;
}
