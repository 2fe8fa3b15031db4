/*
 * Gives a label its font, justification and text colour, and turns off both click modes of
 * editing.
 */
#include "lessons/ScreenLabel.h"

void styleScreenLabel (juce::Label& label, float height, juce::Justification justification, juce::Colour colour)
{
    label.setFont (juce::Font ("Arial", height, juce::Font::plain));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, colour);
}
