/*
 * Builds the audio and MIDI settings panel. It has a tick list of MIDI inputs, a combo box of
 * device types shown only when several exist, and a settings sub-panel for the current type. The
 * component listens to the device manager and rebuilds through updateAllControls(), which
 * recreates the sub-panel only when the device type has changed. The MIDI list is refreshed from a
 * background watcher's async updates. Layout uses fixed rows placed at fractions of the width. The
 * sub-panel moves down when the type box is present.
 */
#include "shell/MyAudioDeviceComponent.h"

#include "controls/ControlImages.h"
#include "controls/FontFaces.h"

namespace
{
    const juce::Colour kEmptyListColour { 0xff808080 };
    constexpr float kLabelFontHeight = 14.0f;
    constexpr int kListWidth = 202;
    constexpr int kListHeight = 70;
    constexpr int kListY = 5;
    constexpr int kTypeBoxY = 86;
    constexpr int kTypeBoxHeight = 24;
    constexpr int kPanelYWithTypeBox = 123;
    constexpr int kPanelYWithoutTypeBox = 81;
}

//==============================================================================
MyAudioDeviceComponent::MidiInputSelectorComponentListBox::MidiInputSelectorComponentListBox (
    juce::AudioDeviceManager& manager)
    : MyListBox ("midiInputsList"),
      deviceManager (manager)
{
    // Fills the list at once, so it is populated before the first paint.
    updateDevices();
}

MyAudioDeviceComponent::MidiInputSelectorComponentListBox::~MidiInputSelectorComponentListBox() = default;

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::updateDevices()
{
    // devices and items are parallel, so a row index addresses both.
    devices = juce::MidiInput::getAvailableDevices();
    items.clear();

    for (const auto& device : devices)
        items.add (device.name);

    updateContent();
    repaint();
}

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::paintListBoxItem (int row, juce::Graphics& g, int width,
                                                                                  int height, bool rowIsSelected)
{
    // Guards against rows beyond the current device list, which can shrink on refresh.
    if (! juce::isPositiveAndBelow (row, devices.size()))
        return;

    // The tick shows whether the device manager currently has this input enabled.
    paintTickBoxItem (row, g, width, height, rowIsSelected,
                      deviceManager.isMidiInputDeviceEnabled (devices.getReference (row).identifier));
}

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::paint (juce::Graphics& g)
{
    MyListBox::paint (g);

    // The text is drawn in place of the rows when no MIDI inputs exist.
    if (items.isEmpty())
    {
        g.setColour (kEmptyListColour);
        g.setFont (font);
        g.drawText (TRANS ("No MIDI Inputs Found"), 5, 7, getWidth(), getHeight(), juce::Justification::topLeft, true);
    }
}

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::flipEnablement (int row)
{
    if (! juce::isPositiveAndBelow (row, devices.size()))
        return;

    const auto identifier = devices.getReference (row).identifier;
    // Toggles by identifier, then repaints only that row's tick.
    deviceManager.setMidiInputDeviceEnabled (identifier, ! deviceManager.isMidiInputDeviceEnabled (identifier));
    repaintRow (row);
}

//==============================================================================
MyAudioDeviceComponent::MyAudioDeviceComponent (juce::AudioDeviceManager& manager)
    : deviceManager (manager),
      labelFont (FontFaces::getFont (FontFaces::Face::list, kLabelFontHeight)),
      requirements { &manager, 0, 0, 2, 2, true },
      midiInputsList (manager)
{
    comboImage = ControlImages::load ("dialog_combo.png");

    const auto& types = deviceManager.getAvailableDeviceTypes();

    // The box is offered only when there is a choice. With a single device type, the panel starts
    // higher up.
    if (types.size() > 1)
    {
        deviceTypeBox = AudioDeviceSettingsPanel::makeRowBox (*this, "deviceTypeBox", comboImage, juce::Colours::black);

        // The ids are the index plus one, because a ComboBox id of 0 means "nothing selected".
        // Types with empty names are skipped, so the ids may have gaps.
        for (int i = 0; i < types.size(); ++i)
            if (const auto name = types.getUnchecked (i)->getTypeName(); name.isNotEmpty())
                deviceTypeBox->addItem (name, i + 1);

        deviceTypeBox->addListener (this);
        deviceTypeLabel = AudioDeviceSettingsPanel::makeRowLabel (*this, TRANS ("Audio Device Type:"), labelFont,
                                                                  *deviceTypeBox);
    }

    addAndMakeVisible (midiInputsList);
    midiInputsLabel = AudioDeviceSettingsPanel::makeRowLabel (*this, TRANS ("Active MIDI inputs:"), labelFont,
                                                              midiInputsList);

    // Any device change, including a type switch made here, comes back through
    // changeListenerCallback() and rebuilds the controls.
    deviceManager.addChangeListener (this);
    updateAllControls();

    // The watcher thread starts last, after every control it can cause to be refreshed exists.
    watcher = std::make_unique<DeviceWatcher> (*this);
    watcher->startThread();
}

MyAudioDeviceComponent::~MyAudioDeviceComponent()
{
    deviceManager.removeChangeListener (this);

    // The watcher is told to stop before it is destroyed.
    if (watcher != nullptr)
        watcher->requestStop();

    watcher.reset();
    // Drops any refresh the watcher already queued, so handleAsyncUpdate() never runs on a
    // destroyed component.
    cancelPendingUpdate();

    if (deviceTypeBox != nullptr)
        deviceTypeBox->removeListener (this);
}

void MyAudioDeviceComponent::updateAllControls()
{
    // The box is set without notification, so showing the current type does not call
    // comboBoxChanged() and switch the type again.
    if (deviceTypeBox != nullptr)
        deviceTypeBox->setText (deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    const auto currentType = deviceManager.getCurrentAudioDeviceType();

    // Rebuilding only on a type change keeps the existing panel, and its state, across ordinary
    // device changes.
    if (settingsPanel == nullptr || currentType != settingsPanelType)
    {
        settingsPanel.reset();
        settingsPanelType = currentType;

        const auto& types = deviceManager.getAvailableDeviceTypes();
        // The selected id minus one is the type index. If the current type is not an item, the id
        // is 0 and the index is -1. types[-1] is null, so no panel is made.
        const int index = deviceTypeBox != nullptr ? deviceTypeBox->getSelectedId() - 1 : 0;

        if (auto* type = types[index])
        {
            settingsPanel = std::make_unique<AudioDeviceSettingsPanel> (*type, requirements);
            addAndMakeVisible (*settingsPanel);
            // Placed at the top for now. resized() below moves it to its row.
            settingsPanel->setBounds (0, 0, getWidth(), settingsPanel->getHeight());
            settingsPanel->updateAllControls();
        }
    }

    midiInputsList.updateDevices();
    resized();
}

void MyAudioDeviceComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != deviceTypeBox.get())
        return;

    if (auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeBox->getSelectedId() - 1])
    {
        // The old panel goes before the type switch, so it never shows a type that no longer
        // exists.
        settingsPanel.reset();
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        updateAllControls();
    }
}

void MyAudioDeviceComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void MyAudioDeviceComponent::childBoundsChanged (juce::Component* child)
{
    // A change in the sub-panel's own height re-runs the layout, which follows its current height.
    if (child == settingsPanel.get())
        resized();
}

void MyAudioDeviceComponent::handleAsyncUpdate()
{
    midiInputsList.updateDevices();
}

void MyAudioDeviceComponent::resized()
{
    // The list and the box start at 35% of the width. For example, a width of 600 puts them at x =
    // 210.
    const int x = juce::roundToInt (0.35 * getWidth());
    midiInputsList.setBounds (x, kListY, kListWidth, kListHeight);

    int row = kPanelYWithoutTypeBox;

    if (deviceTypeBox != nullptr)
    {
        // The box is 41% of the width, which is 246 pixels at a width of 600. Its presence pushes
        // the panel row from 81 down to 123.
        deviceTypeBox->setBounds (x, kTypeBoxY, juce::roundToInt (0.41 * getWidth()), kTypeBoxHeight);
        row = kPanelYWithTypeBox;
    }

    if (settingsPanel != nullptr)
        settingsPanel->setBounds (0, row, getWidth(), settingsPanel->getHeight());
}
