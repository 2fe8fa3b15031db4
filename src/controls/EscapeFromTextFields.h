#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/*  Makes Escape pressed while the caret is in a text field of a dialog do what the dialog's
    cancel does. The framework's text field keeps Escape to itself, so without this the key
    never reaches the dialog and does nothing there. It listens to every text field under
    `dialog` that exists when it is built (so it is declared after them) and stops listening
    when it goes. Message thread only.
*/
class EscapeFromTextFields : private juce::KeyListener
{
public:
    EscapeFromTextFields (juce::Component& dialog, std::function<void()> cancel);
    ~EscapeFromTextFields() override;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    std::function<void()> cancel;
    juce::Array<juce::Component::SafePointer<juce::TextEditor>> fields;

    JUCE_DECLARE_NON_COPYABLE (EscapeFromTextFields)
};
