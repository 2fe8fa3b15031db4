#pragma once

#include "online/ServiceAddresses.h"

#include <juce_core/juce_core.h>

/*  Where the program sends users when something is beyond what they can repair
    themselves (a missing or corrupt file of the program's own). The address is
    one of the service addresses, so it changes in one place.
*/
inline juce::String getSupportEmailAddress()
{
    return getServiceAddresses().supportAddress;
}

/** The sentence that ends such messages. */
inline juce::String getSupportRequest()
{
    return "Please contact " + getSupportEmailAddress() + " so we can help.";
}
