#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TopComponent;

/*  Every modal exchange the shell has with the user, behind one small
    interface: the alert box, the new-user form, the two file choosers, the
    audio/MIDI and preferences windows, the download, feedback and about windows,
    and the end of the program. The windows given the shell stand over its main
    window. The program uses ModalShellDialogs; tests answer with a scripted one.
    All calls run on the message thread and return only once the user has answered.
*/
class ShellDialogs
{
public:
    struct Alert
    {
        juce::String title;
        juce::String message;
        juce::String yesWord = "close";
        /** Empty for a one-button notice. */
        juce::String noWord;
        /** The answer when the box is closed without a button. */
        bool presetYes = false;
    };

    virtual ~ShellDialogs() = default;

    /** Shows the program's alert; true when the yes word was chosen. */
    virtual bool showAlert (const Alert& alert) = 0;

    /** The new-user form; true on confirmation, with the name and the help-video choice filled. */
    virtual bool showNewUserForm (bool withTitleBar, juce::String& userName, bool& autoLaunchHelpVideos) = 0;

    /** A save dialog that warns before overwriting; a default File when cancelled. */
    virtual juce::File chooseFileToSave (const juce::String& title, const juce::File& proposed) = 0;

    /** An open dialog for one existing file; a default File when cancelled. */
    virtual juce::File chooseFileToOpen (const juce::String& title, const juce::File& startFolder) = 0;

    /** The same dialog listing, besides the folders, only the files that read as user files. */
    virtual juce::File chooseUserFileToOpen (const juce::String& title, const juce::File& startFolder) = 0;

    /** The modal "MIDI and Audio Preferences" window on the shell's device manager. */
    virtual void showAudioSettings (TopComponent& top) = 0;

    /** The modal "Preferences" window. */
    virtual void showPreferences (TopComponent& top) = 0;

    /** The modal lesson-pack download window on a pack list; returns when it has been closed. */
    virtual void showDownloadWindow (TopComponent& top, const juce::String& listText, bool autoStart,
                                     const juce::String& packName) = 0;

    /** The modal "Send Feedback" form with the crash reports it will attach. */
    virtual void showFeedbackForm (TopComponent& top, const juce::StringArray& crashReports) = 0;

    /** The modal "Send Score" form with the challenge's two report files, lesson path and score. */
    virtual void showScoreForm (TopComponent& top, const juce::StringArray& reportFiles,
                                const juce::String& levelLesson, float score) = 0;

    /** The modal About window showing `text`. */
    virtual void showAbout (TopComponent& top, const juce::String& text) = 0;

    /** Ends the program (posts the framework's quit message). */
    virtual void quitApplication() = 0;
};
