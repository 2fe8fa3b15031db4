/*
 * Builds the share page's address with lesson, stars, chosen site and an identifier, and opens it
 * through the given browser launcher. If the web service is not set up, nothing opens and the
 * dialogs tell the user.
 */
#include "online/ScoreSharing.h"

#include "controls/ServiceAddresses.h"
#include "online/MachineIdentity.h"
#include "online/WebServiceNotice.h"
#include "users/UserProfile.h"

juce::URL makeShareUrl (ShareSite site, int stars, const juce::String& lessonName, const juce::String& identifier)
{
    return getServiceAddresses()
        .getWebSiteUrl ("scripts/share/share.php")
        .withParameter ("site", site == ShareSite::facebook ? "facebook" : "twitter")
        .withParameter ("score", juce::String (stars))
        .withParameter ("lessonName", lessonName)
        .withParameter ("language", "english")
        .withParameter ("identifier", identifier);
}

void shareScore (ShareSite site, int stars, const UserProfile& profile, ShellDialogs& dialogs,
                 BrowserLauncher& launcher)
{
    if (! checkWebServiceIsSetUp (WebServiceFeature::scoreSharing, dialogs))
        return;

    // The identifier is made from the stored e-mail address, the user name and this machine's MAC
    // addresses.
    const auto identifier = makeShareIdentifier (profile.getStoredEmail(), profile.username, getMachineMacAddresses());
    launcher.openInBrowser (makeShareUrl (site, stars, profile.getCurrentLesson(), identifier));
}
