/*
 * Builds the new-user dialog's content: a title, Enter and Cancel image buttons, and the form,
 * which is handed the caller's name and auto-launch pointers. Enter, or Return, closes the window
 * as accepted only when the form validates, while Cancel closes it as declined. Closing writes the
 * outcome through `result` when it is set, and hides the enclosing DialogWindow to end its modal
 * loop.
 */
#include "shell/UserComponent.h"

#include "controls/ControlImages.h"
#include "controls/FontFaces.h"

namespace
{
    const juce::Colour kTitleGrey = juce::Colour::fromRGB (54, 54, 54);
    constexpr int kCancelWidth = 57;
    constexpr int kCancelHeight = 32;
    constexpr int kFrameMargin = 16;
}

// The form takes the name pointer first and the auto-launch pointer second, the reverse of this
// constructor's order, along with the Enter button.
UserComponent::UserComponent (bool* autoLaunchOut, juce::String* userNameOut)
    : form (userNameOut, autoLaunchOut, &enterButton)
{
    background = ControlImages::load ("dialog_user_background.png");
    enterImage = ControlImages::load ("dialog_enter.png");
    enterDownImage = ControlImages::load ("dialog_enter_pressed.png");
    cancelImage = ControlImages::load ("alert_cancel.png");
    cancelDownImage = ControlImages::load ("alert_cancel_pressed.png");

    bigLabel.setText (TRANS ("Create New User"), juce::dontSendNotification);
    bigLabel.setFont (FontFaces::getFont (FontFaces::Face::heavy, 30.0f));
    bigLabel.setJustificationType (juce::Justification::centred);
    bigLabel.setColour (juce::Label::textColourId, kTitleGrey);
    bigLabel.setEditable (false, false, false);
    addAndMakeVisible (bigLabel);

    MyImageButton::assignImages (enterButton, enterImage, enterDownImage);
    enterButton.addListener (this);
    addAndMakeVisible (enterButton);

    MyImageButton::assignImages (cancelButton, cancelImage, cancelDownImage);
    cancelButton.addListener (this);
    addAndMakeVisible (cancelButton);

    addAndMakeVisible (form);
    // Sizing after the children are added lets `resized()` place all of them at once.
    setSize (kWidth, kHeight);

    // The buttons and the help-video box never hold the keyboard focus, so Return always
    // reaches the name field or this component and accepts the form (a focused button
    // would take Return as its own click).
    for (juce::Component* child : { static_cast<juce::Component*> (&enterButton), static_cast<juce::Component*> (&cancelButton),
                                    static_cast<juce::Component*> (&form.getAutoHelpButton()) })
    {
        child->setWantsKeyboardFocus (false);
        child->setMouseClickGrabsKeyboardFocus (false);
    }
    setWantsKeyboardFocus (true);
}

UserComponent::~UserComponent()
{
    enterButton.removeListener (this);
    cancelButton.removeListener (this);
}

void UserComponent::closeWindow (bool accepted)
{
    // With no `result` pointer set, closing only hides the window.
    if (result != nullptr)
        *result = accepted;

    // Hiding the window ends its modal loop.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->setVisible (false);
}

void UserComponent::buttonClicked (juce::Button* button)
{
    if (button == &enterButton)
    {
        // A failed validation leaves the window open, so the user can correct the entry.
        if (form.validateAndAccept())
            closeWindow (true);
    }
    else if (button == &cancelButton)
    {
        closeWindow (false);
    }
}

bool UserComponent::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so that JUCE passes them on to the parent components.
    if (key.getKeyCode() != juce::KeyPress::returnKey)
        return false;

    buttonClicked (&enterButton);
    return true;
}

void UserComponent::paint (juce::Graphics& g)
{
    g.drawImageAt (background, 0, 0);
}

void UserComponent::resized()
{
    bigLabel.setBounds (0, 16, getWidth(), 40);
    enterButton.setBounds (241, 244, 107, 71);
    // 200 to the right of enter would put half the button outside the window: keep it inside the frame.
    const int cancelX = juce::jmin (enterButton.getRight() + 200, getWidth() - kCancelWidth - kFrameMargin);
    // Enter ends at 241 + 107 = 348, so the unclamped Cancel x is 548. The bound `getWidth()` - 73
    // wins whenever the width is below 621.
    cancelButton.setBounds (cancelX, enterButton.getY() + 21, kCancelWidth, kCancelHeight);
    form.setBounds (0, 40, AddUserComponent::kWidth, AddUserComponent::kHeight);
}
