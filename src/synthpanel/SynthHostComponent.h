#pragma once

#include "controls/ControllerComponent.h"
#include "controls/WheelTarget.h"
#include "engine/SynthAudioSource.h"
#include "engine/SynthSourceHost.h"
#include "synthpanel/PresetHandler.h"
#include "synthpanel/SynthComponent.h"
#include "synthpanel/SynthHostOwner.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>

class SynthHostComponent;

/*  Builds a screen's synthesizer audio source on its own thread, because the
    wavetables take a while. The host reads the result only after `sourceReady`.
*/
class SynthAudioSourceLoader : public juce::Thread
{
public:
    SynthAudioSourceLoader (SynthHostComponent& host, double sampleRate);
    ~SynthAudioSourceLoader() override;

    void run() override;

private:
    SynthHostComponent& host;
    double sampleRate;

    JUCE_DECLARE_NON_COPYABLE (SynthAudioSourceLoader)
};

/*  A complete, playable synthesizer for one screen: the panel above the
    controller strip with the on-screen keyboard and wheels, the keyboard state
    they share with the engine, the audio source (built on a loader thread) and
    the preset handler. The screen polls `isSourceReady` and then calls
    `createSynthComponent`, which builds the panel and connects the source to
    the shell's mixer and MIDI inputs. Message thread, apart from the loader.
*/
class SynthHostComponent : public juce::Component,
                           public SynthSourceHost,
                           public WheelTarget
{
public:
    /** Sample rate the loader builds at when no audio device is open. */
    static constexpr double kFallbackSampleRate = 48000.0;

    SynthHostComponent (SynthHostOwner* owner, bool skipMidiInputs);
    ~SynthHostComponent() override;

    bool isSourceReady() const noexcept { return sourceReady.load (std::memory_order_acquire); }

    void createSynthComponent();
    void openMidiInputs();
    void restartAudioDevice() override;
    void resendAllParameters();
    void loadMidiSequence (juce::MidiFile file);
    bool resetSynth (bool askFirst);
    void recentreWheels() override;

    PresetHandler* getPresetHandler() const noexcept         { return presetHandler.get(); }
    ControllerComponent* getControllerComponent() const noexcept { return controllerStrip.get(); }
    SynthComponent* getSynthComponent() const noexcept       { return panel.get(); }
    SynthAudioSource* getSynthAudioSource() const noexcept   { return isSourceReady() ? source.get() : nullptr; }
    MySynth* getSynth() const noexcept                       { return isSourceReady() ? &source->getSynth() : nullptr; }
    juce::MidiKeyboardState& getKeyboardState() noexcept     { return keyboardState; }

    /** Whether the on-screen keyboard may take the keyboard focus. */
    void setKeyboardWantsFocus (bool wants);
    void focusKeyboardIfAllowed();

    PlayButtonHost* playButtonHost = nullptr;

    // SynthSourceHost
    PlayButtonHost* getPlayButtonHost() override { return playButtonHost; }
    void wheelMoved (const juce::String& wheelName, int value) override;
    void midiControllerMoved (int controllerNumber, int parameterIndex, int value) override;
    void setKeyboardVelocityColours (bool on) override;
    void showTemporaryStatus (const juce::String& text) override;
    void restoreStatus() override;

    // WheelTarget
    void pitchWheelMoved (int value) override;
    void modWheelMoved (int value) override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend class SynthAudioSourceLoader;

    SynthHostOwner* owner;
    std::unique_ptr<MidiControllerAssignments> midiAssignments;
    std::unique_ptr<SynthComponent> panel;
    juce::MidiKeyboardState keyboardState;
    std::unique_ptr<ControllerComponent> controllerStrip;
    std::unique_ptr<SynthAudioSource> source;
    juce::AudioDeviceManager& deviceManager;
    juce::MixerAudioSource& mixer;
    std::unique_ptr<SynthAudioSourceLoader> loader;
    std::unique_ptr<PresetHandler> presetHandler;
    std::atomic<bool> sourceReady { false };
    bool skipMidiInputs;
    bool sourceInMixer = false;
    juce::StringArray registeredInputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthHostComponent)
};
