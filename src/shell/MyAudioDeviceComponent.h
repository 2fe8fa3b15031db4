#pragma once

#include "controls/MyComboBox.h"
#include "controls/MyListBox.h"
#include "shell/AudioDeviceSettingsPanel.h"
#include "shell/DeviceWatcher.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

/*  The body of the audio settings window: the list of MIDI inputs with a tick
    each, the device type chooser (only when there is more than one type) and
    the device settings panel for the current type. It follows the device
    manager's changes, and while it exists its "Periph Watcher" thread has the
    MIDI list rescanned about once a second. Channel requirements are fixed:
    one stereo output pair, no inputs.
*/
class MyAudioDeviceComponent : public juce::Component,
                               public juce::ComboBox::Listener,
                               public juce::ChangeListener,
                               public juce::AsyncUpdater
{
public:
    /*  The system's MIDI inputs, shown by name and switched by their identifier,
        so two devices of one name stay apart. A click anywhere on a row flips it. */
    class MidiInputSelectorComponentListBox : public MyListBox
    {
    public:
        explicit MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager);
        ~MidiInputSelectorComponentListBox() override;

        /** Reloads the system's list of inputs and repaints. */
        void updateDevices();

        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
        void paint (juce::Graphics&) override;

        /** Switches the row's input on or off in the device manager. */
        void flipEnablement (int row) override;

        const juce::Array<juce::MidiDeviceInfo>& getDevices() const { return devices; }

    private:
        juce::AudioDeviceManager& deviceManager;
        juce::Array<juce::MidiDeviceInfo> devices;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputSelectorComponentListBox)
    };

    explicit MyAudioDeviceComponent (juce::AudioDeviceManager& manager);
    ~MyAudioDeviceComponent() override;

    /** Shows the current type, rebuilds the settings panel when the type changed, refreshes the MIDI list. */
    void updateAllControls();

    void comboBoxChanged (juce::ComboBox*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void childBoundsChanged (juce::Component*) override;
    void handleAsyncUpdate() override;
    void resized() override;

    juce::ComboBox* getDeviceTypeBox()                  { return deviceTypeBox.get(); }
    AudioDeviceSettingsPanel* getSettingsPanel()        { return settingsPanel.get(); }
    MidiInputSelectorComponentListBox& getMidiInputsList() { return midiInputsList; }
    DeviceWatcher* getWatcher()                         { return watcher.get(); }

private:
    juce::AudioDeviceManager& deviceManager;
    juce::Image comboImage;
    juce::Font labelFont;

    std::unique_ptr<MyComboBox> deviceTypeBox;
    std::unique_ptr<juce::Label> deviceTypeLabel;
    std::unique_ptr<AudioDeviceSettingsPanel> settingsPanel;
    juce::String settingsPanelType;
    const AudioDeviceSettingsPanel::SetupDetails requirements;
    MidiInputSelectorComponentListBox midiInputsList;
    std::unique_ptr<juce::Label> midiInputsLabel;
    std::unique_ptr<DeviceWatcher> watcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAudioDeviceComponent)
};
