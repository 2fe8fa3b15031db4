#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Sizes a dialog window to `width` x `height` and centres it over `window` (the program's main
    window) while that is on screen; without it, or before it shows (as at a first start), the
    dialog takes the middle of the screen. The program's dialogs over its main window are all
    placed here. Message thread only. */
void centreDialogOverWindow (juce::TopLevelWindow& dialog, juce::Component* window, int width, int height);

/** The program window a dialog that is not handed one opens over: the active window, else any
    other of the program's windows on screen; never `dialog` itself. Null when none shows (the
    dialog then takes the middle of the screen). Message thread only. */
juce::Component* findWindowInFront (const juce::Component* dialog);
