/*
 * Frames the shell's settings dialogs and routes Escape through the close button's steps.
 */
#include "shell/SettingsWindow.h"

SettingsWindow::SettingsWindow (const juce::String& title, SettingsDialogOwner& dialogOwner)
    : ModalDialogFrame (title),
      owner (dialogOwner)
{
}

bool SettingsWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}
