/*
 * Lays out the new-user form at fixed positions and checks the typed name when the caller asks.
 * The constructor places the name field, its label, the help-video toggle and the toggle's caption
 * inside a fixed 587 by 192 area. validateAndAccept is the only method that writes through the
 * caller's two pointers, and it writes both together, only for a non-empty name.
 */
#include "shell/AddUserComponent.h"

#include "controls/FontFaces.h"
#include "controls/MyAlertWindow.h"

namespace
{
    const juce::Colour kLabelGrey = juce::Colour::fromRGB (54, 54, 54);
    const juce::Colour kHelpLabelGrey = juce::Colour::fromRGB (67, 67, 67);
}

// The output pointers are stored but not written here; they must still be valid whenever
// validateAndAccept runs.
AddUserComponent::AddUserComponent (juce::String* userNameOut, bool* autoLaunchOut, juce::Button* enterButton)
    : userName (userNameOut),
      autoLaunch (autoLaunchOut),
      nameField (enterButton, "emailText", 0)
{
    // Transparent: clicks between the fields reach the window's content below.
    setInterceptsMouseClicks (false, true);

    addAndMakeVisible (nameField);
    nameField.setBounds (164, 92, 300, 23);

    usernameLabel.setText (TRANS ("Username:"), juce::dontSendNotification);
    usernameLabel.setFont (FontFaces::getFont (FontFaces::arialFamily, 15.0f));
    usernameLabel.setJustificationType (juce::Justification::centredRight);
    usernameLabel.setColour (juce::Label::textColourId, kLabelGrey);
    addAndMakeVisible (usernameLabel);
    usernameLabel.setBounds (15, 89, 150, 26);

    // Starts on, so a new user gets help videos unless they clear the toggle.
    autoHelpButton.setOn (true);
    addAndMakeVisible (autoHelpButton);
    // The toggle is sized to its on-image, so the image is shown unscaled.
    const auto toggleImage = autoHelpButton.onImage;
    autoHelpButton.setBounds (165, 118, toggleImage.getWidth(), toggleImage.getHeight());

    autoHelpLabel.setText (TRANS ("Automatically launch help videos"), juce::dontSendNotification);
    autoHelpLabel.setFont (FontFaces::getFont (FontFaces::arialFamily, 12.0f));
    autoHelpLabel.setJustificationType (juce::Justification::centredLeft);
    autoHelpLabel.setColour (juce::Label::textColourId, kHelpLabelGrey);
    addAndMakeVisible (autoHelpLabel);
    autoHelpLabel.setBounds (179, 113, 198, 26);

    setSize (kWidth, kHeight);
}

AddUserComponent::~AddUserComponent() = default;

bool AddUserComponent::validateAndAccept()
{
    const auto text = nameField.getText();

    // Only an empty name is refused; whitespace or any other text passes. On refusal neither
    // output is touched.
    if (text.isEmpty())
    {
        MyAlertWindow alert (false, TRANS ("Please enter a username"), "close", {}, nullptr, "stay");
        return false;
    }

    *userName = text;
    *autoLaunch = autoHelpButton.getToggleState();
    return true;
}
