#pragma once

#include <juce_core/juce_core.h>

/*  A screen that plays presets chosen in its preset chooser: the chooser finds
    the nearest enclosing loader, hands it the file and names the preset only
    once the loader has loaded it. A chooser outside such a screen only shows
    the choice. Message thread only.
*/
class PresetLoader
{
public:
    virtual ~PresetLoader() = default;

    /** Loads the preset into the screen's synthesizer and answers whether it did (the screen
        reports a bad file; the synthesizer then keeps its preset). */
    virtual bool loadChosenPreset (const juce::File& presetFile) = 0;
};
