#include "synthpanel/PresetFile.h"

#include "platform/SafeFileWriter.h"
#include "platform/XmlReader.h"
#include "synthpanel/SynthPanelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::unique_ptr<juce::XmlElement> PresetFile::read (const juce::File& file)
{
    return read (DiskPath (file));
}

std::unique_ptr<juce::XmlElement> PresetFile::read (const DiskPath& file)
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
            value = snapToGrid (i, value);
        }
        else if (kind == "comboBox")
        {
            value = std::trunc (value);

            if (! SynthPanelLayout::hasItem (i, (int) value))
                value = kParameterRanges[(size_t) i].defaultValue;
        }
    }

    // The panel shows one member of a radio group; the engine must play the same one.
    const auto keepOneOn = [&values] (std::initializer_list<int> group, int startUpChoice)
    {
        int chosen = startUpChoice;
        for (auto index : group)
            if (values[(size_t) index] > 0.0f)
            {
                chosen = index;
                break;
            }

        for (auto index : group)
            values[(size_t) index] = index == chosen ? 1.0f : 0.0f;
    };
    keepOneOn ({ SynthParameter::mono, SynthParameter::legato, SynthParameter::poly }, SynthParameter::mono);
    keepOneOn ({ SynthParameter::lfoMono, SynthParameter::lfoPoly }, SynthParameter::lfoMono);

    values[SynthParameter::osc1Semi] = 0.0f;
}

float PresetFile::snapToGrid (int index, float value)
{
    const auto& range = kParameterRanges[(size_t) index];

    if (! std::isfinite (value) || range.interval <= 0.0f)
        return clampToParameterRange (index, value);

    // The grid is counted in the decimals the catalogue means (0.01, not the float nearest it),
    // and the result rounded to the step's decimal places, so that the thirtieth step of 0.01 is
    // the float nearest 0.3 and not its neighbour.
    const auto interval = toDecimal (range.interval);
    const auto minimum = toDecimal (range.minimum);
    const auto decimals = std::max (0, (int) std::ceil (-std::log10 (interval) - 1.0e-9));
    const auto scale = std::pow (10.0, decimals);

    const auto steps = std::floor (((double) value - minimum) / interval + 0.5);
    auto snapped = std::round ((minimum + interval * steps) * scale) / scale;
    snapped = juce::jlimit ((double) range.minimum, (double) range.maximum, snapped);
    return (float) snapped;
}

juce::String PresetFile::formatSliderValue (int index, double value)
{
    return shortestText (snapToGrid (index, (float) value));
}

juce::String PresetFile::shortestText (float value)
{
    if (! std::isfinite (value))
        return "0";

    // Plain decimals ("1890", "0.001"), the fewest places that read back to the same float.
    for (int places = 0; places <= 12; ++places)
    {
        char text[64];
        std::snprintf (text, sizeof (text), "%.*f", places, (double) value);

        if ((float) std::strtod (text, nullptr) == value)
            return juce::String (text) == "-0" ? juce::String ("0") : juce::String (text);
    }

    return juce::String (value);
}
