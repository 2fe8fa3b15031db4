/*
 * Builds the content of the audio preferences window: the device component, an image close button
 * and a grey warning note, drawn over a background image stretched to the whole component. The
 * close button does not close anything itself; it asks the enclosing dialog window to run its own
 * close handling, so both ways of closing take the same path. resized places every child at fixed
 * coordinates, with the close button and note measured up from the bottom edge.
 */
#include "shell/AudioPrefs.h"

#include "controls/ControlImages.h"
#include "controls/FontFaces.h"

namespace
{
    const juce::Colour kWarningColour { 0xff777777 };
    constexpr float kWarningFontHeight = 12.0f;
}

AudioPrefs::AudioPrefs (juce::AudioDeviceManager& manager)
    : deviceComponent (manager)
{
    addAndMakeVisible (deviceComponent);

    closeImage = ControlImages::load ("alert_close.png");
    closeDownImage = ControlImages::load ("alert_close_pressed.png");
    background = ControlImages::load ("dialog_audio_background.png");

    MyImageButton::assignImages (closeButton, closeImage, closeDownImage);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    warningLabel.setText (TRANS ("NOTE: You'll have to close this window before all changes take effect"),
                          juce::dontSendNotification);
    warningLabel.setFont (FontFaces::getFont (FontFaces::Face::list, kWarningFontHeight));
    warningLabel.setJustificationType (juce::Justification::centred);
    warningLabel.setEditable (false, false, false);
    warningLabel.setColour (juce::Label::textColourId, kWarningColour);
    addAndMakeVisible (warningLabel);

    setSize (kWidth, kHeight);
}

AudioPrefs::~AudioPrefs()
{
    closeButton.removeListener (this);
}

void AudioPrefs::buttonClicked (juce::Button* button)
{
    if (button != &closeButton)
        return;

    // Outside a DialogWindow the click does nothing; inside one it runs the window's
    // closeButtonPressed, which an owning window can override to save state.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->closeButtonPressed();
}

void AudioPrefs::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat());
}

void AudioPrefs::resized()
{
    deviceComponent.setBounds (40, 10, 500, 325);
    // With the height of 392 set in the constructor, the button's top is at 340 and the warning
    // label's top at 310.
    closeButton.setBoundsToImage (269, getHeight() - 52);
    warningLabel.setBounds (72, closeButton.getY() - 30, 462, 24);
}
