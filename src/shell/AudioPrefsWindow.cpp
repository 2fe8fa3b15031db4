#include "shell/AudioPrefsWindow.h"

#include "lessons/Module.h"
#include "shell/TopComponent.h"

AudioPrefsWindow::AudioPrefsWindow (TopComponent& owner, bool runModally)
    : juce::DialogWindow ("MIDI and Audio Preferences", juce::Colour (0xffd3d3d3), true, true), top (owner)
{
    content = std::make_unique<juce::AudioDeviceSelectorComponent> (top.getDeviceManager(), 0, 0, 2, 2, true, false,
                                                                      true, false);
    content->setSize (kWidth, kHeight);
    setUsingNativeTitleBar (true);
    setContentNonOwned (content.get(), true);
    centreWithSize (getWidth(), getHeight());
    setResizable (false, false);
    setVisible (true);

    if (runModally)
    {
        enterModalState (true);
        toFront (true);
        runModalLoop();
    }
}

AudioPrefsWindow::~AudioPrefsWindow()
{
    clearContentComponent();
}

void AudioPrefsWindow::closeButtonPressed()
{
    top.saveAudioDeviceState();
    top.setModuleKeyboardFocusAllowed (true);
    top.audioSettingsChanged();
    setVisible (false);
}
