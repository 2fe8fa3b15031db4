#pragma once

#include "platform/BrowserLauncher.h"

class ShellDialogs;
class UserProfile;

/*  Sharing a passed lesson's stars: the finish panel's two share buttons open
    the web site's share page in the user's browser, with the lesson, the
    stars, the chosen site and an anonymous identifier of the user. Nothing is
    read back and a browser that cannot be started shows nothing. Without a
    web service set up the user is told so and no browser opens.
*/

enum class ShareSite
{
    facebook,
    twitter
};

/** The share page's address with "site", "score", "lessonName", "language", "identifier". */
juce::URL makeShareUrl (ShareSite site, int stars, const juce::String& lessonName, const juce::String& identifier);

/** Opens the share page for the profile's current lesson with `stars` (0 to 3); the identifier
    comes from the stored e-mail address (or this machine's MAC addresses) and the user name.
    Without a web service set up, `dialogs` tells the user that no sharing service is set up. */
void shareScore (ShareSite site, int stars, const UserProfile& profile, ShellDialogs& dialogs,
                 BrowserLauncher& launcher = getSystemBrowserLauncher());
