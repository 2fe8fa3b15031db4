#pragma once

#include "shell/MainWindow.h"

/*  Keeps the main window's menu off while a modal window of the shell is open,
    so that no second one is started from the menu meanwhile. Follows the top
    component's window pointer, which may change while the window is open. */
class MenuOffWhileOpen
{
public:
    explicit MenuOffWhileOpen (MainWindow* const& window) : mainWindow (window) { setMenuEnabled (false); }
    ~MenuOffWhileOpen() { setMenuEnabled (true); }

private:
    void setMenuEnabled (bool enabled)
    {
        if (mainWindow != nullptr)
            mainWindow->setMenuEnabled (enabled);
    }

    MainWindow* const& mainWindow;

    JUCE_DECLARE_NON_COPYABLE (MenuOffWhileOpen)
};
