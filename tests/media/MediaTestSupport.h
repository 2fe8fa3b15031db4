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

    /** Share of the pixels of `picture` that are not black: any picture of a video, where the
        surface alone shows black. */
    double nonBlackShare (const juce::Image& picture);

    /** Milliseconds from now until `area()` of the display (screen coordinates, asked again for
        each look) is mostly not black, pumping messages between looks; -1 when that takes longer
        than `timeoutMs`. */
    double millisecondsUntilPictureShown (const std::function<juce::Rectangle<int>()>& area, int timeoutMs);

    /** Captures the display, pumping messages between captures, until the video's picture
        fills `area()` (screen coordinates, asked again for each capture) or `timeoutMs` has
        passed; returns the last capture. The first picture comes a while after the player
        reports playing, and later still on a loaded machine whose software renderer is
        compiling its shaders, so a fixed wait is never long enough. */
    juce::Image captureWhenPictureShown (const std::function<juce::Rectangle<int>()>& area, int timeoutMs = 6000);

    /** As captureWhenPictureShown, until the picture has left `area()`. */
    juce::Image captureWhenPictureGone (const std::function<juce::Rectangle<int>()>& area, int timeoutMs = 3000);

    /** Moves an X window (by id) with xdotool; false when that fails. */
    bool moveWindow (void* nativeHandle, int x, int y);
}
