/*
 * Builds the output settings for one device type and keeps them in step with the device: a device
 * box with a test button, an optional list of active output channels, and the folding sample-rate
 * and buffer-size rows. The panel listens to the device manager, and every change message runs
 * updateAllControls, which refreshes or rebuilds the rows from the current device and lays them
 * out. Choices in the boxes and the channel list go back through setAudioDeviceSetup, so the
 * manager's next change message updates the display. resized works out the panel's height from the
 * visible rows.
 */
#include "shell/AudioDeviceSettingsPanel.h"

#include "controls/ControlImages.h"
#include "controls/FontFaces.h"
#include "controls/MyAlertWindow.h"

namespace
{
    const juce::Colour kLabelColour { 0xff363636 };
    const juce::Colour kEmptyListColour { 0xff808080 };
    constexpr float kLabelFontHeight = 14.0f;
    constexpr int kRowHeight = 24;
    // Each step is a row plus a 6-pixel gap: 24 + 6 = 30, and for the channel list 70 + 6 = 76.
    constexpr int kRowStep = 30;
    constexpr int kChannelListWidth = 202;
    constexpr int kChannelListHeight = 70;
    constexpr int kChannelListStep = 76;
    constexpr int kGapBeforeAdvanced = 18;
    constexpr int kTestButtonWidth = 51;
    constexpr int kTestButtonHeight = 28;
    constexpr int kBottomMargin = 4;
    // The stereo-pair rebuild reads and rewrites only bits 0 to 255.
    constexpr int kMaximumChannels = 256;
    // Used only for the millisecond figures when the device reports no rate.
    constexpr double kFallbackSampleRate = 48000.0;

    // The last entry of the device box, with id -1; choosing it asks for no device.
    juce::String getNoDeviceText()
    {
        return "<< " + TRANS ("none") + " >>";
    }
}

//==============================================================================
AudioDeviceSettingsPanel::ChannelSelectorListBox::ChannelSelectorListBox (const SetupDetails& setupDetails,
                                                                          const juce::String& noItemsText)
    : MyListBox ("outputChannelList"),
      setup (setupDetails),
      noItemsMessage (noItemsText)
{
    // Filled at once, so the first paint already shows the current device's channels.
    refresh();
}

AudioDeviceSettingsPanel::ChannelSelectorListBox::~ChannelSelectorListBox() = default;

// Joins two channel names into one label, dropping from the second the words it shares with the
// first.
juce::String AudioDeviceSettingsPanel::ChannelSelectorListBox::getNameForChannelPair (const juce::String& first,
                                                                                       const juce::String& second)
{
    juce::String commonBit;

    // Keeps the longest shared prefix, ignoring case, that is shorter than the first name.
    for (int j = 0; j < first.length(); ++j)
        if (first.substring (0, j).equalsIgnoreCase (second.substring (0, j)))
            commonBit = first.substring (0, j);

    // Split only at a space, so "out 11" + "out 12" does not become "out 11 + 2".
    while (commonBit.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (commonBit.getLastCharacter()))
        commonBit = commonBit.dropLastCharacters (1);

    // Example: "Speaker 1" and "Speaker 2" share "Speaker ", giving "Speaker 1 + 2"; "Left" and
    // "Right" share nothing, giving "Left + Right".
    return first.trim() + " + " + second.substring (commonBit.length()).trim();
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::refresh()
{
    items.clear();

    // With no open device the list stays empty, and paint then shows the no-items message.
    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        const auto names = device->getOutputChannelNames();

        if (setup.useStereoPairs)
        {
            // Pairs channels 0+1, 2+3 and so on; an odd last channel gets its own row, so five
            // channels give three rows.
            for (int i = 0; i < names.size(); i += 2)
                items.add (i + 1 < names.size() ? getNameForChannelPair (names[i], names[i + 1]) : names[i].trim());
        }
        else
        {
            items = names;
        }
    }

    updateContent();
    repaint();
}

bool AudioDeviceSettingsPanel::ChannelSelectorListBox::isRowActive (int row) const
{
    // Reads the manager's live setup on every call, so ticks follow the device without a refresh.
    // In pair mode a row is ticked if either of its channels is on.
    const auto config = setup.manager->getAudioDeviceSetup();

    if (setup.useStereoPairs)
        return config.outputChannels[row * 2] || config.outputChannels[row * 2 + 1];

    return config.outputChannels[row];
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::paintListBoxItem (int row, juce::Graphics& g, int width,
                                                                         int height, bool rowIsSelected)
{
    paintTickBoxItem (row, g, width, height, rowIsSelected, isRowActive (row));
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::paint (juce::Graphics& g)
{
    MyListBox::paint (g);

    // The message is drawn in the upper half of the box, where the first rows would be.
    if (items.isEmpty())
    {
        g.setColour (kEmptyListColour);
        g.setFont (13.0f);
        g.drawText (noItemsMessage, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
    }
}

// Flips one bit while keeping the number of set bits between minimum and maximum. A clear that
// would go below minimum is refused. A set at the maximum first drops another bit: the lowest set
// bit if the new index lies above it, otherwise the highest. Example: with bits 1 and 3 set and
// maximum 2, flipping 5 leaves 3 and 5, while flipping 0 leaves 0 and 1.
void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipBit (juce::BigInteger& channels, int index,
                                                                int minimum, int maximum)
{
    const int active = channels.countNumberOfSetBits();

    if (channels[index])
    {
        if (active > minimum)
            channels.setBit (index, false);
    }
    else
    {
        if (active >= maximum)
        {
            const int firstActive = channels.findNextSetBit (0);
            channels.clearBit (index > firstActive ? firstActive : channels.getHighestBit());
        }

        channels.setBit (index, true);
    }
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipEnablement (int row)
{
    // A row outside the list is ignored.
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    auto config = setup.manager->getAudioDeviceSetup();
    // Once the user picks channels, the manager must use them instead of its default set.
    config.useDefaultOutputChannels = false;

    if (setup.useStereoPairs)
    {
        // Channels are folded into one bit per pair, flipped with halved limits, then spread back,
        // so both channels of a pair always agree. A pair with only one channel on becomes fully
        // on. Limits of 1 and 4 channels become 0 and 2 pairs.
        juce::BigInteger pairs;
        auto& channels = config.outputChannels;

        for (int i = 0; i < kMaximumChannels; i += 2)
            pairs.setBit (i / 2, channels[i] || channels[i + 1]);

        flipBit (pairs, row, setup.minNumOutputChannels / 2, setup.maxNumOutputChannels / 2);

        for (int i = 0; i < kMaximumChannels; ++i)
            channels.setBit (i, pairs[i / 2]);
    }
    else
    {
        flipBit (config.outputChannels, row, setup.minNumOutputChannels, setup.maxNumOutputChannels);
    }

    // The manager's change message that follows runs updateAllControls, which redraws the ticks.
    setup.manager->setAudioDeviceSetup (config, true);
}

//==============================================================================
AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& deviceType, const SetupDetails& details)
    : type (deviceType),
      setup (details),
      labelFont (FontFaces::getFont (FontFaces::Face::list, kLabelFontHeight))
{
    // Every method dereferences setup.manager, so it must not be null.
    jassert (setup.manager != nullptr);

    // Loaded before updateAllControls, which builds the boxes and the test button from these
    // images.
    testImage = ControlImages::load ("dialog_test.png");
    testDownImage = ControlImages::load ("dialog_test_pressed.png");
    comboImage = ControlImages::load ("dialog_combo.png");

    addAndMakeVisible (advancedSettings);

    // Scanned before the device box is filled, since getDeviceNames lists only what the last scan
    // found.
    type.scanForDevices();
    // Registered before the first update, so no change message is missed from then on.
    setup.manager->addChangeListener (this);
    updateAllControls();
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    // Stops change messages from reaching a destroyed panel.
    setup.manager->removeChangeListener (this);
    testButton.removeListener (this);
}

std::unique_ptr<MyComboBox> AudioDeviceSettingsPanel::makeRowBox (juce::Component& owner, const juce::String& name,
                                                                   const juce::Image& image, juce::Colour textColour)
{
    // The box is shown in owner but belongs to the returned pointer, which the caller keeps for as
    // long as the box is shown.
    auto box = std::make_unique<MyComboBox> (name, &image, "dark");
    box->showArrow = true;
    box->stretchImages();
    box->setColour (juce::ComboBox::textColourId, textColour);
    owner.addAndMakeVisible (*box);
    return box;
}

std::unique_ptr<juce::Label> AudioDeviceSettingsPanel::makeRowLabel (juce::Component& owner, const juce::String& text,
                                                                     const juce::Font& font, juce::Component& attachTo)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setFont (font);
    label->setColour (juce::Label::textColourId, kLabelColour);
    label->setJustificationType (juce::Justification::centredRight);
    // Attached on the left, the label moves and shows or hides with its box, so layoutRows places
    // only the boxes.
    label->attachToComponent (&attachTo, true);
    owner.addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<MyComboBox> AudioDeviceSettingsPanel::makeBox (const juce::String& name, juce::Colour textColour)
{
    return makeRowBox (*this, name, comboImage, textColour);
}

std::unique_ptr<juce::Label> AudioDeviceSettingsPanel::makeLabel (const juce::String& text, juce::Component& attachTo)
{
    return makeRowLabel (*this, text, labelFont, attachTo);
}

void AudioDeviceSettingsPanel::updateAllControls()
{
    updateOutputsComboBox();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        // The list appears only when outputs are allowed and the device has more channels than the
        // minimum; a device with exactly the minimum shows no list.
        if (setup.maxNumOutputChannels > 0
            && setup.minNumOutputChannels < device->getOutputChannelNames().size())
        {
            // Created once, with its label attached, and refreshed after that.
            if (outputChannelList == nullptr)
            {
                outputChannelList = std::make_unique<ChannelSelectorListBox> (
                    setup, TRANS ("(no audio output channels found)"));
                addAndMakeVisible (*outputChannelList);
                outputChannelLabel = makeLabel (TRANS ("Active Output Channels:"), *outputChannelList);
            }
            else
            {
                outputChannelList->refresh();
            }
        }
        else
        {
            outputChannelLabel.reset();
            outputChannelList.reset();
        }

        updateSampleRateComboBox (*device);
        updateBufferSizeComboBox (*device);
    }
    else
    {
        // The rate and size boxes are only emptied and hidden, never deleted: this can run
        // inside a nested loop (an error alert) started from one of their own callbacks.
        for (auto* box : { sampleRateBox.get(), bufferSizeBox.get() })
            if (box != nullptr)
                box->clear (juce::dontSendNotification);

        outputChannelLabel.reset();
        outputChannelList.reset();
        // Id 0 leaves the device box showing no entry.
        outputDeviceBox->setSelectedId (0, juce::dontSendNotification);
    }

    // Lays out again, since rows may have appeared or gone.
    resized();
}

void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    if (outputDeviceBox == nullptr)
    {
        outputDeviceBox = makeBox ("audio output", juce::Colours::black);
        outputDeviceBox->addListener (this);
        // The label text depends on whether this type keeps inputs and outputs apart.
        outputDeviceLabel = makeLabel (type.hasSeparateInputsAndOutputs() ? TRANS ("Audio Output:")
                                                                          : TRANS ("Device:"),
                                       *outputDeviceBox);

        MyImageButton::assignImages (testButton, testImage, testDownImage);
        testButton.addListener (this);
        addAndMakeVisible (testButton);
    }

    // Refilled on every call, so devices that appear or vanish are listed.
    outputDeviceBox->clear (juce::dontSendNotification);

    const auto names = type.getDeviceNames (false);

    // Ids are index + 1, because id 0 means no selection; showCurrentDeviceName relies on this
    // offset.
    for (int i = 0; i < names.size(); ++i)
        outputDeviceBox->addItem (names[i], i + 1);

    // comboBoxChanged turns this negative id into an empty device name.
    outputDeviceBox->addItem (getNoDeviceText(), -1);
    showCurrentDeviceName();
}

void AudioDeviceSettingsPanel::showCurrentDeviceName()
{
    const auto* device = setup.manager->getCurrentAudioDevice();
    // An index of -1, for no device or a device this type does not list, selects nothing and
    // disables the test button. Example: the third device has index 2 and gets id 3.
    const int index = type.getIndexOfDevice (const_cast<juce::AudioIODevice*> (device), false);

    outputDeviceBox->setSelectedId (index < 0 ? 0 : index + 1, juce::dontSendNotification);
    testButton.setEnabled (index >= 0);
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox (juce::AudioIODevice& device)
{
    if (sampleRateBox == nullptr)
    {
        sampleRateBox = makeBox ("sample rate", kLabelColour);
        sampleRateLabel = makeLabel (TRANS ("Sample Rate:"), *sampleRateBox);
    }
    else
    {
        // The listener is off while the box is refilled and reselected, and is added back at the
        // end.
        sampleRateBox->removeListener (this);
        sampleRateBox->clear (juce::dontSendNotification);
    }

    for (const auto rate : device.getAvailableSampleRates())
    {
        // Each rate's id is its rounded hertz, so 44100.0 gets id 44100 and comboBoxChanged reads
        // the rate straight from the id. A current rate that is not in the list selects nothing.
        const int hz = juce::roundToInt (rate);
        sampleRateBox->addItem (juce::String (hz) + " Hz", hz);
    }

    sampleRateBox->setSelectedId (juce::roundToInt (device.getCurrentSampleRate()), juce::dontSendNotification);
    sampleRateBox->addListener (this);
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox (juce::AudioIODevice& device)
{
    if (bufferSizeBox == nullptr)
    {
        bufferSizeBox = makeBox ("buffer size", kLabelColour);
        bufferSizeLabel = makeLabel (TRANS ("Audio Buffer Size:"), *bufferSizeBox);
    }
    else
    {
        bufferSizeBox->removeListener (this);
        bufferSizeBox->clear (juce::dontSendNotification);
    }

    auto currentRate = device.getCurrentSampleRate();

    // A device that reports no rate still gets millisecond figures, worked out at 48000 Hz.
    if (currentRate <= 0.0)
        currentRate = kFallbackSampleRate;

    // Example: 512 samples at 48000 Hz reads "512 samples (10.7 ms)"; the id is the size itself.
    for (const auto size : device.getAvailableBufferSizes())
        bufferSizeBox->addItem (juce::String (size) + " " + TRANS ("samples") + " ("
                                    + juce::String ((double) size * 1000.0 / currentRate, 1) + " ms)",
                                size);

    bufferSizeBox->setSelectedId (device.getCurrentBufferSizeSamples(), juce::dontSendNotification);
    bufferSizeBox->addListener (this);
}

void AudioDeviceSettingsPanel::applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& config)
{
    // An empty error string means the device opened with the new setup.
    const auto error = setup.manager->setAudioDeviceSetup (config, true);

    // The reason stays in the log; the user sees the program's short notice.
    if (error.isNotEmpty())
    {
        DBG ("Audio device error: " << error);
        MyAlertWindow alert (false, TRANS ("Error when trying to open device"), "close", {}, nullptr, "stay");
    }
}

void AudioDeviceSettingsPanel::comboBoxChanged (juce::ComboBox* box)
{
    // Starts from the manager's current setup, so only the field for the changed box differs.
    auto config = setup.manager->getAudioDeviceSetup();

    if (box == outputDeviceBox.get())
    {
        config.outputDeviceName = outputDeviceBox->getSelectedId() < 0 ? juce::String() : outputDeviceBox->getText();

        // For a type without separate inputs and outputs, the input names the same device as the
        // output.
        if (! type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        // A new device starts with its default channels, since the old channel choice may not fit
        // it.
        config.useDefaultOutputChannels = true;
        applySetup (config);

        // The manager's change message may already have rebuilt the rows; show what is current now.
        if (outputDeviceBox != nullptr)
            showCurrentDeviceName();

        resized();
    }
    else if (box == sampleRateBox.get())
    {
        // Id 0 means nothing is selected; other ids are rates in hertz.
        if (sampleRateBox->getSelectedId() > 0)
        {
            config.sampleRate = sampleRateBox->getSelectedId();
            applySetup (config);
        }
    }
    else if (box == bufferSizeBox.get())
    {
        // Ids are buffer sizes in samples; 0 means nothing is selected.
        if (bufferSizeBox->getSelectedId() > 0)
        {
            config.bufferSize = bufferSizeBox->getSelectedId();
            applySetup (config);
        }
    }
}

void AudioDeviceSettingsPanel::buttonClicked (juce::Button* button)
{
    if (button == &testButton)
        setup.manager->playTestSound();
}

void AudioDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Every manager change, including those this panel started, refreshes the rows.
    updateAllControls();
}

// Places the rows from the top down and returns the height that holds them. Example: a width of
// 400 puts the boxes at x 140 with width 162, and the test button at x 304.
int AudioDeviceSettingsPanel::layoutRows()
{
    const int width = getWidth();
    const int x = juce::roundToInt (0.35 * width);
    const int w = juce::roundToInt (0.405 * width);

    outputDeviceBox->setBounds (x, 0, w, kRowHeight);
    testButton.setBounds (juce::roundToInt (0.76 * width), outputDeviceBox->getY() + 1, kTestButtonWidth,
                          kTestButtonHeight);
    int row = kRowStep;

    if (outputChannelList != nullptr)
    {
        outputChannelList->setBounds (x, row, kChannelListWidth, kChannelListHeight);
        row += kChannelListStep;
    }

    // The advanced heading sits at y 124 with the channel list (30 + 76 + 18) and at y 48 without
    // it; its 30 pixels then push the rows to 154 or 78.
    row += kGapBeforeAdvanced;
    advancedSettings.setBounds (0, row, width, AdvancedSettingsComponent::kHeight);
    row += AdvancedSettingsComponent::kHeight;

    // The advanced rows show only while the heading is expanded and a device is open.
    const bool showAdvancedRows = advancedSettings.expanded && setup.manager->getCurrentAudioDevice() != nullptr;

    // Hidden boxes still get bounds but add no height, and their labels hide with them.
    for (auto* box : { sampleRateBox.get(), bufferSizeBox.get() })
    {
        if (box == nullptr)
            continue;

        box->setVisible (showAdvancedRows);
        box->setBounds (x, row, w, kRowHeight);

        if (showAdvancedRows)
            row += kRowStep;
    }

    // The height comes from the lowest visible child, not from the running row count. With only
    // the device row, the test button's bottom of 29 is below the box's 24, giving 33.
    int lowest = 0;

    for (auto* child : getChildren())
        if (child->isVisible())
            lowest = juce::jmax (lowest, child->getBottom());

    return lowest + kBottomMargin;
}

void AudioDeviceSettingsPanel::resized()
{
    const int height = layoutRows();

    // setSize calls resized again, and that second pass finds the same height and does not resize,
    // so this does not loop.
    if (height != getHeight())
        setSize (getWidth(), height);
}
