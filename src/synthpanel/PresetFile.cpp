#include "synthpanel/PresetFile.h"

#include "platform/SafeFileWriter.h"
#include "platform/XmlReader.h"
#include "synthpanel/SynthPanelLayout.h"

#include <cmath>

std::unique_ptr<juce::XmlElement> PresetFile::read (const juce::File& file)
{
    juce::String error;
    auto element = readXmlFile (file, kMaxPresetFileBytes, error);

    if (element == nullptr)
        juce::Logger::writeToLog ("Not a preset: " + error);
    else if (element->getTagName() != kRootName)   // case-sensitive
        element.reset();

    return element;
}

bool PresetFile::write (const juce::XmlElement& element, const juce::File& file)
{
    return writeXmlFileSafely (element, file);
}

void PresetFile::sanitise (PresetValues& values)
{
    for (int i = 0; i < kParameterCount; ++i)
    {
        auto& value = values[(size_t) i];
        value = clampToParameterRange (i, value);
        const auto kind = getParameterControlKind (i);

        if (kind == "button")
        {
            value = value > 0.0f ? 1.0f : 0.0f;
        }
        else if (kind == "slider")
        {
            // The knob keeps only values on its step grid; the engine gets the same value.
            const auto& range = kParameterRanges[(size_t) i];
            const auto interval = (double) range.interval;
            auto snapped = (double) range.minimum + interval * std::floor (((double) value - range.minimum) / interval + 0.5);
            value = (float) juce::jlimit ((double) range.minimum, (double) range.maximum, snapped);
        }
        else if (kind == "comboBox")
        {
            value = std::trunc (value);

            if (! SynthPanelLayout::hasItem (i, (int) value))
                value = kParameterRanges[(size_t) i].defaultValue;
        }
    }

    values[SynthParameter::osc1Semi] = 0.0f;
}
