/*
 * Wraps a UserComponent in a modal dialog and shows it over the window in front; show waits in the
 * modal loop until the content or the close button hides the window. The window and its content
 * write the same caller-owned result flag.
 */
#include "shell/UserWindow.h"

#include "controls/DialogPlacement.h"

namespace
{
    const juce::Colour kWindowBackground { 0xffd3d3d3 };
}

UserWindow::UserWindow (bool* resultFlag, juce::String& userName, bool& autoLaunchHelpVideos, bool withTitleBar)
    : juce::DialogWindow ({}, kWindowBackground, true, true),
      result (resultFlag),
      content (&autoLaunchHelpVideos, &userName)
{
    content.result = result;

    if (withTitleBar)
    {
        setUsingNativeTitleBar (true);
    }
    else
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        setDropShadowEnabled (false);
    }
}

UserWindow::~UserWindow()
{
    clearContentComponent();
}

void UserWindow::showWithoutWaiting()
{
    // The content is a member, so it is set non-owned and detached again in the destructor; true
    // sizes the window to it before centring.
    setContentNonOwned (&content, true);
    // The content's 587 x 332 and the frame.
    centreDialogOverWindow (*this, findWindowInFront (this), getWidth(), getHeight());
    setResizable (false, false);
    setVisible (true);
    enterModalState (true);
    toFront (true);
    content.getForm().getNameField().grabKeyboardFocus();
}

void UserWindow::show()
{
    showWithoutWaiting();
    runModalLoop();
}

void UserWindow::focusGained (FocusChangeType)
{
    content.getForm().getNameField().grabKeyboardFocus();
}

void UserWindow::closeButtonPressed()
{
    if (result != nullptr)
        *result = false;

    setVisible (false);
}
