/*
 * Passes a press on the label to its owning CustomBox instead of the label's own handling; without
 * an owner the press is dropped.
 */
#include "CustomBoxLabel.h"

#include "CustomBox.h"

CustomBoxLabel::CustomBoxLabel (const juce::String& name, const juce::String& text, CustomBox* boxOwner)
    : juce::Label (name, text),
      owner (boxOwner)
{
}

CustomBoxLabel::~CustomBoxLabel() = default;

void CustomBoxLabel::mouseDown (const juce::MouseEvent& event)
{
    if (owner != nullptr)
        owner->labelMouseDown (event);
}
