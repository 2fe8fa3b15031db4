#pragma once

#include "shell/PrefComponent.h"
#include "shell/SettingsWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The modal "Preferences" window around a PrefComponent, centred over the
    main window. The shell builds it on its stack; the constructor returns once
    the window has been closed (title-bar button, Escape or the content's close
    button).
*/
class PrefsWindow : public SettingsWindow
{
public:
    /** With `runModally` false the window is shown and made modal without waiting (tests drive it). */
    PrefsWindow (SettingsDialogOwner& owner, juce::Component* mainWindow, bool runModally = true);
    ~PrefsWindow() override;

    void closeButtonPressed() override;

    PrefComponent& getContent() { return content; }

private:
    PrefComponent content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsWindow)
};
