#pragma once

#include "controls/ModalDialogFrame.h"
#include "shell/SettingsDialogOwner.h"

/*  The frame of the shell's modal settings windows: the program's modal
    dialog frame with the shell it reports to. A subclass shows its content
    from its constructor with showModally and clears it again in its destructor.
*/
class SettingsWindow : public ModalDialogFrame
{
public:
    /** Escape acts as the close button, so a subclass's closing steps run for it too. */
    bool escapeKeyPressed() override;

protected:
    SettingsWindow (const juce::String& title, SettingsDialogOwner& owner);

    SettingsDialogOwner& owner;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsWindow)
};
