/*
 * Implements the shell's dialog interface with the real windows. Each method builds its window on
 * the stack, lets it run its modal loop, and returns the user's answer once the window is closed.
 * Quitting is the one asynchronous step. It is deferred through a timer that holds a shared
 * MessageLoopQuit, so the request still completes after this object is gone.
 */
#include "shell/ModalShellDialogs.h"

#include "controls/ModalFileChooser.h"
#include "controls/MyAlertWindow.h"
#include "online/AboutWindow.h"
#include "online/DownloadWindow.h"
#include "online/FeedbackComponent.h"
#include "shell/AudioPrefsWindow.h"
#include "shell/PrefsWindow.h"
#include "shell/SettingsFile.h"
#include "shell/UserWindow.h"
#include "users/UserFileXml.h"

namespace
{
constexpr int kQuitDelayMs = 50;
} // namespace

bool ModalShellDialogs::showAlert (const Alert& alert)
{
    // The answer starts at the alert's preset and is changed only by the two-button window.
    bool answer = alert.presetYes;
    // An empty no-word selects the one-button form.
    const bool twoButtons = alert.noWord.isNotEmpty();
    // The texts are shown in the interface language; the button words never are.
    MyAlertWindow window (twoButtons, TRANS (alert.title), alert.yesWord, TRANS (alert.message), &answer,
                          twoButtons ? alert.noWord : juce::String ("stay"));
    // A one-button alert always reports true, whatever the window left in answer.
    return twoButtons ? answer : true;
}

bool ModalShellDialogs::showNewUserForm (bool withTitleBar, juce::String& userName, bool& autoLaunchHelpVideos)
{
    bool confirmed = false;
    // The window fills userName and autoLaunchHelpVideos through the references. confirmed turns
    // true only if the user accepts.
    UserWindow window (&confirmed, userName, autoLaunchHelpVideos, withTitleBar);
    window.show();
    return confirmed;
}

juce::File ModalShellDialogs::chooseFileToSave (const juce::String& title, const juce::File& proposed)
{
    return ModalFileChooser::chooseFileToSave (title, proposed);
}

juce::File ModalShellDialogs::chooseFileToOpen (const juce::String& title, const juce::File& startFolder)
{
    return ModalFileChooser::chooseFileToOpen (title, startFolder);
}

juce::File ModalShellDialogs::chooseUserFileToOpen (const juce::String& title, const juce::File& startFolder)
{
    // The filter stays alive on this stack frame for the whole modal chooser call.
    const UserFileFilter filter;
    return ModalFileChooser::chooseFileToOpen (title, startFolder, &filter);
}

void ModalShellDialogs::showAudioSettings (SettingsDialogOwner& owner, juce::Component* centreOver)
{
    // All the work happens in the constructor's modal loop. The function returns once the window
    // closes.
    AudioPrefsWindow window (owner.getDeviceManager(), owner, centreOver);
}

void ModalShellDialogs::showPreferences (SettingsDialogOwner& owner, juce::Component* centreOver)
{
    PrefsWindow window (owner, centreOver);
}

void ModalShellDialogs::quitApplication()
{
    // A moment later, from a timer, so that the asking callback finishes first. The timer may still
    // fire within the same pass of the message loop as the question's modal loop, which
    // MessageLoopQuit allows for.
    juce::Timer::callAfterDelay (kQuitDelayMs, [quit = loopQuit] { quit->quit(); });
}

juce::String ModalShellDialogs::showDownloadWindow (juce::Component* centreOver, const juce::String& listText,
                                                    bool autoStart, const juce::String& packName)
{
    DownloadWindow window (listText, autoStart, packName, centreOver);
    // Read after the modal loop has ended. It is the lesson pack the window left pending, if any.
    return window.getPendingLessonPackName();
}

void ModalShellDialogs::showFeedbackForm (juce::Component* centreOver, const juce::StringArray& crashReports,
                                          CrashReportRecord& sentReports)
{
    // This window is shown through showFeedbackWindow(), while the score form below shows itself
    // from its constructor.
    FeedbackWindow window (crashReports, getStoredEmail(), sentReports);
    showFeedbackWindow (window, centreOver);
}

void ModalShellDialogs::showScoreForm (juce::Component* centreOver, const juce::StringArray& reportFiles,
                                       const juce::String& levelLesson, float score)
{
    // Reuses the feedback window with the lesson name and the score, and passes centreOver into
    // the window itself.
    FeedbackWindow window (reportFiles, getStoredEmail(), levelLesson, score, centreOver);
}

void ModalShellDialogs::showAbout (juce::Component* centreOver, const juce::String& text)
{
    AboutWindow window (text, centreOver);
}
