// The top component's help videos: playing one by name for a screen, the
// Help menu or the start-up, opening and closing the help-video window, and
// carrying on once the window has closed (what the asking screen wanted done)
// or has asked for the next lesson. Message thread only.

#include "shell/TopComponent.h"

#include "gui/Module.h"
#include "media/HelpVideoWindow.h"
#include "platform/ProcessMemory.h"
#include "shared/ResourcePaths.h"
#include "shell/MainWindow.h"
#include "users/UserProfile.h"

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

    openHelpVideoWindow (gResourcesPath + "Help Videos" + gPathSeparator + videoName + ".mp4", TRANS ("Help Video"), false);

    if (videoName != "DemoEnd" && videoName != "DemoEndFromButton")
        userProfile->setVideoWatched (watchedFlag);

    userProfile->save();

    // Kept after the window opened: a close already on its way runs what the previous video asked for.
    afterHelpVideoCloses = std::move (afterClose);
}

void TopComponent::openHelpVideoWindow (const juce::String& videoPath, const juce::String& title, bool offerNextLesson)
{
    // A video started while the window was being prepared (the home screen's automatic one) plays on the user's devices.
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
    if (getAudioOutputDeviceName().isEmpty())
    {
        helpVideoWindowFinished (false);
        return;
    }

    if (helpVideoWindow == nullptr)
        helpVideoWindow = std::make_unique<HelpVideoWindow> (this, title, offerNextLesson);

    helpVideoWindow->playHelpVideo (videoPath, getAudioOutputDeviceName());
}

void TopComponent::closeHelpVideoWindow()
{
    // Deleting the window stops its player and watcher first.
    helpVideoWindow.reset();
    releaseFreedMemory();

    if (mainWindow != nullptr)
    {
        mainWindow->setPlayingHelpVideo (0);
        mainWindow->setUserCommandsEnabled (true);
    }
}

void TopComponent::helpVideoWindowFinished (bool nextLesson)
{
    if (nextLesson)
        helpVideoNextLesson = true;
    else
        helpVideoClosed = true;

    triggerAsyncUpdate();
}

void TopComponent::serveHelpVideoWindowRequests()
{
    if (helpVideoClosed)
    {
        // A copy: what runs may ask for another video, which replaces the one kept.
        if (auto afterClose = afterHelpVideoCloses; afterClose)
            afterClose();

        closeHelpVideoWindow();
        helpVideoClosed = false;

        // Outside a lesson the video took the keyboard away; the screen gets it back.
        if (currentModule != nullptr && ! lessonInProgress)
        {
            currentModule->setKeyboardFocusAllowed (true);
            currentModule->focusKeyboard();
        }
    }

    if (helpVideoNextLesson)
    {
        closeHelpVideoWindow();
        helpVideoNextLesson = false;
        userProfile->goToLesson (nextLessonName);
        userProfile->advanceToNextLesson();
        launchCurrentLesson();
    }
}
