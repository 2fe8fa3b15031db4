/*
 * Builds and runs one screen's playable synthesizer. A loader thread constructs the audio source,
 * and once sourceReady is set the message thread builds the panel and preset handler over it, adds
 * the source to the shared mixer and attaches it to the enabled MIDI inputs. The host then relays
 * in both directions: on-screen wheel moves go to the synth, while the engine's wheel and
 * controller moves come back to the strip and panel, and status text goes to the owner. Teardown
 * stops the loader first, then detaches the source before the parts that point at it are freed.
 */
#include "synthpanel/SynthHostComponent.h"

#include "controls/MyKeyboardComponent.h"
#include "controls/FixedSlider.h"
#include "engine/SynthParameters.h"

namespace
{
// The panel is one pixel taller than the strip's top, so the two overlap by one row.
constexpr int kPanelHeight = 376;
constexpr int kStripTop = 375;
constexpr int kStripHeight = 79;
constexpr int kHostWidth = 645;
} // namespace

//==============================================================================
SynthAudioSourceLoader::SynthAudioSourceLoader (SynthHostComponent& hostToBuildFor, double rate)
    : juce::Thread ("SynthAudioSouce Loader"), host (hostToBuildFor), sampleRate (rate)
{
}

SynthAudioSourceLoader::~SynthAudioSourceLoader()
{
    // The build cannot be interrupted midway; wait for it rather than kill the thread.
    signalThreadShouldExit();
    // signalThreadShouldExit only makes run drop the finished source instead of publishing it. A
    // timeout of -1 waits however long the build takes.
    waitForThreadToExit (-1);
}

void SynthAudioSourceLoader::run()
{
    // The source gets pointers to the host and its keyboard state, so the host must outlive this
    // thread; its destructor ensures that by resetting the loader first.
    auto built = std::make_unique<SynthAudioSource> (&host, &host.keyboardState, sampleRate);

    if (threadShouldExit())
        return;

    // source is written before sourceReady is stored with release order. The acquire load in
    // isSourceReady then lets the message thread see the fully built source.
    host.source = std::move (built);
    host.sourceReady.store (true, std::memory_order_release);
}

//==============================================================================
SynthHostComponent::SynthHostComponent (SynthHostOwner* ownerToUse, bool skipInputs)
    : owner (ownerToUse),
      deviceManager (ownerToUse->getDeviceManager()),
      mixer (ownerToUse->getMixer()),
      skipMidiInputs (skipInputs)
{
    setName ("SynthHostComponent");
    keyboardState.reset();

    // The strip exists from the start, while the panel waits for createSynthComponent.
    controllerStrip = std::make_unique<ControllerComponent> (this, &keyboardState);
    addAndMakeVisible (*controllerStrip);

    // The device's rate is read here, on the message thread, for the loader.
    double sampleRate = kFallbackSampleRate;
    if (auto* device = deviceManager.getCurrentAudioDevice())
        if (device->getCurrentSampleRate() > 0.0)
            sampleRate = device->getCurrentSampleRate();

    // The loader starts last, once keyboardState and the sample rate it reads are ready.
    loader = std::make_unique<SynthAudioSourceLoader> (*this, sampleRate);
    loader->startThread();
}

SynthHostComponent::~SynthHostComponent()
{
    // The loader writes `source`: it must have finished before anything it writes goes.
    loader.reset();

    // Only a published source can have been attached. The mixer entry and MIDI callbacks are
    // removed before it is freed, and presetHandler and panel, which point at it, go before it.
    if (source != nullptr)
    {
        if (sourceInMixer)
            mixer.removeInputSource (source.get());

        for (const auto& identifier : registeredInputs)
            deviceManager.removeMidiInputDeviceCallback (identifier, &source->midiCollector);
    }

    presetHandler.reset();
    panel.reset();
    source.reset();
    controllerStrip.reset();
}

void SynthHostComponent::createSynthComponent()
{
    // Does nothing until the loader has published the source, so the screen may call again.
    if (! isSourceReady())
        return;

    // A repeat call rebuilds the panel. The handler goes first because it points at the old panel.
    presetHandler.reset();
    panel.reset();
    // The assignments are created once and kept across panel rebuilds, so MIDI bindings survive.
    if (midiAssignments == nullptr)
        midiAssignments = owner->createMidiAssignments();
    panel = std::make_unique<SynthComponent> (source.get(), midiAssignments.get());
    addAndMakeVisible (*panel);
    presetHandler = std::make_unique<PresetHandler> (panel.get(), source.get());
    resized();

    // sourceInMixer keeps repeat calls from adding the source twice. Passing false means the mixer
    // does not take ownership.
    if (! sourceInMixer)
    {
        mixer.addInputSource (source.get(), false);
        sourceInMixer = true;
    }

    if (! skipMidiInputs)
        openMidiInputs();

    focusKeyboardIfAllowed();
    source->synthEnabled.store (true);
    setVisible (true);
}

void SynthHostComponent::openMidiInputs()
{
    if (source == nullptr)
        return;

    const auto available = juce::MidiInput::getAvailableDevices();
    // Each configured name is matched to an available device's identifier, with the last match
    // winning; unmatched names are skipped. The callback is removed before being re-added, so
    // repeat calls never register the collector twice, and it is added only for inputs the device
    // manager has enabled.
    for (const auto& name : owner->getMidiInputNames())
    {
        juce::String identifier;
        for (const auto& device : available)
            if (device.name == name)
                identifier = device.identifier;

        if (identifier.isEmpty())
            continue;

        deviceManager.removeMidiInputDeviceCallback (identifier, &source->midiCollector);
        if (deviceManager.isMidiInputDeviceEnabled (identifier))
        {
            deviceManager.addMidiInputDeviceCallback (identifier, &source->midiCollector);
            registeredInputs.addIfNotAlreadyThere (identifier);
        }
    }

    restartAudioDevice();
}

void SynthHostComponent::restartAudioDevice()
{
    const auto setup = deviceManager.getAudioDeviceSetup();
    // Hands the current setup back to the device manager, marked as the chosen device.
    deviceManager.setAudioDeviceSetup (setup, true);
}

void SynthHostComponent::resendAllParameters()
{
    if (source == nullptr)
        return;

    source->getSynth().markAllParametersPending();
    openMidiInputs();
    restartAudioDevice();
}

void SynthHostComponent::loadMidiSequence (juce::MidiFile file)
{
    if (source == nullptr)
        return;

    if (panel != nullptr)
    {
        // LFO rate and delay time are re-sent through the panel's listener, so the engine has
        // their current values before the sequence loads.
        for (auto index : { SynthParameter::lfoRate, SynthParameter::delayTime })
            if (auto* slider = panel->findSliderForParameter (index))
                panel->sliderValueChanged (slider);
    }

    source->getSynth().requestDelayClear();
    source->getSynth().requestReverbReset();
    source->loadMidiSequence (std::move (file));
}

bool SynthHostComponent::resetSynth (bool askFirst)
{
    // The keyboard may not take focus during the reset, which may ask the user first, and gets it
    // back whatever the outcome.
    setKeyboardWantsFocus (false);

    if (source != nullptr && source->playing.load())
        source->togglePlayback (true, true);

    if (source != nullptr)
        source->stopAllVoicesQuickly();

    // False when no preset handler exists yet or when the handler does not reset.
    const bool reset = presetHandler != nullptr && presetHandler->resetSynth (askFirst);
    setKeyboardWantsFocus (true);
    return reset;
}

void SynthHostComponent::recentreWheels()
{
    if (controllerStrip != nullptr)
    {
        // 8192 is the centre of MIDI's 14-bit pitch-bend range. The mod wheel rests at 0.
        controllerStrip->setWheelValue ("pbSlider", 8192.0f);
        controllerStrip->setWheelValue ("mwSlider", 0.0f);
    }
}

void SynthHostComponent::setKeyboardWantsFocus (bool wants)
{
    if (controllerStrip != nullptr)
        controllerStrip->setKeyboardFocusAllowed (wants);
}

void SynthHostComponent::focusKeyboardIfAllowed()
{
    if (controllerStrip == nullptr)
        return;

    if (auto* keyboard = controllerStrip->getKeyboard())
        if (keyboard->getWantsKeyboardFocus() && keyboard->isEnabled() && keyboard->isShowing()
            && ! keyboard->hasKeyboardFocus (false))
            keyboard->grabKeyboardFocus();
}

void SynthHostComponent::wheelMoved (const juce::String& wheelName, int value)
{
    // The engine has already moved: the on-screen wheel only follows, without sending the value back.
    if (controllerStrip != nullptr)
        controllerStrip->setWheelValueAsync (wheelName, (float) value);
}

// The parameter index is ignored, because the panel finds the control from the controller number.
void SynthHostComponent::midiControllerMoved (int controllerNumber, int, int value)
{
    // Message thread: the audio source's timer hands the move over (serviceAudioThreadEvents).
    if (panel != nullptr)
        panel->handleMidiController (controllerNumber, value);
}

void SynthHostComponent::setKeyboardVelocityColours (bool on)
{
    if (controllerStrip != nullptr)
        if (auto* keyboard = controllerStrip->getKeyboard())
            keyboard->setVelocityColours (on);
}

void SynthHostComponent::showTemporaryStatus (const juce::String& text)
{
    owner->showTemporaryStatusText (text);
}

void SynthHostComponent::restoreStatus()
{
    owner->restoreStandingStatus();
}

void SynthHostComponent::pitchWheelMoved (int value)
{
    // Wheel moves are dropped until the source is ready, since getSynth gives nullptr before then.
    if (auto* synth = getSynth())
        synth->pitchWheelMovedForAllVoices (value);
}

void SynthHostComponent::modWheelMoved (int value)
{
    if (auto* synth = getSynth())
        synth->modWheelMoved (value);
}

void SynthHostComponent::paint (juce::Graphics&)
{
    // Nothing is drawn; each repaint is only another chance to focus the keyboard.
    focusKeyboardIfAllowed();
}

void SynthHostComponent::resized()
{
    // The panel exists only after createSynthComponent, and the strip sits below it at the same
    // width.
    if (panel != nullptr)
        panel->setBounds (0, 0, kHostWidth, kPanelHeight);
    if (controllerStrip != nullptr)
        controllerStrip->setBounds (0, kStripTop, kHostWidth, kStripHeight);
}
