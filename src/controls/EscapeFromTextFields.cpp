/*
 * Collects every text field in a dialog's component tree when it is built and listens to each
 * one's keys. A plain Escape in any of them calls the cancel function.
 */
#include "controls/EscapeFromTextFields.h"

namespace
{
// Recursive, and the root itself counts when it is a text field.
void findTextFields (juce::Component& root, juce::Array<juce::Component::SafePointer<juce::TextEditor>>& fields)
{
    if (auto* field = dynamic_cast<juce::TextEditor*> (&root))
        fields.add (field);

    for (auto* child : root.getChildren())
        findTextFields (*child, fields);
}
} // namespace

EscapeFromTextFields::EscapeFromTextFields (juce::Component& dialog, std::function<void()> cancelAction)
    : cancel (std::move (cancelAction))
{
    findTextFields (dialog, fields);

    for (auto& field : fields)
        field->addKeyListener (this);
}

EscapeFromTextFields::~EscapeFromTextFields()
{
    // The safe pointers become null for fields already deleted, so only living fields are
    // detached.
    for (auto& field : fields)
        if (field != nullptr)
            field->removeKeyListener (this);
}

bool EscapeFromTextFields::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Key presses compare modifiers too, so Shift+Escape and every other key return false and stay
    // with the field.
    if (key != juce::KeyPress (juce::KeyPress::escapeKey))
        return false;

    cancel();
    return true;
}
