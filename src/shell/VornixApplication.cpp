#include "shell/VornixApplication.h"

const juce::String VornixApplication::getApplicationName()    { return "Vornix"; }
const juce::String VornixApplication::getApplicationVersion() { return VORNIX_VERSION_STRING; }

void VornixApplication::initialise (const juce::String&)
{
    mainWindow = std::make_unique<MainWindow>();
    mainWindow->setVisible (true);
}

void VornixApplication::shutdown()
{
    mainWindow.reset();
}

void VornixApplication::systemRequestedQuit()
{
    quit();
}
