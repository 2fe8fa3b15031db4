#pragma once

/*  Held keys on X11. The X server repeats a held key as release/press pairs,
    and the framework tells a repeat from a real release only when the next
    press has already arrived, so a held computer-keyboard key can re-trigger
    its note. Detectable auto-repeat makes the server send repeated presses
    without the releases for the program's own connection. Message thread.
*/

/** Turns on detectable auto-repeat for the program's display connection; true when the
    server supports it. Safe to call again; does nothing without a display. */
bool enableDetectableKeyRepeat();
