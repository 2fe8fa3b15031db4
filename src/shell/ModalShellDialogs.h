#pragma once

#include "platform/MessageLoopQuit.h"
#include "shell/ShellWindows.h"

#include <memory>

/*  The program's real dialogs: the alert box, the new-user window, the
    framework's file choosers, the audio/MIDI settings, preferences, download,
    feedback and about windows (these centred over the window given). Each runs
    its own modal loop and returns when the user has answered.
*/
class ModalShellDialogs : public ShellWindows
{
public:
    bool showAlert (const Alert& alert) override;
    bool showNewUserForm (bool withTitleBar, juce::String& userName, bool& autoLaunchHelpVideos) override;
    juce::File chooseFileToSave (const juce::String& title, const juce::File& proposed) override;
    juce::File chooseFileToOpen (const juce::String& title, const juce::File& startFolder) override;
    juce::File chooseUserFileToOpen (const juce::String& title, const juce::File& startFolder) override;
    void showAudioSettings (SettingsDialogOwner& owner, juce::Component* centreOver) override;
    void showPreferences (SettingsDialogOwner& owner, juce::Component* centreOver) override;
    juce::String showDownloadWindow (juce::Component* centreOver, const juce::String& listText, bool autoStart,
                                     const juce::String& packName) override;
    void showFeedbackForm (juce::Component* centreOver, const juce::StringArray& crashReports,
                           CrashReportRecord& sentReports) override;
    void showScoreForm (juce::Component* centreOver, const juce::StringArray& reportFiles,
                        const juce::String& levelLesson, float score) override;
    void showAbout (juce::Component* centreOver, const juce::String& text) override;
    void quitApplication() override;

private:
    /** Shared with a quit that is still to come, so that it happens whatever goes first. */
    std::shared_ptr<MessageLoopQuit> loopQuit = std::make_shared<MessageLoopQuit>();
};
