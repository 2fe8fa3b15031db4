#pragma once

#include "shell/MainWindow.h"
#include "shell/ScriptedDialogs.h"
#include "shell/TopComponent.h"
#include "support/JackRecorder.h"
#include "support/TestSupport.h"

#include <juce_audio_devices/juce_audio_devices.h>

/*  A temporary home with a settings file and user files, and a main window
    whose dialogs answer from a script: the shell's flows run as at a real
    start, on the JACK dummy server and the virtual display of the test run.
*/
class ShellFixture
{
public:
    ShellFixture();
    ~ShellFixture();

    /** A user file "<name>.syn" in the home folder: one Brimvale level with a
        passed and an open challenge lesson, and a lesson of the add-on pack "Bass Pack". */
    juce::File writeUserFile (const juce::String& name, bool sidebarVisible = false);

    /** As writeUserFile, for a user with automatic help videos who has not seen "Details", which the
        home screen then plays. */
    juce::File writeUserFileAwaitingDetailsVideo (const juce::String& name);

    /** Writes UsersMaster.xml naming `lastUser`, with a saved device state when asked. */
    void writeSettings (const juce::File& lastUser, bool withDeviceState, const juce::String& outputName = {});

    /** The device state of a JACK output (the server's own playback ports when no name is
        given), as the settings store it. */
    static std::unique_ptr<juce::XmlElement> makeJackDeviceState (const juce::String& outputName = {});

    juce::File getSettingsFile() const;

    /** Builds the window, with the scripted dialogs unless others are given; its start-up request
        runs once messages are pumped. */
    void start (std::unique_ptr<ShellWindows> dialogs = nullptr);

    TopComponent& top() { return *window->getTopComponent(); }

    /** Pumps until the home screen is shown. */
    bool waitForHome (int timeoutMs = 10000);

    /** Waits until an audio output device is open. The shared JACK server now and then refuses
        a new client for a moment (while other processes' clients close); the saved state is
        then opened again. False, with a failure that names the alerts, when it never opens. */
    bool waitForAudioOutput();

    ScopedTemporaryHome home;
    std::shared_ptr<ScriptedDialogs::Script> script = std::make_shared<ScriptedDialogs::Script>();
    std::unique_ptr<MainWindow> window;
};

class StandaloneComponent;

/** Starts the shell (with `dialogs`, as ShellFixture::start) with a returning user whose output is
    `recorder`, opens the standalone synthesizer from the menu and waits until it is shown; nullptr
    when that failed. */
StandaloneComponent* openStandaloneScreen (ShellFixture& shell, JackRecorder& recorder,
                                           std::unique_ptr<ShellWindows> dialogs = nullptr);

/** Pumps until a timer of `periodMs`, started now, has fired twice: by then every timer of the
    shell with that period that still runs has fired at least once. */
bool waitForTwoTimerPeriods (int periodMs);

/** Saves a snapshot of `component` as build/tests/screenshots/<name>.png and returns the file. */
