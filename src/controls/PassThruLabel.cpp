/*
 * Hands presses, drags and releases to the parent unchanged, so the positions stay relative to the
 * label. With no parent, the event is dropped.
 */
#include "PassThruLabel.h"

PassThruLabel::PassThruLabel (const juce::String& name, const juce::String& text)
    : juce::Label (name, text)
{
}

PassThruLabel::~PassThruLabel() = default;

void PassThruLabel::mouseDown (const juce::MouseEvent& event)
{
    if (auto* parent = getParentComponent())
        parent->mouseDown (event);
}

void PassThruLabel::mouseDrag (const juce::MouseEvent& event)
{
    if (auto* parent = getParentComponent())
        parent->mouseDrag (event);
}

void PassThruLabel::mouseUp (const juce::MouseEvent& event)
{
    if (auto* parent = getParentComponent())
        parent->mouseUp (event);
}
