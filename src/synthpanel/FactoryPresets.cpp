/*
 * Turns the preset data text into presets and writes each one through a panel. parse walks the
 * lines in order, carrying a base patch that a Defaults line replaces, so each preset's values are
 * the latest defaults plus its own settings. write loads those values into the writer panel and
 * saves the element that the panel builds.
 */
#include "synthpanel/FactoryPresets.h"

#include "synthpanel/PresetFile.h"
#include "synthpanel/SynthComponent.h"

namespace FactoryPresets
{
std::vector<Preset> parse (const juce::String& text, juce::StringArray& errors)
{
    std::vector<Preset> presets;
    auto base = makeDefaultPresetValues();
    int lineNumber = 0;

    for (const auto& rawLine : juce::StringArray::fromLines (text))
    {
        ++lineNumber;
        // Everything after '#' is a comment, and a line that is empty after that is skipped
        // without an error.
        const auto line = rawLine.upToFirstOccurrenceOf ("#", false, false).trim();

        if (line.isEmpty())
            continue;

        Preset preset;
        preset.relativePath = line.upToFirstOccurrenceOf ("|", false, false).trim();
        // The base is copied before the Defaults check, so a Defaults line also builds on the
        // previous base: two Defaults lines accumulate their settings.
        preset.values = base;
        const bool isDefaults = preset.relativePath == kDefaultsLine;

        if (preset.relativePath.isEmpty() || ! line.containsChar ('|'))
        {
            errors.add ("line " + juce::String (lineNumber) + ": no \"Folder/Name |\"");
            continue;
        }

        for (const auto& setting : juce::StringArray::fromTokens (line.fromFirstOccurrenceOf ("|", false, false), " ", ""))
        {
            if (setting.isEmpty())
                continue;

            const auto id = setting.upToFirstOccurrenceOf ("=", false, false);
            const auto value = setting.fromFirstOccurrenceOf ("=", false, false);

            // A setting needs a known id, an '=' and at least one digit; a setting such as "id="
            // or "id=x" is reported and skipped, while the rest of the line still applies.
            if (! isParameterId (id) || ! setting.containsChar ('=') || ! value.containsAnyOf ("0123456789"))
            {
                errors.add ("line " + juce::String (lineNumber) + ": bad setting \"" + setting + "\"");
                continue;
            }

            preset.values[(size_t) getParameterIndex (id)] = (float) value.getDoubleValue();
        }

        if (isDefaults)
        {
            base = preset.values;   // the settings every later preset starts from
            continue;
        }

        PresetFile::sanitise (preset.values);
        presets.push_back (std::move (preset));
    }

    return presets;
}

bool write (const Preset& preset, const juce::File& root, SynthComponent& writer)
{
    writer.applyValues (preset.values.data());
    const auto element = writer.createPresetXml();
    return element != nullptr && PresetFile::write (*element, root.getChildFile (preset.relativePath + ".syn"));
}
} // namespace FactoryPresets
