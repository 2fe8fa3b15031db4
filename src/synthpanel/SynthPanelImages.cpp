// Loads the panel's pictures and lends them out by kind. Message thread only.

#include "synthpanel/SynthPanelImages.h"

#include "controls/ControlImages.h"

// Each set holds three pictures named with the suffixes _0 to _2, one per mark state, in the order
// the arrays are indexed.
void SynthPanelImages::loadImages()
{
    // The controls' pictures are the widget kit's; the background and marks are the panel's own.
    const auto load = [] (const juce::String& name) { return ControlImages::load (name + ".png"); };
    const auto loadSet = [&load] (std::array<juce::Image, 3>& set, const juce::String& name)
    {
        for (int mark = 0; mark < 3; ++mark)
            set[(size_t) mark] = load (name + "_" + juce::String (mark));
    };

    background = load ("panel_background");
    loadSet (faderImages, "fader");
    loadSet (wideBoxImages, "box_wide");
    loadSet (mediumBoxImages, "box_medium");
    loadSet (smallBoxImages, "box_small");
    loadSet (largeKnobImages, "knob_large");
    loadSet (mediumKnobImages, "knob_medium");
    loadSet (smallKnobImages, "knob_small");

    // The switch pictures share one array: on states at 0..2, off states at 3..5. MyButton
    // receives the pointer to the first.
    for (int mark = 0; mark < 3; ++mark)
    {
        buttonImages[(size_t) mark] = load ("switch_on_" + juce::String (mark));
        buttonImages[(size_t) mark + 3] = load ("switch_off_" + juce::String (mark));
    }

    buttonPressedImage = load ("switch_pressed");
    sawIcon = load ("wave_saw");
    triangleIcon = load ("wave_triangle");
    sineIcon = load ("wave_sine");
    sampleHoldIcon = load ("wave_sample_hold");

    // There are three pulse pictures. getIcon hands out only the first, while the oscillator wave
    // menus get the whole set through pulseIcons.data().
    for (int i = 0; i < 3; ++i)
        pulseIcons[(size_t) i] = load ("wave_pulse_" + juce::String (i));

    osc1FineOverlay = load ("panel_fine_overlay_1");
    osc2FineOverlay = load ("panel_fine_overlay_2");
}

// Returns a pointer to the first picture of a set, and the caller reads three pictures (six for
// buttons) from there. An ImageSet value the switch does not list gives nullptr.
juce::Image* SynthPanelImages::getImageSet (SynthPanelLayout::ImageSet set)
{
    using S = SynthPanelLayout::ImageSet;

    switch (set)
    {
        case S::buttons:    return buttonImages.data();
        case S::smallBox:   return smallBoxImages.data();
        case S::mediumBox:  return mediumBoxImages.data();
        case S::wideBox:    return wideBoxImages.data();
        case S::smallKnob:  return smallKnobImages.data();
        case S::mediumKnob: return mediumKnobImages.data();
        case S::largeKnob:  return largeKnobImages.data();
        case S::fader:      return faderImages.data();
    }

    return nullptr;
}

juce::Image* SynthPanelImages::getIcon (SynthPanelLayout::Icon icon)
{
    using I = SynthPanelLayout::Icon;

    // Icon::none, and any unlisted value, gives nullptr, which a menu item takes as no icon.
    switch (icon)
    {
        case I::saw:        return &sawIcon;
        case I::pulse:      return &pulseIcons[0];
        case I::triangle:   return &triangleIcon;
        case I::sine:       return &sineIcon;
        case I::sampleHold: return &sampleHoldIcon;
        case I::none:       break;
    }

    return nullptr;
}
