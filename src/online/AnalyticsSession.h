#pragma once

#include <juce_core/juce_core.h>

#include "users/UsageAnalytics.h"

/*  The analytics side of opening and leaving a user: called only once the
    user has allowed analytics. The first start-up of a run attaches the one
    VornixAnalyticsDestination (owned by juce::Analytics), so no byte is sent
    and no saved event is read before that consent.
*/

/** Attaches the destination when there is none, identifies the user and logs "startup"
    with "language" and "machIDHash". */
void logAnalyticsStartup (const juce::String& email, const juce::String& userName);

/** Logs "shutdown" to the destinations attached so far (none before a consent). */
void logShutdownEvent();

/** The program's analytics as the user profile starts them: logAnalyticsStartup. */
class AnalyticsSession final : public UsageAnalytics
{
public:
    void logStartup (const juce::String& email, const juce::String& userName) override
    {
        logAnalyticsStartup (email, userName);
    }
};
