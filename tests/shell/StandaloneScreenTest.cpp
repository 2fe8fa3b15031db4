#include "shell/ShellTestSupport.h"

#include "engine/EngineTestSupport.h"
#include "engine/SynthParameters.h"
#include "lessons/StandaloneComponent.h"
#include "platform/PlatformFolders.h"
#include "synthpanel/PresetFile.h"
#include "users/ShellState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace
{
void writePreset (const juce::File& file, float mainVolume)
{
    auto values = makeDefaultPresetValues();
    values[(size_t) SynthParameter::mainVol] = mainVolume;
    values[(size_t) SynthParameter::osc1On] = 1.0f;
    values[(size_t) SynthParameter::poly] = 1.0f;

    juce::XmlElement preset (PresetFile::kRootName);
    for (int i = 0; i < kParameterCount; ++i)
        preset.setAttribute (kParameterIds[(size_t) i], values[(size_t) i]);
    ASSERT_TRUE (PresetFile::write (preset, file));
}

/** The recorder's next `seconds` of sound, skipping the first 50 ms. */
std::vector<float> record (JackRecorder& recorder, double seconds)
{
    recorder.restart();
    const int wanted = (int) (seconds * recorder.getSampleRate());
    pumpMessagesUntil ([&] { return recorder.getLength() >= wanted; }, (int) (seconds * 1000) + 3000);
    recorder.stop();
    const int skip = std::min (recorder.getLength(), (int) (0.05 * recorder.getSampleRate()));
    return { recorder.getData() + skip, recorder.getData() + recorder.getLength() };
}

/** How bright a sound is: the RMS of its sample-to-sample change over its RMS. */
double brightness (const std::vector<float>& sound)
{
    double change = 0.0, level = 0.0;
    for (size_t i = 1; i < sound.size(); ++i)
    {
        change += (double) (sound[i] - sound[i - 1]) * (sound[i] - sound[i - 1]);
        level += (double) sound[i] * sound[i];
    }
    return level > 0.0 ? std::sqrt (change / level) : 0.0;
}

/** RMS of what the recorder hears over `seconds` from now, skipping the first 50 ms. */
double recordRms (JackRecorder& recorder, double seconds)
{
    recorder.restart();
    const int wanted = (int) (seconds * recorder.getSampleRate());
    pumpMessagesUntil ([&] { return recorder.getLength() >= wanted; }, (int) (seconds * 1000) + 3000);
    recorder.stop();
    const int skip = (int) (0.05 * recorder.getSampleRate());
    return recorder.getLength() > skip ? getRms (recorder.getData() + skip, recorder.getLength() - skip) : 0.0;
}

// The on-screen wheels move the engine that is heard: a held C3 bends up by the
// pitch-bend range and the mod wheel opens the filter when it is the wheel's destination.
TEST (StandaloneScreenOnJack, OnScreenWheelsBendAndModulateTheHeardSound)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (2 * 48000);
    ASSERT_TRUE (recorder.isReady());
    auto* screen = openStandaloneScreen (shell, recorder);
    ASSERT_NE (screen, nullptr);

    auto values = makeDefaultPresetValues();
    values[(size_t) SynthParameter::osc1On] = 1.0f;
    values[(size_t) SynthParameter::poly] = 1.0f;
    values[(size_t) SynthParameter::cutoff] = 0.3f;
    values[(size_t) SynthParameter::pbRange] = 3.0f;   // two semitones
    values[(size_t) SynthParameter::mwDest] = 2.0f;    // CUTOFF
    values[(size_t) SynthParameter::mwAmt] = 1.0f;
    const auto presetFile = shell.home.getFolder().getChildFile ("Wheels.syn");
    juce::XmlElement preset (PresetFile::kRootName);
    for (int i = 0; i < kParameterCount; ++i)
        preset.setAttribute (kParameterIds[(size_t) i], values[(size_t) i]);
    ASSERT_TRUE (PresetFile::write (preset, presetFile));
    ASSERT_TRUE (screen->getSynthHost().getPresetHandler()->loadPresetFile (presetFile));

    const auto sources = recorder.getConnectedPorts();
    ASSERT_FALSE (sources.isEmpty());
    EXPECT_TRUE (sources[0].startsWith ("Vornix:")) << "the program shows in the JACK graph by its name: " << sources[0];

    auto& strip = *screen->getSynthHost().getControllerComponent();
    auto& keyboard = screen->getSynthHost().getKeyboardState();
    pumpMessagesFor (100);
    keyboard.noteOn (1, 48, 1.0f);
    pumpMessagesFor (200);

    // The median of three windows: the dummy audio server drops a block now and then.
    const auto frequencyOf = [&recorder] (const std::vector<float>& sound)
    {
        std::vector<double> estimates;
        for (size_t start = 0; start + 6000 <= sound.size() && estimates.size() < 3; start += 6000)
            estimates.push_back (estimateFrequency (sound.data() + start, 6000, recorder.getSampleRate()));
        if (estimates.empty())
            return 0.0;
        std::sort (estimates.begin(), estimates.end());
        return estimates[estimates.size() / 2];
    };

    const auto centred = record (recorder, 0.45);
    // The bend moves the pitch by 16 Hz; 2 Hz allow for the odd dropout of the dummy audio server.
    EXPECT_NEAR (frequencyOf (centred), 130.81, 2.0);

    strip.getPitchBendWheel()->setValue (16383.0, juce::sendNotificationSync);
    pumpMessagesFor (300);
    EXPECT_NEAR (frequencyOf (record (recorder, 0.45)), 146.83, 2.0) << "full bend up by two semitones";

    strip.getPitchBendWheel()->setValue (8192.0, juce::sendNotificationSync);
    pumpMessagesFor (300);
    const auto closed = record (recorder, 0.45);
    EXPECT_NEAR (frequencyOf (closed), 130.81, 2.0);

    strip.getModWheel()->setValue (127.0, juce::sendNotificationSync);
    pumpMessagesFor (200);
    const auto opened = record (recorder, 0.45);
    EXPECT_GT (brightness (opened), 1.5 * brightness (closed)) << "the mod wheel opens the filter";
    EXPECT_EQ (strip.getModWheel()->getValue(), 127.0) << "the engine's echo leaves the wheel where it was put";

    keyboard.noteOff (1, 48, 0.0f);
    pumpMessagesFor (100);

    // The host's panel learns MIDI controllers into the program's assignments.
    auto* panel = screen->getSynthHost().getSynthComponent();
    panel->startMidiLearn (SynthParameter::res);
    panel->handleMidiController (71, 10);
    EXPECT_TRUE (pumpMessagesUntil ([panel] { return panel->isMidiAssigned (SynthParameter::res); }, 2000));
    panel->removeMidiAssignment (SynthParameter::res);
}

TEST (StandaloneScreenOnJack, OpensFromTheMenuPlaysPresetsAndMidiAndQuits)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (4 * 48000);
    ASSERT_TRUE (recorder.isReady());

    const auto presets = getDocumentsFolder().getChildFile ("Zumelo").getChildFile ("Presets");
    const auto loudPreset = presets.getChildFile ("Loud.syn");
    const auto quietPreset = presets.getChildFile ("Quiet.syn");
    writePreset (loudPreset, kParameterRanges[(size_t) SynthParameter::mainVol].maximum);
    writePreset (quietPreset, kParameterRanges[(size_t) SynthParameter::mainVol].minimum
                                  + 0.05f * (kParameterRanges[(size_t) SynthParameter::mainVol].maximum
                                             - kParameterRanges[(size_t) SynthParameter::mainVol].minimum));

    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true, recorder.getClientName());
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    auto& top = shell.top();
    ASSERT_EQ (top.getAudioOutputDeviceName(), recorder.getClientName());

    // The menu command, as the command manager invokes it.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (shell.window->getCommandManager().invokeDirectly (MainWindow::launchSynthCommand, false));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getModuleKind() == 5 && gScreenShown; }, 20000));
    const auto readyMs = juce::Time::getMillisecondCounterHiRes() - started;
    std::printf ("standalone command to playable synthesizer: %.0f ms\n", readyMs);
    testing::Test::RecordProperty ("standaloneReadyMs", (int) readyMs);

    auto* screen = dynamic_cast<StandaloneComponent*> (top.getCurrentModule());
    ASSERT_NE (screen, nullptr);
    EXPECT_TRUE (screen->isVisible());
    EXPECT_EQ (top.getStatusText(), "Synth Loaded");
    EXPECT_EQ (screen->getPresetBox().getLabelText(), PresetBox::kDefaultPresetName) << "the factory start preset";
    EXPECT_FALSE (shell.window->isCommandEnabled (MainWindow::launchSynthCommand));
    EXPECT_TRUE (shell.window->isCommandEnabled (MainWindow::loadPresetCommand));
    pumpMessagesFor (200);
    EXPECT_EQ (screen->getSynthHost().getSynth()->getVoiceMode(), 2) << "the start preset plays chords";
    saveScreenshot (top, "shell_standalone");

    // The chooser lists the factory library, then the user's presets in name order.
    const auto& list = screen->getPresetBox().getPresetList();
    ASSERT_GE (list.size(), 42);
    EXPECT_EQ (list[list.size() - 2].name, "Loud");
    EXPECT_EQ (list[list.size() - 1].name, "Quiet");
    const int loudId = list.size() - 1, quietId = list.size();

    auto& keyboard = screen->getSynthHost().getKeyboardState();
    EXPECT_LT (recordRms (recorder, 0.3), 1.0e-4) << "silent before a key is pressed";

    screen->getPresetBox().handleMenuChoice (loudId);
    EXPECT_EQ (screen->getPresetBox().getLabelText(), "Loud");
    pumpMessagesFor (100);
    keyboard.noteOn (1, 57, 1.0f);
    const double loud = recordRms (recorder, 0.6);
    keyboard.noteOff (1, 57, 0.0f);
    pumpMessagesFor (800);

    screen->getPresetBox().handleMenuChoice (quietId);
    EXPECT_EQ (screen->getPresetBox().getLabelText(), "Quiet");
    pumpMessagesFor (100);
    keyboard.noteOn (1, 57, 1.0f);
    const double quiet = recordRms (recorder, 0.6);
    keyboard.noteOff (1, 57, 0.0f);
    pumpMessagesFor (800);

    EXPECT_GT (loud, 0.01) << "a key of the on-screen keyboard is heard on the output";
    EXPECT_LT (quiet, loud * 0.5) << "the chosen preset changed the sound";

    // A MIDI file, its extension in capitals as other systems write it, plays on space and stops on space.
    const auto midiFile = shell.home.getFolder().getChildFile ("RIFF.MID");
    {
        auto clip = makeClip ({ { 60, 0.0, 0.5 }, { 64, 0.5, 0.5 }, { 67, 1.0, 0.5 }, { 72, 1.5, 0.5 } }, 120.0);
        juce::FileOutputStream out (midiFile);
        clip.writeTo (out);
    }
    shell.script->alertTitles.clear();
    EXPECT_FALSE (screen->loadMidiFile (shell.home.getFolder().getChildFile ("riff.txt")));
    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "Invalid File Choice" }));
    EXPECT_FALSE (screen->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey))) << "nothing loaded yet";

    // A named pipe chosen as a MIDI file has no writer: choosing it must not block the program.
    const auto pipe = shell.home.getFolder().getChildFile ("pipe.mid");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto pipeStart = juce::Time::getMillisecondCounterHiRes();
    screen->loadMidiFile (pipe);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - pipeStart, 1000.0);

    screen->getPresetBox().handleMenuChoice (loudId);
    ASSERT_TRUE (screen->loadMidiFile (midiFile));
    EXPECT_TRUE (screen->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (screen->getSynthHost().getSynthAudioSource()->playing.load());
    EXPECT_GT (recordRms (recorder, 0.8), 0.01) << "the MIDI file is heard";
    EXPECT_TRUE (screen->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! screen->getSynthHost().getSynthAudioSource()->playing.load(); }, 1000));
    pumpMessagesFor (800);
    EXPECT_LT (recordRms (recorder, 0.3), 1.0e-3) << "silence once stopped";

    // Quitting asks, warns about unsaved settings and goes home first.
    shell.script->alertTitles.clear();
    shell.script->alertMessages.clear();
    shell.script->alertAnswers.push_back (true);
    shell.window->closeButtonPressed();
    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "Are you sure you want to quit Vornix?" }));
    EXPECT_EQ (shell.script->alertMessages[0], "You will lose any unsaved settings");
    EXPECT_EQ (shell.script->quitRequests, 1);
    EXPECT_EQ (top.getModuleKind(), 1);
}
} // namespace
