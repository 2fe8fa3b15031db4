#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The questions any part of the program may put to the user through the
    shell, behind one small interface: the alert box, the new-user form, the
    file choosers, and the end of the program. The shell's own windows extend
    it (shell/ShellWindows). The program uses ModalShellDialogs; tests answer
    with a scripted one. All calls run on the message thread and return only
    once the user has answered.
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

    /** Ends the program (posts the framework's quit message). */
    virtual void quitApplication() = 0;
};
