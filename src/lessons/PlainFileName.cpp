/*
 * Rejects names that are empty, dot names, contain a separator, start with "~" or hold control
 * characters, then joins a name to a folder; any refusal returns a null File.
 */
#include "lessons/PlainFileName.h"

bool isPlainFileName (const juce::String& name)
{
    // A leading "~" makes juce::File::getChildFile start from a home folder.
    if (name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\") || name.startsWithChar ('~'))
        return false;

    for (auto c : name)
        if (c < 0x20 || c == 0x7f)
            return false;

    return true;
}

juce::File getPlainChildFile (const juce::File& folder, const juce::String& name)
{
    if (! isPlainFileName (name) || folder == juce::File())
        return {};

    const auto child = folder.getChildFile (name);
    // Second guard: the joined path is kept only when its parent is exactly `folder`.
    return child.getParentDirectory() == folder ? child : juce::File();
}
