#pragma once

#include "engine/SynthParameters.h"

#include <juce_core/juce_core.h>

#include <vector>

class SynthComponent;

/*  The factory preset library as data: one line per preset, "Folder/Name | id=value ...",
    each value overriding the engine's default patch; a line "Defaults | id=value ..."
    changes what the presets after it start from. The presets on disk are written from
    this data by the program's own preset writer (the panel's preset element and the
    preset file), so they read back exactly as the panel saves.
*/
namespace FactoryPresets
{
constexpr const char* kDefaultsLine = "Defaults";

struct Preset
{
    juce::String relativePath;   // "Bass/Round Sub", without extension
    PresetValues values {};
};

/** The presets of the data text; every problem (unknown id, bad line) is added to `errors`. */
std::vector<Preset> parse (const juce::String& text, juce::StringArray& errors);

/** Writes "<relativePath>.syn" under `root` through `writer`, a panel used only for writing. */
bool write (const Preset& preset, const juce::File& root, SynthComponent& writer);
} // namespace FactoryPresets
