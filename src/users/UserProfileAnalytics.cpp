/*  The user profile's side of usage analytics: the one question for
    permission, asked when a user is created or loaded, and the start of the
    user's session once it is given. Message thread only.
*/

#include "users/UserProfile.h"

#include "users/UsageAnalytics.h"
#include "users/UserSettings.h"

void UserProfile::initialiseAnalytics()
{
    analyticsEnabled = false;
    if (! settings.isAvailable())
        return;

    if (! settings.isAnalyticsAnswered())
    {
        const bool allowed = askYesNo ("Can we collect usage information?",
                                       "We'd like to keep track of how you use Vornix in order to make the best "
                                       "possible experience for our users",
                                       "yes", "no");
        settings.storeAnalyticsAnswer (allowed);
    }

    analyticsEnabled = settings.readAnalyticsPermission();
    if (analyticsEnabled)
        analytics.logStartup (settings.getStoredEmail(), username);
}

juce::String UserProfile::getStoredEmail() const
{
    return settings.getStoredEmail();
}
