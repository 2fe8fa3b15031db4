/*
 * A one-line editor that paints its background picture stretched over its whole bounds and hides
 * the framework's own fill, shadow and focus outline, so only the picture shows. Return clicks the
 * given button while returnClicksButton is set.
 */
#include "MyTextEditor.h"

#include "ControlImages.h"

MyTextEditor::MyTextEditor (juce::Button* buttonForReturn, const juce::String& name, juce::juce_wchar passwordChar)
    : juce::TextEditor (name, passwordChar),
      background (ControlImages::load ("text_field.png")),
      returnButton (buttonForReturn)
{
    setMultiLine (false);
    setReadOnly (false);
    setReturnKeyStartsNewLine (false);
    setScrollbarsShown (false);
    setCaretVisible (true);
    setPopupMenuEnabled (true);
    // These three colours have zero alpha, so the picture drawn in paint is the only visible
    // frame.
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
}

MyTextEditor::~MyTextEditor() = default;

void MyTextEditor::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat());
}

void MyTextEditor::returnPressed()
{
    // With a null button or a cleared flag, Return does nothing.
    if (returnClicksButton && returnButton != nullptr)
        returnButton->triggerClick();
}
