/*
 * Answers true when the web-site address is set; otherwise shows one alert worded for the feature
 * and answers false.
 */
#include "online/WebServiceNotice.h"

#include "controls/ServiceAddresses.h"

bool checkWebServiceIsSetUp (WebServiceFeature feature, ShellDialogs& dialogs)
{
    if (getServiceAddresses().isWebSiteSet())
        return true;

    ShellDialogs::Alert notice;
    // scoreSharing, the enum's only other value, falls to the else branch and gets the sharing
    // wording.
    if (feature == WebServiceFeature::lessonPacks)
    {
        notice.title = TRANS ("No lesson-pack service is set up");
        notice.message = TRANS ("This copy of Vornix has no lesson-pack service to download lesson packs from.");
    }
    else
    {
        notice.title = TRANS ("No sharing service is set up");
        notice.message = TRANS ("This copy of Vornix has no sharing service to share your score with.");
    }
    dialogs.showAlert (notice);
    return false;
}
