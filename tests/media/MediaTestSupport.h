#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Fixtures and measurements shared by the video tests. The videos are made by
    tools/make-test-videos.sh.
*/
namespace MediaTest
{
    /** tests/fixtures/media/<name>. */
    juce::File fixture (const juce::String& name);

    /** Share of the pixels of `area` (screen coordinates) that are bright, saturated video
        colour rather than black or the grey of the controls. */
    double videoShare (const juce::Image& screen, juce::Rectangle<int> area);

    /** Moves an X window (by id) with xdotool; false when that fails. */
    bool moveWindow (void* nativeHandle, int x, int y);
}
