#pragma once

#include <juce_graphics/juce_graphics.h>

/** One area of the X display (screen coordinates, cut to the display) as the X server shows it,
    in the area's size; the whole display when the area is empty. Quick enough to poll a video's
    picture at short intervals, where captureDisplay reads every pixel of the screen. */
juce::Image captureDisplayArea (juce::Rectangle<int> area);
