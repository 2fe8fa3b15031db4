/*
 * Passes mouse presses and releases to the image button only while `armed`, so a disarmed button
 * never clicks.
 */
#include "lessons/GoButton.h"

GoButton::GoButton (const juce::String& name) : MyImageButton (name) {}

GoButton::~GoButton() = default;

void GoButton::mouseDown (const juce::MouseEvent& e)
{
    if (armed)
        MyImageButton::mouseDown (e);
}

void GoButton::mouseUp (const juce::MouseEvent& e)
{
    if (armed)
        MyImageButton::mouseUp (e);
}
