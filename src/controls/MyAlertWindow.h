#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyAlertComponent;

/*  The program's one modal alert. Built on the caller's stack, it shows itself
    and runs a modal loop inside its constructor; it returns once the user has
    clicked a button (the answer goes to *result: true for the yes button) or
    pressed Escape (*result keeps the caller's preset value). It opens centred
    over the program's active window, as tall as its message needs (see
    MyAlertComponent). Other message-thread
    work goes on during the loop, so a caller that may be deleted meanwhile
    guards itself with a Component::SafePointer.
*/
class MyAlertWindow : public juce::DialogWindow
{
public:
    MyAlertWindow (bool twoButtons, const juce::String& title, const juce::String& yesWord,
                   const juce::String& message, bool* result, const juce::String& noWord);
    ~MyAlertWindow() override;

    MyAlertComponent* getAlertComponent() const;

    bool* result = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAlertWindow)
};
