#pragma once

#include "controls/MyImageButton.h"
#include "shell/MyAudioDeviceComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The content of the "MIDI and Audio Preferences" window (587 x 392): the
    device component, the note that some changes need the window closed, and
    the close button, which closes the window as its title-bar button does.
*/
class AudioPrefs : public juce::Component,
                   public juce::Button::Listener
{
public:
    static constexpr int kWidth = 587;
    static constexpr int kHeight = 392;

    explicit AudioPrefs (juce::AudioDeviceManager& manager);
    ~AudioPrefs() override;

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    MyAudioDeviceComponent& getDeviceComponent() { return deviceComponent; }
    juce::Button& getCloseButton()               { return closeButton; }
    juce::Label& getWarningLabel()               { return warningLabel; }

private:
    MyAudioDeviceComponent deviceComponent;
    juce::Image closeImage, closeDownImage, background;
    MyImageButton closeButton { "closeButton" };
    juce::Label warningLabel { "warningLabel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPrefs)
};
