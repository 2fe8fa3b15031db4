/*
 * Writes the files the shell reads at start-up and builds a main window on top of them: a user
 * file with one Brimvale level, and the default settings file naming the last user, optionally
 * with a saved JACK device state. Callers write the user file, pass it to writeSettings, then call
 * start, and waitForHome then pumps messages until the window's start-up request has shown the
 * home screen. The dialogs default to ScriptedDialogs sharing the fixture's script, which records
 * alert titles for tests to read. The waiting helpers each pump messages until a condition on the
 * top component holds, or return false after a time limit.
 */
#include "shell/ShellTestSupport.h"

#include "gui/Module.h"
#include "gui/ScreenKind.h"
#include "lessons/StandaloneComponent.h"
#include "shared/SettingsDocument.h"
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"

#include <gtest/gtest.h>

ShellFixture::ShellFixture() = default;

ShellFixture::~ShellFixture()
{
    // The window is destroyed first, while the temporary home and the script it reads from still
    // exist.
    window.reset();
}

juce::File ShellFixture::writeUserFile (const juce::String& name, bool sidebarVisible)
{
    juce::XmlElement props ("props");
    props.setAttribute ("username", name);
    props.setAttribute ("autoLaunchHelpVids", "false");
    // Every help video is marked watched, and automatic launching is off above.
    for (auto* flag : { "introVidWatched", "demoVidWatched", "chal1VidWatched", "chal2VidWatched", "finishVidWatched",
                        "miscVidWatched", "quizVidWatched", "standaloneVidWatched" })
        props.setAttribute (flag, "true");
    props.setAttribute ("sidebarIsVisible", sidebarVisible ? "true" : "false");
    props.setAttribute ("isLoopEnabled", "true");
    // The current position points at "Square Waves", the lesson written below as not finished.
    props.setAttribute ("currentSection", "Brimvale");
    props.setAttribute ("currentLevel", "1. First Sounds");
    props.setAttribute ("currentLesson", "Square Waves");

    auto* master = props.createNewChildElement ("master");
    auto* section = master->createNewChildElement ("section");
    section->setAttribute ("name", "Brimvale");
    // The two counts match the two lessons added through addLesson, one of them finished; the
    // add-on pack lesson is not counted.
    section->setAttribute ("totalLessons", 2);
    section->setAttribute ("lessonsPassed", 1);
    auto* level = section->createNewChildElement ("level");
    level->setAttribute ("name", "1. First Sounds");
    level->setAttribute ("path", "Level 1");
    level->setAttribute ("id", 1);
    auto addLesson = [level] (const char* lessonName, int id, bool finished) {
        auto* lesson = level->createNewChildElement ("lesson");
        lesson->setAttribute ("name", lessonName);
        lesson->setAttribute ("path", lessonName);
        lesson->setAttribute ("type", "challenge");
        lesson->setAttribute ("id", id);
        lesson->setAttribute ("ul", "true");
        lesson->setAttribute ("finished", finished ? "true" : "false");
        lesson->setAttribute ("score", finished ? 2 : 0);
    };
    addLesson ("Saw Waves", 1, true);
    addLesson ("Square Waves", 2, false);
    // The add-on lesson is written by hand because it carries lessonPack and integration
    // attributes and no score.
    auto* addOn = level->createNewChildElement ("lesson");
    addOn->setAttribute ("name", "Deep Bass");
    addOn->setAttribute ("path", "Deep Bass");
    addOn->setAttribute ("type", "challenge");
    addOn->setAttribute ("id", 3);
    addOn->setAttribute ("ul", "true");
    addOn->setAttribute ("finished", "false");
    addOn->setAttribute ("lessonPack", "Bass Pack");
    addOn->setAttribute ("integration", "insert");

    props.createNewChildElement ("loadedPacks")->createNewChildElement ("pack")->setAttribute ("name", "Brimvale");

    const auto file = home.getFolder().getChildFile (name + ".syn");
    props.writeTo (file);
    return file;
}

juce::File ShellFixture::writeUserFileAwaitingDetailsVideo (const juce::String& name)
{
    const auto file = writeUserFile (name);
    // The file just written is parsed again and two attributes are changed; a failed parse or
    // write gives an empty File.
    auto user = juce::parseXML (file);
    if (user == nullptr)
        return {};

    user->setAttribute ("autoLaunchHelpVids", "true");
    user->setAttribute ("miscVidWatched", "false");
    return user->writeTo (file) ? file : juce::File();
}

std::unique_ptr<juce::XmlElement> ShellFixture::makeJackDeviceState (const juce::String& outputName)
{
    // Written as the settings window leaves it, without opening a sound-server client here.
    auto state = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    state->setAttribute ("deviceType", "JACK");
    // An empty name falls back to "system", the server's own playback ports.
    state->setAttribute ("audioOutputDeviceName", outputName.isNotEmpty() ? outputName : juce::String ("system"));
    state->setAttribute ("audioInputDeviceName", "");
    state->setAttribute ("audioDeviceRate", 48000.0);
    state->setAttribute ("audioDeviceBufferSize", 512);
    return state;
}

juce::File ShellFixture::getSettingsFile() const
{
    return getDefaultSettingsFile();
}

void ShellFixture::writeSettings (const juce::File& lastUser, bool withDeviceState, const juce::String& outputName)
{
    juce::XmlElement users ("users");
    users.setAttribute ("lastUser", lastUser.getFullPathName());
    // Consent answered, so loading the user asks nothing.
    users.setAttribute ("analyticsOK", "false");
    if (withDeviceState)
        if (auto state = makeJackDeviceState (outputName))
            users.addChildElement (state.release());

    // The folder is created first, so the write has a directory to go into inside the temporary
    // home.
    getSettingsFile().getParentDirectory().createDirectory();
    users.writeTo (getSettingsFile());
}

void ShellFixture::start (std::unique_ptr<ShellWindows> dialogs)
{
    // The default dialogs share `script`, so alerts raised during the run can be read from the
    // fixture.
    if (dialogs == nullptr)
        dialogs = std::make_unique<ScriptedDialogs> (script);
    window = std::make_unique<MainWindow> (std::move (dialogs));
}

bool ShellFixture::waitForHome (int timeoutMs)
{
    // The current module must exist and be visible as well, not only the kind; false when the time
    // limit passes first.
    return pumpMessagesUntil (
        [this] { return top().getModuleKind() == ScreenKind::home && top().isScreenShown() && top().getCurrentModule() != nullptr
                        && top().getCurrentModule()->isVisible(); },
        timeoutMs);
}

bool ShellFixture::waitForAudioOutput()
{
    // Each failed check pumps 500 ms and opens the saved device state again; attempts 0 to 19
    // retry, about 10 s in all, and at attempt 20 the helper reports the alerts and gives up.
    for (int attempt = 0; top().getAudioOutputDeviceName().isEmpty(); ++attempt)
    {
        if (attempt == 20)
        {
            ADD_FAILURE() << "no audio output device; alerts: " << script->alertTitles.joinIntoString (" | ");
            return false;
        }

        std::printf ("the JACK device did not open; trying again\n");
        pumpMessagesFor (500);
        top().getSettings().initialiseAudioDevices (top().getDeviceManager());
    }
    return true;
}

StandaloneComponent* openStandaloneScreen (ShellFixture& shell, JackRecorder& recorder,
                                           std::unique_ptr<ShellWindows> dialogs)
{
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true, recorder.getClientName());
    shell.start (std::move (dialogs));
    if (! shell.waitForHome())
        return nullptr;

    auto& top = shell.top();
    // invokeDirectly runs the menu command at once rather than posting it.
    shell.window->getCommandManager().invokeDirectly (MainWindow::launchSynthCommand, false);
    if (! pumpMessagesUntil ([&] { return top.getModuleKind() == 5 && top.isScreenShown(); }, 20000))
        return nullptr;

    // The dynamic_cast gives nullptr if the shown module is not a StandaloneComponent.
    return dynamic_cast<StandaloneComponent*> (top.getCurrentModule());
}

bool waitForTwoTimerPeriods (int periodMs)
{
    struct Ticker : juce::Timer
    {
        void timerCallback() override { ++ticks; }
        int ticks = 0;
    } ticker;

    ticker.startTimer (periodMs);
    // A second tick means a whole period has passed since the first one, so any timer of that
    // period already running has had its turn; gives up after 10 s.
    return pumpMessagesUntil ([&] { return ticker.ticks >= 2; }, 10000);
}
