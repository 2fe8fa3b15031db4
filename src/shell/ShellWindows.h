#pragma once

#include "gui/ShellDialogs.h"
#include "online/CrashReportRecord.h"
#include "shell/SettingsDialogOwner.h"

/*  The shell's own modal windows, besides the questions every part may ask:
    the audio/MIDI settings and preferences windows, which work on the shell
    through its SettingsDialogOwner side, and the download, feedback, score and
    about windows, which only stand centred over the window they are given
    (the main window; none before it exists). The program uses
    ModalShellDialogs; tests answer with a scripted one. Each call returns once
    its window has been closed. Message thread only.
*/
class ShellWindows : public ShellDialogs
{
public:
    /** The modal "MIDI and Audio Preferences" window on the owner's device manager. */
    virtual void showAudioSettings (SettingsDialogOwner& owner, juce::Component* centreOver) = 0;

    /** The modal "Preferences" window. */
    virtual void showPreferences (SettingsDialogOwner& owner, juce::Component* centreOver) = 0;

    /** The modal lesson-pack download window on a pack list. Returns the pack the window asked
        to open once it has been closed (a downloaded pack with a lesson to launch), else empty. */
    virtual juce::String showDownloadWindow (juce::Component* centreOver, const juce::String& listText, bool autoStart,
                                             const juce::String& packName) = 0;

    /** The modal "Send Feedback" form with the crash reports it will attach; a delivered send
        records them in `sentReports`. */
    virtual void showFeedbackForm (juce::Component* centreOver, const juce::StringArray& crashReports,
                                   CrashReportRecord& sentReports) = 0;

    /** The modal "Send Score" form with the challenge's two report files, lesson path and score. */
    virtual void showScoreForm (juce::Component* centreOver, const juce::StringArray& reportFiles,
                                const juce::String& levelLesson, float score) = 0;

    /** The modal About window showing `text`. */
    virtual void showAbout (juce::Component* centreOver, const juce::String& text) = 0;
};
