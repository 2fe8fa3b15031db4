/*
 * Builds the alert's content, centres the dialog over the window in front at the size the content
 * chose, then blocks in a modal loop inside the constructor until a click or Escape dismisses it;
 * the destructor removes the content before the base window is torn down.
 */
#include "MyAlertWindow.h"

#include "DialogPlacement.h"
#include "MyAlertComponent.h"

MyAlertWindow::MyAlertWindow (bool twoButtons, const juce::String& title, const juce::String& yesWord,
                              const juce::String& message, bool* resultToWrite, const juce::String& noWord)
    : juce::DialogWindow ({}, juce::Colour (0xaa000000), true, true),
      result (resultToWrite)
{
    // Built first because the width and height it settles on are what the window is centred with
    // below.
    auto* content = new MyAlertComponent (twoButtons, title, yesWord, message, noWord);
    setTitleBarHeight (0);
    setContentOwned (content, false);
    centreDialogOverWindow (*this, findWindowInFront (this), content->width, content->height);
    setResizable (false, false);
    setVisible (true);
    setAlwaysOnTop (false);

    // The last false keeps the modal manager from deleting the window when dismissed, since the
    // caller owns it on its stack.
    enterModalState (true, nullptr, false);
    toFront (true);
    runModalLoop();
}

MyAlertWindow::~MyAlertWindow()
{
    clearContentComponent();
}

// Null once the content has been cleared.
MyAlertComponent* MyAlertWindow::getAlertComponent() const
{
    return dynamic_cast<MyAlertComponent*> (getContentComponent());
}
