#include "shell/PrefsWindow.h"

#include "controls/ControlImages.h"
#include "controls/FontFaces.h"
#include "lessons/Module.h"
#include "shell/SettingsFile.h"
#include "shell/ShellImages.h"
#include "shell/ShellState.h"
#include "shell/TopComponent.h"
#include "users/UserProfile.h"

#include <juce_analytics/juce_analytics.h>

namespace
{
constexpr float kMaximumResponseVolume = 0.4f;

void styleOptionLabel (juce::Label& label, const juce::String& text)
{
    label.setText (TRANS (text), juce::dontSendNotification);
    label.setFont (FontFaces::getFont (FontFaces::arialFamily, 15.0f));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
}
} // namespace

//==============================================================================
PrefComponent::PrefComponent (TopComponent& top) : owner (top)
{
    background = loadShellImage ("shell_prefs_background_png");
    testImage = loadShellImage ("shell_test_normal_png");
    testDownImage = loadShellImage ("shell_test_down_png");
    closeImage = ControlImages::load ("alert_close.png");
    closeDownImage = ControlImages::load ("alert_close_pressed.png");
    for (int i = 0; i < 3; ++i)
        knobFaces[i] = ControlImages::load ("knob_small_" + juce::String (i) + ".png");

    auto& profile = owner.getUserProfile();

    styleOptionLabel (analyticsLabel, "Allow Vornix to collect usage information:");
    addAndMakeVisible (analyticsLabel);
    readAnalyticsPermission();
    analyticsButton.setOn (gAnalyticsEnabled);
    analyticsButton.addListener (this);
    addAndMakeVisible (analyticsButton);

    styleOptionLabel (tryAgainLabel, "Enable \"Try Again\" button for non-Group challenges:");
    addAndMakeVisible (tryAgainLabel);
    tryAgainButton.setOn (profile.isTryAgainEnabled());
    tryAgainButton.addListener (this);
    addAndMakeVisible (tryAgainButton);

    styleOptionLabel (volumeLabel, "Response Volume (cheering, etc):");
    addAndMakeVisible (volumeLabel);
    responseVolumeKnob.knobImages = knobFaces;
    responseVolumeKnob.setRange (0.0, kMaximumResponseVolume, 0.01);
    responseVolumeKnob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    responseVolumeKnob.setDoubleClickReturnValue (true, 1.0);
    responseVolumeKnob.setPopupDisplayEnabled (false, false, nullptr);
    responseVolumeKnob.setScrollWheelEnabled (false);
    responseVolumeKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    responseVolumeKnob.setSkewFactor (0.5);
    responseVolumeKnob.addListener (this);
    addAndMakeVisible (responseVolumeKnob);
    responseVolumeKnob.setValue (profile.getResponseVolume(), juce::sendNotificationAsync);

    owner.getMixer().addInputSource (&responsePlayer, false);
    loadResponseSound (juce::File (gAudioResourcesPath + "Response3Stars.mp3"));

    MyImageButton::assignImages (testButton, testImage, testDownImage);
    testButton.addListener (this);
    addAndMakeVisible (testButton);

    MyImageButton::assignImages (closeButton, closeImage, closeDownImage);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    setSize (width, height);
}

PrefComponent::~PrefComponent()
{
    responsePlayer.stop();
    owner.getMixer().removeInputSource (&responsePlayer);
    responsePlayer.setSource (nullptr);
}

void PrefComponent::loadResponseSound (const juce::File& file)
{
    responsePlayer.stop();
    responsePlayer.setSource (nullptr);
    responseSource.reset();

    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();

        if (auto* reader = formats.createReaderFor (file))
        {
            const auto rate = reader->sampleRate;
            responseSource = std::make_unique<juce::AudioFormatReaderSource> (reader, true);
            responsePlayer.setSource (responseSource.get(), 0, nullptr, rate);
            responsePlayer.setGain ((float) responseVolumeKnob.getValue());
        }
        return;
    }

    ShellDialogs::Alert notice;
    notice.title = "The audio response file is missing";
    notice.message = "Please reinstall Vornix or contact support@vornix.example.";
    owner.getDialogs().showAlert (notice);
}

void PrefComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImageAt (background, 0, 0);
}

void PrefComponent::resized()
{
    tryAgainLabel.setBounds (20, 22, 344, 24);
    tryAgainButton.setBounds (356, 27, juce::jmax (14, tryAgainButton.getNormalImage().getWidth()),
                              juce::jmax (14, tryAgainButton.getNormalImage().getHeight()));
    volumeLabel.setBounds (20, 72, 226, 24);
    responseVolumeKnob.setTopLeftAtImageSize (244, 65);
    testButton.setBounds (284, 73, 57, 32);
    analyticsLabel.setBounds (20, 122, 344, 24);
    analyticsButton.setBounds (356, 127, juce::jmax (14, analyticsButton.getNormalImage().getWidth()),
                               juce::jmax (14, analyticsButton.getNormalImage().getHeight()));
    closeButton.setBounds (180, height - 40, 57, 32);
}

void PrefComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &responseVolumeKnob)
        return;

    const auto volume = (float) responseVolumeKnob.getValue();
    responsePlayer.setGain (volume);

    auto& profile = owner.getUserProfile();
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
        if (analyticsButton.getToggleState())
        {
            setAnalyticsAllowed();
            profile.initialiseAnalytics();
            if (isAnalyticsEnabled())
                juce::Analytics::getInstance()->logEvent ("startAnalytics", {});
        }
        else
        {
            if (isAnalyticsEnabled())
                juce::Analytics::getInstance()->logEvent ("stopAnalytics", {});
            setAnalyticsRefused();
            owner.logShutdownIfUserLoaded();
        }

        saveSettingsFile();
        readAnalyticsPermission();
        profile.analyticsEnabled = gAnalyticsEnabled;
    }
    else if (button == &tryAgainButton)
    {
        profile.setTryAgainEnabled (tryAgainButton.getToggleState());
    }
    else if (button == &testButton)
    {
        responsePlayer.setPosition (0.0);
        responsePlayer.start();
    }
    else if (button == &closeButton)
    {
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->closeButtonPressed();
    }
}

//==============================================================================
PrefsWindow::PrefsWindow (TopComponent& top, bool runModally)
    : juce::DialogWindow (TRANS ("Preferences"), juce::Colour (0xffd3d3d3), true, true), owner (top)
{
    setUsingNativeTitleBar (true);
    content = std::make_unique<PrefComponent> (owner);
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

PrefsWindow::~PrefsWindow()
{
    clearContentComponent();
}

void PrefsWindow::closeButtonPressed()
{
    owner.setModuleKeyboardFocusAllowed (true);
    setVisible (false);
}
