#include "lessons/FavoriteWindow.h"

#include "shell/ShellDialogs.h"

namespace
{
const juce::Colour kWindowBackground { 0xffd3d3d3 };
} // namespace

FavoriteWindow::FavoriteWindow (bool* resultFlag, SynthHostComponent& host, ShellDialogs& dialogs)
    : juce::DialogWindow (TRANS ("Favorite"), kWindowBackground, true, true),
      result (resultFlag),
      content (host, dialogs, resultFlag)
{
    setUsingNativeTitleBar (true);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
}

FavoriteWindow::~FavoriteWindow()
{
    clearContentComponent();
}

void FavoriteWindow::show()
{
    setContentNonOwned (&content, true);
    centreWithSize (getWidth(), getHeight());
    setResizable (false, false);
    setVisible (true);
    enterModalState (true);
    toFront (true);
    runModalLoop();
}

void FavoriteWindow::closeButtonPressed()
{
    setVisible (false);
}

bool FavoriteWindow::saveFavorite (SynthHostComponent& host, ShellDialogs& dialogs)
{
    bool saved = false;

    {
        FavoriteWindow window (&saved, host, dialogs);
        window.show();
    }

    if (saved)
    {
        ShellDialogs::Alert notice;
        notice.title = TRANS ("Preset saved!");
        notice.message = TRANS ("Your Favorites can be found in the Synth's preset menu") + " "
                       + TRANS ("(Options -> Launch Standalone Synth OR via the ") + "VST" + TRANS (" Zumelo plugin).");
        dialogs.showAlert (notice);
    }

    return saved;
}
