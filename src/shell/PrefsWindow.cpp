#include "shell/PrefsWindow.h"

#include "shell/TopComponent.h"

PrefsWindow::PrefsWindow (TopComponent& top, bool runModally)
    : juce::DialogWindow (TRANS ("Preferences"), juce::Colour (0xffd3d3d3), true, true), owner (top)
{
    content = std::make_unique<juce::Component>();
    content->setSize (400, 204);
    setUsingNativeTitleBar (true);
    setContentNonOwned (content.get(), true);
    centreWithSize (getWidth(), getHeight());
    setResizable (false, false);
    setVisible (true);

    if (runModally)
    {
        enterModalState (true);
        toFront (true);
        runModalLoop();
    }
}

PrefsWindow::~PrefsWindow()
{
    clearContentComponent();
}

void PrefsWindow::closeButtonPressed()
{
    owner.setModuleKeyboardFocusAllowed (true);
    setVisible (false);
}
