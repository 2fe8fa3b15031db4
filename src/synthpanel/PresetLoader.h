#pragma once

#include <juce_core/juce_core.h>

/*  A screen that plays presets chosen in its preset chooser: the chooser finds
    the nearest enclosing loader and hands it the file. A chooser outside such a
    screen only shows the choice. Message thread only.
*/
class PresetLoader
{
public:
    virtual ~PresetLoader() = default;

    /** Loads the preset into the screen's synthesizer (the screen reports a bad file). */
    virtual void loadChosenPreset (const juce::File& presetFile) = 0;
};
