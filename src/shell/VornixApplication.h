#pragma once

#include "shell/MainWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The application object: one instance at a time, owns the main window. */
class VornixApplication : public juce::JUCEApplication
{
public:
    VornixApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}

private:
    std::unique_ptr<MainWindow> mainWindow;
};
