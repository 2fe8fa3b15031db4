/*
 * Builds the help-video window around a HelpVideoComponent that it owns through a unique_ptr but
 * hands to the DocumentWindow as non-owned content, so the teardown order is set by hand here. The
 * constructor fixes the proportions and placement before the window is shown. playHelpVideo
 * retitles the window and starts a video. Closing hides the window, logs the exit and reports to
 * the shell instead of deleting anything.
 */
#include "media/HelpVideoWindow.h"

#include "controls/DialogPlacement.h"
#include "media/HelpVideoComponent.h"
#include "media/ScreenHost.h"

namespace
{
    const juce::Colour kWindowColour (0xffd3d3d3);
    constexpr int kMinimumWidth = 400;
}

HelpVideoWindow::HelpVideoWindow (ScreenHost* owner, const juce::String& title, bool offerNextLesson)
    : juce::DocumentWindow (title, kWindowColour, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true),
      shell (owner)
{
    // The ratio is the player's native width over its height, so any size the constrainer allows
    // keeps the picture's proportions.
    constrainer.setFixedAspectRatio ((double) HelpVideoComponent::kWidth / HelpVideoComponent::kHeight);
    constrainer.setMinimumWidth (kMinimumWidth);
    setConstrainer (&constrainer);
    centreDialogOverWindow (*this, findWindowInFront (this), HelpVideoComponent::kWidth, HelpVideoComponent::kHeight);
    setResizable (false, false);

    content = std::make_unique<HelpVideoComponent> (*this, shell, offerNextLesson, title);
    setUsingNativeTitleBar (true);
    // Non-owned, so the destructor must detach the content before resetting the unique_ptr that
    // really owns it.
    setContentNonOwned (content.get(), true);
    setVisible (true);
}

HelpVideoWindow::~HelpVideoWindow()
{
    // Full screen is left while the content is still attached to this window.
    if (content->isFullScreen())
        content->exitFullScreen();

    clearContentComponent();
    content.reset();
    setConstrainer (nullptr);
}

void HelpVideoWindow::playHelpVideo (const juce::String& path, const juce::String& title,
                                     const juce::String& outputDeviceName)
{
    setName (title);
    content->startHelpVideo (path, outputDeviceName);
}

void HelpVideoWindow::closeButtonPressed()
{
    content->logExit();
    setVisible (false);
    shell->helpVideoWindowFinished (false);
}
