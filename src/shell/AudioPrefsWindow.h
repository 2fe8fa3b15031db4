#pragma once

#include "controls/MyImageButton.h"

#include <juce_audio_utils/juce_audio_utils.h>

class TopComponent;
class MyAudioDeviceComponent;

/*  Wakes every second while the audio settings window is open, so the MIDI
    input list follows devices that are plugged in or pulled out.
*/
class DeviceWatcher : public juce::Thread
{
public:
    explicit DeviceWatcher (MyAudioDeviceComponent& owner);
    ~DeviceWatcher() override;

    void run() override;

private:
    MyAudioDeviceComponent& owner;

    JUCE_DECLARE_NON_COPYABLE (DeviceWatcher)
};

/*  The device rows of the audio settings window: the MIDI inputs (a click on a
    row switches it), the device type when there are several, the output device
    with its test tone, the sample rate and the buffer size. Every choice goes
    to the shell's device manager at once. Inputs are switched by their system
    identifier; their names are only shown.
*/
class MyAudioDeviceComponent : public juce::Component,
                               public juce::ComboBox::Listener,
                               public juce::Button::Listener,
                               public juce::ChangeListener,
                               public juce::AsyncUpdater,
                               private juce::ListBoxModel
{
public:
    MyAudioDeviceComponent (juce::AudioDeviceManager& manager, TopComponent& top);
    ~MyAudioDeviceComponent() override;

    void updateAllControls();
    void refreshMidiInputs();

    /** Switches the MIDI input shown in `row` on or off. */
    void flipMidiInput (int row);

    juce::ComboBox* getDeviceTypeBox() const   { return deviceTypeBox.get(); }
    juce::ComboBox& getOutputDeviceBox()        { return outputDeviceBox; }
    juce::ComboBox& getSampleRateBox()          { return sampleRateBox; }
    juce::ComboBox& getBufferSizeBox()          { return bufferSizeBox; }
    juce::Button& getTestButton()               { return testButton; }
    juce::ListBox& getMidiInputsList()          { return midiInputsList; }
    const juce::Array<juce::MidiDeviceInfo>& getMidiInputs() const { return midiInputs; }

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleAsyncUpdate() override;
    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int lastRowSelected) override;
    void paintEmptyList (juce::Graphics& g);

    void applySetup (juce::AudioDeviceManager::AudioDeviceSetup setup);
    void fillDeviceRows();

    juce::AudioDeviceManager& deviceManager;
    TopComponent& top;
    juce::Font labelFont;

    std::unique_ptr<juce::ComboBox> deviceTypeBox;
    std::unique_ptr<juce::Label> deviceTypeLabel;
    juce::ComboBox outputDeviceBox { "audio output" }, sampleRateBox { "sample rate" }, bufferSizeBox { "buffer size" };
    juce::Label outputDeviceLabel, sampleRateLabel, bufferSizeLabel, midiInputsLabel;
    MyImageButton testButton { "Test" };
    juce::Image testImage, testDownImage;

    class InputList : public juce::ListBox
    {
    public:
        InputList (MyAudioDeviceComponent& o) : juce::ListBox ("midi inputs", &o), owner (o) {}
        void paintOverChildren (juce::Graphics& g) override;

    private:
        MyAudioDeviceComponent& owner;
    };

    InputList midiInputsList { *this };
    juce::Array<juce::MidiDeviceInfo> midiInputs;
    std::unique_ptr<DeviceWatcher> watcher;

    friend class InputList;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAudioDeviceComponent)
};

/*  The content of the audio settings window: the device rows, a note that some
    changes need the window closed, and the close button. 587 x 392.
*/
class AudioPrefs : public juce::Component,
                   public juce::Button::Listener
{
public:
    AudioPrefs (juce::AudioDeviceManager& manager, TopComponent& top);

    MyAudioDeviceComponent& getDeviceComponent() { return deviceComponent; }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    MyAudioDeviceComponent deviceComponent;
    MyImageButton closeButton { "closeButton" };
    juce::Label warningLabel { "warningLabel" };
    juce::Image background, closeImage, closeDownImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPrefs)
};

/*  The modal "MIDI and Audio Preferences" window on the shell's device
    manager. Closing it (close button, title bar or Escape) saves the device
    state, gives the screen its keyboard back and tells the shell.
*/
class AudioPrefsWindow : public juce::DialogWindow
{
public:
    static constexpr int kWidth = 587;
    static constexpr int kHeight = 392;

    /** Builds the window and runs it until it is closed (unless asked not to, for tests). */
    explicit AudioPrefsWindow (TopComponent& top, bool runModally = true);
    ~AudioPrefsWindow() override;

    void closeButtonPressed() override;

    AudioPrefs& getAudioPrefs() { return *content; }

private:
    TopComponent& top;
    std::unique_ptr<AudioPrefs> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPrefsWindow)
};
