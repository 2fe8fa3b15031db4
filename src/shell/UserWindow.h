#pragma once

#include "controls/ChallengeButton.h"
#include "controls/MyImageButton.h"
#include "controls/MyTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The form inside the new-user window: the user-name field and the toggle
    "Automatically launch help videos". It writes the caller's name and flag
    only when an entered name is accepted.
*/
class AddUserComponent : public juce::Component
{
public:
    AddUserComponent (juce::String* userNameOut, bool* autoLaunchOut, juce::Button* enterButton);
    ~AddUserComponent() override;

    /** Refuses an empty name with an alert; otherwise stores name and toggle and answers true. */
    bool validateAndAccept();

    MyTextEditor& getNameField()           { return *nameField; }
    ChallengeButton& getAutoHelpButton()   { return *autoHelpButton; }

private:
    juce::String* userName;
    bool* autoLaunch;
    std::unique_ptr<MyTextEditor> nameField;
    std::unique_ptr<juce::Label> usernameLabel;
    std::unique_ptr<ChallengeButton> autoHelpButton;
    std::unique_ptr<juce::Label> autoHelpLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddUserComponent)
};

/*  The new-user window's content: the title "Create New User", the form, and
    the enter and cancel buttons. 587 x 332.
*/
class UserComponent : public juce::Component,
                      public juce::Button::Listener
{
public:
    UserComponent (bool* autoLaunchOut, juce::String* userNameOut);
    ~UserComponent() override;

    /** Set by the window: true on an accepted name, false on cancel. */
    bool* result = nullptr;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    AddUserComponent& getForm()     { return form; }
    juce::Button& getEnterButton()  { return enterButton; }
    juce::Button& getCancelButton() { return cancelButton; }

private:
    void closeWindow();

    juce::Image background, enterImage, enterDownImage, cancelImage, cancelDownImage;
    juce::Label bigLabel;
    MyImageButton enterButton { "enterButton" };
    MyImageButton cancelButton { "cancelButton" };
    AddUserComponent form;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserComponent)
};

/*  The modal "Create New User" window. `show` returns when the user has
    entered a name or cancelled; the result flag is true only for a name.
    Without a title bar on the first run; with the native title bar (and its
    close button, which cancels) from the menu.
*/
class UserWindow : public juce::DialogWindow
{
public:
    UserWindow (bool* result, juce::String& userName, bool& autoLaunchHelpVideos, bool withTitleBar);
    ~UserWindow() override;

    void show();
    void closeButtonPressed() override;

    UserComponent& getUserComponent() { return *content; }

private:
    bool* result;
    std::unique_ptr<UserComponent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserWindow)
};
