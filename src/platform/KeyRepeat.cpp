// Turns on detectable auto-repeat through the framework's existing X display connection, flushes
// so the request reaches the server, and reports whether the server accepted it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/KeyRepeat.h"

#include <juce_gui_basics/juce_gui_basics.h>

bool enableDetectableKeyRepeat()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return false;

    Bool supported = False;
    XkbSetDetectableAutoRepeat (display, True, &supported);
    XFlush (display);
    return supported == True;
}
