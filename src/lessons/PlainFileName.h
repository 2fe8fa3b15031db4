#pragma once

#include <juce_core/juce_core.h>

/** Whether a text from a file or the user names one file directly inside a folder: not empty,
    not "." or "..", no "/" or "\", no leading "~", no control characters. */
bool isPlainFileName (const juce::String& name);

/** `folder`'s child of that name, or a null File when the name is not plain or the child would
    not lie directly inside `folder`. */
juce::File getPlainChildFile (const juce::File& folder, const juce::String& name);
