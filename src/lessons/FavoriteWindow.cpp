/*
 * Runs the favourite dialog modally around a FavoriteComponent, and saveFavorite wraps one whole
 * run, then tells the user through the shell's alert where a saved preset can be found.
 */
#include "lessons/FavoriteWindow.h"

#include "gui/ShellDialogs.h"
#include "synthpanel/SynthHostComponent.h"

FavoriteWindow::FavoriteWindow (bool* resultFlag, SynthHostComponent& host, ShellDialogs& dialogs)
    : ModalDialogFrame (TRANS ("Favorite")), result (resultFlag), synthHost (host), content (host, dialogs, resultFlag)
{
    setUsingNativeTitleBar (true);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
}

FavoriteWindow::~FavoriteWindow()
{
    // Takes the member `content` out of the frame before the members are destroyed, so the frame
    // no longer holds a component that is about to go away.
    clearContentComponent();
}

void FavoriteWindow::show()
{
    showModally (content, true, synthHost.getTopLevelComponent());
}

void FavoriteWindow::focusGained (FocusChangeType)
{
    content.getNameTextBox().grabKeyboardFocus();
}

void FavoriteWindow::closeButtonPressed()
{
    // Hiding ends the modal show without touching the result flag, so closing by the title bar
    // saves nothing.
    setVisible (false);
}

bool FavoriteWindow::saveFavorite (SynthHostComponent& host, ShellDialogs& dialogs)
{
    bool saved = false;

    {
        // The window exists only in this block; show returns once it is hidden, and the window is
        // destroyed before the notice appears.
        FavoriteWindow window (&saved, host, dialogs);
        window.show();
    }

    if (saved)
    {
        ShellDialogs::Alert notice;
        notice.title = TRANS ("Preset saved!");
        notice.message = TRANS ("Your Favorites can be found in the Synth's preset menu") + " "
                       + TRANS ("(Options -> Launch Standalone Synth OR via the VST Zumelo plugin).");
        dialogs.showAlert (notice);
    }

    return saved;
}
