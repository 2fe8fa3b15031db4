#pragma once

#include "controls/MyImageButton.h"
#include "gui/Module.h"
#include "synthpanel/PresetBox.h"
#include "synthpanel/PresetLoader.h"
#include "synthpanel/SynthHostComponent.h"

class ScreenHost;

/*  The free-play synthesizer screen: the whole panel with its keyboard, the
    preset chooser with previous and next, load, save and reset, the
    knob-notch switch, and a player for a MIDI file of the user's choice
    (Ctrl+M chooses one, space starts and stops it). It becomes ready once its
    synthesizer has been built on the loader thread. Message thread only.
*/
class StandaloneComponent : public Module,
                            public PresetLoader,
                            public juce::Button::Listener,
                            public juce::MultiTimer
{
public:
    static constexpr int kReadyPollMs = 60;

    explicit StandaloneComponent (ScreenHost* owner);

    /** Builds the screen with its preset box on other folders than the program's own (used by
        tests). */
    StandaloneComponent (ScreenHost* owner, const juce::File& factoryPresetFolder, const juce::File& userPresetFolder);
    ~StandaloneComponent() override;

    bool checkReady() override { return loaded; }
    void setKeyboardFocusAllowed (bool allowed) override;
    void focusKeyboard() override;
    void audioDeviceChanged() override;
    void loadPreset() override;
    bool loadChosenPreset (const DiskPath& presetFile, Refusal refusal) override;

    void loadStartPreset();

    /** Loads a ".mid" file (any letter case) for the player. Another name, a file that does not
        read, is too large or holds no note is refused with an alert saying which, and what was
        loaded stays. */
    bool loadMidiFile (const juce::File& file);
    bool isMidiFileLoaded() const { return midiFileLoaded; }

    SynthHostComponent& getSynthHost() { return *host; }
    PresetBox& getPresetBox() { return *presetBox; }
    juce::Button* findButton (const juce::String& name);

    void timerCallback (int timerID) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void showCurrentPreset (const juce::File& file);
    void refuseMidiFile (const juce::String& title, const juce::String& message);

    ScreenHost* owner;
    std::unique_ptr<SynthHostComponent> host;
    juce::Image presetBoxBackground;
    std::unique_ptr<PresetBox> presetBox;

    MyImageButton loadButton { "loadButton" }, saveButton { "saveButton" }, resetButton { "resetButton" },
        xButton { "xButton" }, upButton { "upButton" }, downButton { "downButton" }, fixedButton { "fixedButton" };

    juce::Image upImage, upDownImage, downImage, downDownImage, closeImage, closeDownImage, loadImage, loadDownImage,
        saveImage, saveDownImage, resetImage, resetDownImage, notchesOffImage, notchesOffDownImage, notchesOnImage,
        notchesOnDownImage;

    bool midiFileLoaded = false;
    bool loaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneComponent)
};
