/*
 * Hosts AudioPrefs in a settings window whose close saves the device state and notifies the owner
 * before hiding.
 */
#include "shell/AudioPrefsWindow.h"

AudioPrefsWindow::AudioPrefsWindow (juce::AudioDeviceManager& manager, SettingsDialogOwner& dialogOwner,
                                    juce::Component* mainWindow, bool runModally)
    : SettingsWindow (TRANS ("MIDI and Audio Preferences"), dialogOwner),
      content (manager)
{
    showModally (content, runModally, mainWindow);
}

AudioPrefsWindow::~AudioPrefsWindow()
{
    // content is a member, so it is destroyed before the base window; detaching it here keeps the
    // base from touching a dead child.
    clearContentComponent();
}

void AudioPrefsWindow::closeButtonPressed()
{
    owner.saveAudioDeviceState();
    owner.setModuleKeyboardFocusAllowed (true);
    owner.audioSettingsChanged();
    setVisible (false);
}
