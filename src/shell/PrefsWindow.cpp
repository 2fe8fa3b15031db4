/*
 * Wraps a PrefComponent in a settings window; closing hands keyboard focus back to the screen and
 * hides the window.
 */
#include "shell/PrefsWindow.h"

PrefsWindow::PrefsWindow (SettingsDialogOwner& dialogOwner, juce::Component* mainWindow, bool runModally)
    : SettingsWindow (TRANS ("Preferences"), dialogOwner), content (dialogOwner)
{
    showModally (content, runModally, mainWindow);
}

PrefsWindow::~PrefsWindow()
{
    clearContentComponent();
}

void PrefsWindow::closeButtonPressed()
{
    owner.setModuleKeyboardFocusAllowed (true);
    setVisible (false);
}
