#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The table of contents' pictures, decoded once per sidebar and shared by all
    its rows (a long outline builds many rows on every rebuild).
*/
struct SidebarArtwork
{
    SidebarArtwork();

    juce::Image divider;                                  // 9 x 638
    juce::Image closedArrow, openArrow;                   // 9 x 9
    juce::Image barTrack, barFill, barFrame;              // 40 x 13
    juce::Image goNormal, goPressed;                      // 30 x 19
    juce::Image lock;                                     // 13 x 15
    juce::Image starTrack;                                // 39 x 12
    juce::Image star;                                     // 15 x 14
    juce::Image progressMark;                             // 12 x 12
};
