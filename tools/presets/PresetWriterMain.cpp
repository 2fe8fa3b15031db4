// Writes the factory preset library from its data file with the program's own preset writer:
//   VornixPresetWriter [data file] [output folder]
// Without arguments it rewrites resources/Resources/Presets from resources/presets/factory-presets.txt.

#include "../SilentSynthOwner.h"
#include "synthpanel/FactoryPresets.h"
#include "synthpanel/SynthComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::File data (argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                    : juce::File (VORNIX_PRESET_DATA_FILE));
    const juce::File output (argc > 2 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])
                                      : juce::File (VORNIX_PRESET_OUTPUT_FOLDER));

    juce::StringArray errors;
    const auto presets = FactoryPresets::parse (data.loadFileAsString(), errors);

    for (const auto& error : errors)
        std::fprintf (stderr, "%s: %s\n", data.getFullPathName().toRawUTF8(), error.toRawUTF8());

    if (! errors.isEmpty() || presets.empty())
        return 1;

    // The library is rewritten whole, so a preset removed from the data leaves no file behind.
    for (const auto& old : output.findChildFiles (juce::File::findFiles, true, "*.syn"))
        old.deleteFile();

    SilentSynthOwner owner;
    SynthComponent writer (&owner);

    for (const auto& preset : presets)
    {
        if (! FactoryPresets::write (preset, output, writer))
        {
            std::fprintf (stderr, "could not write %s\n", preset.relativePath.toRawUTF8());
            return 1;
        }
    }

    std::printf ("%d presets written to %s\n", (int) presets.size(), output.getFullPathName().toRawUTF8());
    return 0;
}
