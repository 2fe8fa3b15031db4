#pragma once

#include "shell/MainWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The application object: one instance at a time (a second start hands its
    command line over and ends; this one ignores it), owns the main window, and
    turns every quit request of the system or of "Exit" into the program's own
    quit flow: open dialogs are closed first and the request is repeated
    500 ms later, then the main window asks its quit question.
*/
class VornixApplication : public juce::JUCEApplication
{
public:
    VornixApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;

    /** Dismisses every modal dialog and retries in 500 ms, or asks the quit question when none was open. */
    void quitWithModalCheck();

    MainWindow* getMainWindow() const { return mainWindow.get(); }

    /** Starts itself at 500 ms, then asks the running application to quit again and deletes itself. */
    class AsyncQuitRetrier : private juce::Timer
    {
    public:
        static constexpr int kRetryDelayMs = 500;

        AsyncQuitRetrier() { startTimer (kRetryDelayMs); }

    private:
        void timerCallback() override;
    };

private:
    std::unique_ptr<MainWindow> mainWindow;
};
