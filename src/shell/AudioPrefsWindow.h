#pragma once

#include "shell/AudioPrefs.h"
#include "shell/SettingsWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The modal "MIDI and Audio Preferences" window on the shell's device
    manager: every choice takes effect at once. Closing it (title-bar button,
    Escape or the content's close button) saves the device state and tells the
    shell and its current screen. Callers build it on their stack; the
    constructor returns once the window has been closed.
*/
class AudioPrefsWindow : public SettingsWindow
{
public:
    static constexpr int kWidth = AudioPrefs::kWidth;
    static constexpr int kHeight = AudioPrefs::kHeight;

    /** Stands centred over `mainWindow` while that is showing (before it shows, as at a first
        start, in the middle of the screen). With `runModally` false the window is shown and
        made modal without waiting (tests drive it). */
    AudioPrefsWindow (juce::AudioDeviceManager& manager, SettingsDialogOwner& owner, juce::Component* mainWindow,
                      bool runModally = true);
    ~AudioPrefsWindow() override;

    void closeButtonPressed() override;

    AudioPrefs& getContent() { return content; }

private:
    AudioPrefs content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPrefsWindow)
};
