#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A one-line text field on a picture background; Return clicks the field's
    button (asynchronously) when it has one.
*/
class MyTextEditor : public juce::TextEditor
{
public:
    MyTextEditor (juce::Button* returnButton, const juce::String& name, juce::juce_wchar passwordCharacter);
    ~MyTextEditor() override;

    void paint (juce::Graphics&) override;
    void returnPressed() override;

    juce::Image background;  // 232 x 23, stretched
    juce::Button* returnButton = nullptr;
    bool returnClicksButton = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyTextEditor)
};
