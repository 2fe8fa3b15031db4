#pragma once

/*  Raises a top-level native window (an X window id) above its siblings. The
    framework leaves raising to the window manager, so on a display without one
    a window shown later would stay on top.
*/
void raiseNativeWindow (void* nativeHandle);
