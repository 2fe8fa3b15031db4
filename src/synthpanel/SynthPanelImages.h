#pragma once

#include "synthpanel/SynthPanelLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/*  The pictures the synthesizer's panel is drawn with: its background, the
    three mark states (plain, right, wrong) of every knob, box and switch face,
    the waveform icons of the menus and the fine-tune overlays. The panel's
    controls borrow them by pointer, so they must outlive every control.
    Loaded and read on the message thread only.
*/
struct SynthPanelImages
{
    /** Reads every picture from the widget kit's artwork. */
    void loadImages();

    /** The mark-state set of a picture kind, for a control to borrow. */
    juce::Image* getImageSet (SynthPanelLayout::ImageSet set);

    /** The waveform icon of a menu item; nullptr for none. */
    juce::Image* getIcon (SynthPanelLayout::Icon icon);

    juce::Image background;
    std::array<juce::Image, 3> faderImages, wideBoxImages, mediumBoxImages, smallBoxImages,
                               largeKnobImages, mediumKnobImages, smallKnobImages;
    std::array<juce::Image, 6> buttonImages;
    juce::Image buttonPressedImage;
    juce::Image sawIcon, triangleIcon, sineIcon, sampleHoldIcon;
    std::array<juce::Image, 3> pulseIcons;
    juce::Image osc1FineOverlay, osc2FineOverlay;
};
