#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives a lesson screen's caption its look: plain Arial of `height` in `colour`, placed by
    `justification`, never editable. */
void styleScreenLabel (juce::Label& label, float height, juce::Justification justification, juce::Colour colour);
