#pragma once

#include "shared/ServiceAddresses.h"

#include <juce_core/juce_core.h>

/*  Where the program sends users when something is beyond what they can repair
    themselves (a missing or corrupt file of the program's own). The address is
    one of the service addresses, so it changes in one place; until one is set
    (the default is a placeholder), no message shows an address at all.
*/
inline juce::String getSupportEmailAddress()
{
    return getServiceAddresses().supportAddress;
}

/** The sentence that ends such messages, translated. */
inline juce::String getSupportRequest()
{
    if (! getServiceAddresses().isSupportAddressSet())
        return TRANS ("Please report this to whoever supports your copy of Vornix.");
    return TRANS ("Please contact ") + getSupportEmailAddress() + TRANS (" so we can help.");
}

/** What to do when a request to the service keeps failing, translated. */
inline juce::String getRetryRequest()
{
    if (! getServiceAddresses().isSupportAddressSet())
        return TRANS ("Please try again later.");
    return TRANS ("Please try again. If it continues to fail,\ncontact ") + getSupportEmailAddress() + ".";
}
