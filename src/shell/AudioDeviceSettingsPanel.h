#pragma once

#include "controls/MyComboBox.h"
#include "controls/MyImageButton.h"
#include "controls/MyListBox.h"
#include "shell/AdvancedSettingsComponent.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

/*  The device rows of the audio settings window for one device type: the
    output device with its Test button, the output channel pairs (only for a
    device with more than the two channels every device gets), and, under the
    folding "Advanced Audio Settings" heading, the sample rate and buffer size.
    Every choice goes to the device manager at once. Only outputs are offered:
    the program records nothing, so no input rows are built.
*/
class AudioDeviceSettingsPanel : public juce::Component,
                                 public juce::ChangeListener,
                                 public juce::ComboBox::Listener,
                                 public juce::Button::Listener
{
public:
    /** The channel requirements the panel keeps the device within. */
    struct SetupDetails
    {
        juce::AudioDeviceManager* manager = nullptr;
        int minNumInputChannels = 0;
        int maxNumInputChannels = 0;
        int minNumOutputChannels = 2;
        int maxNumOutputChannels = 2;
        bool useStereoPairs = true;
    };

    /*  The device's output channels as stereo pairs with a tick each; flipping a
        row keeps the number of active pairs within the requirements. */
    class ChannelSelectorListBox : public MyListBox
    {
    public:
        ChannelSelectorListBox (const SetupDetails& setup, const juce::String& noItemsText);
        ~ChannelSelectorListBox() override;

        /** Reloads the channel names from the current device. */
        void refresh();

        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
        void paint (juce::Graphics&) override;

        /** Whether the pair (or channel) of a row is active in the current set-up. */
        bool isRowActive (int row) const;

        /** Turns the row on or off within the requirements and applies the set-up. */
        void flipEnablement (int row) override;

        static juce::String getNameForChannelPair (const juce::String& first, const juce::String& second);

    private:
        static void flipBit (juce::BigInteger& channels, int index, int minimum, int maximum);

        const SetupDetails setup;
        const juce::String noItemsMessage;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSelectorListBox)
    };

    AudioDeviceSettingsPanel (juce::AudioIODeviceType& type, const SetupDetails& setup);
    ~AudioDeviceSettingsPanel() override;

    /** Rebuilds every row for the device manager's current device, lays out and takes its height. */
    void updateAllControls();

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void resized() override;

    juce::ComboBox& getOutputDeviceBox()                { return *outputDeviceBox; }
    juce::Button& getTestButton()                       { return testButton; }
    ChannelSelectorListBox* getOutputChannelList()      { return outputChannelList.get(); }
    juce::ComboBox* getSampleRateBox()                  { return sampleRateBox.get(); }
    juce::ComboBox* getBufferSizeBox()                  { return bufferSizeBox.get(); }
    AdvancedSettingsComponent& getAdvancedSettings()    { return advancedSettings; }

    /** A settings row's combo box on `image` (which must outlive it), made visible in `owner`. */
    static std::unique_ptr<MyComboBox> makeRowBox (juce::Component& owner, const juce::String& name,
                                                   const juce::Image& image, juce::Colour textColour);

    /** A settings row's right-aligned caption, attached to the left of `attachTo` and made visible in `owner`. */
    static std::unique_ptr<juce::Label> makeRowLabel (juce::Component& owner, const juce::String& text,
                                                      const juce::Font& font, juce::Component& attachTo);

private:
    std::unique_ptr<MyComboBox> makeBox (const juce::String& name, juce::Colour textColour);
    std::unique_ptr<juce::Label> makeLabel (const juce::String& text, juce::Component& attachTo);
    void updateOutputsComboBox();
    void showCurrentDeviceName();
    void updateSampleRateComboBox (juce::AudioIODevice& device);
    void updateBufferSizeComboBox (juce::AudioIODevice& device);
    void applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& config);
    int layoutRows();

    juce::AudioIODeviceType& type;
    const SetupDetails setup;

    juce::Image testImage, testDownImage, comboImage;
    juce::Font labelFont;

    std::unique_ptr<MyComboBox> outputDeviceBox;
    std::unique_ptr<juce::Label> outputDeviceLabel;
    MyImageButton testButton { "Test" };
    std::unique_ptr<ChannelSelectorListBox> outputChannelList;
    std::unique_ptr<juce::Label> outputChannelLabel;
    std::unique_ptr<MyComboBox> sampleRateBox, bufferSizeBox;
    std::unique_ptr<juce::Label> sampleRateLabel, bufferSizeLabel;
    AdvancedSettingsComponent advancedSettings { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
};
