/*
 * Raises the window through a short-lived connection of its own, and syncs before closing it so
 * the raise has been handled by the server.
 */
#include "platform/NativeWindowStacking.h"

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>

void raiseNativeWindow (void* nativeHandle)
{
    if (nativeHandle == nullptr)
        return;

    if (auto* display = XOpenDisplay (nullptr))
    {
        XRaiseWindow (display, (::Window) (juce::pointer_sized_uint) nativeHandle);
        XSync (display, False);
        XCloseDisplay (display);
    }
}
