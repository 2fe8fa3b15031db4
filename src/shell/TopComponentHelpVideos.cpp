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
    // Whatever the video this one replaces in the window asked for is dropped: its close never comes.
    afterHelpVideoCloses = std::move (afterClose);

    // A window that has closed is deleted by the asynchronous update, which may not have come yet:
    // it takes no new video, which opens in a window of its own.
    if (helpVideoWindowClosed)
    {
        closedHelpVideoWindows.push_back (std::move (helpVideoWindow));
        helpVideoWindowClosed = false;
    }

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
    // Deleting a window stops its player and watcher first.
    closedHelpVideoWindows.clear();
    if (helpVideoWindowClosed)
        helpVideoWindow.reset();
    helpVideoWindowClosed = false;
    releaseFreedMemory();

    // A newer video that still plays keeps the menu as its request left it.
    if (mainWindow != nullptr && helpVideoWindow == nullptr)
    {
        mainWindow->setPlayingHelpVideo (0);
        mainWindow->setUserCommandsEnabled (true);
    }
}

void TopComponent::helpVideoWindowFinished (bool nextLesson)
{
    // Taken at the close, so what the video's asker wanted is done once and for this video,
    // whatever is asked for before the asynchronous update comes. Going to the next lesson
    // replaces it.
    auto followUp = std::exchange (afterHelpVideoCloses, nullptr);

    if (nextLesson)
    {
        helpVideoNextLesson = true;
    }
    else
    {
        helpVideoClosed = true;
        if (followUp)
            closedHelpVideoFollowUps.push_back (std::move (followUp));
    }

    helpVideoWindowClosed = helpVideoWindow != nullptr;
    triggerAsyncUpdate();
}

void TopComponent::serveHelpVideoWindowRequests()
{
    if (helpVideoClosed)
    {
        helpVideoClosed = false;
        const auto followUps = std::exchange (closedHelpVideoFollowUps, {});

        // The closed window goes first, so a video that a follow-up asks for opens in a new one.
        closeHelpVideoWindow();

        // Outside a lesson the video took the keyboard away; the screen gets it back unless a
        // newer video plays.
        if (currentModule != nullptr && ! lessonInProgress && helpVideoWindow == nullptr)
        {
            currentModule->setKeyboardFocusAllowed (true);
            currentModule->focusKeyboard();
        }

        for (const auto& followUp : followUps)
            followUp();
    }

    if (helpVideoNextLesson)
    {
        helpVideoNextLesson = false;
        closeHelpVideoWindow();
        userProfile->goToLesson (nextLessonName);
        userProfile->advanceToNextLesson();
        launchCurrentLesson();
    }
}
