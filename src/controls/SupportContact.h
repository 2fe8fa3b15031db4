#pragma once

#include <juce_core/juce_core.h>

/*  Where the program sends users when something is beyond what they can repair
    themselves (a missing or corrupt file of the program's own). One address for
    every message, so it can change in one place.
*/
constexpr const char* kSupportEmailAddress = "support@vornix.app";

/** The sentence that ends such messages. */
inline juce::String getSupportRequest()
{
    return "Please contact " + juce::String (kSupportEmailAddress) + " so we can help.";
}
