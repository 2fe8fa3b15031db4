/*
 * Checks configured service addresses and keeps the set in use behind a spin lock. fromSettings
 * starts from the defaults and takes each settings attribute separately, and only when it passes
 * its check, so one bad value never discards the others. useServiceAddresses replaces the shared
 * set and getServiceAddresses returns a copy of it, so a reader on any thread sees either the
 * whole old set or the whole new one.
 */
#include "shared/ServiceAddresses.h"

namespace
{
juce::SpinLock addressesLock;

// Built with the defaults on first use; only useServiceAddresses changes it.
ServiceAddresses& currentAddresses()
{
    static ServiceAddresses addresses;
    return addresses;
}

juce::String getHost (const juce::String& address)
{
    auto rest = address.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    rest = rest.fromLastOccurrenceOf ("@", false, false);
    if (rest.startsWith ("["))
        return rest.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false);
    return rest.upToFirstOccurrenceOf (":", false, false).toLowerCase();
}

// Roots end in a slash, so getWebSiteUrl can append a relative path directly.
juce::String withTrailingSlash (const juce::String& address)
{
    return address.endsWithChar ('/') ? address : address + "/";
}
} // namespace

bool isLoopbackAddress (const juce::String& address)
{
    const auto host = getHost (address);
    return host == "localhost" || host == "::1"
           || (host.startsWith ("127.") && host.containsOnly ("0123456789."));
}

bool isPlaceholderAddress (const juce::String& address)
{
    // An e-mail address has no scheme, so its domain is taken from after the last "@".
    const auto host = address.contains ("://") ? getHost (address)
                                               : address.fromLastOccurrenceOf ("@", false, false).toLowerCase();
    return host == "example" || host.endsWith (".example");
}

bool isAcceptableServiceRoot (const juce::String& address)
{
    // Spaces, quotes, backslashes, query and fragment marks and any "@" are refused outright, so a
    // root can carry no credentials or query.
    if (address.containsAnyOf (" \t\r\n\"'<>\\?#") || address.contains ("@"))
        return false;

    const auto scheme = address.upToFirstOccurrenceOf ("://", false, true).toLowerCase();
    const auto host = getHost (address);
    if (host.isEmpty() || ! address.contains ("://"))
        return false;

    return scheme == "https" || (scheme == "http" && isLoopbackAddress (address));
}

bool isAcceptableEmailAddress (const juce::String& address)
{
    if (address.containsAnyOf (" \t\r\n\"'<>,;:()[]\\") || address.length() > 254)
        return false;
    const auto local = address.upToFirstOccurrenceOf ("@", false, false);
    const auto domain = address.fromFirstOccurrenceOf ("@", false, false);
    return local.isNotEmpty() && domain.contains (".") && ! domain.contains ("@")
           && ! domain.startsWith (".") && ! domain.endsWith (".");
}

ServiceAddresses ServiceAddresses::fromSettings (const juce::XmlElement* settingsRoot)
{
    ServiceAddresses addresses;
    if (settingsRoot == nullptr)
        return addresses;

    auto useRoot = [settingsRoot] (const char* attribute, juce::String& value) {
        const auto configured = settingsRoot->getStringAttribute (attribute).trim();
        if (isAcceptableServiceRoot (configured))
            value = withTrailingSlash (configured);
    };
    useRoot (kWebSiteRootAttribute, addresses.webSiteRoot);
    useRoot (kAnalyticsRootAttribute, addresses.analyticsRoot);

    const auto key = settingsRoot->getStringAttribute (kAnalyticsKeyAttribute).trim();
    // The key is taken only as exactly 32 hex digits; any other value keeps the default.
    if (key.length() == 32 && key.containsOnly ("0123456789abcdefABCDEF"))
        addresses.analyticsKey = key;

    const auto support = settingsRoot->getStringAttribute (kSupportAddressAttribute).trim();
    if (isAcceptableEmailAddress (support))
        addresses.supportAddress = support;

    return addresses;
}

juce::URL ServiceAddresses::getWebSiteUrl (const juce::String& relativePath) const
{
    return juce::URL (webSiteRoot + relativePath);
}

bool ServiceAddresses::isWebSiteOnLoopback() const
{
    return isLoopbackAddress (webSiteRoot);
}

bool ServiceAddresses::isWebSiteSet() const
{
    return ! isPlaceholderAddress (webSiteRoot);
}

bool ServiceAddresses::isSupportAddressSet() const
{
    return ! isPlaceholderAddress (supportAddress);
}

ServiceAddresses getServiceAddresses()
{
    const juce::SpinLock::ScopedLockType lock (addressesLock);
    return currentAddresses();
}

void useServiceAddresses (const ServiceAddresses& addresses)
{
    const juce::SpinLock::ScopedLockType lock (addressesLock);
    currentAddresses() = addresses;
}
