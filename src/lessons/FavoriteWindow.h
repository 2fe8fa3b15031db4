#pragma once

#include "controls/ModalDialogFrame.h"
#include "lessons/FavoriteComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The modal "Favorite" dialog around a FavoriteComponent: native title bar
    with only its close button (which saves nothing), fixed 450 x 145, centred
    over the window that holds the challenge. `show` returns once the dialog is
    hidden again.
*/
class FavoriteWindow : public ModalDialogFrame
{
public:
    FavoriteWindow (bool* result, SynthHostComponent& host, ShellDialogs& dialogs);
    ~FavoriteWindow() override;

    /** Shows the window modally and returns once it is hidden. */
    void show();

    void closeButtonPressed() override;

    /** The window itself taking the keyboard (as the system makes it active) hands it to the name
        box; otherwise the caret the box took on opening is gone before the first key. */
    void focusGained (FocusChangeType cause) override;

    FavoriteComponent& getFavoriteComponent() { return content; }

    /** The whole favourite flow of a challenge: runs the dialog and, after a save, tells the
        user where favourites are found. Returns whether a preset was saved. */
    static bool saveFavorite (SynthHostComponent& host, ShellDialogs& dialogs);

private:
    bool* result;
    SynthHostComponent& synthHost;
    FavoriteComponent content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteWindow)
};
