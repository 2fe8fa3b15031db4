#pragma once

#include "shell/UserComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The modal "Create New User" window around a UserComponent. `show` returns
    when the user has entered a name or cancelled; the caller's result flag is
    true only for an accepted name, and the caller's name and help-video flag
    are written only then. Without a title bar on the first run; with the
    native title bar (whose close button cancels) from the menu. It stands
    over the program's window in front, as the other dialogs do.
*/
class UserWindow : public juce::DialogWindow
{
public:
    UserWindow (bool* result, juce::String& userName, bool& autoLaunchHelpVideos, bool withTitleBar);
    ~UserWindow() override;

    /** Shows the window modally and returns once it is hidden again. */
    void show();

    /** Shows the window and makes it modal without waiting (tests drive it from outside). */
    void showWithoutWaiting();

    void closeButtonPressed() override;

    /** The window itself taking the keyboard hands it to the name field. The framework gives a
        window that the system has just made active the keyboard itself (after the field took it
        on showing), so without this the keys typed before any click were lost. */
    void focusGained (FocusChangeType cause) override;

    UserComponent& getUserComponent() { return content; }

private:
    bool* result;
    UserComponent content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserWindow)
};
