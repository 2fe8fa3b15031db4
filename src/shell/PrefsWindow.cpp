#include "shell/PrefsWindow.h"

PrefsWindow::PrefsWindow (SettingsDialogOwner& dialogOwner, bool runModally)
    : SettingsWindow (TRANS ("Preferences"), dialogOwner),
      content (dialogOwner)
{
    showModally (content, runModally);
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
