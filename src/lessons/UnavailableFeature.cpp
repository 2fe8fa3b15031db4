/*
 * Shows an alert, through the shell's dialogs, saying the named feature is not in this version.
 */
#include "lessons/UnavailableFeature.h"

#include "media/ScreenHost.h"

void showUnavailableFeatureNotice (ScreenHost& shell, const juce::String& feature)
{
    ShellDialogs::Alert notice;
    notice.title = TRANS (feature) + TRANS (" is not in this version");
    notice.message = TRANS ("It will come with a later version of Vornix.");
    shell.getDialogs().showAlert (notice);
}
