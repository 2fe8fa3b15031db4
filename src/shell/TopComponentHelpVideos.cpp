// The top component's help videos: playing one by name for a screen, the
// Help menu or the start-up, making sure a device is there to play it on, and
// what the shell does once no video plays any more. The window's own life is
// HelpVideoWindowKeeper's. Message thread only.

#include "shell/TopComponent.h"

#include "gui/Module.h"
#include "shared/ResourcePaths.h"
#include "shell/MainWindow.h"
#include "users/UserProfile.h"

#include <utility>

//==============================================================================
void TopComponent::launchHelpVideoIfAutomatic (const juce::String& videoName, const juce::String& watchedFlag,
                                               std::function<void()> afterClose)
{
    if (userProfile->autoLaunchHelpVids || videoName == "iPadVelocity")
        playHelpVideo (videoName, watchedFlag, std::move (afterClose));
}

void TopComponent::playHelpVideo (const juce::String& videoName, const juce::String& watchedFlag,
                                  std::function<void()> afterClose)
{
    if (currentModule != nullptr)
    {
        if (lessonInProgress)
            currentModule->pauseMedia();
        else
            currentModule->setKeyboardFocusAllowed (false);
    }

    openHelpVideoWindow (gResourcesPath + "Help Videos" + gPathSeparator + videoName + ".mp4", TRANS ("Help Video"),
                         false, std::move (afterClose));

    if (videoName != "DemoEnd" && videoName != "DemoEndFromButton")
        userProfile->setVideoWatched (watchedFlag);

    userProfile->save();
}

void TopComponent::openHelpVideoWindow (const juce::String& videoPath, const juce::String& title, bool offerNextLesson,
                                        std::function<void()> afterClose)
{
    // A video started while the window was being prepared (the home screen's automatic one) plays
    // on the user's devices.
    restorePendingAudioDevices();

    if (getAudioOutputDeviceName().isEmpty())
    {
        ShellDialogs::Alert notice;
        notice.title = TRANS ("You have no audio output device selected!");
        notice.message = TRANS ("You must enable an audio output device\nbefore you launch a help video");
        dialogs->showAlert (notice);
        dialogs->showAudioSettings (*this, mainWindow);
    }

    // Still no device: no video, but whatever waits for the window's close goes on.
    helpVideos.open (videoPath, title, offerNextLesson, getAudioOutputDeviceName(), std::move (afterClose));
}

void TopComponent::helpVideoWindowFinished (bool nextLesson)
{
    helpVideos.finished (nextLesson);
}

void TopComponent::helpVideosEnded()
{
    if (mainWindow != nullptr)
    {
        mainWindow->setPlayingHelpVideo (0);
        mainWindow->setUserCommandsEnabled (true);
    }

    // Outside a lesson the video took the keyboard away.
    if (currentModule != nullptr && ! lessonInProgress)
    {
        currentModule->setKeyboardFocusAllowed (true);
        currentModule->focusKeyboard();
    }
}
