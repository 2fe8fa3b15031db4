#pragma once

#include "media/ShellDialogs.h"

/*  The program's real dialogs: the alert box, the new-user window, the
    framework's file choosers, the audio/MIDI settings, preferences, download,
    feedback and about windows (these centred over the main window). Each runs
    its own modal loop and returns when the user has answered.
*/
class ModalShellDialogs : public ShellDialogs
{
public:
    bool showAlert (const Alert& alert) override;
    bool showNewUserForm (bool withTitleBar, juce::String& userName, bool& autoLaunchHelpVideos) override;
    juce::File chooseFileToSave (const juce::String& title, const juce::File& proposed) override;
    juce::File chooseFileToOpen (const juce::String& title, const juce::File& startFolder) override;
    juce::File chooseUserFileToOpen (const juce::String& title, const juce::File& startFolder) override;
    void showAudioSettings (TopComponent& top) override;
    void showPreferences (TopComponent& top) override;
    void showDownloadWindow (TopComponent& top, const juce::String& listText, bool autoStart,
                             const juce::String& packName) override;
    void showFeedbackForm (TopComponent& top, const juce::StringArray& crashReports) override;
    void showScoreForm (TopComponent& top, const juce::StringArray& reportFiles, const juce::String& levelLesson,
                        float score) override;
    void showAbout (TopComponent& top, const juce::String& text) override;
    void quitApplication() override;
};
