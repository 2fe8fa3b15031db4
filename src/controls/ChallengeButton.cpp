/*
 * A toggle image button that shows one of four checkbox pictures. While the mouse is down it shows
 * the pressed-while-on or pressed-while-off picture; once the click has toggled the state, it
 * shows the on or off picture.
 */
#include "ChallengeButton.h"

#include "ControlImages.h"
#include "MyImageButton.h"

ChallengeButton::ChallengeButton (const juce::String& name)
    : juce::ImageButton (name)
{
    setClickingTogglesState (true);
    onImage = ControlImages::load ("checkbox_on.png");
    pressedWhileOffImage = ControlImages::load ("checkbox_pressed_while_off.png");
    offImage = ControlImages::load ("checkbox_off.png");
    pressedWhileOnImage = ControlImages::load ("checkbox_pressed_while_on.png");
}

ChallengeButton::~ChallengeButton() = default;

void ChallengeButton::setOn (bool on)
{
    if (on)
        showOnImage();
    else
        showOffImage();

    setToggleState (on, juce::sendNotificationSync);
}

void ChallengeButton::showOnImage()
{
    MyImageButton::assignImage (*this, onImage);
}

void ChallengeButton::showOffImage()
{
    MyImageButton::assignImage (*this, offImage);
}

void ChallengeButton::mouseDown (const juce::MouseEvent& event)
{
    // The pressed picture follows the state before this click, since the framework toggles the
    // state only when the button is released.
    MyImageButton::assignImage (*this, getToggleState() ? pressedWhileOnImage : pressedWhileOffImage);
    juce::ImageButton::mouseDown (event);
}

void ChallengeButton::mouseUp (const juce::MouseEvent& event)
{
    // The base handler runs first so the toggle from this click is already applied when the
    // picture is chosen.
    juce::ImageButton::mouseUp (event);

    if (getToggleState())
        showOnImage();
    else
        showOffImage();
}
