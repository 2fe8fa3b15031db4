// The top component's menu commands, the lesson-pack requests (the download
// window and the new-pack check) and the shell's timers. Message thread only.

#include "shell/TopComponent.h"

#include "gui/Module.h"
#include "gui/ScreenKind.h"
#include "online/CrashReports.h"
#include "online/PackListRequest.h"
#include "online/WebServiceNotice.h"
#include "platform/XmlReader.h"
#include "shared/ResourcePaths.h"
#include "shared/ServiceAddresses.h"
#include "shell/MainWindow.h"
#include "shell/MenuOffWhileOpen.h"
#include "shell/SettingsFile.h"
#include "shell/VornixApplication.h"
#include "synthpanel/LessonPackBox.h"
#include "users/UserFileXml.h"
#include "users/UserProfile.h"

namespace
{
// Pairs a Help menu command with the video file name that playHelpVideo looks up and the profile
// flag it sets once the video plays. handleCommand's default case searches kHelpVideos by
// commandId.
struct HelpVideo
{
    int commandId;
    const char* name;
    const char* watchedFlag;
};

// Details is recorded under miscVidWatched. launchModule checks the same flag before it starts the
// Details video automatically on the home screen.
constexpr HelpVideo kHelpVideos[] = {
    { MainWindow::introVideoCommand, "Intro", "introVidWatched" },
    { MainWindow::demoVideoCommand, "Demo", "demoVidWatched" },
    { MainWindow::challenge1VideoCommand, "Chal1", "chal1VidWatched" },
    { MainWindow::challenge2VideoCommand, "Chal2", "chal2VidWatched" },
    { MainWindow::finishVideoCommand, "Finish", "finishVidWatched" },
    { MainWindow::quizVideoCommand, "Quiz", "quizVidWatched" },
    { MainWindow::detailsVideoCommand, "Details", "miscVidWatched" },
    { MainWindow::standaloneVideoCommand, "Standalone", "standaloneVidWatched" },
};
} // namespace

//==============================================================================
void TopComponent::requestLessonPackInfo (bool withPack, const juce::String& pack)
{
    // Without a service of our own there is nothing to ask: retrying cannot help.
    if (! checkWebServiceIsSetUp (WebServiceFeature::lessonPacks, *dialogs))
        return;

    // The request is the same with or without a pack; only the result name differs, and
    // onlineRequestFinished reads the pack back out of it. For pack "Bass" the name becomes the
    // download result name followed by "###Bass".
    OnlineRequest request;
    request.url = makePackListUrl();
    request.resultName = kLaunchDownloadResult;
    if (withPack)
        request.resultName << "###" << pack;
    onlineConnector->sendRequest (request);
}

void TopComponent::onlineRequestFinished (const juce::String& resultName, const juce::String& reply)
{
    // Replies to other requests also arrive here. contains, rather than equality, still matches a
    // name that carries the "###" pack suffix.
    if (! resultName.contains (kLaunchDownloadResult))
        return;

    // A suffix marks a request made from a refused lesson's download offer, so the window starts
    // that pack's download at once. The pack name is the text after the first "###", with the
    // separator dropped and case ignored.
    const bool autoStart = resultName.contains ("###");
    const auto packName = autoStart ? resultName.fromFirstOccurrenceOf ("###", false, true) : juce::String();

    // A reply that is no pack list (an error page, say) opens no window.
    if (readPackList (reply) == nullptr)
    {
        ShellDialogs::Alert notice;
        notice.title = getPackListProblemTitle();
        notice.message = getPackListProblemMessage();
        dialogs->showAlert (notice);
        return;
    }

    {
        // The menu guard lives only for this block, so it is gone before the pack chooser is
        // refreshed.
        const MenuOffWhileOpen menuOff (mainWindow);
        // The window returns the name of a pack to switch to, or an empty name when there is none.
        // The name is held in a member until the end of this method.
        pendingLessonPackName = dialogs->showDownloadWindow (mainWindow, reply, autoStart, packName);
    }

    if (lessonPackBox != nullptr)
    {
        // Recorded before the refresh, so that a refresh that already switched the pack is not
        // followed up a second time.
        const auto packBefore = userProfile->getCurrentLessonPack();
        lessonPackBox->refreshAndCheckCurrentPack();
        // A pack removed in the window leaves the student on the built-in course, whatever of its
        // folders stays with the student's files in them.
        if (isLessonPackGone (userProfile->getCurrentLessonPack()))
            lessonPackBox->selectLessonPack (kBuiltInLessonPackName, false);

        // A pack named by the window wins. Otherwise, if the current pack stayed the same, its
        // installed files may still have been updated, so the course is brought in line with them.
        if (pendingLessonPackName.isNotEmpty())
            lessonPackBox->selectLessonPack (pendingLessonPackName, true);
        else if (userProfile->getCurrentLessonPack() == packBefore)
            followInstalledLessonPacks();
    }
    // Cleared so that the next reply starts with no pending pack.
    pendingLessonPackName.clear();
}

void TopComponent::checkForNewLessonPacks()
{
    // Without a web site address this check stays silent. The menu's request differs: it shows a
    // notice through checkWebServiceIsSetUp.
    if (! getServiceAddresses().isWebSiteSet())
        return;

    const auto text = fetchLessonPackInfo();
    // fetchLessonPackInfo signals a failed fetch with the text "error", and only that case alerts.
    // A reply that reads as no pack list returns without a word.
    if (text == "error")
    {
        ShellDialogs::Alert notice;
        notice.title = getPackListProblemTitle();
        notice.message = getPackListProblemMessage();
        dialogs->showAlert (notice);
        return;
    }

    const auto list = readPackList (text);
    if (list == nullptr)
        return;

    // The record of earlier downloads lets chooseNewPackNotice pick a notice from the list. When
    // it returns none, nothing is shown.
    DownloadRecord record (getDownloadRecordFile());
    if (const auto notice = chooseNewPackNotice (*list, record))
    {
        ShellDialogs::Alert alert;
        alert.title = notice->getTitle();
        alert.message = notice->getMessage();
        dialogs->showAlert (alert);
    }
}

//==============================================================================
void TopComponent::timerCallback (int timerID)
{
    // One callback serves every shell timer: the ID picks the work, and unknown IDs are ignored.
    switch (timerID)
    {
        // Acts once: the timer is stopped on its first tick, then the sidebar is built before the
        // window is laid out.
        case showWindowTimer:
            stopTimer (showWindowTimer);
            rebuildSidebar();
            layoutMainWindow();
            break;

        case newUserLoadingTimer:
        case packLoadingTimer:
        {
            // Each tick adds one ">" to the status text. Once the text grows past
            // kMaximumLoadingLength, the wait ends and the home screen is launched, so the status
            // line doubles as the countdown.
            setStatusText (getStatusText() + ">", juce::sendNotification, false);

            if (getStatusText().length() > kMaximumLoadingLength)
            {
                stopTimer (timerID);
                launchModule (ScreenKind::home, true);

                // Only a new user's wait can end in the intro video, and only while its watched
                // flag is unset.
                if (timerID == newUserLoadingTimer && userProfile->autoLaunchHelpVids
                    && ! userProfile->isVideoWatched ("introVidWatched"))
                    launchHelpVideoIfAutomatic ("Intro", "introVidWatched");
            }
            break;
        }

        case homeReadyTimer:
        case lessonReadyTimer:
        case standaloneReadyTimer:
        case quizReadyTimer:
        case taskReadyTimer:
            // The five readiness timers share one handler, which first checks that the tick
            // belongs to the current screen.
            pollScreenReadiness (timerID);
            break;

        default:
            break;
    }
}

//==============================================================================
void TopComponent::showAboutText()
{
    auto text = TRANS ("Installed Lesson Packs") + "\n\n";

    if (lessonPackBox != nullptr)
    {
        const auto& names = lessonPackBox->getPackNames();
        // The loop stops one short of the end, so the last name from the pack box is not listed.
        // With no names the bound is -1 and the loop does not run.
        for (int i = 0; i < names.size() - 1; ++i)
        {
            text << TRANS (names[i]) << "...v";

            const auto masterFile = getLessonPackMasterFile (names[i]);
            // A pack whose name fails the check, or whose master file is missing or unreadable, is
            // listed without a version. A master file without a version attribute reads as 100
            // before versionNumberToString formats it.
            if (isSafeLessonPackName (names[i]) && masterFile.existsAsFile())
                if (auto root = readXmlFileLoggingErrors (masterFile, kMaximumUserFileBytes))
                    text << versionNumberToString (root->getIntAttribute ("version", 100));

            text << "\n";
        }
    }

    dialogs->showAbout (mainWindow, text);
}

bool TopComponent::handleCommand (int commandId)
{
    // Pauses only while a lesson is in progress and a screen exists; otherwise it does nothing.
    auto pauseLesson = [this] {
        if (lessonInProgress && currentModule != nullptr)
            currentModule->pauseMedia();
    };

    // The settings windows pause the lesson and keep the menu off while they are open.
    auto showSettingsWindow = [this, &pauseLesson] (void (ShellWindows::*show) (SettingsDialogOwner&, juce::Component*)) {
        pauseLesson();
        const MenuOffWhileOpen menuOff (mainWindow);
        (dialogs.get()->*show) (*this, mainWindow);
    };

    switch (commandId)
    {
        case MainWindow::exitCommand:
            // When the running application is the program's own application class, quitting goes
            // through its quit request. Otherwise the main window asks for confirmation itself,
            // and with neither nothing happens.
            if (auto* app = dynamic_cast<VornixApplication*> (juce::JUCEApplication::getInstance()))
                app->systemRequestedQuit();
            else if (mainWindow != nullptr)
                mainWindow->confirmQuit();
            break;

        case MainWindow::newUserCommand:
            // A user change first asks to leave the current screen; on cancel nothing changes.
            if (confirmLeaveModule ("Are you sure you want to create a New User?", true, true))
                createNewUser (true, true);
            break;

        case MainWindow::loadUserCommand:
            if (confirmLeaveModule ("Are you sure you want to change Users?", true, true))
                loadUser (true);
            break;

        case MainWindow::audioSettingsCommand:
            showSettingsWindow (&ShellWindows::showAudioSettings);
            break;

        case MainWindow::launchSynthCommand:
            // Leaving asks first. With returnHome set, the home screen comes up before the synth
            // launch, with its automatic help video turned off.
            if (confirmLeaveModule ("Are you sure you want to launch the synth?", true, false))
                launchModule (ScreenKind::standalone, true);
            break;

        case MainWindow::knobNotchesCommand:
        {
            // The knob style is toggled in the shared look-and-feel and saved to the profile. Only
            // the current screen is repainted to show it.
            lookAndFeel.linePointer = ! lookAndFeel.linePointer;
            userProfile->setChangeKnobNotches (lookAndFeel.linePointer);
            if (currentModule != nullptr)
                currentModule->repaint();
            break;
        }

        case MainWindow::loadPresetCommand:
            if (currentModule != nullptr)
                currentModule->loadPreset();
            break;

        case MainWindow::sendFeedbackCommand:
        {
            pauseLesson();
            // Unsent crash reports are gathered before the form opens, so the form can offer them
            // along with the feedback.
            const auto reports = findUnsentCrashReports (getCrashReportsFolder(), settingsFile);
            const MenuOffWhileOpen menuOff (mainWindow);
            dialogs->showFeedbackForm (mainWindow, reports, settingsFile);
            break;
        }

        case MainWindow::sendScoreCommand:
        {
            pauseLesson();
            juce::String patchFile, submittedFile;
            // With no screen open, the score stays 0 and both file names stay empty.
            float score = 0.0f;
            if (currentModule != nullptr)
                currentModule->getScoreReport (patchFile, submittedFile, score);
            const MenuOffWhileOpen menuOff (mainWindow);
            dialogs->showScoreForm (mainWindow, {patchFile, submittedFile}, userProfile->getCurrentLessonPath(), score);
            break;
        }

        case MainWindow::aboutCommand:
            // Keyboard focus is withheld from the screen for as long as the about box is up.
            setModuleKeyboardFocusAllowed (false);
            showAboutText();
            setModuleKeyboardFocusAllowed (true);
            break;

        case MainWindow::preferencesCommand:
            showSettingsWindow (&ShellWindows::showPreferences);
            break;

        case MainWindow::downloadPacksCommand:
            // The pack list is requested without a pack, so the download window starts nothing by
            // itself.
            if (confirmLeaveModule ("Are you sure you want to exit the Lesson?", true, true))
                requestLessonPackInfo (false, {});
            break;

        default:
        {
            const HelpVideo* video = nullptr;
            // A linear search of the table. A command that is neither handled above nor a help
            // video falls through to return false, leaving it to the caller.
            for (const auto& candidate : kHelpVideos)
                if (candidate.commandId == commandId)
                    video = &candidate;

            if (video == nullptr)
                return false;

            // User commands stay off while the video plays. helpVideosEnded turns them back on and
            // clears the playing mark set below.
            if (mainWindow != nullptr)
                mainWindow->setUserCommandsEnabled (false);
            playHelpVideo (video->name, video->watchedFlag, {});
            if (mainWindow != nullptr)
                mainWindow->setPlayingHelpVideo (commandId);
            break;
        }
    }

    // Every handled command ends in a repaint of the top component.
    repaint();
    return true;
}
