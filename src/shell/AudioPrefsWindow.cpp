#include "shell/AudioPrefsWindow.h"

namespace
{
    const juce::Colour kWindowBackground { 0xffd3d3d3 };
}

AudioPrefsWindow::AudioPrefsWindow (juce::AudioDeviceManager& manager, SettingsDialogOwner& dialogOwner, bool runModally)
    : juce::DialogWindow (TRANS ("MIDI and Audio Preferences"), kWindowBackground, true, true),
      owner (dialogOwner),
      content (manager)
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

AudioPrefsWindow::~AudioPrefsWindow()
{
    clearContentComponent();
}

void AudioPrefsWindow::closeButtonPressed()
{
    owner.saveAudioDeviceState();
    owner.setModuleKeyboardFocusAllowed (true);
    owner.audioSettingsChanged();
    setVisible (false);
}
