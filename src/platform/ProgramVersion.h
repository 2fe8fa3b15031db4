#pragma once

#include <juce_core/juce_core.h>

/*  The program's own version, fixed when it is built. Any thread. */

/** The program's version text, "1.6.600". */
juce::String getVersionString();

/** The version text with its points removed, read as a decimal number: 16600. */
int getVersionNumber();

/** The reverse of getVersionNumber for display: first digit, ".", second digit, ".", the rest. */
juce::String versionNumberToString (int number);
