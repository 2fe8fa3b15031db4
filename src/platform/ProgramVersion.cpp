/*
 * Converts the built-in version text to a number and back.
 */
#include "platform/ProgramVersion.h"

juce::String getVersionString()
{
    return VORNIX_VERSION_STRING;
}

int getVersionNumber()
{
    return getVersionString().removeCharacters (".").getIntValue();
}

juce::String versionNumberToString (int number)
{
    const juce::String digits (number);
    // 16600 splits as "1", "6", "600", giving "1.6.600".
    return digits.substring (0, 1) + "." + digits.substring (1, 2) + "." + digits.substring (2);
}
