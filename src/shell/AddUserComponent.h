#pragma once

#include "controls/ChallengeButton.h"
#include "controls/MyTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The form of the new-user window: the user-name field and the toggle
    "Automatically launch help videos" (on at the start). It writes the
    caller's name and flag only when an entered name is accepted; the name is
    taken as typed, since the file chooser that follows judges file names.
*/
class AddUserComponent : public juce::Component
{
public:
    static constexpr int kWidth = 587;
    static constexpr int kHeight = 192;

    /** Return in the name field clicks `enterButton`. */
    AddUserComponent (juce::String* userNameOut, bool* autoLaunchOut, juce::Button* enterButton);
    ~AddUserComponent() override;

    /** Refuses an empty name with the alert "Please enter a username" and answers false;
        otherwise stores the name and the toggle's state and answers true. */
    bool validateAndAccept();

    MyTextEditor& getNameField()         { return nameField; }
    ChallengeButton& getAutoHelpButton() { return autoHelpButton; }

private:
    juce::String* userName;
    bool* autoLaunch;

    MyTextEditor nameField;
    juce::Label usernameLabel { "usernameLabel" };
    ChallengeButton autoHelpButton { "autoHelpButton" };
    juce::Label autoHelpLabel { "autoHelpLabel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddUserComponent)
};
