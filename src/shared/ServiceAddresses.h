#pragma once

#include <juce_core/juce_core.h>

/*  Where the program reaches its web service, in one place: the web-site root
    (pack list, pack archives, connectivity probe, feedback, share page), the
    analytics root with its access key, and the support address that messages
    end with. Each can be set by an attribute of the settings file's root
    ("webSiteRoot", "analyticsRoot", "analyticsKey", "supportAddress"); a
    missing or unacceptable value gives the default. The defaults lie under the
    reserved example domain, so until a service is configured no request
    reaches a host we do not run.

    A root must be an https address; plain http is accepted only for a
    loopback host (a local test service). Roots always end in "/".
*/
struct ServiceAddresses
{
    static constexpr const char* kWebSiteRootAttribute = "webSiteRoot";
    static constexpr const char* kAnalyticsRootAttribute = "analyticsRoot";
    static constexpr const char* kAnalyticsKeyAttribute = "analyticsKey";
    static constexpr const char* kSupportAddressAttribute = "supportAddress";

    juce::String webSiteRoot = "https://vornix.example/";
    juce::String analyticsRoot = "https://analytics.vornix.example/";
    juce::String analyticsKey = "0f1e2d3c4b5a69780f1e2d3c4b5a6978";
    juce::String supportAddress = "support@vornix.example";

    /** The defaults overridden by the acceptable attributes of `settingsRoot` (may be null). */
    static ServiceAddresses fromSettings (const juce::XmlElement* settingsRoot);

    /** A page or script under the web-site root ("scripts/app/infoRetriever.php"). */
    juce::URL getWebSiteUrl (const juce::String& relativePath) const;

    /** Whether the web-site root names this machine (a local service under test). */
    bool isWebSiteOnLoopback() const;

    /** Whether a lesson-pack service has been set (the web-site root is no placeholder). */
    bool isWebSiteSet() const;

    /** Whether a support address has been set (it is no placeholder, so users may be shown it). */
    bool isSupportAddressSet() const;
};

/** Whether `address` is an acceptable service root: https with a host, or http to a loopback host. */
bool isAcceptableServiceRoot (const juce::String& address);

/** Whether the host of `address` is this machine (127.x.x.x, ::1 or localhost). */
bool isLoopbackAddress (const juce::String& address);

/** Whether an address lies under the reserved example domain, as the defaults do. */
bool isPlaceholderAddress (const juce::String& address);

/** Whether `address` looks like a plain e-mail address (no spaces, one "@", a dotted domain). */
bool isAcceptableEmailAddress (const juce::String& address);

/** The addresses in use: the defaults until the settings are loaded. Any thread. */
ServiceAddresses getServiceAddresses();

/** Replaces the addresses in use; called when the settings document is read. */
void useServiceAddresses (const ServiceAddresses& addresses);
