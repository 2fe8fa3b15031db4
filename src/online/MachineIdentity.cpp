/*
 * Lists the machine's addresses and turns them, or an e-mail address, into SHA-1 hex identifiers
 * through sha1HexOfText. machineIdHash hashes the joined IPv4 list, so both the order and the
 * contents of that list decide the hash.
 */
#include "online/MachineIdentity.h"

#include "online/Sha1.h"

juce::StringArray getMachineIPv4Addresses()
{
    // The loopback address is put in first, so it always leads the list, and addIfNotAlreadyThere
    // drops it if getAllAddresses reports it again; the false argument asks JUCE for IPv4
    // addresses only.
    juce::StringArray addresses { "127.0.0.1" };
    for (const auto& address : juce::IPAddress::getAllAddresses (false))
        addresses.addIfNotAlreadyThere (address.toString());
    return addresses;
}

juce::String machineIdHash()
{
    return sha1HexOfText (getMachineIPv4Addresses().joinIntoString (", "));
}

juce::StringArray getMachineMacAddresses()
{
    juce::StringArray addresses;
    for (const auto& address : juce::MACAddress::getAllAddresses())
        if (! address.isNull())
            addresses.addIfNotAlreadyThere (address.toString ("-").toLowerCase());
    return addresses;
}

juce::String makeShareIdentifier (const juce::String& email, const juce::String& userName,
                                  const juce::StringArray& macAddresses)
{
    // An empty e-mail falls back to the joined MAC list, and the user name is appended with no
    // separator before hashing.
    const auto base = email.isNotEmpty() ? email : macAddresses.joinIntoString (", ");
    return sha1HexOfText (base + userName);
}

juce::String makeAnalyticsUserId (const juce::String& email, const juce::String& userName)
{
    // Lower-casing makes case variants of one address give the same id, while the user name after
    // "|" stays readable.
    return sha1HexOfText (email.toLowerCase()) + "|" + userName;
}
