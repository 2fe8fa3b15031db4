#include "shell/AudioPrefsWindow.h"

AudioPrefsWindow::AudioPrefsWindow (juce::AudioDeviceManager& manager, SettingsDialogOwner& dialogOwner, bool runModally)
    : SettingsWindow (TRANS ("MIDI and Audio Preferences"), dialogOwner),
      content (manager)
{
    showModally (content, runModally);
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
