#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ScreenHost;

/** Shows `message` and returns to the home screen once the current call has returned, unless
    `screen` is gone by then. Going home deletes the screen, so it must never happen inside one
    of the screen's own callbacks. */
void leaveScreenWithError (ScreenHost& shell, juce::Component& screen, const juce::String& message);
