#pragma once

#include "engine/SynthParameters.h"
#include "platform/FolderListing.h"

#include <juce_core/juce_core.h>

#include <memory>

/*  The preset document on disk: an XML file whose root element "Vornix" holds one
    attribute per panel control. Presets come from the user, from the lessons and
    from downloaded lesson packs, so reading treats every file as untrusted: the
    file goes through the program's XML reader, and the values taken from it are
    made safe before they reach the panel or the engine.
*/
class PresetFile
{
public:
    /** Larger files are no preset (a real one is a few kilobytes). */
    static constexpr juce::int64 kMaxPresetFileBytes = 256 * 1024;

    static constexpr const char* kRootName = "Vornix";

    /** The preset element of a file, read by the program's XML reader; nullptr when the file
        is missing, not a regular file, too large, not a well-formed document, or its root is
        not exactly "Vornix". */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file);

    /** The same for a file a folder listing found, by the bytes of its path (its name may be no
        UTF-8). */
    static std::unique_ptr<juce::XmlElement> read (const DiskPath& file);

    /** Writes the element as a UTF-8 document with CR LF line ends through the safe-write
        helper (the target is replaced only when complete); parent folders are created. False
        when the path is empty or anything fails. */
    static bool write (const juce::XmlElement& element, const juce::File& file);

    /** Makes every value finite and in its catalogue range, whole and 0/1 for the switches,
        and a menu item the panel offers for the selectors (the catalogue default otherwise).
        Exactly one button of each radio group is on (mono/legato/poly, LFO mono/poly): the
        first one set, or the group's start-up choice (mono, LFO mono) when none is.
        Entry 5 (osc1Semi, no control) is set to 0. */
    static void sanitise (PresetValues& values);

    /** A knob's value moved to the nearest step of its grid, within its range. */
    static float snapToGrid (int index, float value);

    /** The text a preset stores for a knob's value: the value on its grid, as the shortest
        decimal that reads back to the same float ("-2", not "-1.999998807907104"). */
    static juce::String formatSliderValue (int index, double value);

    /** The shortest decimal text that reads back to exactly this float. */
    static juce::String shortestText (float value);

    /** The decimal a float stands for (0.05f -> 0.05). */
    static double toDecimal (float value) { return shortestText (value).getDoubleValue(); }
};
