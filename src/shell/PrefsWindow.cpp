#include "shell/PrefsWindow.h"

namespace
{
    const juce::Colour kWindowBackground { 0xffd3d3d3 };
}

PrefsWindow::PrefsWindow (SettingsDialogOwner& dialogOwner, bool runModally)
    : juce::DialogWindow (TRANS ("Preferences"), kWindowBackground, true, true),
      owner (dialogOwner),
      content (dialogOwner)
{
    setUsingNativeTitleBar (true);
    setContentNonOwned (&content, true);
    centreWithSize (PrefComponent::kWidth, PrefComponent::kHeight);
    setResizable (false, false);
    setVisible (true);
    enterModalState (true);
    toFront (true);

    if (runModally)
        runModalLoop();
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
