#pragma once

#include "shell/SettingsDialogOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The frame of the shell's modal settings windows: a light grey window of a
    fixed size with the system's title bar and a close button, around content
    that the subclass owns. A subclass shows its content from its constructor
    with showModally and clears it again in its destructor.
*/
class SettingsWindow : public juce::DialogWindow
{
public:
    /** Escape acts as the close button, so a subclass's closing steps run for it too. */
    bool escapeKeyPressed() override;

protected:
    SettingsWindow (const juce::String& title, SettingsDialogOwner& owner);

    /** Shows `content` centred at its own size and makes the window modal; with `runModally`
        returns only once the window has been closed. */
    void showModally (juce::Component& content, bool runModally);

    SettingsDialogOwner& owner;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsWindow)
};
