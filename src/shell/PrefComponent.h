#pragma once

#include "controls/ChallengeButton.h"
#include "controls/DBSlider.h"
#include "controls/MyImageButton.h"
#include "shell/SettingsDialogOwner.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

/*  The content of the "Preferences" window (400 x 204): whether usage
    information may be collected (the settings file), whether challenges offer
    "Try Again" and how loud the response sounds play (the user file), with a
    button that plays a sample response at that volume through the shell's
    mixer. The volume is saved as soon as it changes; the "Try Again" choice is
    written with the user file's next save.
*/
class PrefComponent : public juce::Component,
                      public juce::Slider::Listener,
                      public juce::Button::Listener
{
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 204;
    static constexpr double kMaximumResponseVolume = 0.4;

    explicit PrefComponent (SettingsDialogOwner& owner);
    ~PrefComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    /** Attaches a sample response to the player; a missing file is reported. */
    void loadResponseSound (const juce::File& file);

    ChallengeButton& getTryAgainButton()     { return tryAgainButton; }
    ChallengeButton& getAnalyticsButton()    { return analyticsButton; }
    juce::Slider& getResponseVolumeKnob()    { return responseVolumeKnob; }
    juce::Button& getTestButton()            { return testButton; }
    juce::Button& getCloseButton()           { return closeButton; }
    juce::AudioTransportSource& getPlayer()  { return responsePlayer; }
    bool hasResponseSound() const            { return responseSource != nullptr; }

private:
    std::unique_ptr<juce::Label> makeLabel (const juce::String& text);

    SettingsDialogOwner& owner;
    juce::AudioTransportSource responsePlayer;
    std::unique_ptr<juce::AudioFormatReaderSource> responseSource;

    ChallengeButton tryAgainButton { "tryAgainButton" };
    MyImageButton testButton { "testButton" };
    MyImageButton closeButton { "closeButton" };
    DBSlider responseVolumeKnob { "responseVolumeKnob", {} };
    std::unique_ptr<juce::Label> tryAgainLabel, responseVolumeLabel, analyticsLabel;
    ChallengeButton analyticsButton { "analyticsButton" };

    juce::Image background;
    juce::Image knobFaces[3];
    juce::Image testImage, testDownImage, closeImage, closeDownImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefComponent)
};
