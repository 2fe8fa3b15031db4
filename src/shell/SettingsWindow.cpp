#include "shell/SettingsWindow.h"

namespace
{
    const juce::Colour kWindowBackground { 0xffd3d3d3 };
}

SettingsWindow::SettingsWindow (const juce::String& title, SettingsDialogOwner& dialogOwner)
    : juce::DialogWindow (title, kWindowBackground, true, true),
      owner (dialogOwner)
{
}

bool SettingsWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

void SettingsWindow::showModally (juce::Component& content, bool runModally)
{
    setUsingNativeTitleBar (true);
    setContentNonOwned (&content, true);
    centreWithSize (getWidth(), getHeight());
    setResizable (false, false);
    setVisible (true);
    enterModalState (true);
    toFront (true);

    if (runModally)
        runModalLoop();
}
