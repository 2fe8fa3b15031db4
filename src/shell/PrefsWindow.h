#pragma once

#include "controls/ChallengeButton.h"
#include "controls/DBSlider.h"
#include "controls/MyImageButton.h"

#include <juce_audio_utils/juce_audio_utils.h>

class TopComponent;

/*  The preferences panel: whether usage information may be collected (kept in
    the settings file), whether challenges offer "Try Again", and the volume of
    the response sounds with a button that plays a sample at that volume (both
    kept in the user's file). 400 x 204.
*/
class PrefComponent : public juce::Component,
                      public juce::Slider::Listener,
                      public juce::Button::Listener
{
public:
    explicit PrefComponent (TopComponent& owner);
    ~PrefComponent() override;

    void loadResponseSound (const juce::File& file);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    ChallengeButton& getTryAgainButton()   { return tryAgainButton; }
    ChallengeButton& getAnalyticsButton()  { return analyticsButton; }
    DBSlider& getVolumeKnob()              { return responseVolumeKnob; }
    juce::AudioTransportSource& getResponsePlayer() { return responsePlayer; }

private:
    TopComponent& owner;
    juce::AudioTransportSource responsePlayer;
    std::unique_ptr<juce::AudioFormatReaderSource> responseSource;

    ChallengeButton tryAgainButton { "tryAgainButton" };
    MyImageButton testButton { "testButton" };
    MyImageButton closeButton { "closeButton" };
    DBSlider responseVolumeKnob { "responseVolumeKnob", {} };
    juce::Label tryAgainLabel { "new label" }, volumeLabel { "new label" }, analyticsLabel { "new label" };
    ChallengeButton analyticsButton { "analyticsButton" };

    juce::Image background, testImage, testDownImage, closeImage, closeDownImage;
    juce::Image knobFaces[3];

    static constexpr int width = 400;
    static constexpr int height = 204;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefComponent)
};

/*  The modal "Preferences" window. The constructor runs it until it is closed
    (unless asked not to, for tests); closing gives the screen its keyboard back.
*/
class PrefsWindow : public juce::DialogWindow
{
public:
    explicit PrefsWindow (TopComponent& top, bool runModally = true);
    ~PrefsWindow() override;

    void closeButtonPressed() override;

    PrefComponent& getPrefComponent() { return *content; }

private:
    TopComponent& owner;
    std::unique_ptr<PrefComponent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsWindow)
};
