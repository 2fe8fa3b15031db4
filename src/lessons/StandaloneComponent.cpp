/*
 * Runs the standalone synth screen: a synth host, a preset box and seven image buttons. Timer 0
 * polls until the host's source is ready, then builds the synth panel, loads the start preset,
 * shows the screen and reports the load. Buttons go through buttonClicked to the host's preset
 * handler, reset, leave confirmation and knob notches. Ctrl+M picks a MIDI file, which is checked
 * before the host gets it. Space toggles playback only after a file has loaded.
 */
#include "lessons/StandaloneComponent.h"

#include "lessons/MidiClip.h"

#include "controls/MyKeyboardComponent.h"
#include "engine/SynthAudioSource.h"
#include "gui/ShellImages.h"
#include "gui/TranslatedSentence.h"
#include "media/ScreenHost.h"
#include "platform/PlatformFolders.h"
#include "synthpanel/PresetHandler.h"

namespace
{
const juce::Colour kPresetTextColour = juce::Colour::fromRGB (134, 134, 134);

/** The largest MIDI file read, as a user reads a size ("1 MB"). */
juce::String describeMidiClipCap()
{
    // The static_assert keeps the cap a whole number of megabytes, e.g. 2 * 1024 * 1024 bytes
    // reads "2 MB".
    constexpr juce::int64 kBytesPerMegabyte = 1024 * 1024;
    static_assert (kMaximumMidiClipBytes % kBytesPerMegabyte == 0, "the cap reads as whole megabytes");
    return juce::String (kMaximumMidiClipBytes / kBytesPerMegabyte) + " MB";
}
} // namespace

// Delegates with the factory preset folder and the companion preset folder.
StandaloneComponent::StandaloneComponent (ScreenHost* ownerToUse)
    : StandaloneComponent (ownerToUse, PresetBox::getFactoryPresetFolder(),
                           juce::File (PresetHandler::getCompanionPresetFolder()))
{
}

StandaloneComponent::StandaloneComponent (ScreenHost* ownerToUse, const juce::File& factoryPresetFolder,
                                          const juce::File& userPresetFolder)
    : owner (ownerToUse)
{
    host = std::make_unique<SynthHostComponent> (owner, false);
    addAndMakeVisible (*host);

    presetBoxBackground = loadShellImage ("shell_preset_box_background_png");
    // The box is given the address of the background image loaded on the line above.
    presetBox = std::make_unique<PresetBox> ("presetBox", &presetBoxBackground, factoryPresetFolder, userPresetFolder);
    presetBox->setColour (juce::ComboBox::textColourId, kPresetTextColour);
    presetBox->setJustificationType (juce::Justification::centredLeft);
    presetBox->setWantsKeyboardFocus (false);
    presetBox->setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (*presetBox);

    upImage = loadShellImage ("shell_up_png");
    upDownImage = loadShellImage ("shell_up_down_png");
    downImage = loadShellImage ("shell_down_png");
    downDownImage = loadShellImage ("shell_down_down_png");
    closeImage = loadShellImage ("shell_close_normal_png");
    closeDownImage = loadShellImage ("shell_close_down_png");
    loadImage = loadShellImage ("shell_load_normal_png");
    loadDownImage = loadShellImage ("shell_load_down_png");
    saveImage = loadShellImage ("shell_save_normal_png");
    saveDownImage = loadShellImage ("shell_save_down_png");
    resetImage = loadShellImage ("shell_reset_normal_png");
    resetDownImage = loadShellImage ("shell_reset_down_png");
    notchesOffImage = loadShellImage ("shell_notches_off_normal_png");
    notchesOffDownImage = loadShellImage ("shell_notches_off_down_png");
    notchesOnImage = loadShellImage ("shell_notches_on_normal_png");
    notchesOnDownImage = loadShellImage ("shell_notches_on_down_png");

    // Pairs each button with its normal and pressed images; the notches key starts with the "on"
    // images.
    const std::pair<MyImageButton*, std::pair<juce::Image*, juce::Image*>> buttons[] = {
        { &loadButton, { &loadImage, &loadDownImage } },       { &saveButton, { &saveImage, &saveDownImage } },
        { &resetButton, { &resetImage, &resetDownImage } },    { &xButton, { &closeImage, &closeDownImage } },
        { &upButton, { &upImage, &upDownImage } },             { &downButton, { &downImage, &downDownImage } },
        { &fixedButton, { &notchesOnImage, &notchesOnDownImage } },
    };

    for (const auto& [button, images] : buttons)
    {
        MyImageButton::assignImages (*button, *images.first, *images.second);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    // Load and save are not in this list, so their click-focus setting is left unchanged.
    for (auto* button : { &resetButton, &xButton, &upButton, &downButton, &fixedButton })
        button->setMouseClickGrabsKeyboardFocus (false);

    setWantsKeyboardFocus (true);
    // Polls timer 0 every kReadyPollMs until timerCallback finds the source ready.
    startTimer (0, kReadyPollMs);
}

StandaloneComponent::~StandaloneComponent()
{
    // Stops the poll before the members go away.
    stopTimer (0);
}

juce::Button* StandaloneComponent::findButton (const juce::String& name)
{
    // Looks the button up by component name; an unknown name gives nullptr.
    for (auto* button : { &loadButton, &saveButton, &resetButton, &xButton, &upButton, &downButton, &fixedButton })
        if (button->getName() == name)
            return button;

    return nullptr;
}

void StandaloneComponent::timerCallback (int timerID)
{
    // Other timer IDs are ignored; while the source is not ready the poll simply continues.
    if (timerID != 0 || ! host->isSourceReady())
        return;

    // Stopped first, so the setup below runs only once.
    stopTimer (0);
    host->createSynthComponent();
    loadStartPreset();
    setVisible (true);
    loaded = true;
    owner->setStatusText (TRANS ("Synth Loaded"), juce::sendNotification, false);
}

void StandaloneComponent::loadStartPreset()
{
    // The box records the default name and its path even when the path is empty.
    const juce::String name (PresetBox::kDefaultPresetName);
    const auto path = presetBox->findPresetPath (name);
    presetBox->setCurrentPresetName (name);
    presetBox->setCurrentPresetPath (path);

    // The preset is loaded only when its path is set, the file exists and the host has a preset
    // handler.
    if (path.isNotEmpty() && juce::File (path).existsAsFile() && host->getPresetHandler() != nullptr)
    {
        host->getPresetHandler()->loadPresetFile (juce::File (path));
        presetBox->setLabelText (name);
    }
    else
    {
        // Without the start preset the engine would keep its all-zero state (no waveform,
        // no voices): start from the reset patch, which is what "Init" promises.
        host->resetSynth (false);
        presetBox->setLabelText ("Init");
    }
}

void StandaloneComponent::setKeyboardFocusAllowed (bool allowed)
{
    host->setKeyboardWantsFocus (allowed);
}

void StandaloneComponent::focusKeyboard()
{
    host->focusKeyboardIfAllowed();
}

void StandaloneComponent::audioDeviceChanged()
{
    host->resendAllParameters();
}

void StandaloneComponent::loadPreset()
{
    host->focusKeyboardIfAllowed();
    if (auto* handler = host->getPresetHandler())
        handler->browseAndLoadPreset();
}

// Without a preset handler nothing loads and the result is false.
bool StandaloneComponent::loadChosenPreset (const DiskPath& presetFile, Refusal refusal)
{
    auto* handler = host->getPresetHandler();
    if (handler == nullptr)
        return false;

    // Refusal::told loads with loadPresetFile; any other refusal uses tryLoadPresetFile.
    return refusal == Refusal::told ? handler->loadPresetFile (presetFile) : handler->tryLoadPresetFile (presetFile);
}

void StandaloneComponent::refuseMidiFile (const juce::String& title, const juce::String& message)
{
    // Shows an alert with the given title and message through the owner's dialogs.
    ShellDialogs::Alert notice;
    notice.title = title;
    notice.message = message;
    owner->getDialogs().showAlert (notice);
}

bool StandaloneComponent::loadMidiFile (const juce::File& file)
{
    // ".mid" in any letter case: files from other systems often come as ".MID".
    if (! file.hasFileExtension ("mid"))
    {
        refuseMidiFile (TRANS ("Invalid File Choice"), TRANS ("Must be a MIDI file with extension \".mid\""));
        return false;
    }

    // A refused file leaves the player with what it had, and the screen with it.
    juce::MidiFile midiFile;
    // Either failure leads to the same choice of message, made from the file's size.
    if (! readMidiFile (file, midiFile) || ! SynthAudioSource::isPlayable (midiFile))
    {
        // A file past the reader's cap may be perfectly good MIDI: say what is wrong with it.
        if (file.getSize() > kMaximumMidiClipBytes)
            refuseMidiFile (TRANS ("MIDI File Too Large"),
                            translateWithName ("This MIDI file is too large to play: it may be at most <size>.", "size",
                                               describeMidiClipCap()));
        else
            refuseMidiFile (TRANS ("Invalid File Choice"), TRANS ("This file cannot be read as a MIDI file."));
        return false;
    }

    // A file that reads and is playable is still refused when holdsANote finds no note in it.
    if (! holdsANote (midiFile))
    {
        refuseMidiFile (TRANS ("Invalid File Choice"), TRANS ("This MIDI file holds no notes to play."));
        return false;
    }

    // The MidiFile is moved into the host, so it is not used here after this line.
    host->loadMidiSequence (std::move (midiFile));

    if (auto* source = host->getSynthAudioSource())
        source->sequenceLoaded.store (true);
    // Enables the space key in keyPressed.
    midiFileLoaded = true;
    return true;
}

bool StandaloneComponent::keyPressed (const juce::KeyPress& key)
{
    // Before any MIDI file has loaded, space falls through to the Ctrl+M test and is reported
    // unhandled.
    if (key == juce::KeyPress (juce::KeyPress::spaceKey) && midiFileLoaded)
    {
        if (auto* source = host->getSynthAudioSource())
            source->togglePlayback (false, false);
        return true;
    }

    if (key == juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 0))
    {
        // An empty File from the chooser means nothing was chosen, and nothing loads.
        const auto chosen =
            owner->getDialogs().chooseFileToOpen (TRANS ("Select Midi File..."), getFolderToChooseFilesIn());
        if (chosen != juce::File())
            loadMidiFile (chosen);

        // The screen takes focus back after the dialog, whether or not a file loaded.
        grabKeyboardFocus();
        return true;
    }

    return false;
}

// Path, name and label all come from the file, the name and label without the extension.
void StandaloneComponent::showCurrentPreset (const juce::File& file)
{
    presetBox->setCurrentPresetPath (file.getFullPathName());
    presetBox->setCurrentPresetName (file.getFileNameWithoutExtension());
    presetBox->setLabelText (file.getFileNameWithoutExtension());
}

void StandaloneComponent::buttonClicked (juce::Button* button)
{
    auto* handler = host->getPresetHandler();

    // Load and save do nothing without a preset handler; the other buttons still work.
    if (button == &loadButton && handler != nullptr)
    {
        const auto file = handler->browseAndLoadPreset();
        if (file != juce::File() && file.existsAsFile())
            showCurrentPreset (file);
    }
    else if (button == &saveButton && handler != nullptr)
    {
        const auto file = handler->browseAndSavePreset();
        if (file != juce::File() && file.existsAsFile())
            showCurrentPreset (file);
        // The list is refreshed even when no file came back from the save.
        presetBox->refreshPresetList();
    }
    else if (button == &resetButton)
    {
        // The box is cleared and shows "Init" only when resetSynth reports success.
        if (host->resetSynth (true))
        {
            presetBox->setCurrentPresetPath ({});
            presetBox->setCurrentPresetName ({});
            presetBox->setLabelText ("Init");
        }
    }
    else if (button == &xButton)
    {
        owner->confirmLeaveModule ("Are you sure you want to close the synth?", true, true);
    }
    else if (button == &upButton || button == &downButton)
    {
        // The box loads its neighbour through this screen and names it once it has loaded.
        juce::String path, name;
        if (button == &upButton)
            presetBox->getPreviousPresetPath (path, name);
        else
            presetBox->getNextPresetPath (path, name);
    }
    else if (button == &fixedButton)
    {
        if (auto* panel = host->getSynthComponent())
        {
            // Toggled first; the new state then chooses the images.
            panel->setKnobNotches (! panel->areKnobNotchesOn());
            if (panel->areKnobNotchesOn())
                MyImageButton::assignImages (fixedButton, notchesOnImage, notchesOnDownImage);
            else
                MyImageButton::assignImages (fixedButton, notchesOffImage, notchesOffDownImage);
        }
    }
}

void StandaloneComponent::paint (juce::Graphics&)
{
    // Draws nothing: each repaint only asks the host to focus the keyboard if it is allowed.
    focusKeyboard();
}

void StandaloneComponent::resized()
{
    host->setBounds (4, 37, 645, 454);
    loadButton.setBounds (400, 518, 57, 32);
    saveButton.setBounds (462, 518, 57, 32);
    resetButton.setBounds (7, 518, 57, 32);
    // The preset box is sized to its background image.
    presetBox->setBounds (206, 520, presetBoxBackground.getWidth(), presetBoxBackground.getHeight());
    xButton.setBounds (5, 2, 30, 31);
    upButton.setBounds (145, 518, upImage.getWidth(), upImage.getHeight());
    // The down key sits right after the up key, on the same row.
    downButton.setBounds (upButton.getRight(), 518, downImage.getWidth(), downImage.getHeight());
    fixedButton.setBounds (544, 508, 85, 45);
}
