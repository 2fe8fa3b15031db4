// The top component's start-up requests and its users: the first run, the
// returning user (and the new-pack check once its window shows) and the
// requests for a new or another user, served by the asynchronous update;
// creating and loading user files; opening the users' audio devices. Message
// thread only.

#include "shell/TopComponent.h"

#include "controls/SupportContact.h"
#include "gui/Module.h"
#include "gui/ScreenKind.h"
#include "gui/TranslatedSentence.h"
#include "platform/PlatformFolders.h"
#include "shared/AnalyticsSwitch.h"
#include "shared/ResourcePaths.h"
#include "shell/MainWindow.h"
#include "shell/MenuOffWhileOpen.h"
#include "synthpanel/LessonPackBox.h"
#include "users/UserFileXml.h"
#include "users/UserProfile.h"

namespace
{
constexpr int kShowWindowDelayMs = 300;
constexpr int kNewUserLoadingTickMs = 100;

juce::File existingFolderOrNone (const juce::String& path)
{
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        return juce::File (path);

    return {};
}
} // namespace

//==============================================================================
bool TopComponent::serveStartupRequests()
{
    // What a start leaves until its window shows comes first, in the pass after the one that showed it.
    if (hasPackNewsToTell() && mainWindow != nullptr && mainWindow->isShowing())
        tellPackStartNotices();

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
            return false;

        if (userProfile->autoLaunchHelpVids)
            launchHelpVideoIfAutomatic ("Intro", "introVidWatched", [this] { showWindowSoon(); });
        else
            showWindowSoon();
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
            question.title = translateWithName ("<user> is missing", "user", userName);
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
            return false;

        if (userProfile->autoLaunchHelpVids)
            launchHelpVideoIfAutomatic ("Intro", "introVidWatched", [this] { showWindowSoon(); });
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

    return true;
}

void TopComponent::showWindowSoon()
{
    startTimer (showWindowTimer, kShowWindowDelayMs);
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
    settingsFile.initialiseAudioDevices (deviceManager);

    // A saved state that no longer opens anything leaves no output: take the defaults.
    if (getAudioOutputDeviceName().isEmpty())
        deviceManager.initialise (2, 2, nullptr, true);
}

void TopComponent::tellPackStartNotices()
{
    // Taken first: the alerts' modal loops run passes of their own, which must not tell them again.
    const auto notices = std::move (packStartNotices);
    const auto removedPack = std::exchange (removedLessonPack, {});
    if (notices != nullptr)
        for (int i = 0; i < notices->getAlerts().size(); ++i)
        {
            ShellDialogs::Alert notice;
            notice.title = notices->getAlerts()[i].title;
            notice.message = notices->getAlerts()[i].message;
            dialogs->showAlert (notice);
            // Each once shown: a program that ends with the next one up tells only that one again.
            notices->forget (i);
        }

    if (removedPack.isNotEmpty() && (notices == nullptr || ! notices->tellsRemovalOf (removedPack)))
    {
        ShellDialogs::Alert notice;
        notice.title = translateWithName ("<pack> is removed", "pack", juce::translate (removedPack));
        dialogs->showAlert (notice);
    }
}

juce::String TopComponent::choosePackToOpen()
{
    // A pack removed since the user was last on it (by a removal a start finished, or in a run a
    // kill or crash cut short before the download window closed) is not opened: the student is back
    // on the built-in course, as a REMOVE in the window leaves them, and is told only that.
    const auto pack = userProfile->getCurrentLessonPack();
    if (! isLessonPackGone (pack))
        return pack;
    removedLessonPack = pack;
    return kBuiltInLessonPackName;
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
    dialogs->showAudioSettings (*this, mainWindow);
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
    const auto chosen = dialogs->chooseFileToSave (TRANS ("Save New User..."), proposed);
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
        launchModule (ScreenKind::home, true);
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

    const auto chosen = dialogs->chooseUserFileToOpen (TRANS ("Choose a User to load"), startFolder);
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
            settingsFile.rememberLoadedUserFile (chosen);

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
            lessonPackBox->selectLessonPack (choosePackToOpen(), fromMenu);

        if (! fromMenu)
        {
            layoutMainWindow();
            triggerAsyncUpdate();
        }
        else if (removedLessonPack.isNotEmpty())
        {
            tellPackStartNotices();
        }

        return true;
    }

    ShellDialogs::Alert question;
    question.title = translateWithName ("<file>'s props are corrupt or missing", "file",
                                        userProfile->getRequestedFile().getFileName());
    question.message = getSupportRequest() + "\n"
                       + TRANS ("In the meantime\nwould you like to create a new user, or load an existing one?");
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
