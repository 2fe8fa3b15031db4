#pragma once

#include "platform/FolderListing.h"

#include <juce_core/juce_core.h>

/*  A screen that plays presets chosen in its preset chooser: the chooser finds
    the nearest enclosing loader, hands it the file and names the preset only
    once the loader has loaded it. A chooser outside such a screen only shows
    the choice. Message thread only.
*/
class PresetLoader
{
public:
    /** Who tells the student of a file that is not a preset: the loader, or the chooser, which
        passes over such files when it steps and tells of them once. */
    enum class Refusal
    {
        told,
        leftToChooser
    };

    virtual ~PresetLoader() = default;

    /** Loads the preset into the screen's synthesizer and answers whether it did; a refused file
        leaves the synthesizer with its preset. The file goes by the bytes of its path, as the
        chooser's listing found it: its name may be no UTF-8. */
    virtual bool loadChosenPreset (const DiskPath& presetFile, Refusal refusal) = 0;
};
