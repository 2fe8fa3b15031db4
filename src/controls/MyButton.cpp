/*
 * A panel switch whose pictures come from a caller-owned six-entry table, chosen by mark and
 * toggle state. Mouse handlers show the pressed picture on a left press, then restore the half
 * that matches the toggle state after the base has handled the release and tell the nearest
 * RadioGroupHandler ancestor. A right press opens the MIDI-learn menu instead.
 */
#include "MyButton.h"

#include "MidiLearnMenu.h"
#include "MyImageButton.h"
#include "RadioGroupHandler.h"

MyButton::MyButton (const juce::String& name, juce::Image* table, juce::Image* pressed)
    : juce::ImageButton (name),
      imageTable (table),
      pressedImage (pressed)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

MyButton::~MyButton() = default;

juce::Image MyButton::getTableImage (int offset) const
{
    if (imageTable == nullptr)
        return {};

    // The off half starts at entry 3, so a mark whose picture index is 1 reads entry 4 when off
    // and entry 1 when on.
    return imageTable[pictureIndexOf (markState) + offset];
}

void MyButton::setMark (MarkState mark)
{
    markState = mark;

    if (getToggleState())
        showOnImages();
    else
        showOffImages();
}

void MyButton::showOnImages()
{
    MyImageButton::assignImage (*this, getTableImage (kOnPictures));
}

void MyButton::showOffImages()
{
    MyImageButton::assignImage (*this, getTableImage (kOffPictures));
}

void MyButton::setToggleStateAndImages (bool on, juce::NotificationType notification)
{
    // A hidden button only changes state; its pictures catch up on the next setMark or mouse
    // release.
    if (isVisible())
    {
        if (on)
            showOnImages();
        else
            showOffImages();
    }

    if (notification == juce::sendNotificationAsync)
        notification = juce::sendNotificationSync;

    setToggleState (on, notification);
}

void MyButton::setBoundsToImage (int x, int y)
{
    const auto image = imageTable != nullptr ? imageTable[kOffPictures] : juce::Image();
    setBounds (x, y, image.getWidth(), image.getHeight());
}

void MyButton::mouseDown (const juce::MouseEvent& event)
{
    // The base never sees a right press, so the switch neither toggles nor shows its pressed
    // picture.
    if (event.mods.isRightButtonDown())
    {
        MidiLearnMenu::showFor (*this, parameterIndex, lockState);
        return;
    }

    if (pressedImage != nullptr)
        MyImageButton::assignImage (*this, *pressedImage);

    juce::ImageButton::mouseDown (event);
}

void MyButton::mouseUp (const juce::MouseEvent& event)
{
    // The matching right release is swallowed too.
    if (event.mods.isRightButtonDown())
        return;

    juce::ImageButton::mouseUp (event);

    // The base release may have flipped the toggle state, so the pictures are chosen only after it
    // and replace the pressed one.
    if (getToggleState())
        showOnImages();
    else
        showOffImages();

    // This button takes no part in radio grouping.
    if (getName() == "tryAgainButton")
        return;

    if (auto* handler = findParentComponentOfClass<RadioGroupHandler>())
        handler->updateRadioButtons (this);
}
