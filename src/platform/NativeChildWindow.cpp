#include "platform/NativeChildWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    Display* asDisplay (void* display) { return static_cast<Display*> (display); }

    /*  Collects the errors of requests on our own connection while it lives, instead of
        Xlib's default, which ends the process: a parent window that the framework has just
        asked for may not exist on the server yet. Errors of other connections go on to the
        handler that was installed before. */
    class ScopedErrorTrap
    {
    public:
        explicit ScopedErrorTrap (Display* displayToTrap)
        {
            trappedDisplay = displayToTrap;
            failed = false;
            previous = XSetErrorHandler (&ScopedErrorTrap::handle);
        }

        ~ScopedErrorTrap()
        {
            XSetErrorHandler (previous);
            trappedDisplay = nullptr;
        }

        /** Waits for the server to answer every request so far; true when none failed. */
        bool succeeded()
        {
            XSync (trappedDisplay, False);
            return ! failed;
        }

    private:
        static int handle (Display* display, XErrorEvent* event)
        {
            if (display == trappedDisplay)
            {
                failed = true;
                return 0;
            }

            return previous != nullptr ? previous (display, event) : 0;
        }

        static inline Display* trappedDisplay = nullptr;
        static inline bool failed = false;
        static inline XErrorHandler previous = nullptr;
    };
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
    ScopedErrorTrap trap (dpy);

    if (window == 0)
    {
        const auto black = BlackPixel (dpy, DefaultScreen (dpy));
        window = XCreateSimpleWindow (dpy, parentWindow, bounds.getX(), bounds.getY(),
                                      (unsigned int) juce::jmax (1, bounds.getWidth()),
                                      (unsigned int) juce::jmax (1, bounds.getHeight()), 0, black, black);
        XStoreName (dpy, window, name.toRawUTF8());
        visible = false;

        if (! trap.succeeded())
        {
            window = 0;
            return false;
        }
    }
    else if (parentHandle != parent)
    {
        XReparentWindow (dpy, window, parentWindow, bounds.getX(), bounds.getY());
        if (visible)
            XMapWindow (dpy, window);

        if (! trap.succeeded())
            return false;
    }

    parent = parentHandle;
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
    // A round trip: the server has moved the window before anyone can destroy the old parent.
    XSync (dpy, False);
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
