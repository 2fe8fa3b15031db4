/*
 * Places dialogs relative to the program's windows: centred over a window on screen or on the
 * screen itself, and picks which window a dialog opens over.
 */
#include "controls/DialogPlacement.h"

void centreDialogOverWindow (juce::TopLevelWindow& dialog, juce::Component* window, int width, int height)
{
    if (window != nullptr && window->isShowing())
        dialog.centreAroundComponent (window, width, height);
    else
        dialog.centreWithSize (width, height);
}

juce::Component* findWindowInFront (const juce::Component* dialog)
{
    // The active window comes first, unless it is the dialog itself or is not showing.
    if (auto* active = juce::TopLevelWindow::getActiveTopLevelWindow();
        active != nullptr && active != dialog && active->isShowing())
        return active;

    // Otherwise the first showing window in the framework's window order is used.
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i); window != dialog && window->isShowing())
            return window;

    return nullptr;
}
