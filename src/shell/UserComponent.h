#pragma once

#include "controls/EscapeFromTextFields.h"
#include "controls/MyImageButton.h"
#include "shell/AddUserComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The content of the new-user window (587 x 332): the title "Create New User",
    the form, and the enter and cancel buttons. Enter accepts a non-empty name
    and hides the enclosing window; cancel (or Escape, in the name field too)
    hides it with the result false.
*/
class UserComponent : public juce::Component,
                      public juce::Button::Listener
{
public:
    static constexpr int kWidth = 587;
    static constexpr int kHeight = 332;

    UserComponent (bool* autoLaunchOut, juce::String* userNameOut);
    ~UserComponent() override;

    /** Set by the window: written true on an accepted name, false on cancel. */
    bool* result = nullptr;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    /** Return accepts the form wherever the focus is (the name field accepts on its own). */
    bool keyPressed (const juce::KeyPress& key) override;

    AddUserComponent& getForm()     { return form; }
    juce::Button& getEnterButton()  { return enterButton; }
    juce::Button& getCancelButton() { return cancelButton; }
    juce::Label& getTitleLabel()    { return bigLabel; }

private:
    void closeWindow (bool accepted);

    juce::Image background, enterImage, enterDownImage, cancelImage, cancelDownImage;
    juce::Label bigLabel { "bigLabel" };
    MyImageButton enterButton { "enterButton" };
    MyImageButton cancelButton { "cancelButton" };
    AddUserComponent form;
    EscapeFromTextFields escapeFromName { form, [this] { cancelButton.triggerClick(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserComponent)
};
