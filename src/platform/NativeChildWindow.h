#pragma once

#include <juce_graphics/juce_graphics.h>

/*  A plain X11 window inside another native window, for a library that draws
    into a window of its own (the video player). It selects no input, so clicks
    and keys go on to the window around it; X clips it out of its parent's
    painting and moves it with the parent, so nothing has to follow the parent.
    It can move to another parent without being destroyed, which keeps a
    library that is bound to it drawing. Message thread only.
*/
class NativeChildWindow
{
public:
    /** `name` becomes the window's X name. */
    explicit NativeChildWindow (const juce::String& name);
    /** Destroys the window: whatever draws into it must have let go of it first. */
    ~NativeChildWindow();

    /** Makes the window a child of `parentHandle` (an X window id), creating it on the first
        call and moving it on later ones; false when the display cannot be reached or the
        parent does not exist (yet) on the server: then try again later. */
    bool attachTo (void* parentHandle);

    /** Parks the window, unmapped, under the root window, so its parent may be destroyed. */
    void detach();

    /** Bounds in the parent's coordinates. */
    void setBounds (juce::Rectangle<int> boundsInParent);
    void setVisible (bool shouldBeVisible);

    /** The X window id, 0 before the first attachTo. */
    unsigned long getHandle() const { return window; }
    void* getParentHandle() const   { return parent; }
    bool isVisible() const          { return visible; }
    juce::Rectangle<int> getBounds() const { return bounds; }

private:
    void flush();

    juce::String name;
    void* display = nullptr;
    unsigned long window = 0;
    void* parent = nullptr;
    juce::Rectangle<int> bounds { 0, 0, 1, 1 };
    bool visible = false;

    JUCE_DECLARE_NON_COPYABLE (NativeChildWindow)
};
