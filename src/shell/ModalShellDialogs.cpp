#include "shell/ModalShellDialogs.h"

#include "controls/MyAlertWindow.h"
#include "online/AboutWindow.h"
#include "online/DownloadWindow.h"
#include "online/FeedbackComponent.h"
#include "shell/AudioPrefsWindow.h"
#include "shell/MainWindow.h"
#include "shell/PrefsWindow.h"
#include "shell/SettingsFile.h"
#include "shell/TopComponent.h"
#include "shell/UserWindow.h"
#include "users/UserFileXml.h"

namespace
{
constexpr int kQuitDelayMs = 50;
} // namespace

bool ModalShellDialogs::showAlert (const Alert& alert)
{
    bool answer = alert.presetYes;
    const bool twoButtons = alert.noWord.isNotEmpty();
    // The texts are shown in the interface language; the button words never are.
    MyAlertWindow window (twoButtons, TRANS (alert.title), alert.yesWord, TRANS (alert.message), &answer,
                          twoButtons ? alert.noWord : juce::String ("stay"));
    return twoButtons ? answer : true;
}

bool ModalShellDialogs::showNewUserForm (bool withTitleBar, juce::String& userName, bool& autoLaunchHelpVideos)
{
    bool confirmed = false;
    UserWindow window (&confirmed, userName, autoLaunchHelpVideos, withTitleBar);
    window.show();
    return confirmed;
}

juce::File ModalShellDialogs::chooseFileToSave (const juce::String& title, const juce::File& proposed)
{
    juce::FileChooser chooser (title, proposed, {}, false);
    if (chooser.browseForFileToSave (true))
        return chooser.getResult();

    return {};
}

juce::File ModalShellDialogs::chooseFileToOpen (const juce::String& title, const juce::File& startFolder)
{
    juce::FileChooser chooser (title, startFolder, {}, false);
    if (chooser.browseForFileToOpen())
        return chooser.getResult();

    return {};
}

juce::File ModalShellDialogs::chooseUserFileToOpen (const juce::String& title, const juce::File& startFolder)
{
    // The framework's own chooser, built by hand to take a filter: the same
    // browser and dialog box that juce::FileChooser shows when not native.
    UserFileFilter filter;
    juce::FileBrowserComponent browser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                        startFolder, &filter, nullptr);
    juce::FileChooserDialogBox box (title, {}, browser, false,
                                    browser.findColour (juce::AlertWindow::backgroundColourId));

    if (box.show())
        return browser.getSelectedFile (0);

    return {};
}

void ModalShellDialogs::showAudioSettings (TopComponent& top)
{
    AudioPrefsWindow window (top.getDeviceManager(), top, top.getMainWindow());
}

void ModalShellDialogs::showPreferences (TopComponent& top)
{
    PrefsWindow window (top, top.getMainWindow());
}

void ModalShellDialogs::quitApplication()
{
    // Quit from the top of the message loop, once the question's nested loop has unwound.
    juce::Timer::callAfterDelay (kQuitDelayMs, [] { juce::JUCEApplicationBase::quit(); });
}

void ModalShellDialogs::showDownloadWindow (TopComponent& top, const juce::String& listText, bool autoStart,
                                            const juce::String& packName)
{
    DownloadWindow window (listText, autoStart, packName, top.getMainWindow());
}

void ModalShellDialogs::showFeedbackForm (TopComponent& top, const juce::StringArray& crashReports)
{
    SettingsFile sentReports;
    FeedbackWindow window (crashReports, getStoredEmail(), sentReports);
    showFeedbackWindow (window, top.getMainWindow());
}

void ModalShellDialogs::showScoreForm (TopComponent& top, const juce::StringArray& reportFiles,
                                       const juce::String& levelLesson, float score)
{
    FeedbackWindow window (reportFiles, getStoredEmail(), levelLesson, score, top.getMainWindow());
}

void ModalShellDialogs::showAbout (TopComponent& top, const juce::String& text)
{
    AboutWindow window (text, top.getMainWindow());
}
