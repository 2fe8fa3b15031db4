#include "platform/NativeChildWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    Display* asDisplay (void* display) { return static_cast<Display*> (display); }
}

NativeChildWindow::NativeChildWindow (const juce::String& windowName) : name (windowName) {}

NativeChildWindow::~NativeChildWindow()
{
    if (display == nullptr)
        return;

    if (window != 0)
        XDestroyWindow (asDisplay (display), window);

    XCloseDisplay (asDisplay (display));
}

bool NativeChildWindow::attachTo (void* parentHandle)
{
    if (parentHandle == nullptr)
        return false;

    // A connection of our own: the framework's is internal to it, and the X
    // server does not mind windows of one connection inside those of another.
    if (display == nullptr)
        display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    auto* dpy = asDisplay (display);
    const auto parentWindow = (::Window) (juce::pointer_sized_uint) parentHandle;

    if (window == 0)
    {
        const auto black = BlackPixel (dpy, DefaultScreen (dpy));
        window = XCreateSimpleWindow (dpy, parentWindow, bounds.getX(), bounds.getY(),
                                      (unsigned int) juce::jmax (1, bounds.getWidth()),
                                      (unsigned int) juce::jmax (1, bounds.getHeight()), 0, black, black);
        XStoreName (dpy, window, name.toRawUTF8());
        visible = false;
    }
    else if (parentHandle != parent)
    {
        XReparentWindow (dpy, window, parentWindow, bounds.getX(), bounds.getY());
        if (visible)
            XMapWindow (dpy, window);
    }

    parent = parentHandle;
    flush();
    return true;
}

void NativeChildWindow::detach()
{
    if (display == nullptr || window == 0 || parent == nullptr)
        return;

    auto* dpy = asDisplay (display);
    XUnmapWindow (dpy, window);
    XReparentWindow (dpy, window, DefaultRootWindow (dpy), 0, 0);
    visible = false;
    parent = nullptr;
    flush();
}

void NativeChildWindow::setBounds (juce::Rectangle<int> boundsInParent)
{
    boundsInParent.setSize (juce::jmax (1, boundsInParent.getWidth()), juce::jmax (1, boundsInParent.getHeight()));

    if (boundsInParent == bounds)
        return;

    bounds = boundsInParent;

    if (display != nullptr && window != 0)
    {
        XMoveResizeWindow (asDisplay (display), window, bounds.getX(), bounds.getY(),
                           (unsigned int) bounds.getWidth(), (unsigned int) bounds.getHeight());
        flush();
    }
}

void NativeChildWindow::setVisible (bool shouldBeVisible)
{
    if (display == nullptr || window == 0 || parent == nullptr || shouldBeVisible == visible)
        return;

    visible = shouldBeVisible;

    if (visible)
        XMapRaised (asDisplay (display), window);
    else
        XUnmapWindow (asDisplay (display), window);

    flush();
}

void NativeChildWindow::flush()
{
    XFlush (asDisplay (display));
}
