#include "synthpanel/PresetFile.h"

#include "synthpanel/SynthPanelLayout.h"

#include <cmath>

std::unique_ptr<juce::XmlElement> PresetFile::read (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > kMaxPresetFileBytes)
        return nullptr;

    const auto text = file.loadFileAsString();

    if (text.length() > kMaxPresetFileBytes || text.containsIgnoreCase ("<!DOCTYPE"))
        return nullptr;

    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();

    if (element == nullptr || document.getLastParseError().isNotEmpty() || element->getTagName() != kRootName)   // case-sensitive
        return nullptr;

    return element;
}

bool PresetFile::write (const juce::XmlElement& element, const juce::File& file)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement::TextFormat format;
    format.newLineChars = "\r\n";
    return element.writeTo (file, format);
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
