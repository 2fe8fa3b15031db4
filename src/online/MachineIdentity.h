#pragma once

#include <juce_core/juce_core.h>

/*  Anonymous identifiers built on SHA-1 (see Sha1.h): the machine identifier
    sent with the analytics start-up event, the analytics user id and the
    identifier that goes with a shared score. None of them carries the
    address or name it was made from.
*/

/** This machine's IPv4 addresses in dotted decimal: "127.0.0.1" first, each once. */
juce::StringArray getMachineIPv4Addresses();

/** The SHA-1 hex of the IPv4 address list joined with ", ". */
juce::String machineIdHash();

/** This machine's non-null MAC addresses as "aa-bb-cc-dd-ee-ff", each once. */
juce::StringArray getMachineMacAddresses();

/** SHA-1 hex of the e-mail address (unchanged) or, without one, of the MAC address list
    joined with ", ", followed by the user name. */
juce::String makeShareIdentifier (const juce::String& email, const juce::String& userName,
                                  const juce::StringArray& macAddresses);

/** The analytics user id: SHA-1 hex of the lower-cased e-mail address, "|", the user name. */
juce::String makeAnalyticsUserId (const juce::String& email, const juce::String& userName);
