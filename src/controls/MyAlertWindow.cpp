#include "MyAlertWindow.h"

#include "MyAlertComponent.h"

MyAlertWindow::MyAlertWindow (bool twoButtons, const juce::String& title, const juce::String& yesWord,
                              const juce::String& message, bool* resultToWrite, const juce::String& noWord)
    : juce::DialogWindow ({}, juce::Colour (0xaa000000), true, true),
      result (resultToWrite)
{
    auto* content = new MyAlertComponent (twoButtons, title, yesWord, message, noWord);
    setTitleBarHeight (0);
    setContentOwned (content, false);
    centreAroundComponent (findWindowToCentreOver(), MyAlertComponent::kWidth, MyAlertComponent::kHeight);
    setResizable (false, false);
    setVisible (true);
    setAlwaysOnTop (false);

    enterModalState (true, nullptr, false);
    toFront (true);
    runModalLoop();
}

juce::Component* MyAlertWindow::findWindowToCentreOver() const
{
    // The window the user is looking at: the active one, else any other of the program's
    // windows on screen; without one the alert takes the middle of the screen.
    if (auto* active = juce::TopLevelWindow::getActiveTopLevelWindow(); active != nullptr && active != this && active->isShowing())
        return active;

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i); window != this && window->isShowing())
            return window;

    return nullptr;
}

MyAlertWindow::~MyAlertWindow()
{
    clearContentComponent();
}

MyAlertComponent* MyAlertWindow::getAlertComponent() const
{
    return dynamic_cast<MyAlertComponent*> (getContentComponent());
}
