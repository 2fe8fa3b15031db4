/*
 * Heading label whose click flips its owner's expanded flag, stores a new disclosure triangle on
 * the owner, repaints the owner's panel and has that panel's parent lay out again.
 */
#include "TransparentLabel.h"

#include "DisclosureOwner.h"

TransparentLabel::TransparentLabel (const juce::String& name, const juce::String& text, DisclosureOwner* labelOwner)
    : juce::Label (name, text),
      owner (labelOwner)
{
}

TransparentLabel::~TransparentLabel() = default;

juce::Path TransparentLabel::makeDisclosureTriangle (bool expanded)
{
    juce::Path triangle;

    // Expanded points down with its apex at (8, 20); collapsed points right with its apex at (13,
    // 15).
    if (expanded)
        triangle.addTriangle (3.0f, 12.0f, 13.0f, 12.0f, 8.0f, 20.0f);
    else
        triangle.addTriangle (4.0f, 11.0f, 13.0f, 15.0f, 4.0f, 20.0f);

    return triangle;
}

void TransparentLabel::mouseDown (const juce::MouseEvent&)
{
    // A label made without an owner ignores clicks.
    if (owner == nullptr)
        return;

    owner->expanded = ! owner->expanded;
    setBounds (10, 5, 174, 22);
    owner->disclosureTriangle = makeDisclosureTriangle (owner->expanded);

    auto& panel = owner->getDisclosureComponent();
    panel.repaint();

    if (auto* parent = panel.getParentComponent())
        parent->resized();
}
