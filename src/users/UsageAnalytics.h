#pragma once

#include <juce_core/juce_core.h>

/*  Usage analytics as a user profile starts them: called only once the user
    has allowed analytics, after a user was created or loaded. The online
    services implement it. Message thread only.
*/
class UsageAnalytics
{
public:
    virtual ~UsageAnalytics() = default;

    /** Identifies the user (by e-mail address and name) and logs the start of their session. */
    virtual void logStartup (const juce::String& email, const juce::String& userName) = 0;
};
