#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>

class UserProfile;
class SettingsFile;

/*  What the audio/MIDI settings and preferences dialogs need of the shell that
    opens them: its device manager and mixer, the current user, the program's
    settings (which tell their own failed saves), and the calls
    that tell the shell and its current screen that a dialog has closed. The
    top component implements it; the dialogs hold it without owning it.
    Message thread only.
*/
class SettingsDialogOwner
{
public:
    virtual ~SettingsDialogOwner() = default;

    virtual juce::AudioDeviceManager& getDeviceManager() = 0;
    virtual juce::MixerAudioSource& getMixer() = 0;
    virtual UserProfile& getUserProfile() = 0;
    virtual SettingsFile& getSettings() = 0;

    /** Whether the current screen's on-screen keyboard may take the keyboard focus. */
    virtual void setModuleKeyboardFocusAllowed (bool allowed) = 0;

    /** Stores the device manager's state in the settings file. */
    virtual void saveAudioDeviceState() = 0;

    /** The audio settings window has closed: new MIDI inputs, the screen and a playing video follow. */
    virtual void audioSettingsChanged() = 0;

    /** Logs the usage event "shutdown" for the loaded user while its analytics run. */
    virtual void logShutdownIfUserLoaded() = 0;
};
