#include "shell/AudioPrefsWindow.h"

#include "controls/ControlImages.h"
#include "controls/FontFaces.h"
#include "shell/ShellImages.h"
#include "shell/TopComponent.h"

namespace
{
constexpr int kWatchIntervalMs = 1000;
constexpr int kWatcherStopMs = 100;
const juce::Colour kLabelColour { 0xff363636 };
const juce::Colour kWarningColour { 0xff777777 };
const juce::String kNoDevice { "<< none >>" };

void attachLabel (juce::Label& label, const juce::String& text, juce::Component& control, const juce::Font& font)
{
    label.setText (TRANS (text), juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, kLabelColour);
    label.setJustificationType (juce::Justification::centredRight);
    label.attachToComponent (&control, true);
}
} // namespace

//==============================================================================
DeviceWatcher::DeviceWatcher (MyAudioDeviceComponent& ownerToWake) : juce::Thread ("Periph Watcher"), owner (ownerToWake)
{
}

DeviceWatcher::~DeviceWatcher()
{
    signalThreadShouldExit();
    notify();
    stopThread (kWatcherStopMs);
}

void DeviceWatcher::run()
{
    while (! threadShouldExit())
    {
        wait (kWatchIntervalMs);
        if (! threadShouldExit())
            owner.triggerAsyncUpdate();
    }
}

//==============================================================================
MyAudioDeviceComponent::MyAudioDeviceComponent (juce::AudioDeviceManager& manager, TopComponent& topToTell)
    : deviceManager (manager), top (topToTell)
{
    labelFont = FontFaces::getFont (FontFaces::Face::list, 14.0f);

    const auto& types = deviceManager.getAvailableDeviceTypes();
    if (types.size() > 1)
    {
        deviceTypeBox = std::make_unique<juce::ComboBox> ("device type");
        for (int i = 0; i < types.size(); ++i)
            if (types[i]->getTypeName().isNotEmpty())
                deviceTypeBox->addItem (types[i]->getTypeName(), i + 1);

        addAndMakeVisible (*deviceTypeBox);
        deviceTypeBox->addListener (this);
        deviceTypeLabel = std::make_unique<juce::Label>();
        attachLabel (*deviceTypeLabel, "Audio Device Type:", *deviceTypeBox, labelFont);
    }

    addAndMakeVisible (midiInputsList);
    midiInputsList.setRowHeight (20);
    attachLabel (midiInputsLabel, "Active MIDI inputs:", midiInputsList, labelFont);

    for (auto* box : { &outputDeviceBox, &sampleRateBox, &bufferSizeBox })
    {
        addAndMakeVisible (*box);
        box->addListener (this);
    }
    attachLabel (sampleRateLabel, "Sample Rate:", sampleRateBox, labelFont);
    attachLabel (bufferSizeLabel, "Audio Buffer Size:", bufferSizeBox, labelFont);

    testImage = loadShellImage ("shell_test_normal_png");
    testDownImage = loadShellImage ("shell_test_down_png");
    MyImageButton::assignImages (testButton, testImage, testDownImage);
    testButton.addListener (this);
    addAndMakeVisible (testButton);

    deviceManager.addChangeListener (this);
    refreshMidiInputs();
    updateAllControls();

    watcher = std::make_unique<DeviceWatcher> (*this);
    watcher->startThread();
}

MyAudioDeviceComponent::~MyAudioDeviceComponent()
{
    deviceManager.removeChangeListener (this);
    watcher.reset();
    cancelPendingUpdate();
}

void MyAudioDeviceComponent::refreshMidiInputs()
{
    midiInputs = juce::MidiInput::getAvailableDevices();
    midiInputsList.updateContent();
    midiInputsList.repaint();
}

void MyAudioDeviceComponent::fillDeviceRows()
{
    auto* type = deviceManager.getCurrentDeviceTypeObject();
    const auto setup = deviceManager.getAudioDeviceSetup();

    outputDeviceBox.clear (juce::dontSendNotification);
    if (type != nullptr)
    {
        const bool separate = type->hasSeparateInputsAndOutputs();
        attachLabel (outputDeviceLabel, separate ? "Audio Output:" : "Device:", outputDeviceBox, labelFont);

        const auto names = type->getDeviceNames (false);
        for (int i = 0; i < names.size(); ++i)
            outputDeviceBox.addItem (names[i], i + 1);
        outputDeviceBox.addItem (kNoDevice, -1);

        const int index = names.indexOf (setup.outputDeviceName);
        if (index >= 0 && deviceManager.getCurrentAudioDevice() != nullptr)
            outputDeviceBox.setSelectedId (index + 1, juce::dontSendNotification);
    }

    testButton.setEnabled (outputDeviceBox.getSelectedId() > 0);

    sampleRateBox.clear (juce::dontSendNotification);
    bufferSizeBox.clear (juce::dontSendNotification);

    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        for (auto rate : device->getAvailableSampleRates())
        {
            const int rounded = juce::roundToInt (rate);
            sampleRateBox.addItem (juce::String (rounded) + " Hz", rounded);
        }
        sampleRateBox.setSelectedId (juce::roundToInt (device->getCurrentSampleRate()), juce::dontSendNotification);

        auto currentRate = device->getCurrentSampleRate();
        if (currentRate <= 0.0)
            currentRate = 48000.0;

        for (auto size : device->getAvailableBufferSizes())
            bufferSizeBox.addItem (juce::String (size) + " samples ("
                                       + juce::String (size * 1000.0 / currentRate, 1) + " ms)",
                                   size);
        bufferSizeBox.setSelectedId (device->getCurrentBufferSizeSamples(), juce::dontSendNotification);
    }

    const bool hasDevice = deviceManager.getCurrentAudioDevice() != nullptr;
    for (juce::Component* c : { (juce::Component*) &sampleRateBox, (juce::Component*) &bufferSizeBox,
                                (juce::Component*) &sampleRateLabel, (juce::Component*) &bufferSizeLabel })
        c->setVisible (hasDevice);
}

void MyAudioDeviceComponent::updateAllControls()
{
    if (deviceTypeBox != nullptr)
    {
        const auto& types = deviceManager.getAvailableDeviceTypes();
        for (int i = 0; i < types.size(); ++i)
            if (types[i]->getTypeName() == deviceManager.getCurrentAudioDeviceType())
                deviceTypeBox->setSelectedId (i + 1, juce::dontSendNotification);
    }

    if (auto* type = deviceManager.getCurrentDeviceTypeObject())
        type->scanForDevices();

    fillDeviceRows();
    midiInputsList.updateContent();
    midiInputsList.repaint();
    resized();
}

void MyAudioDeviceComponent::applySetup (juce::AudioDeviceManager::AudioDeviceSetup setup)
{
    const auto error = deviceManager.setAudioDeviceSetup (setup, true);

    if (error.isNotEmpty())
    {
        ShellDialogs::Alert notice;
        notice.title = "Error when trying to open device";
        top.getDialogs().showAlert (notice);
    }

    fillDeviceRows();
    resized();
}

void MyAudioDeviceComponent::comboBoxChanged (juce::ComboBox* box)
{
    auto setup = deviceManager.getAudioDeviceSetup();

    if (box == deviceTypeBox.get())
    {
        const auto& types = deviceManager.getAvailableDeviceTypes();
        if (auto* type = types[deviceTypeBox->getSelectedId() - 1])
        {
            deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
            updateAllControls();
        }
    }
    else if (box == &outputDeviceBox)
    {
        setup.outputDeviceName = outputDeviceBox.getSelectedId() < 0 ? juce::String() : outputDeviceBox.getText();
        if (auto* type = deviceManager.getCurrentDeviceTypeObject())
            if (! type->hasSeparateInputsAndOutputs())
                setup.inputDeviceName = setup.outputDeviceName;
        setup.useDefaultOutputChannels = true;
        applySetup (setup);
    }
    else if (box == &sampleRateBox && sampleRateBox.getSelectedId() > 0)
    {
        setup.sampleRate = sampleRateBox.getSelectedId();
        applySetup (setup);
    }
    else if (box == &bufferSizeBox && bufferSizeBox.getSelectedId() > 0)
    {
        setup.bufferSize = bufferSizeBox.getSelectedId();
        applySetup (setup);
    }
}

void MyAudioDeviceComponent::buttonClicked (juce::Button* button)
{
    if (button == &testButton)
        deviceManager.playTestSound();
}

void MyAudioDeviceComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void MyAudioDeviceComponent::handleAsyncUpdate()
{
    refreshMidiInputs();
}

void MyAudioDeviceComponent::flipMidiInput (int row)
{
    if (! juce::isPositiveAndBelow (row, midiInputs.size()))
        return;

    const auto& identifier = midiInputs.getReference (row).identifier;
    deviceManager.setMidiInputDeviceEnabled (identifier, ! deviceManager.isMidiInputDeviceEnabled (identifier));
    midiInputsList.repaint();
}

int MyAudioDeviceComponent::getNumRows()
{
    return midiInputs.size();
}

void MyAudioDeviceComponent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, midiInputs.size()))
        return;

    const auto& input = midiInputs.getReference (row);
    const bool enabled = deviceManager.isMidiInputDeviceEnabled (input.identifier);
    const int box = height - 6;

    getLookAndFeel().drawTickBox (g, midiInputsList, 4.0f, 3.0f, (float) box, (float) box, enabled, true, false, false);
    g.setColour (kLabelColour);
    g.setFont (labelFont);
    g.drawText (input.name, box + 10, 0, width - box - 12, height, juce::Justification::centredLeft, true);
}

void MyAudioDeviceComponent::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    midiInputsList.selectRow (row);
    flipMidiInput (row);
}

void MyAudioDeviceComponent::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipMidiInput (row);
}

void MyAudioDeviceComponent::returnKeyPressed (int lastRowSelected)
{
    flipMidiInput (lastRowSelected);
}

void MyAudioDeviceComponent::InputList::paintOverChildren (juce::Graphics& g)
{
    if (owner.midiInputs.isEmpty())
    {
        g.setColour (juce::Colour (0xff808080));
        g.setFont (owner.labelFont);
        g.drawText (TRANS ("No MIDI Inputs Found"), 5, 7, getWidth(), getHeight(), juce::Justification::topLeft, true);
    }
}

void MyAudioDeviceComponent::resized()
{
    const int x = juce::roundToInt (getWidth() * 0.35f);
    const int w = juce::roundToInt (getWidth() * 0.405f);

    midiInputsList.setBounds (x, 5, 202, 70);
    int row = 81;

    if (deviceTypeBox != nullptr)
    {
        deviceTypeBox->setBounds (x, 86, juce::roundToInt (getWidth() * 0.41f), 24);
        row = 123;
    }

    outputDeviceBox.setBounds (x, row, w, 24);
    testButton.setBounds (juce::roundToInt (getWidth() * 0.76f), row + 1, 51, 28);
    row += 36;
    sampleRateBox.setBounds (x, row, w, 24);
    row += 30;
    bufferSizeBox.setBounds (x, row, w, 24);
}

//==============================================================================
AudioPrefs::AudioPrefs (juce::AudioDeviceManager& manager, TopComponent& top) : deviceComponent (manager, top)
{
    addAndMakeVisible (deviceComponent);

    background = loadShellImage ("shell_prefs_background_png");
    closeImage = ControlImages::load ("alert_close.png");
    closeDownImage = ControlImages::load ("alert_close_pressed.png");
    MyImageButton::assignImages (closeButton, closeImage, closeDownImage);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    warningLabel.setText (TRANS ("NOTE: You'll have to close this window before all changes take effect"),
                          juce::dontSendNotification);
    warningLabel.setFont (FontFaces::getFont (FontFaces::Face::list, 12.0f));
    warningLabel.setJustificationType (juce::Justification::centred);
    warningLabel.setColour (juce::Label::textColourId, kWarningColour);
    addAndMakeVisible (warningLabel);

    setSize (AudioPrefsWindow::kWidth, AudioPrefsWindow::kHeight);
}

void AudioPrefs::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->closeButtonPressed();
}

void AudioPrefs::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void AudioPrefs::resized()
{
    deviceComponent.setBounds (40, 10, 500, 325);
    closeButton.setBounds (269, getHeight() - 52, 57, 32);
    warningLabel.setBounds (72, closeButton.getY() - 30, 462, 24);
}

//==============================================================================
AudioPrefsWindow::AudioPrefsWindow (TopComponent& owner, bool runModally)
    : juce::DialogWindow ("MIDI and Audio Preferences", juce::Colour (0xffd3d3d3), true, true), top (owner)
{
    setUsingNativeTitleBar (true);
    content = std::make_unique<AudioPrefs> (top.getDeviceManager(), top);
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
