/*
 * Starts and ends the analytics session through the juce::Analytics singleton, which owns the
 * destination added here.
 */
#include "online/AnalyticsSession.h"

#include "online/MachineIdentity.h"
#include "online/VornixAnalyticsDestination.h"

void logAnalyticsStartup (const juce::String& email, const juce::String& userName)
{
    auto* analytics = juce::Analytics::getInstance();
    // Added only while none is attached, so a later start-up in one run adds no second
    // destination.
    if (analytics->getDestinations().isEmpty())
        analytics->addDestination (new VornixAnalyticsDestination());

    // Set before logEvent so the startup event carries this id and these properties.
    analytics->setUserId (makeAnalyticsUserId (email, userName));

    juce::StringPairArray properties;
    properties.set ("userName", userName);
    properties.set ("platform", "PC");
    analytics->setUserProperties (properties);

    juce::StringPairArray parameters;
    parameters.set ("language", "English");
    parameters.set ("machIDHash", machineIdHash());
    analytics->logEvent ("startup", parameters);
}

void logShutdownEvent()
{
    juce::Analytics::getInstance()->logEvent ("shutdown", {});
}
