/*
 * Builds the preferences panel and ties its controls to the settings file, the user profile and a
 * sample-response player. The constructor reads each control's starting state from the owner
 * before registering as its listener, then adds the player to the owner's mixer and gives it a
 * source through loadResponseSound. Knob moves set the player's gain and save the profile; the
 * destructor detaches the player before members go away.
 */
#include "shell/PrefComponent.h"

#include "controls/ControlImages.h"
#include "controls/FontFaces.h"
#include "controls/MyAlertWindow.h"
#include "controls/SupportContact.h"
#include "shared/AnalyticsSwitch.h"
#include "shared/ResourcePaths.h"
#include "shell/SettingsFile.h"
#include "users/UserProfile.h"

#include <juce_analytics/juce_analytics.h>

namespace
{
    constexpr float kLabelFontHeight = 15.0f;
    constexpr double kVolumeInterval = 0.01;
    // A skew below 1 gives more of the knob's turn to the low volumes.
    constexpr double kVolumeSkew = 0.5;
    constexpr double kDoubleClickVolume = 1.0;  // limited to the range's maximum
    const char* const kResponseSampleName = "Response3Stars.mp3";
}

PrefComponent::PrefComponent (SettingsDialogOwner& dialogOwner)
    : owner (dialogOwner)
{
    background = ControlImages::load ("dialog_prefs_background.png");
    for (int i = 0; i < 3; ++i)
        knobFaces[i] = ControlImages::load ("knob_medium_" + juce::String (i) + ".png");
    testImage = ControlImages::load ("dialog_test.png");
    testDownImage = ControlImages::load ("dialog_test_pressed.png");
    closeImage = ControlImages::load ("alert_close.png");
    closeDownImage = ControlImages::load ("alert_close_pressed.png");

    auto& profile = owner.getUserProfile();

    analyticsLabel = makeLabel (TRANS ("Allow Vornix to collect usage information:"));
    analyticsButton.setOn (owner.getSettings().readAnalyticsPermission());  // before the listener: no click is reported
    addAndMakeVisible (analyticsButton);
    analyticsButton.addListener (this);

    tryAgainLabel = makeLabel (TRANS ("Enable \"Try Again\" button for non-Group challenges:"));
    tryAgainButton.setOn (profile.isTryAgainEnabled());
    addAndMakeVisible (tryAgainButton);
    tryAgainButton.addListener (this);

    responseVolumeLabel = makeLabel (TRANS ("Response Volume (cheering, etc):"));
    responseVolumeKnob.setKnobImages (knobFaces);
    responseVolumeKnob.setRange (0.0, kMaximumResponseVolume, kVolumeInterval);
    responseVolumeKnob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    responseVolumeKnob.setDoubleClickReturnValue (true, kDoubleClickVolume);
    responseVolumeKnob.setPopupDisplayEnabled (false, false, nullptr);
    responseVolumeKnob.setScrollWheelEnabled (false);
    responseVolumeKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    responseVolumeKnob.notches = false;
    responseVolumeKnob.setSkewFactor (kVolumeSkew);
    addAndMakeVisible (responseVolumeKnob);
    responseVolumeKnob.addListener (this);
    // Set after the listener is added, so a stored volume that differs from the knob's current
    // value reaches sliderValueChanged later, which applies the gain and saves the profile again.
    responseVolumeKnob.setValue (profile.getResponseVolume(), juce::sendNotificationAsync);

    // The mixer only borrows the player; the destructor takes it back out first.
    owner.getMixer().addInputSource (&responsePlayer, false);
    loadResponseSound (juce::File (gAudioResourcesPath + kResponseSampleName));

    MyImageButton::assignImages (testButton, testImage, testDownImage);
    addAndMakeVisible (testButton);
    testButton.addListener (this);

    MyImageButton::assignImages (closeButton, closeImage, closeDownImage);
    addAndMakeVisible (closeButton);
    closeButton.addListener (this);

    setSize (kWidth, kHeight);
}

PrefComponent::~PrefComponent()
{
    // The player is stopped and taken out of the mixer first, so the mixer no longer pulls from it
    // while it is dismantled.
    if (responsePlayer.isPlaying())
        responsePlayer.stop();

    owner.getMixer().removeInputSource (&responsePlayer);
    // responseSource is declared after responsePlayer and so is destroyed first; clearing the
    // player's source here keeps it from pointing at freed memory.
    responsePlayer.setSource (nullptr);
    responseVolumeKnob.removeListener (this);
    for (auto* button : { &analyticsButton, &tryAgainButton })
        button->removeListener (this);
    testButton.removeListener (this);
    closeButton.removeListener (this);
}

std::unique_ptr<juce::Label> PrefComponent::makeLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> ("new label", text);
    label->setFont (FontFaces::getFont (FontFaces::arialFamily, kLabelFontHeight));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setEditable (false, false, false);
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*label);
    return label;
}

void PrefComponent::loadResponseSound (const juce::File& file)
{
    // The player lets go of the old source before it is freed; on any failure below,
    // responseSource stays null and hasResponseSound() reports false.
    responsePlayer.stop();
    responsePlayer.setSource (nullptr);
    responseSource.reset();

    if (file == juce::File() || ! file.existsAsFile())
    {
        MyAlertWindow alert (false, TRANS ("The audio response file is missing"), "close", getSupportRequest(), nullptr,
                             "stay");
        return;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // createReaderFor gives null for a file no registered format reads, and the player is then
    // left without a source.
    if (auto* reader = formats.createReaderFor (file))
    {
        const double sampleRate = reader->sampleRate;
        responseSource = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
        // The file's own rate is passed so the transport can resample when the device runs at
        // another rate.
        responsePlayer.setSource (responseSource.get(), 0, nullptr, sampleRate);
        // Set from the knob directly, since the constructor's asynchronous value notification has
        // not arrived yet.
        responsePlayer.setGain ((float) responseVolumeKnob.getValue());
    }
}

void PrefComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImageAt (background, 0, 0);
}

void PrefComponent::resized()
{
    // Fixed positions inside the 400 x 204 panel; each toggle takes its on-image's size, and the
    // close button's top is kHeight - 40 = 164.
    tryAgainLabel->setBounds (20, 22, 344, 24);
    tryAgainButton.setBounds (356, 27, tryAgainButton.onImage.getWidth(), tryAgainButton.onImage.getHeight());
    responseVolumeLabel->setBounds (20, 72, 226, 24);
    responseVolumeKnob.setTopLeftAtImageSize (244, 65);
    testButton.setBounds (284, 73, 57, 32);
    analyticsLabel->setBounds (20, 122, 344, 24);
    analyticsButton.setBounds (356, 127, analyticsButton.onImage.getWidth(), analyticsButton.onImage.getHeight());
    closeButton.setBounds (180, kHeight - 40, 57, 32);
}

void PrefComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &responseVolumeKnob)
        return;

    const auto volume = (float) responseVolumeKnob.getValue();
    responsePlayer.setGain (volume);

    auto& profile = owner.getUserProfile();

    // Without profile properties the gain still changes but nothing is stored.
    if (auto* props = profile.getProps())
    {
        props->setAttribute ("responseVolume", juce::String (volume));
        profile.save();
    }
}

void PrefComponent::buttonClicked (juce::Button* button)
{
    auto& profile = owner.getUserProfile();

    if (button == &analyticsButton)
    {
        // Events go out only while both the settings and the user allowed them.
        const bool wereRunning = gAnalyticsEnabled && profile.analyticsEnabled;
        const bool allowed = analyticsButton.getToggleState();

        // Stored and saved before the profile reads it; a save that fails is told by the
        // settings, and the answer then holds for this run.
        auto& settings = owner.getSettings();
        settings.storeAnalyticsAnswer (allowed);

        if (allowed)
        {
            // The start event goes out only if initialising left the profile's analytics on.
            profile.initialiseAnalytics();

            if (profile.analyticsEnabled)
                juce::Analytics::getInstance()->logEvent ("startAnalytics", {});
        }
        else if (wereRunning)
        {
            // Both go out before profile.analyticsEnabled is updated below, while this user's
            // analytics still count as running.
            juce::Analytics::getInstance()->logEvent ("stopAnalytics", {});
            owner.logShutdownIfUserLoaded();
        }

        // readAnalyticsPermission also sets gAnalyticsEnabled from the stored answer, so both
        // follow what the settings hold in memory.
        profile.analyticsEnabled = settings.readAnalyticsPermission();
    }
    else if (button == &tryAgainButton)
    {
        profile.setTryAgainEnabled (tryAgainButton.getToggleState());
    }
    else if (button == &testButton)
    {
        // Rewound first so each click plays the sample from its start.
        responsePlayer.setPosition (0.0);
        responsePlayer.start();
    }
    else if (button == &closeButton)
    {
        // Closes the enclosing dialog the same way as its title-bar button; outside a DialogWindow
        // the click does nothing.
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->closeButtonPressed();
    }
}
