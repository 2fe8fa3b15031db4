/*
 * A modal dialog window whose content is set without ownership and sized to fit, then centred and
 * brought to the front.
 */
#include "controls/ModalDialogFrame.h"

#include "controls/DialogPlacement.h"

namespace
{
const juce::Colour kWindowBackground { 0xffd3d3d3 };
} // namespace

ModalDialogFrame::ModalDialogFrame (const juce::String& title)
    : juce::DialogWindow (title, kWindowBackground, true, true)
{
}

void ModalDialogFrame::showModally (juce::Component& content, bool runModally, juce::Component* window)
{
    setUsingNativeTitleBar (true);
    // The window takes the content's size first, so the centring below uses that size.
    setContentNonOwned (&content, true);

    centreDialogOverWindow (*this, window, getWidth(), getHeight());

    setResizable (false, false);
    setVisible (true);
    enterModalState (true);
    toFront (true);

    if (runModally)
        runModalLoop();
}
