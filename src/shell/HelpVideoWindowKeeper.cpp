/*
 * Keeps at most one open help-video window plus finished ones awaiting deletion. open and finished
 * only record what happened and trigger the shell's asynchronous update; serveRequests, run later
 * from that update, deletes the finished windows, runs their follow-ups and launches the next
 * lesson. A window that reports through finished is therefore moved aside, not deleted, during its
 * own call.
 */
#include "shell/HelpVideoWindowKeeper.h"

#include "controls/DialogPlacement.h"
#include "media/HelpVideoComponent.h"
#include "media/HelpVideoWindow.h"
#include "media/ScreenHost.h"
#include "platform/NativeWindowStacking.h"
#include "platform/ProcessMemory.h"
#include "users/UserProfile.h"

#include <utility>

HelpVideoWindowKeeper::HelpVideoWindowKeeper (ScreenHost& owner, juce::AsyncUpdater& ownerUpdate)
    : shell (owner), shellUpdate (ownerUpdate)
{
}

HelpVideoWindowKeeper::~HelpVideoWindowKeeper()
{
    deleteWindows();
}

void HelpVideoWindowKeeper::deleteWindows()
{
    window.reset();
    followUps.clear();
    finishedWindows.clear();
    nextLessonRequested = false;
}

void HelpVideoWindowKeeper::open (const juce::String& videoPath, const juce::String& title, bool offerNextLesson,
                                  const juce::String& outputDeviceName, std::function<void()> afterClose)
{
    if (outputDeviceName.isEmpty())
    {
        // An entry with no window carries afterClose alone, so serveRequests runs it exactly as
        // for a closed window.
        finishedWindows.push_back ({ nullptr, { std::move (afterClose) } });
        shellUpdate.triggerAsyncUpdate();
        return;
    }

    if (window == nullptr)
        window = std::make_unique<HelpVideoWindow> (&shell, title, offerNextLesson);

    if (offerNextLesson)
        nextLessonName = title;

    // Kept before the video starts: a missing file closes the window at once.
    followUps.push_back (std::move (afterClose));
    window->playHelpVideo (videoPath, title, outputDeviceName);
}

void HelpVideoWindowKeeper::finished (bool nextLesson)
{
    // Only the open window reports: a finished one is hidden and waits to be deleted.
    if (window == nullptr)
        return;

    // The exchange leaves followUps empty for whatever window is opened next.
    FinishedWindow done { std::move (window), std::exchange (followUps, {}) };
    if (nextLesson)
    {
        // The follow-ups belonged to the lesson being left, so none of them run.
        done.followUps.clear();
        nextLessonRequested = true;
    }

    finishedWindows.push_back (std::move (done));
    shellUpdate.triggerAsyncUpdate();
}

void HelpVideoWindowKeeper::serveRequests()
{
    if (finishedWindows.empty())
        return;

    // Both are taken before anything runs, so a follow-up that opens or finishes a window adds to
    // fresh state, served by a later update.
    auto finished = std::exchange (finishedWindows, {});
    const bool nextLesson = std::exchange (nextLessonRequested, false);

    // Deleting a window stops its player and watcher first.
    std::vector<std::function<void()>> afterClose;
    for (auto& done : finished)
    {
        done.window.reset();
        for (auto& followUp : done.followUps)
            if (followUp)
                afterClose.push_back (std::move (followUp));
    }
    releaseFreedMemory();

    // A video opened between the close and this update leaves window set, and then
    // onLastWindowGone is skipped.
    if (window == nullptr && onLastWindowGone)
        onLastWindowGone();

    for (const auto& followUp : afterClose)
        followUp();

    if (nextLesson)
    {
        auto& profile = shell.getUserProfile();
        profile.goToLesson (nextLessonName);
        profile.advanceToNextLesson();
        shell.launchCurrentLesson();
    }
}

HelpVideoWindow* HelpVideoWindowKeeper::getWindow() const
{
    if (window != nullptr)
        return window.get();

    // Searched newest first; entries from videos that had no output device hold no window and are
    // passed over.
    for (auto done = finishedWindows.rbegin(); done != finishedWindows.rend(); ++done)
        if (done->window != nullptr)
            return done->window.get();

    return nullptr;
}

void HelpVideoWindowKeeper::mainWindowShown (juce::Component& mainWindow)
{
    // A hidden or absent window is left where it is.
    if (window == nullptr || ! window->isVisible())
        return;

    centreDialogOverWindow (*window, &mainWindow, window->getWidth(), window->getHeight());
    window->toFront (true);
    if (auto* peer = window->getPeer())
        raiseNativeWindow (peer->getNativeHandle());
}

void HelpVideoWindowKeeper::routeAudioToSynthDevice()
{
    if (window != nullptr)
        window->getPlayer().routeAudioToSynthDevice();
}
