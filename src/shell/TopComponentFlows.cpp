// The top component's flows outside screen switching: the start-up requests,
// creating and loading users, help videos, the shell's timers and the menu
// commands.

#include "shell/TopComponent.h"

#include "controls/ServiceAddresses.h"
#include "controls/SupportContact.h"
#include "media/HelpVideoWindow.h"
#include "media/Module.h"
#include "online/AnalyticsSession.h"
#include "online/CrashReports.h"
#include "online/PackListRequest.h"
#include "platform/PlatformFolders.h"
#include "platform/ProcessMemory.h"
#include "platform/XmlReader.h"
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"
#include "shell/VornixApplication.h"
#include "synthpanel/LessonPackBox.h"
#include "users/ShellState.h"
#include "users/UserFileXml.h"
#include "users/UserProfile.h"

#include <juce_analytics/juce_analytics.h>

namespace
{
constexpr int kShowWindowDelayMs = 300;
constexpr int kNewUserLoadingTickMs = 100;

/*  Keeps the main window's menu off while a modal window of the shell is open,
    so that no second one is started from the menu meanwhile. Follows the top
    component's window pointer, which may change while the window is open. */
class MenuOffWhileOpen
{
public:
    explicit MenuOffWhileOpen (MainWindow* const& window) : mainWindow (window) { setMenuEnabled (false); }
    ~MenuOffWhileOpen() { setMenuEnabled (true); }

private:
    void setMenuEnabled (bool enabled)
    {
        if (mainWindow != nullptr)
            mainWindow->setMenuEnabled (enabled);
    }

    MainWindow* const& mainWindow;

    JUCE_DECLARE_NON_COPYABLE (MenuOffWhileOpen)
};

struct HelpVideo
{
    int commandId;
    const char* name;
    const char* watchedFlag;
};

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

juce::File existingFolderOrNone (const juce::String& path)
{
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        return juce::File (path);

    return {};
}
} // namespace

//==============================================================================
void TopComponent::handleAsyncUpdate()
{
    // What a start leaves until its window shows comes first, in the pass after the one that showed it.
    if (audioDevicesPending)
    {
        if (mainWindow != nullptr)
            if (auto* peer = mainWindow->getPeer())
                peer->performAnyPendingRepaintsNow();   // the window is drawn before the wait for the devices

        restorePendingAudioDevices();
    }

    if (packCheckRequested)
    {
        packCheckRequested = false;
        checkForNewLessonPacks();
    }

    if (firstRunRequested)
    {
        firstRunRequested = false;
        ensureSettingsDocument();

        if (! createUserAndDevices (false))
            return;

        if (userProfile->autoLaunchHelpVids)
            launchHelpVideoIfAutomatic ("Intro", "introVidWatched", true);
        else
            startTimer (showWindowTimer, kShowWindowDelayMs);
    }

    if (loadLastUserRequested)
    {
        loadLastUserRequested = false;
        const auto lastUser = getLastUser();

        if (userProfile->setFile (lastUser, true))
        {
            loadUserFile (false);
            packCheckRequested = true;
            triggerAsyncUpdate();
        }
        else
        {
            auto userName = lastUser.fromLastOccurrenceOf (gPathSeparator, false, false);
            if (userName.containsChar ('.'))
                userName = userName.upToLastOccurrenceOf (".", false, false);

            ShellDialogs::Alert question;
            question.title = userName + " is missing";
            question.message = "Would you like to load an existing user or make a new user?";
            question.yesWord = "load";
            question.noWord = "new";
            question.presetYes = true;

            if (dialogs->showAlert (question))
            {
                if (! loadUser (false))
                    newUserRequested = true;
            }
            else
            {
                newUserRequested = true;
            }
        }
    }

    if (newUserRequested)
    {
        newUserRequested = false;

        if (! createUserAndDevices (true))
            return;

        if (userProfile->autoLaunchHelpVids)
            launchHelpVideoIfAutomatic ("Intro", "introVidWatched", true);
    }

    if (loadUserRequested)
    {
        loadUserRequested = false;

        if (! loadUser (false) && ! userProfile->isLoaded())
        {
            newUserRequested = true;
            triggerAsyncUpdate();
        }
    }

    if (gHelpVideoClosed)
    {
        if (afterHelpStartTimer)
            startTimer (showWindowTimer, kShowWindowDelayMs);

        if (currentModule != nullptr)
        {
            if (afterHelpShowChallenge)
            {
                currentModule->showChallenge();
                currentModule->setKeyboardFocusAllowed (true);
            }
            if (afterHelpStartChecking)
                currentModule->startChecking();
            if (afterHelpStartFinishing)
                currentModule->startFinishing();
        }

        closeHelpVideoWindow();
        gHelpVideoClosed = false;

        // Outside a lesson the video took the keyboard away; the screen gets it back.
        if (currentModule != nullptr && ! g_lessonInProgress)
        {
            currentModule->setKeyboardFocusAllowed (true);
            currentModule->focusKeyboard();
        }
    }

    if (gHelpVideoNextLesson)
    {
        closeHelpVideoWindow();
        gHelpVideoNextLesson = false;
        userProfile->goToLesson (nextLessonName);
        userProfile->advanceToNextLesson();
        launchCurrentLesson();
    }

    if (sidebarToggled)
        finishSidebarToggle();
}

void TopComponent::askForUserAfterCancel()
{
    // Nothing may go on without a user: offer the form again, or end the program.
    ShellDialogs::Alert question;
    question.title = "Vornix needs a user to continue";
    question.message = "Would you like to create a new user now?\nChoose \"no\" to quit Vornix.";
    question.yesWord = "yes";
    question.noWord = "no";
    question.presetYes = true;

    if (dialogs->showAlert (question))
    {
        if (userProfile->isLoaded())
            return;

        newUserRequested = true;
        triggerAsyncUpdate();
        return;
    }

    dialogs->quitApplication();
}

void TopComponent::restorePendingAudioDevices()
{
    if (! audioDevicesPending)
        return;

    audioDevicesPending = false;
    initialiseAudioDevices (deviceManager);

    // A saved state that no longer opens anything leaves no output: take the defaults.
    if (getAudioOutputDeviceName().isEmpty())
        deviceManager.initialise (2, 2, nullptr, true);
}

void TopComponent::openDefaultDevices()
{
    deviceManager.initialise (0, 2, nullptr, true);
}

bool TopComponent::createUserAndDevices (bool showWindow)
{
    if (! createNewUser (showWindow, false))
    {
        askForUserAfterCancel();
        return false;
    }

    openDefaultDevices();
    dialogs->showAudioSettings (*this);
    return true;
}

//==============================================================================
bool TopComponent::createNewUser (bool showWindow, bool fromMenu)
{
    juce::String userName;
    bool autoLaunchHelpVideos = true;
    bool confirmed = false;

    {
        const MenuOffWhileOpen menuOff (mainWindow);
        confirmed = dialogs->showNewUserForm (fromMenu, userName, autoLaunchHelpVideos);
    }

    if (! confirmed)
        return false;

    auto folder = existingFolderOrNone (getLastSavedDirectory());
    if (folder == juce::File())
    {
        folder = getDocumentsFolder().getChildFile ("Vornix");
        if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
            folder = getDocumentsFolder();
    }

    // The name only proposes a file; it must not be able to leave the proposed folder.
    const auto proposed = folder.getChildFile (juce::File::createLegalFileName (userName) + ".syn");
    const auto chosen = dialogs->chooseFileToSave ("Save New User...", proposed);
    if (chosen == juce::File())
        return false;

    logShutdownIfUserLoaded();

    userProfile->setFile (chosen.getFullPathName(), false);
    userProfile->username = userName;
    userProfile->autoLaunchHelpVids = autoLaunchHelpVideos;

    if (currentModule != nullptr)
        currentModule->setVisible (false);

    if (! userProfile->createNewUserFile())
    {
        if (currentModule != nullptr && userProfile->isLoaded())
            currentModule->setVisible (true);
        return false;
    }

    rebuildSidebar();

    if (fromMenu)
    {
        setStatusText (TRANS ("Loading"), juce::dontSendNotification, false);
        startTimer (newUserLoadingTimer, kNewUserLoadingTickMs);
    }
    else
    {
        if (showWindow)
            layoutMainWindow();
        launchModule (Module::homeKind, true);
    }

    if (lessonPackBox != nullptr)
        lessonPackBox->setLabelText (juce::String ("Brimvale").toUpperCase());

    return true;
}

bool TopComponent::loadUser (bool fromMenu)
{
    auto startFolder = existingFolderOrNone (getLastLoadDirectory());
    if (startFolder == juce::File())
        startFolder = existingFolderOrNone (getLastSavedDirectory());
    if (startFolder == juce::File())
        startFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    const auto chosen = dialogs->chooseUserFileToOpen ("Choose a User to load", startFolder);
    if (chosen == juce::File())
        return false;

    const bool screenWasVisible = currentModule != nullptr && currentModule->isVisible();
    if (currentModule != nullptr)
        currentModule->setVisible (false);

    juce::String error;

    if (readUserFile (chosen, error) != nullptr)
    {
        logShutdownIfUserLoaded();
        userProfile->setFile (chosen.getFullPathName(), true);

        // The settings name the file only once it is the loaded user; a file that
        // fails to load leaves them naming the user who stays.
        if (loadUserFile (fromMenu))
            rememberLoadedUserFile (chosen);

        return true;
    }

    juce::Logger::writeToLog ("Not a user file: " + error);

    ShellDialogs::Alert notice;
    notice.title = "Incorrect file type";
    notice.message = "The file you chose is either not a Vornix\nuser file, or is corrupt";
    dialogs->showAlert (notice);

    const bool loaded = loadUser (fromMenu);

    // Cancelling the second chooser returns to the screen that was showing.
    if (! loaded && screenWasVisible && currentModule != nullptr)
        currentModule->setVisible (true);

    return loaded;
}

bool TopComponent::loadUserFile (bool fromMenu)
{
    if (userProfile->load())
    {
        if (sidebar != nullptr)
            storeSidebarVisibility();

        // At a start the devices open once the window shows: a sound server's client is the
        // slowest part of the start, and the first screen plays nothing.
        audioDevicesPending = true;
        if (fromMenu)
            restorePendingAudioDevices();

        if (auto* props = userProfile->getProps())
            lookAndFeel.linePointer = props->getBoolAttribute ("changeKnobNotches", false);

        rebuildSidebar();

        if (lessonPackBox != nullptr)
            lessonPackBox->selectLessonPack (userProfile->getCurrentLessonPack(), fromMenu);

        if (! fromMenu)
        {
            layoutMainWindow();
            triggerAsyncUpdate();
        }

        return true;
    }

    ShellDialogs::Alert question;
    question.title = userProfile->getRequestedFile().getFileName() + "'s props are corrupt or missing";
    question.message = getSupportRequest() + "\nIn the meantime\nwould you like to create a new user, or load an existing one?";
    question.yesWord = "new";
    question.noWord = "load";
    question.presetYes = true;

    if (dialogs->showAlert (question))
        newUserRequested = true;
    else
        loadUserRequested = true;

    triggerAsyncUpdate();
    return false;
}

void TopComponent::logShutdownIfUserLoaded()
{
    if (userProfile->isLoaded() && userProfile->analyticsEnabled && isAnalyticsEnabled())
        logShutdownEvent();
}

//==============================================================================
void TopComponent::playHelpVideo (const juce::String& videoName, const juce::String& watchedFlag,
                                  bool afterStartTimer, bool afterShowChallenge, bool afterStartChecking,
                                  bool afterStartFinishing)
{
    if (currentModule != nullptr)
    {
        if (g_lessonInProgress)
            currentModule->pauseMedia();
        else
            currentModule->setKeyboardFocusAllowed (false);
    }

    openHelpVideoWindow (gResourcesPath + "Help Videos" + gPathSeparator + videoName + ".mp4", TRANS ("Help Video"), false);

    if (videoName != "DemoEnd" && videoName != "DemoEndFromButton")
        userProfile->setVideoWatched (watchedFlag);

    userProfile->save();

    afterHelpStartTimer = afterStartTimer;
    afterHelpShowChallenge = afterShowChallenge;
    afterHelpStartChecking = afterStartChecking;
    afterHelpStartFinishing = afterStartFinishing;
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
        dialogs->showAudioSettings (*this);
    }

    // Still no device: no video, but whatever waits for the window's close goes on.
    if (getAudioOutputDeviceName().isEmpty())
    {
        gHelpVideoClosed = true;
        triggerAsyncUpdate();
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

void TopComponent::requestLessonPackInfo (bool withPack, const juce::String& pack)
{
    // Without a service of our own there is nothing to ask: retrying cannot help.
    if (! getServiceAddresses().isWebSiteSet())
    {
        ShellDialogs::Alert notice;
        notice.title = TRANS ("No lesson-pack service is set up");
        notice.message = TRANS ("This copy of Vornix has no lesson-pack service to download lesson packs from.");
        dialogs->showAlert (notice);
        return;
    }

    OnlineRequest request;
    request.url = makePackListUrl();
    request.resultName = kLaunchDownloadResult;
    if (withPack)
        request.resultName << "###" << pack;
    onlineConnector->sendRequest (request);
}

void TopComponent::onlineRequestFinished (const juce::String& resultName, const juce::String& reply)
{
    if (! resultName.contains (kLaunchDownloadResult))
        return;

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
        const MenuOffWhileOpen menuOff (mainWindow);
        dialogs->showDownloadWindow (reply, autoStart, packName);
    }

    if (lessonPackBox != nullptr)
    {
        lessonPackBox->refreshAndCheckCurrentPack();
        if (gPendingLessonPackName.isNotEmpty())
            lessonPackBox->selectLessonPack (gPendingLessonPackName, true);
    }
    gPendingLessonPackName.clear();
}

void TopComponent::checkForNewLessonPacks()
{
    if (! getServiceAddresses().isWebSiteSet())
        return;

    const auto text = fetchLessonPackInfo();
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
    switch (timerID)
    {
        case showWindowTimer:
            stopTimer (showWindowTimer);
            rebuildSidebar();
            layoutMainWindow();
            break;

        case newUserLoadingTimer:
        case packLoadingTimer:
        {
            setStatusText (getStatusText() + ">", juce::sendNotification, false);

            if (getStatusText().length() > kMaximumLoadingLength)
            {
                stopTimer (timerID);
                launchModule (Module::homeKind, true);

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
        for (int i = 0; i < names.size() - 1; ++i)
        {
            text << TRANS (names[i]) << "...v";

            const auto masterFile = getLessonPackMasterFile (names[i]);
            if (isSafeLessonPackName (names[i]) && masterFile.existsAsFile())
                if (auto root = readXmlFileLoggingErrors (masterFile, kMaximumUserFileBytes))
                    text << versionNumberToString (root->getIntAttribute ("version", 100));

            text << "\n";
        }
    }

    dialogs->showAbout (text);
}

bool TopComponent::handleCommand (int commandId)
{
    auto pauseLesson = [this] {
        if (g_lessonInProgress && currentModule != nullptr)
            currentModule->pauseMedia();
    };

    // The settings windows pause the lesson and keep the menu off while they are open.
    auto showSettingsWindow = [this, &pauseLesson] (void (ShellDialogs::*show) (TopComponent&)) {
        pauseLesson();
        const MenuOffWhileOpen menuOff (mainWindow);
        (dialogs.get()->*show) (*this);
    };

    switch (commandId)
    {
        case MainWindow::exitCommand:
            if (auto* app = dynamic_cast<VornixApplication*> (juce::JUCEApplication::getInstance()))
                app->systemRequestedQuit();
            else if (mainWindow != nullptr)
                mainWindow->confirmQuit();
            break;

        case MainWindow::newUserCommand:
            if (confirmLeaveModule ("Are you sure you want to create a New User?", true, true))
                createNewUser (true, true);
            break;

        case MainWindow::loadUserCommand:
            if (confirmLeaveModule ("Are you sure you want to change Users?", true, true))
                loadUser (true);
            break;

        case MainWindow::audioSettingsCommand:
            showSettingsWindow (&ShellDialogs::showAudioSettings);
            break;

        case MainWindow::launchSynthCommand:
            if (confirmLeaveModule ("Are you sure you want to launch the synth?", true, false))
                launchModule (Module::standaloneKind, true);
            break;

        case MainWindow::knobNotchesCommand:
        {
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
            const auto reports = findUnsentCrashReports (getCrashReportsFolder(), settingsFile);
            const MenuOffWhileOpen menuOff (mainWindow);
            dialogs->showFeedbackForm (reports);
            break;
        }

        case MainWindow::sendScoreCommand:
        {
            pauseLesson();
            juce::String patchFile, submittedFile;
            float score = 0.0f;
            if (currentModule != nullptr)
                currentModule->getScoreReport (patchFile, submittedFile, score);
            const MenuOffWhileOpen menuOff (mainWindow);
            dialogs->showScoreForm ({ patchFile, submittedFile }, userProfile->getCurrentLessonPath(), score);
            break;
        }

        case MainWindow::aboutCommand:
            setModuleKeyboardFocusAllowed (false);
            showAboutText();
            setModuleKeyboardFocusAllowed (true);
            break;

        case MainWindow::preferencesCommand:
            showSettingsWindow (&ShellDialogs::showPreferences);
            break;

        case MainWindow::downloadPacksCommand:
            if (confirmLeaveModule ("Are you sure you want to exit the Lesson?", true, true))
                requestLessonPackInfo (false, {});
            break;

        default:
        {
            const HelpVideo* video = nullptr;
            for (const auto& candidate : kHelpVideos)
                if (candidate.commandId == commandId)
                    video = &candidate;

            if (video == nullptr)
                return false;

            if (mainWindow != nullptr)
                mainWindow->setUserCommandsEnabled (false);
            playHelpVideo (video->name, video->watchedFlag, false, false, false, false);
            if (mainWindow != nullptr)
                mainWindow->setPlayingHelpVideo (commandId);
            break;
        }
    }

    repaint();
    return true;
}
