// Screen switching: launches with their refusals, readiness polling, leaving a
// screen, the lesson events, lesson paths and lesson-pack changes, and what the
// screens' synthesizers and the lesson-pack chooser ask of the shell. Message
// thread only.

#include "shell/TopComponent.h"

#include "controls/SupportContact.h"
#include "gui/Module.h"
#include "gui/ScreenKind.h"
#include "gui/TranslatedSentence.h"
#include "lessons/HomeComponent.h"
#include "lessons/LessonComponent.h"
#include "lessons/QuizComponent.h"
#include "lessons/SidebarComponent.h"
#include "lessons/StandaloneComponent.h"
#include "lessons/TaskComponent.h"
#include "online/packs/InstalledPacks.h"
#include "platform/XmlReader.h"
#include "shared/AnalyticsSwitch.h"
#include "shared/ResourcePaths.h"
#include "shell/MainWindow.h"
#include "shell/ProgramMidiAssignments.h"
#include "shell/SettingsFile.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileXml.h"
#include "users/UserProfile.h"

#include <juce_analytics/juce_analytics.h>

namespace
{
// Readiness timers tick every 60 ms. Each tick that finds the screen unready adds one ">" to the
// status text.
constexpr int kReadinessPollMs = 60;
constexpr int kPackLoadingTickMs = 60;
// The pack that ships with the program. isLessonPackGone never reports it as removed, and
// refuseLaunch never offers it for download.
const juce::String kBuiltInPack { "Brimvale" };

// Maps each screen kind to the timer that polls it; any other kind gives -1. pollScreenReadiness
// uses this to stop any tick whose ID does not match the current kind's timer.
int readinessTimerFor (int kind)
{
    switch (kind)
    {
        case ScreenKind::home:       return TopComponent::homeReadyTimer;
        case ScreenKind::lesson:     return TopComponent::lessonReadyTimer;
        case ScreenKind::quiz:       return TopComponent::quizReadyTimer;
        case ScreenKind::task:       return TopComponent::taskReadyTimer;
        case ScreenKind::standalone: return TopComponent::standaloneReadyTimer;
        default:                     return -1;
    }
}

juce::String boolText (bool value)
{
    return value ? "true" : "false";
}

// Reads an attribute of the current lesson's element. With no element set the result is empty, so
// every comparison with "true" fails.
juce::String lessonAttribute (const char* name)
{
    return gCurrentLessonElement != nullptr ? gCurrentLessonElement->getStringAttribute (name) : juce::String();
}

// Events are sent only while the global analytics switch is on.
void logEvent (const juce::String& name, const juce::StringPairArray& properties)
{
    if (isAnalyticsEnabled())
        juce::Analytics::getInstance()->logEvent (name, properties);
}

} // namespace

//==============================================================================
std::unique_ptr<Module> TopComponent::createModuleComponent (int kind)
{
    switch (kind)
    {
        case ScreenKind::home:       return std::make_unique<HomeComponent> (this);
        case ScreenKind::lesson:     return std::make_unique<LessonComponent> (this);
        case ScreenKind::quiz:       return std::make_unique<QuizComponent> (this);
        case ScreenKind::task:       return std::make_unique<TaskComponent> (this);
        case ScreenKind::standalone: return std::make_unique<StandaloneComponent> (this);
        default:                     return nullptr;
    }
}

// Every screen event carries the screen kind, the current screen's name and the current lesson's
// pack, name, type and path, followed by the caller's extra properties.
void TopComponent::logModuleEvent (const juce::String& eventName, int kind, const juce::StringPairArray& extra)
{
    juce::StringPairArray eventProperties;
    eventProperties.set ("moduleType", juce::String (kind));
    eventProperties.set ("moduleName", currentModule != nullptr ? currentModule->getName() : juce::String());
    eventProperties.set ("pack", userProfile->getCurrentLessonPack());
    eventProperties.set ("name", userProfile->getCurrentLesson());
    eventProperties.set ("type", getCurrentLessonType());
    eventProperties.set ("section", userProfile->getCurrentLessonPath());
    eventProperties.addArray (extra);
    logEvent (eventName, eventProperties);
}

void TopComponent::logLessonEvent (const juce::String& eventName, const juce::StringPairArray& extra)
{
    // Lesson events need both the global switch and the student's own analytics setting.
    if (! isAnalyticsEnabled() || ! userProfile->analyticsEnabled)
        return;

    juce::StringPairArray eventProperties;
    eventProperties.set ("pack", userProfile->getCurrentLessonPack());
    eventProperties.set ("name", userProfile->getCurrentLesson());
    eventProperties.set ("section", userProfile->getCurrentLessonPath());
    eventProperties.set ("type", getCurrentLessonType());
    eventProperties.addArray (extra);
    juce::Analytics::getInstance()->logEvent (eventName, eventProperties);
}

// Handles the two refusals that launchModule produces, "no lesson" and "no audio"; any other
// reason takes the audio branch. In every case the student ends up on the home screen.
void TopComponent::refuseLaunch (int kind, const juce::String& reason)
{
    juce::StringPairArray extra;
    extra.set ("reason", reason);
    logModuleEvent ("invalidLesson", kind, extra);

    // Read before the home screen comes up: it moves the current lesson on to the first unfinished
    // one, which may belong to another pack than the refused lesson.
    const auto lessonPack = userProfile->getCurrentLessonLessonPack();
    const bool lessonDropped = userProfile->isCurrentLessonDropped();

    // Launched only when the student is not already home, which leaves an existing home screen,
    // loading or not, in place.
    if (moduleKind != ScreenKind::home)
        launchModule (ScreenKind::home, true);

    if (reason == "no lesson")
    {
        // A lesson that an update of its pack dropped has nothing to download: the pack installed
        // is the newest, and only the stars the student earned in the lesson are left of it.
        if (lessonDropped)
        {
            ShellDialogs::Alert notice;
            notice.title = translateWithName ("This lesson is no longer part of <pack>", "pack", lessonPack);
            notice.message = "Its stars stay in your progress.";
            dialogs->showAlert (notice);
        }
        else if (lessonPack != kBuiltInPack)
        {
            // For a lesson of any other pack, the student is offered the download. A yes asks for
            // the pack list with this pack named, so the download window starts that pack at once.
            ShellDialogs::Alert question;
            question.title = "You haven't downloaded this lesson yet";
            question.message = "Would you like to download it now?";
            question.yesWord = "yes";
            question.noWord = "cancel";
            if (dialogs->showAlert (question))
                requestLessonPackInfo (true, lessonPack);
        }
        else
        {
            ShellDialogs::Alert notice;
            notice.title = "The lesson file is missing";
            notice.message = getSupportRequest();
            dialogs->showAlert (notice);
        }

        // Every missing-lesson case moves the profile on to the first unfinished lesson.
        userProfile->goToFirstUnfinishedLesson();
    }
    else
    {
        // The audio settings open right after the notice, so that a device can be chosen.
        ShellDialogs::Alert notice;
        notice.title = "You have no audio output device selected!";
        notice.message = "You must enable an audio output device\nbefore you launch a lesson";
        dialogs->showAlert (notice);
        dialogs->showAudioSettings (*this, mainWindow);
    }
}

// Either refuses the launch or replaces the current screen. A new screen is added hidden, and a
// readiness timer shows it once checkReady passes. The sidebar and the menu commands are updated
// in both cases.
void TopComponent::launchModule (int kind, bool allowHelpVideo)
{
    if (kind < ScreenKind::home || kind > ScreenKind::standalone)
    {
        jassertfalse;  // every caller names one of the five screens
        return;
    }

    const bool lessonFinished = lessonAttribute ("finished") == "true";

    // A task is judged by its demonstration video, and the other lesson kinds by the lesson's
    // index file.
    const auto fileToCheck = kind == ScreenKind::task ? getDemonstrationVideo() : getCurrentLessonIndexFile();

    juce::String refusal;
    if (kind != ScreenKind::home)
    {
        // An empty path covers a pack name that failed the safety check; for that name both file
        // getters return an empty file.
        if (kind >= ScreenKind::lesson && kind <= ScreenKind::task
            && (fileToCheck.getFullPathName().isEmpty() || ! fileToCheck.existsAsFile()))
            refusal = "no lesson";

        // Checked last, so it overrides: with no lesson file and no audio device, the refusal is
        // "no audio" and the student is sent to the audio settings.
        if (getAudioOutputDeviceName().isEmpty())
            refusal = "no audio";
    }

    if (refusal.isNotEmpty())
    {
        refuseLaunch (kind, refusal);
    }
    else
    {
        // A task set to use the help video player never gets a screen. The video plays in the help
        // window with the next-lesson offer, the lesson is unlocked and marked finished at once,
        // and the home screen is launched instead.
        if (kind == ScreenKind::task && lessonAttribute ("useHelpVideoPlayer") == "true")
        {
            openHelpVideoWindow (getDemonstrationVideo().getFullPathName(), userProfile->getCurrentLesson(), true);
            unlockCurrentLesson();
            userProfile->markLessonFinished();
            userProfile->updateLessonsPassed();
            kind = ScreenKind::home;
        }

        // The screen being replaced may still be loading: its timer must not go on to show,
        // or mark finished, whatever screen and lesson are current by the time it fires.
        stopReadinessTimers();
        deleteCurrentModule();

        setGuideText ({});
        if (kind == ScreenKind::home)
        {
            // The home screen sets its own guide: it knows whether any lesson is left to offer.
            setStatusText (TRANS ("Hey ") + userProfile->username, juce::dontSendNotification, false);
            // The home screen always opens on the first unfinished lesson, with the pass count
            // brought up to date.
            userProfile->goToFirstUnfinishedLesson();
            userProfile->updateLessonsPassed();
        }
        else
        {
            setStatusText (TRANS ("Loading"), juce::dontSendNotification, false);
        }

        repaint();
        // The previous kind is kept for the Details video check below, which skips the video on
        // coming back from the synth.
        previousModuleKind = moduleKind;
        moduleKind = kind;
        currentModule = createModuleComponent (kind);
        // addChildComponent leaves the screen hidden; pollScreenReadiness makes it visible once it
        // is ready.
        if (currentModule != nullptr)
            addChildComponent (*currentModule);

        // Reset for the new screen; pollScreenReadiness flips both flags once it shows the screen.
        screenShown = false;
        screenLoading = true;

        if (kind != ScreenKind::home)
        {
            juce::StringPairArray extra;
            extra.set ("helpVideo", boolText (allowHelpVideo));
            extra.set ("lessonRetry", boolText (lessonFinished));
            // The retry flag comes from the finished attribute, read at the start of this launch,
            // before the task branch above can mark the lesson finished.
            logModuleEvent (kind == ScreenKind::standalone ? "startSynth" : "startLesson", kind, extra);
        }

        if (kind == ScreenKind::home)
        {
            lessonInProgress = false;

            // The Details video starts automatically only after the intro was watched and only
            // until Details itself is watched. It is also skipped on return from the synth and
            // while a help video window is open.
            if (allowHelpVideo && userProfile->isVideoWatched ("introVidWatched")
                && ! userProfile->isVideoWatched ("miscVidWatched") && previousModuleKind != ScreenKind::standalone
                && getHelpVideoWindow() == nullptr)
                launchHelpVideoIfAutomatic ("Details", "miscVidWatched");

            if (lessonStartedFromHome && sidebar != nullptr)
                sidebar->refreshItems();
        }
        else if (kind != ScreenKind::standalone)
        {
            // Entering a lesson, quiz or task unlocks it. The standalone synth changes neither the
            // lock nor lessonInProgress.
            unlockCurrentLesson();
            lessonInProgress = true;
        }

        startTimer (readinessTimerFor (kind), kReadinessPollMs);
    }

    if (sidebar != nullptr)
        sidebar->rebuildTree();

    // After a refusal the commands are set for home, the screen that refuseLaunch brought up.
    if (mainWindow != nullptr)
        mainWindow->updateCommandsForModule (refusal.isEmpty() ? kind : (int) ScreenKind::home);
}

// Any lesson type other than "quiz" or "task", an empty one included, opens the lesson screen.
void TopComponent::launchCurrentLesson()
{
    const auto type = getCurrentLessonType();

    if (type == "quiz")
        launchModule (ScreenKind::quiz, true);
    else if (type == "task")
        launchModule (ScreenKind::task, true);
    else
        launchModule (ScreenKind::lesson, true);
}

// Stops all five readiness timers, whichever is running, so that no tick meant for a replaced
// screen reaches pollScreenReadiness.
void TopComponent::stopReadinessTimers()
{
    for (auto id : { homeReadyTimer, lessonReadyTimer, quizReadyTimer, taskReadyTimer, standaloneReadyTimer })
        stopTimer (id);
}

void TopComponent::pollScreenReadiness (int timerID)
{
    // Only the current screen's own timer may show it: a tick of another kind's
    // timer would take this screen for its own and, for a task, finish the lesson.
    if (currentModule == nullptr || timerID != readinessTimerFor (moduleKind))
    {
        stopTimer (timerID);
        return;
    }

    // While the screen is unready, the status line grows by one ">" per tick and starts over at
    // "Loading" once it passes kMaximumLoadingLength. Polling therefore goes on without limit,
    // unlike the loading timers, which give up and go home.
    if (! currentModule->checkReady())
    {
        auto text = getStatusText() + ">";
        if (text.length() > kMaximumLoadingLength)
            text = TRANS ("Loading");
        setStatusText (text, juce::sendNotification, false);
        return;
    }

    // Once the screen is ready the timer stops first; the screen is laid out before it is made
    // visible and given the keyboard.
    stopTimer (timerID);
    layoutCurrentModule();
    currentModule->setVisible (true);
    screenShown = true;
    screenLoading = false;
    currentModule->focusKeyboard();

    // A task counts as finished as soon as its screen shows. Quiz and standalone screens instead
    // may start their first-time help videos.
    if (timerID == taskReadyTimer)
    {
        userProfile->markLessonFinished();
        userProfile->updateLessonsPassed();
        if (sidebar != nullptr)
            sidebar->rebuildTree();
    }
    else if (timerID == quizReadyTimer)
    {
        if (! userProfile->isVideoWatched ("quizVidWatched"))
            launchHelpVideoIfAutomatic ("Quiz", "quizVidWatched");
    }
    else if (timerID == standaloneReadyTimer)
    {
        if (! userProfile->isVideoWatched ("standaloneVidWatched"))
            launchHelpVideoIfAutomatic ("Standalone", "standaloneVidWatched");
    }
}

// Asks whether to leave the current screen when there is a warning to give, and returns false only
// when the student cancels. After a yes, or when nothing needed asking, it logs the leave, turns
// off score sending and, if asked to, returns home.
bool TopComponent::confirmLeaveModule (const juce::String& question, bool returnHome,
                                       bool allowHelpVideo)
{
    const int kind = moduleKind;
    juce::String warning;
    bool finished = false;
    bool started = false;

    if (currentModule != nullptr)
    {
        finished = currentModule->isFinished();
        started = currentModule->hasProgressToSave();
    }

    // Home and task have no warning, so leaving them asks nothing. The synth always warns; a
    // lesson warns only when it has progress to save and is not finished; quiz and any other kind
    // warn until finished. A half-done quiz, for example, asks with the start-over warning.
    switch (kind)
    {
        case ScreenKind::home:
        case ScreenKind::task:
            break;
        case ScreenKind::standalone:
            warning = TRANS ("You will lose any unsaved settings");
            break;
        case ScreenKind::lesson:
            if (! finished && started)
                warning = TRANS ("Your progress will be saved and you can resume later.");
            break;
        default:
            if (kind != 0 && ! finished)
                warning = TRANS ("You haven't finished so you'll have to start over.");
            break;
    }

    // Before the first screen there is nothing to warn about, but the question is still asked.
    if (warning.isNotEmpty() || kind == 0)
    {
        setModuleKeyboardFocusAllowed (false);
        ShellDialogs::Alert ask;
        ask.title = question;
        ask.message = warning;
        ask.yesWord = "yes";
        ask.noWord = "cancel";
        const bool yes = dialogs->showAlert (ask);
        setModuleKeyboardFocusAllowed (true);

        if (! yes)
            return false;
    }

    // Kind 0 and home have no screen whose leaving is logged.
    if (kind != ScreenKind::home && kind != 0)
    {
        juce::StringPairArray extra;
        extra.set ("moduleStarted", boolText (started));
        extra.set ("moduleFinished", boolText (finished));
        logModuleEvent (kind == ScreenKind::standalone ? "leaveSynth" : "leaveLesson", kind, extra);
    }

    if (mainWindow != nullptr)
        mainWindow->setSendScoreEnabled (false);

    // Home is not relaunched when the student is already there. With returnHome false, the caller
    // launches the next screen itself.
    if (returnHome && kind != ScreenKind::home && kind != 0)
        launchModule (ScreenKind::home, allowHelpVideo);

    return true;
}

void TopComponent::showErrorAndGoHome (const juce::String& message)
{
    // Stopped before the alert as well as in the launch after it, so that no readiness tick runs
    // between here and that launch.
    stopReadinessTimers();

    ShellDialogs::Alert notice;
    notice.title = TRANS (message);
    dialogs->showAlert (notice);

    launchModule (ScreenKind::home, true);
}

//==============================================================================
juce::String TopComponent::getCurrentLessonHostPack()
{
    // An add-on pack installs its lessons among those of the pack it adds to, which its master
    // file names; every other lesson lies in its own pack. This follows the lesson, not the pack
    // the table of contents shows, so a lesson opens the same from every pack's view.
    auto pack = userProfile->getCurrentLessonLessonPack();
    // An unsafe name gives an empty pack. Both lesson file getters then return an empty file, and
    // launchModule refuses the lesson as "no lesson".
    if (! isSafeLessonPackName (pack))
        return {};

    const auto masterFile = getLessonPackMasterFile (pack);
    // A missing or unreadable master file, or one without the attribute, leaves the lesson in its
    // own pack.
    if (masterFile.existsAsFile())
        if (auto root = readXmlFileLoggingErrors (masterFile, kMaximumUserFileBytes))
            if (root->getStringAttribute ("trueLessonPack").isNotEmpty())
                pack = root->getStringAttribute ("trueLessonPack");

    return pack;
}

juce::File TopComponent::getCurrentLessonIndexFile()
{
    const auto pack = getCurrentLessonHostPack();
    const auto lessonPath = userProfile->getCurrentLessonPath();

    if (! isSafeLessonPackName (pack) || lessonPath.isEmpty())
        return {};

    // The lesson path is joined straight to the file name, with no separator added: pack "P" and
    // path "a/b/" give Challenges/P/a/b/Index.xml under the resources path.
    return juce::File (gResourcesPath + "Challenges" + gPathSeparator + pack + gPathSeparator + lessonPath
                       + "Index.xml");
}

juce::File TopComponent::getDemonstrationVideo()
{
    const auto pack = getCurrentLessonHostPack();
    const auto lessonPath = userProfile->getCurrentLessonPath();

    if (! isSafeLessonPackName (pack) || lessonPath.isEmpty())
        return {};

    auto folderName = pack;
    // The local download record lists packs by name and language. The first entry for this pack in
    // Spanish switches the folder to the pack name plus " Spanish"; otherwise the pack's own
    // folder is used.
    const juce::File record (gResourcesPath + "localDownloadRecord.xml");
    if (record.existsAsFile())
        if (auto root = readXmlFileLoggingErrors (record, kMaximumUserFileBytes))
            for (auto* child : root->getChildIterator())
                if (child->getStringAttribute ("name") == pack && child->getStringAttribute ("language") == "spanish")
                {
                    folderName = pack + " Spanish";
                    break;
                }

    return juce::File (gResourcesPath + "Demonstrations" + gPathSeparator + folderName + gPathSeparator + lessonPath
                       + "Demo.mp4");
}

//==============================================================================
bool TopComponent::isPackLoaded (const juce::String& packName)
{
    // A pack counts as loaded when its name is listed in the profile's loadedPacks element.
    if (auto* props = userProfile->getProps())
        if (auto* loaded = props->getChildByName ("loadedPacks"))
            for (auto* pack : loaded->getChildIterator())
                if (pack->getStringAttribute ("name") == packName)
                    return true;

    return false;
}

juce::StringArray TopComponent::getMidiInputNames()
{
    return midiInputNames;
}

void TopComponent::showTemporaryStatusText (const juce::String& text)
{
    // Hiding the star row makes room for a temporary message; restoreStandingStatus puts back the
    // standing text and the row.
    setStarRowHidden (true);
    setStatusText (text, juce::sendNotification, true);
}

void TopComponent::restoreStandingStatus()
{
    setStatusText (getStandingStatus(), juce::sendNotification, false);
    setStarRowHidden (false);
}

std::unique_ptr<MidiControllerAssignments> TopComponent::createMidiAssignments()
{
    // Each call builds a new assignments object from the program's shared assignments.
    return std::make_unique<ProgramMidiAssignments> (midiAssignments);
}

juce::File TopComponent::getLessonPacksFolder()
{
    return juce::File (gResourcesPath + "Challenges");
}

juce::String TopComponent::getCurrentLessonPackName()
{
    return userProfile->getCurrentLessonPack();
}

void TopComponent::showLessonPackNotice (const juce::String& title, const juce::String& message)
{
    ShellDialogs::Alert notice;
    notice.title = title;
    notice.message = message;
    dialogs->showAlert (notice);
}

// Brings the profile's course in line with the installed pack files after the download window
// closes. The home screen is rebuilt only if its count or its offered lesson changed.
void TopComponent::followInstalledLessonPacks()
{
    // What the home screen shows: the count of lessons and the lesson it offers.
    const auto homeText = [this] {
        return gCurrentSectionElement == nullptr ? juce::String()
                                                 : gCurrentSectionElement->getStringAttribute ("lessonsPassed") + "/"
                                                       + gCurrentSectionElement->getStringAttribute ("totalLessons")
                                                       + " " + userProfile->getCurrentLesson();
    };
    const auto homeBefore = homeText();

    // The profile reports a failed backup or save itself; the pack stays open as it was.
    const auto packName = userProfile->getCurrentLessonPack();
    if (isSafeLessonPackName (packName))
    {
        const auto masterFile = getLessonPackMasterFile (packName);
        // The pack's lessons are merged again only when its installed master file is newer than
        // the one last merged.
        if (userProfile->hasNewerLessonPackVersion (masterFile))
            userProfile->addLessonPack (masterFile);
    }
    userProfile->recountCourse();
    // A lesson of a pack removed in the window is no longer the one to go on with.
    if (! userProfile->isCurrentLessonInCourse())
        userProfile->goToFirstUnfinishedLesson();

    // The table of contents lists the course's lessons as they are now at once. The home screen is
    // built again when what it shows changed. Any other screen goes on.
    if (sidebar != nullptr)
        sidebar->rebuildTree();
    // Relaunched with the automatic help video turned off.
    if (moduleKind == ScreenKind::home && homeText() != homeBefore)
        launchModule (ScreenKind::home, false);
}

// A pack counts as gone only when the installed-pack list knows it but no longer has it installed.
// The built-in pack and a pack never seen are never gone.
bool TopComponent::isLessonPackGone (const juce::String& packName)
{
    return packName != kBuiltInPack && ! installedPacks->isInstalled (packName) && installedPacks->isKnown (packName);
}

// Switches the profile to a pack after checking its master file, merging the pack's lessons on
// first load or after an update. Returns true only for the "continue" status.
bool TopComponent::changeLessonPack (const juce::String& packName, bool showLoading)
{
    if (! isSafeLessonPackName (packName))
        return false;

    const auto masterFile = getLessonPackMasterFile (packName);
    auto status = checkLessonPackMinimumVersion (masterFile);
    bool newlyAdded = false;

    // A pack loaded for the first time is merged and flagged, so that its launch video plays after
    // any notice.
    if (status == "continue" && ! isPackLoaded (packName))
    {
        status = userProfile->addLessonPack (masterFile);
        newlyAdded = true;
    }
    else if (status == "continue" && userProfile->hasNewerLessonPackVersion (masterFile))
    {
        // An update of the pack was installed since its lessons were merged: the lessons it adds
        // join the outline now; the others keep their stars and progress.
        status = userProfile->addLessonPack (masterFile);
    }

    if (status == "continue")
    {
        userProfile->setCurrentLessonPack (packName);
        userProfile->goToFirstUnfinishedLesson();
        storeSidebarVisibility();
        if (sidebar != nullptr)
            sidebar->refreshItems();

        // With showLoading, the current screen is hidden and packLoadingTimer fills the status
        // line with ">" until timerCallback launches home. Otherwise the home screen comes up at
        // once.
        if (showLoading)
        {
            if (currentModule != nullptr)
                currentModule->setVisible (false);
            setStatusText (TRANS ("Loading"), juce::dontSendNotification, false);
            startTimer (packLoadingTimer, kPackLoadingTickMs);
        }
        else
        {
            launchModule (ScreenKind::home, true);
        }
    }

    ShellDialogs::Alert notice;
    if (status == "Update Vornix")
    {
        notice.title = "Please update Vornix";
        notice.message = translateWithName ("You'll need the latest version of Vornix to launch <pack>. The latest "
                                            "version is available from vornix.app",
                                            "pack", packName);
    }
    else if (status == "Host pack missing")
    {
        notice.title = "The host pack is missing";
        notice.message = translateWithName ("The host pack for <pack> is missing.", "pack", packName) + " "
                         + getSupportRequest();
    }
    else if (status == "Master file missing")
    {
        notice.title = "The master file is missing";
        notice.message = translateWithName ("The Master.xml file for <pack> is missing.", "pack", packName) + " "
                         + getSupportRequest();
    }
    else if (status == "Element missing or corrupt")
    {
        notice.title = translateWithName ("<pack> is missing or corrupt", "pack", packName);
        notice.message = getSupportRequest();
    }

    // "continue" and any status not listed above leave the title empty, so no alert appears; for
    // an unlisted status the method also returns false.
    if (notice.title.isNotEmpty())
        dialogs->showAlert (notice);

    // The launch video plays only for a pack loaded for the first time, and only after any notice.
    if (status == "continue" && newlyAdded)
        openHelpVideoWindow (gResourcesPath + "Demonstrations" + gPathSeparator + packName + gPathSeparator
                                 + "Launch.mp4",
                             packName, false);

    return status == "continue";
}
