#include "shell/ShellTestSupport.h"

#include "engine/EngineTestSupport.h"
#include "engine/SynthParameters.h"
#include "lessons/MidiClip.h"
#include "lessons/StandaloneComponent.h"
#include "platform/PlatformFolders.h"
#include "shell/ModalDriver.h"
#include "shell/ModalShellDialogs.h"
#include "controls/ControlTestSupport.h"
#include "controls/FixedSlider.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/PresetHandler.h"
#include "support/ForeignNames.h"
#include "support/MidiFileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace
{
void writePresetValues (const juce::File& file, const PresetValues& values)
{
    juce::XmlElement preset (PresetFile::kRootName);
    for (int i = 0; i < kParameterCount; ++i)
        preset.setAttribute (kParameterIds[(size_t) i], values[(size_t) i]);
    ASSERT_TRUE (PresetFile::write (preset, file));
}

void writePreset (const juce::File& file, float mainVolume)
{
    auto values = makeDefaultPresetValues();
    values[(size_t) SynthParameter::mainVol] = mainVolume;
    values[(size_t) SynthParameter::osc1On] = 1.0f;
    values[(size_t) SynthParameter::poly] = 1.0f;
    writePresetValues (file, values);
}

constexpr juce::int16 kTicksPerQuarter = 480; // 0.5 s at the default 120 bpm

/** A format-0 MIDI file of one track at kTicksPerQuarter. */
MidiFileBytes::Bytes oneTrackFile (const std::vector<MidiFileBytes::Event>& events)
{
    return MidiFileBytes::join ({ MidiFileBytes::header (0, 1, kTicksPerQuarter), MidiFileBytes::track (events) });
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
    writePresetValues (presetFile, values);
    if (HasFatalFailure())
        return;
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
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getModuleKind() == 5 && top.isScreenShown(); }, 20000));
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
    saveScreenshot (top, "shell_standalone");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return screen->getSynthHost().getSynth()->getVoiceMode() == 2; }, 3000))
        << "the start preset plays chords";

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
    ASSERT_TRUE (MidiFileBytes::write (midiFile, oneTrackFile ({ { 0, MidiFileBytes::tempo (500000) },
                                                                 { 0, MidiFileBytes::noteOn (1, 60) },
                                                                 { 480, MidiFileBytes::noteOff (1, 60) },
                                                                 { 480, MidiFileBytes::noteOn (1, 64) },
                                                                 { 960, MidiFileBytes::noteOff (1, 64) },
                                                                 { 960, MidiFileBytes::noteOn (1, 67) },
                                                                 { 1440, MidiFileBytes::noteOff (1, 67) },
                                                                 { 1440, MidiFileBytes::noteOn (1, 72) },
                                                                 { 1920, MidiFileBytes::noteOff (1, 72) } })));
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
    double afterStop = 1.0;
    EXPECT_TRUE (pumpMessagesUntil ([&] { return (afterStop = recordRms (recorder, 0.3)) < 1.0e-3; }, 5000))
        << "silence once stopped, not " << afterStop;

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

namespace
{
namespace Bytes = MidiFileBytes;

/** A stretch of a played file in which a note sounds, in seconds from its first note. */
struct Span
{
    double start, end;
};

/** A file as another program may write it, and what the player must make of it: the spans
    in which it sounds, or the alert's title and message when it must be refused. */
struct ChosenFile
{
    const char* name;
    Bytes::Bytes bytes;
    std::vector<Span> sounds;
    const char* refusalTitle = nullptr;
    const char* refusal = nullptr;
};

Bytes::Bytes twoNotesInTwoParts (int format, juce::int16 extraHeaderBytes = 0, const Bytes::Bytes& between = {})
{
    return Bytes::join ({ Bytes::header (format, 3, kTicksPerQuarter, extraHeaderBytes), between,
                          Bytes::track ({ { 0, Bytes::trackName ("Songs") }, { 0, Bytes::tempo (500000) } }), between,
                          Bytes::track ({ { 0, Bytes::noteOn (1, 60) }, { 480, Bytes::noteOff (1, 60) } }), between,
                          Bytes::track ({ { 960, Bytes::noteOn (2, 64) }, { 1440, Bytes::noteOff (2, 64) } }),
                          between });
}

std::vector<ChosenFile> makeChosenFiles()
{
    const std::vector<Span> twoNotes { { 0.0, 0.5 }, { 1.0, 1.5 } };

    return {
        { "format 1 with its notes past track 0", twoNotesInTwoParts (1), twoNotes },
        { "a chunk of another type among the tracks", twoNotesInTwoParts (1, 0, Bytes::chunk ("XTRA", { 1, 2, 3 })),
          twoNotes },
        { "a header longer than six bytes", twoNotesInTwoParts (1, 4), twoNotes },
        { "bytes after the last track", Bytes::join ({ twoNotesInTwoParts (1), { 0, 0, 'M', 'T' } }), twoNotes },
        { "RIFF of odd length (85 bytes)", Bytes::riff (twoNotesInTwoParts (1)), twoNotes },
        { "format 2, the first pattern with notes", twoNotesInTwoParts (2), { { 0.0, 0.5 } } },
        // 90 frames at 29.97 a second end at 3.003 s; at 29 they would ring to 3.103 s.
        { "SMPTE drop-frame time",
          Bytes::join ({ Bytes::header (0, 1, Bytes::smpte (29, 100)),
                         Bytes::track ({ { 0, Bytes::noteOn (1, 60) }, { 9000, Bytes::noteOff (1, 60) } }) }),
          { { 0.0, 3.003 } } },
        // The shortest note there is, after one that marks where the file starts.
        { "a note starting and ending on one tick",
          oneTrackFile ({ { 0, Bytes::noteOn (1, 67) }, { 480, Bytes::noteOff (1, 67) },
                          { 480, Bytes::noteOn (1, 60) }, { 480, Bytes::noteOff (1, 60) },
                          { 1440, Bytes::noteOn (1, 64) }, { 1920, Bytes::noteOff (1, 64) } }),
          { { 0.0, 0.5 }, { 0.5, 0.5 }, { 1.5, 2.0 } } },
        { "no notes", oneTrackFile ({ { 0, Bytes::tempo (500000) } }), {}, "Invalid File Choice",
          "This MIDI file holds no notes to play." },
        { "not MIDI", { 'M', 'T', 'h', 'e', ' ', 'e', 'n', 'd' }, {}, "Invalid File Choice",
          "This file cannot be read as a MIDI file." },
        // Good MIDI, one byte past the cap with a chunk of another type after its track.
        { "larger than the largest file read",
          Bytes::join ({ oneTrackFile ({ { 0, Bytes::noteOn (1, 60) }, { 480, Bytes::noteOff (1, 60) } }),
                         Bytes::chunk ("XTRA", Bytes::Bytes ((size_t) kMaximumMidiClipBytes, 0)) }),
          {},
          "MIDI File Too Large",
          "This MIDI file is too large to play: it may be at most 1 MB." },
    };
}

/** Listens in short stretches until one is silent; false when none is within two seconds. */
bool waitForSilence (JackRecorder& recorder)
{
    const int stretch = (int) (0.05 * recorder.getSampleRate());

    for (int attempt = 0; attempt < 40; ++attempt)
    {
        recorder.restart();
        pumpMessagesUntil ([&] { return recorder.getLength() >= stretch; }, 1000);
        recorder.stop();

        if (recorder.getLength() >= stretch && getPeak (recorder.getData(), recorder.getLength()) < 1.0e-4f)
            return true;
    }

    return false;
}

/** What the recorder hears from the press of space on: its level over stretches of the file's
    time, counted from the first note heard. */
class HeardPlayback
{
public:
    HeardPlayback (JackRecorder& recorderToUse, StandaloneComponent& screen, double seconds) : recorder (recorderToUse)
    {
        recorder.restart();
        screen.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));
        const int wanted = (int) (seconds * recorder.getSampleRate());
        pumpMessagesUntil ([&] { return recorder.getLength() >= wanted; }, (int) (seconds * 1000) + 3000);
        recorder.stop();

        const auto onsets = findOnsets ({ recorder.getData(), recorder.getData() + recorder.getLength() }, 1.0e-3f, 1);
        firstNote = onsets.empty() ? -1 : onsets.front();
    }

    bool heardANote() const { return firstNote >= 0; }

    double rms (double from, double to) const
    {
        const int start = toSample (from), end = toSample (to);
        return end > start ? getRms (recorder.getData() + start, end - start) : 0.0;
    }

    /** The peak over a stretch: unlike the RMS, it does not fall when the device drops a cycle. */
    float peak (double from, double to) const
    {
        const int start = toSample (from), end = toSample (to);
        return end > start ? getPeak (recorder.getData() + start, end - start) : 0.0f;
    }

private:
    int toSample (double seconds) const
    {
        return std::min (recorder.getLength(), firstNote + (int) (seconds * recorder.getSampleRate()));
    }

    JackRecorder& recorder;
    int firstNote = -1;
};

/** The loudest velocity the player hands on to the synthesizer, as the on-screen keyboard
    sees every note of a block on its way to the engine. Written on the audio thread. */
class LoudestVelocity : public juce::MidiKeyboardState::Listener
{
public:
    explicit LoudestVelocity (juce::MidiKeyboardState& stateToWatch) : state (stateToWatch) { state.addListener (this); }
    ~LoudestVelocity() override { state.removeListener (this); }

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float velocity) override
    {
        for (auto seen = loudest.load(); velocity > seen && ! loudest.compare_exchange_weak (seen, velocity);)
        {
        }
    }

    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    std::atomic<float> loudest { 0.0f };

private:
    juce::MidiKeyboardState& state;
};
} // namespace

// A musician picks MIDI files that other programs wrote: each shape the format allows plays what
// it holds, where it holds it; a file that cannot be read, is too large or holds no note says so
// and leaves the file loaded before. Velocities past the 127 that MIDI allows, as some tablature
// files carry them, play as 127: no note is louder than the loudest there is.
TEST (StandaloneScreenOnJack, MidiFilesFromOtherProgramsPlayAndUnplayableOnesAreRefused)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (5 * 48000);
    ASSERT_TRUE (recorder.isReady());
    auto* screen = openStandaloneScreen (shell, recorder);
    ASSERT_NE (screen, nullptr);
    auto& source = *screen->getSynthHost().getSynthAudioSource();

    // Notes at full level that end within a few milliseconds of their note-off.
    const auto preset = shell.home.getFolder().getChildFile ("Plain.syn");
    writePreset (preset, kParameterRanges[(size_t) SynthParameter::mainVol].maximum);
    ASSERT_TRUE (screen->getSynthHost().getPresetHandler()->loadPresetFile (preset));

    // Loaded before each file: one long note, which plays again when the file is refused.
    const auto earlier = shell.home.getFolder().getChildFile ("earlier.mid");
    ASSERT_TRUE (
        Bytes::write (earlier, oneTrackFile ({ { 0, Bytes::noteOn (1, 72) }, { 1152, Bytes::noteOff (1, 72) } })));
    const std::vector<Span> earlierSounds { { 0.0, 1.2 } };

    const auto choose = [&] (const juce::File& file)
    {
        shell.script->openedFiles.push_back (file);
        return screen->keyPressed (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 0));
    };

    constexpr double kEdge = 0.05;     // left out at each end of a stretch
    constexpr double kAfterEnd = 0.3;  // listened to after the last note
    constexpr double kSounding = 0.02;
    constexpr double kSilent = 1.0e-3;

    ASSERT_EQ (twoNotesInTwoParts (1).size() % 2, 1u) << "a MIDI file of odd length inside RIFF";

    for (const auto& chosen : makeChosenFiles())
    {
        SCOPED_TRACE (chosen.name);
        ASSERT_TRUE (choose (earlier));

        const auto file = shell.home.getFolder().getChildFile ("chosen.mid");
        ASSERT_TRUE (Bytes::write (file, chosen.bytes));
        shell.script->alertTitles.clear();
        shell.script->alertMessages.clear();
        EXPECT_TRUE (choose (file));

        if (chosen.refusal != nullptr)
        {
            EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ chosen.refusalTitle }));
            EXPECT_EQ (shell.script->alertMessages, juce::StringArray ({ chosen.refusal }));
        }
        else
        {
            EXPECT_TRUE (shell.script->alertTitles.isEmpty()) << shell.script->alertMessages.joinIntoString (" / ");
        }

        const auto& sounds = chosen.refusal != nullptr ? earlierSounds : chosen.sounds;
        const HeardPlayback heard (recorder, *screen, sounds.back().end + kAfterEnd + 0.2);
        EXPECT_TRUE (heard.heardANote());

        for (size_t i = 0; i < sounds.size() && heard.heardANote(); ++i)
        {
            const auto& span = sounds[i];
            const double silenceEnds = i + 1 < sounds.size() ? sounds[i + 1].start : span.end + kAfterEnd;

            if (span.end - span.start > 2 * kEdge)
            {
                EXPECT_GT (heard.rms (span.start + kEdge, span.end - kEdge), kSounding) << "note " << i << " sounds";
            }

            EXPECT_LT (heard.rms (span.end + kEdge, silenceEnds - kEdge), kSilent) << "silence after note " << i;
        }

        // Whatever still sounds is cut before the next file.
        if (source.playing.load())
            screen->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));
        source.stopAllVoicesQuickly();
        ASSERT_TRUE (waitForSilence (recorder));
    }

    // Velocity fully on volume, with room above the loudest note for one twice as loud.
    auto values = makeDefaultPresetValues();
    values[(size_t) SynthParameter::osc1On] = 1.0f;
    values[(size_t) SynthParameter::poly] = 1.0f;
    values[(size_t) SynthParameter::mainVol] = -6.0f;
    values[(size_t) SynthParameter::velDest] = 2.0f; // volume
    values[(size_t) SynthParameter::velAmt] = 1.0f;
    writePresetValues (preset, values);
    ASSERT_TRUE (screen->getSynthHost().getPresetHandler()->loadPresetFile (preset));

    // One key at velocities 127, 204, 255 and 64, half a second each, half a second apart.
    std::vector<Bytes::Event> events;
    const int velocities[] = { 127, 204, 255, 64 };
    for (juce::uint32 i = 0; i < std::size (velocities); ++i)
    {
        events.push_back ({ i * 2 * kTicksPerQuarter, Bytes::noteOn (1, 57, velocities[i]) });
        events.push_back ({ (i * 2 + 1) * kTicksPerQuarter, Bytes::noteOff (1, 57) });
    }
    const auto tablature = shell.home.getFolder().getChildFile ("tablature.mid");
    ASSERT_TRUE (Bytes::write (tablature, oneTrackFile (events)));
    shell.script->alertTitles.clear();
    ASSERT_TRUE (choose (tablature));
    ASSERT_TRUE (shell.script->alertTitles.isEmpty());

    const LoudestVelocity handedOn (screen->getSynthHost().getKeyboardState());
    const HeardPlayback heard (recorder, *screen, 4.0);
    ASSERT_TRUE (heard.heardANote());

    float levels[std::size (velocities)];
    for (size_t i = 0; i < std::size (velocities); ++i)
        levels[i] = heard.peak ((double) i + 0.1, (double) i + 0.4);

    EXPECT_GT (levels[0], kSounding) << "velocity 127 is heard";
    EXPECT_NEAR (levels[3] / levels[0], 64.0 / 127.0, 0.05) << "velocity is turned to volume";
    EXPECT_NEAR (levels[1] / levels[0], 1.0, 0.02) << "velocity 204 plays as 127";
    EXPECT_NEAR (levels[2] / levels[0], 1.0, 0.02) << "velocity 255 plays as 127";
    EXPECT_EQ (handedOn.loudest.load(), 1.0f) << "the loudest velocity handed on is full, not above";
}


namespace
{
/** The shell's scripted dialogs, but the chooser of a file to open is the program's own. */
class RealOpenChooser : public ScriptedDialogs
{
public:
    using ScriptedDialogs::ScriptedDialogs;

    juce::File chooseFileToOpen (const juce::String& title, const juce::File& startFolder) override
    {
        return real.chooseFileToOpen (title, startFolder);
    }

private:
    ModalShellDialogs real;
};

template <typename Part>
Part* findPart (juce::Component& root)
{
    if (auto* part = dynamic_cast<Part*> (&root))
        return part;
    for (auto* child : root.getChildren())
        if (auto* found = findPart<Part> (*child))
            return found;
    return nullptr;
}
} // namespace

// Ctrl+M opens the MIDI file chooser in a folder that is there, with nothing in its file-name
// field: the desktop; on a home without one, the documents; without those too, the home itself.
TEST (StandaloneScreenOnJack, TheMidiFileChooserOpensInAFolderThatIsThereWithNoNameTyped)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());
    auto* screen = openStandaloneScreen (shell, recorder, std::make_unique<RealOpenChooser> (shell.script));
    ASSERT_NE (screen, nullptr);

    const auto& home = shell.home.getFolder();
    const auto desktop = home.getChildFile ("Desktop");
    const auto documents = home.getChildFile ("Documents");
    // What the program keeps in the documents waits beside them while they are missing.
    const auto documentsAside = home.getChildFile ("Documents aside");
    const auto arrange = [&] (bool withDesktop, bool withDocuments) {
        if (withDesktop)
            desktop.createDirectory();
        else
            desktop.deleteRecursively();
        if (withDocuments && documentsAside.isDirectory())
            documentsAside.moveFileTo (documents);
        else if (withDocuments)
            documents.createDirectory();
        else if (documents.isDirectory())
            documents.moveFileTo (documentsAside);
        return desktop.isDirectory() == withDesktop && documents.isDirectory() == withDocuments;
    };

    struct Case
    {
        bool desktop, documents;
        const juce::File& opensIn;
    };
    const Case cases[] = { { false, false, home }, { false, true, documents }, { true, true, desktop },
                           { true, false, desktop } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("desktop ") + (c.desktop ? "there" : "missing") + ", documents "
                      + (c.documents ? "there" : "missing"));
        ASSERT_TRUE (arrange (c.desktop, c.documents));

        juce::File folder;
        juce::String typedName { "(no file-name field)" };
        ModalDriver driver;
        driver.then<juce::FileChooserDialogBox> ([&] (juce::FileChooserDialogBox& chooser) {
            if (auto* browser = findPart<juce::FileBrowserComponent> (chooser))
            {
                folder = browser->getRoot();
                if (auto* nameField = findPart<juce::TextEditor> (*browser))
                    typedName = nameField->getText();
            }
            chooser.exitModalState (0);
        });
        EXPECT_TRUE (screen->keyPressed (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 0)));
        ASSERT_TRUE (driver.isFinished()) << "no chooser came";
        EXPECT_EQ (folder.getFullPathName(), c.opensIn.getFullPathName());
        EXPECT_EQ (typedName, juce::String());
    }
    ASSERT_TRUE (arrange (false, true));
    shell.window.reset();
}

namespace
{
/** What every knob of the panel shows, by parameter (0 where a parameter has no knob). */
std::vector<double> knobValues (const SynthComponent& panel)
{
    std::vector<double> values ((size_t) kParameterCount, 0.0);
    for (int i = 0; i < kParameterCount; ++i)
        if (auto* knob = panel.findSliderForParameter (i))
            values[(size_t) i] = knob->getValue();
    return values;
}

/** After one action on the preset box: a loaded preset is named by the box (label, name, path)
    and on the panel; a refused file brings the refusal and leaves box and panel as they were. */
void expectNamedOnlyOnceLoaded (const ModalDriver& driver, const PresetBox& box, const SynthComponent& panel,
                                const std::vector<double>& valuesBefore, const juce::String& pathBefore,
                                const juce::String& loadedPath, const juce::String& namedAfter)
{
    const bool loads = loadedPath.isNotEmpty();
    EXPECT_EQ (driver.alertTitles, loads ? juce::StringArray() : juce::StringArray ({ "Invalid File Choice" }));
    EXPECT_EQ (box.getLabelText(), namedAfter);
    EXPECT_EQ (box.getCurrentPresetName(), namedAfter);
    EXPECT_EQ (box.getCurrentPresetPath(), loads ? loadedPath : pathBefore);
    if (loads)
    {
        EXPECT_NE (knobValues (panel), valuesBefore) << "the named preset is on the panel";
    }
    else
    {
        EXPECT_EQ (knobValues (panel), valuesBefore) << "the panel keeps the preset the box names";
    }
}
} // namespace

// LOAD names a preset in the box only once it has loaded: a file the synthesizer refuses (a MIDI
// file, or text that only carries a preset's extension) leaves the box naming the preset that is
// still on the panel, whose values stay as they were.
TEST (StandaloneScreenOnJack, LoadNamesAPresetInTheBoxOnlyOnceItHasLoaded)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());
    auto* screen = openStandaloneScreen (shell, recorder);
    ASSERT_NE (screen, nullptr);
    auto* loadButton = screen->findButton ("loadButton");
    ASSERT_NE (loadButton, nullptr);
    auto& box = screen->getPresetBox();
    auto& panel = *screen->getSynthHost().getSynthComponent();
    ASSERT_EQ (box.getLabelText(), PresetBox::kDefaultPresetName);

    // The chooser opens in the user presets folder, where the user keeps other files too.
    const juce::File folder (screen->getSynthHost().getPresetHandler()->getBrowseFolder());
    ASSERT_TRUE (folder.createDirectory());
    const auto melody = folder.getChildFile (juce::String::fromUTF8 ("Melodía.mid"));
    ASSERT_TRUE (MidiFileBytes::write (melody, oneTrackFile ({ { 0, MidiFileBytes::noteOn (1, 60) },
                                                               { 480, MidiFileBytes::noteOff (1, 60) } })));
    const auto bright = folder.getChildFile ("Bright.syn");
    writePreset (bright, kParameterRanges[(size_t) SynthParameter::mainVol].maximum);
    const auto notes = folder.getChildFile ("Notes.syn");
    ASSERT_TRUE (notes.replaceWithText ("shopping list"));

    struct Case
    {
        juce::File chosen;
        bool loads;
        juce::String namedAfter;  // what the box names once LOAD is done
    };
    const Case cases[] = {
        { melody, false, PresetBox::kDefaultPresetName },
        { bright, true, "Bright" },
        { notes, false, "Bright" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen.getFileName());
        const auto before = knobValues (panel);
        const auto pathBefore = box.getCurrentPresetPath();

        ModalDriver driver;
        driver.then<juce::FileChooserDialogBox> ([&] (juce::FileChooserDialogBox& chooser) {
            if (auto* browser = findPart<juce::FileBrowserComponent> (chooser))
                if (auto* nameField = findPart<juce::TextEditor> (*browser))
                    nameField->setText (c.chosen.getFileName());
            std::function<void (juce::Component&)> open = [&] (juce::Component& component) {
                if (auto* button = dynamic_cast<juce::Button*> (&component);
                    button != nullptr && button->getButtonText() == TRANS ("Open"))
                    button->triggerClick();
                for (auto* child : component.getChildren())
                    open (*child);
            };
            open (chooser);
        });

        loadButton->triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] {
            return driver.isFinished() && driver.alertTitles.size() == (c.loads ? 0 : 1)
                && juce::Component::getCurrentlyModalComponent() == nullptr;
        }, 15000)) << "the chooser or the refusal did not come and go";
        pumpMessagesFor (100);

        expectNamedOnlyOnceLoaded (driver, box, panel, before, pathBefore,
                                   c.loads ? c.chosen.getFullPathName() : juce::String(), c.namedAfter);
        if (c.loads)
        {
            EXPECT_EQ (knobValues (panel)[(size_t) SynthParameter::mainVol],
                       (double) kParameterRanges[(size_t) SynthParameter::mainVol].maximum);
        }
    }
    shell.window.reset();
}

namespace
{
/** Opens the box's menu with a press of the mouse and, inside the menu's own loop, triggers its
    item `itemName` as the return key does once the item is highlighted. */
void chooseInPresetMenu (PresetBox& box, const juce::String& itemName, ModalDriver& driver)
{
    driver.until<juce::Component> ([itemName] (juce::Component& menu) {
        if (menu.getName() != "menu")
            return false;
        for (auto* item : menu.getChildren())
            if (auto* handler = item->getAccessibilityHandler();
                handler != nullptr && handler->getTitle() == itemName)
                if (auto& press = handler->getActions(); press.contains (juce::AccessibilityActionType::press))
                    return press.invoke (juce::AccessibilityActionType::press);
        return false;
    });

    const auto centre = box.getLocalBounds().getCentre().toFloat();
    ControlTestSupport::pressWithMouse (box, centre);
    ControlTestSupport::releaseMouse (box, centre);
}
} // namespace

// The preset box's menu and its arrows name a preset only once it has loaded: a file in the
// preset folder that is not a preset is refused from the menu, and the box goes on naming the
// preset on the panel; the arrows pass over it (without a word once the menu has told of it).
TEST (StandaloneScreenOnJack, MenuAndArrowsNameAPresetInTheBoxOnlyOnceItHasLoaded)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());

    // In name order the text file sits between two presets the user saved.
    const juce::File presets (PresetHandler::getCompanionPresetFolder());
    ASSERT_TRUE (presets.createDirectory());
    const auto& volume = kParameterRanges[(size_t) SynthParameter::mainVol];
    writePreset (presets.getChildFile ("Alto.syn"), volume.maximum);
    ASSERT_TRUE (presets.getChildFile ("Broken.syn").replaceWithText ("shopping list"));
    writePreset (presets.getChildFile ("Cello.syn"), volume.minimum + 0.5f * (volume.maximum - volume.minimum));

    auto* screen = openStandaloneScreen (shell, recorder);
    ASSERT_NE (screen, nullptr);
    auto& box = screen->getPresetBox();
    auto& panel = *screen->getSynthHost().getSynthComponent();
    auto* upButton = screen->findButton ("upButton");
    auto* downButton = screen->findButton ("downButton");
    ASSERT_NE (upButton, nullptr);
    ASSERT_NE (downButton, nullptr);
    ASSERT_EQ (box.getLabelText(), PresetBox::kDefaultPresetName);

    const auto& list = box.getPresetList();
    const auto indexOf = [&list] (const juce::String& name) {
        for (int i = 0; i < list.size(); ++i)
            if (list.getReference (i).name == name)
                return i;
        return -1;
    };
    ASSERT_EQ (indexOf ("Broken"), indexOf ("Alto") + 1);
    ASSERT_EQ (indexOf ("Cello"), indexOf ("Broken") + 1);
    const auto& beforeAlto = list[(indexOf ("Alto") + list.size() - 1) % list.size()];

    enum class Action { menu, up, down };
    struct Case
    {
        Action action;
        juce::String item;        // the menu item chosen
        bool loads;
        juce::String namedAfter;  // what the box names once it is done
    };
    const Case cases[] = {
        { Action::menu, "Broken", false, PresetBox::kDefaultPresetName },
        { Action::menu, "Alto", true, "Alto" },
        { Action::down, {}, true, "Cello" },
        { Action::up, {}, true, "Alto" },
        { Action::menu, "Cello", true, "Cello" },
        { Action::menu, "Alto", true, "Alto" },
        { Action::up, {}, true, beforeAlto.name },
        { Action::down, {}, true, "Alto" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action == Action::menu ? "menu " + c.item : c.action == Action::up ? "up" : "down");
        const auto before = knobValues (panel);
        const auto pathBefore = box.getCurrentPresetPath();

        ModalDriver driver;
        if (c.action == Action::menu)
            chooseInPresetMenu (box, c.item, driver);
        else
            (c.action == Action::up ? upButton : downButton)->triggerClick();

        ASSERT_TRUE (pumpMessagesUntil ([&] {
            return driver.isFinished() && driver.alertTitles.size() == (c.loads ? 0 : 1)
                && juce::Component::getCurrentlyModalComponent() == nullptr
                && (c.loads ? box.getLabelText() == c.namedAfter : true);
        }, 15000)) << "the menu, the refusal or the load did not come and go";
        pumpMessagesFor (100);

        expectNamedOnlyOnceLoaded (driver, box, panel, before, pathBefore,
                                   c.loads ? list[indexOf (c.namedAfter)].path : juce::String(), c.namedAfter);
    }
    shell.window.reset();
}

// The arrows over a preset folder that holds a file that is not a preset between two presets: a
// press steps over the file to the next preset, which is then heard and on the panel and the only
// one the box names; one alert names the file, the first time only. Back and forth, the arrows
// pass it without a word.
TEST (StandaloneScreenOnJack, TheArrowsStepOverAFileThatIsNotAPresetAndTellOfItOnce)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (4 * 48000);
    ASSERT_TRUE (recorder.isReady());

    const juce::File presets (PresetHandler::getCompanionPresetFolder());
    ASSERT_TRUE (presets.createDirectory());
    const auto& volume = kParameterRanges[(size_t) SynthParameter::mainVol];
    const auto quietVolume = volume.minimum + 0.05f * (volume.maximum - volume.minimum);
    writePreset (presets.getChildFile ("Loud.syn"), volume.maximum);
    ASSERT_TRUE (presets.getChildFile ("Notes.syn").replaceWithText ("shopping list"));
    writePreset (presets.getChildFile ("Quiet.syn"), quietVolume);

    auto* screen = openStandaloneScreen (shell, recorder);
    ASSERT_NE (screen, nullptr);
    auto& box = screen->getPresetBox();
    auto& panel = *screen->getSynthHost().getSynthComponent();
    auto& keyboard = screen->getSynthHost().getKeyboardState();
    auto* upButton = screen->findButton ("upButton");
    auto* downButton = screen->findButton ("downButton");
    ASSERT_TRUE (upButton != nullptr && downButton != nullptr);

    const auto& list = box.getPresetList();
    int loud = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list.getReference (i).name == "Loud")
            loud = i;
    ASSERT_GE (loud, 0);
    ASSERT_EQ (list[loud + 1].name, "Notes");
    ASSERT_EQ (list[loud + 2].name, "Quiet");

    const auto heard = [&] {
        pumpMessagesFor (100);
        keyboard.noteOn (1, 57, 1.0f);
        const double rms = recordRms (recorder, 0.6);
        keyboard.noteOff (1, 57, 0.0f);
        pumpMessagesFor (800);
        return rms;
    };

    box.handleMenuChoice (loud + 1);
    ASSERT_EQ (box.getLabelText(), "Loud");
    const double loudLevel = heard();
    ASSERT_GT (loudLevel, 0.01);

    struct Press
    {
        juce::Button* button;
        const char* named;
        juce::StringArray alerts;
    };
    const Press presses[] = {
        { downButton, "Quiet", { "Notes.syn is not a Vornix preset" } },
        { upButton, "Loud", {} },
        { downButton, "Quiet", {} },
    };

    for (const auto& press : presses)
    {
        SCOPED_TRACE (juce::String (press.button == upButton ? "up to " : "down to ") + press.named);
        ModalDriver driver;
        press.button->triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] {
            return box.getLabelText() == press.named && juce::Component::getCurrentlyModalComponent() == nullptr
                && driver.alertTitles.size() == press.alerts.size();
        }, 15000)) << "named \"" << box.getLabelText() << "\", alerts: " << driver.alertTitles.joinIntoString (" | ");
        pumpMessagesFor (100);

        const bool quiet = juce::String (press.named) == "Quiet";
        EXPECT_EQ (driver.alertTitles, press.alerts);
        EXPECT_EQ (box.getCurrentPresetName(), press.named);
        EXPECT_EQ (box.getCurrentPresetPath(),
                   presets.getChildFile (juce::String (press.named) + ".syn").getFullPathName());
        EXPECT_NEAR (panel.findSliderForParameter ((int) SynthParameter::mainVol)->getValue(),
                     quiet ? quietVolume : volume.maximum, 1.0e-4) << "the named preset is on the panel";
        const double level = heard();
        if (quiet)
        {
            EXPECT_LT (level, loudLevel * 0.5) << "the quiet preset is heard";
        }
        else
        {
            EXPECT_NEAR (level, loudLevel, loudLevel * 0.2) << "the loud preset is heard";
        }
    }
    shell.window.reset();
}

// The arrows over preset files that change under them, pressed as the student presses them, on the
// synthesizer's real panel: a file moved or deleted since the list was read is told as gone (never
// as a file that is no preset) and the list is read again, and where no other file loads, a press
// leaves the preset on the panel with the student's unsaved change to it, never loading it again.
TEST (StandaloneScreenOnJack, TheArrowsTellOfAGoneFileAndNeverLoadThePresetOnThePanelAgain)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());
    shell.writeSettings (shell.writeUserFile ("Ada"), true, recorder.getClientName());
    shell.start();
    ASSERT_TRUE (shell.waitForHome());

    // The screen on a preset folder of the test's own, without the factory library, whose presets
    // would always load.
    const auto presets = shell.home.getFolder().getChildFile ("Presets");
    ASSERT_TRUE (presets.createDirectory());
    const auto& volume = kParameterRanges[(size_t) SynthParameter::mainVol];
    const auto celloVolume = volume.minimum + 0.5f * (volume.maximum - volume.minimum);
    writePreset (presets.getChildFile ("Alto.syn"), volume.maximum);
    writePreset (presets.getChildFile ("Bass.syn"), volume.minimum);
    ASSERT_TRUE (presets.getChildFile ("Broken.syn").replaceWithText ("shopping list"));
    writePreset (presets.getChildFile ("Cello.syn"), celloVolume);

    auto screen = std::make_unique<StandaloneComponent> (&shell.top(), shell.home.getFolder().getChildFile ("Factory"),
                                                         presets);
    shell.top().addAndMakeVisible (*screen);
    screen->setBounds (15, 45, 652, 561);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return screen->checkReady(); }, 20000));
    auto& box = screen->getPresetBox();
    auto& panel = *screen->getSynthHost().getSynthComponent();
    auto* downButton = screen->findButton ("downButton");
    auto* upButton = screen->findButton ("upButton");
    ASSERT_TRUE (downButton != nullptr && upButton != nullptr);
    ASSERT_EQ (box.getLabelText(), "Init") << "no start preset in this folder";

    const auto knob = [&panel] (SynthParameter::Index parameter) {
        return panel.findSliderForParameter ((int) parameter)->getValue();
    };
    const auto currentValue = [&panel] (SynthParameter::Index parameter) {
        std::vector<float> values ((size_t) kParameterCount);
        panel.getCurrentValues (values.data());
        return (double) values[(size_t) parameter];
    };

    // What the student turned by hand on the preset loaded last; nothing when no value is given.
    double cutoffTurned = 0.0;
    const auto turnCutoff = [&] {
        auto* cutoff = panel.findSliderForParameter ((int) SynthParameter::cutoff);
        const auto& range = kParameterRanges[(size_t) SynthParameter::cutoff];
        cutoff->setValue (range.minimum + 0.2 * (range.maximum - range.minimum), juce::sendNotificationSync);
        cutoffTurned = cutoff->getValue();
        ASSERT_NE (cutoffTurned, (double) makeDefaultPresetValues()[(size_t) SynthParameter::cutoff]);
    };
    const auto remove = [&presets] (const char* name) { ASSERT_TRUE (presets.getChildFile (name).deleteFile()); };

    struct Press
    {
        std::function<void()> meanwhile;  // what the student does before the press
        juce::Button* button;
        const char* named;                // the preset on the panel after the press
        float mainVolume;                 // its volume
        bool keepsTurnedCutoff;           // whether the student's turn of the cutoff is still on the panel
        juce::StringArray alerts;         // title | message
        const char* listAfter;
    };
    const Press presses[] = {
        { [] {}, downButton, "Alto", volume.maximum, false, {}, "Alto Bass Broken Cello" },
        { [&] { remove ("Bass.syn"); }, downButton, "Cello", celloVolume, false,
          { "Some files were passed over | Bass.syn was moved or deleted since the preset list was read.\n"
            "The list has been read again.\nBroken.syn is not a Vornix preset." },
          "Alto Broken Cello" },
        { [&] { turnCutoff(); remove ("Alto.syn"); }, downButton, "Cello", celloVolume, true,
          { "No preset to step to | No other file in the preset folders is a Vornix preset, so the sound stays as it "
            "was.\nAlto.syn was moved or deleted since the preset list was read.\nThe list has been read again." },
          "Broken Cello" },
        { [] {}, upButton, "Cello", celloVolume, true,
          { "No preset to step to | No other file in the preset folders is a Vornix preset, so the sound stays as it "
            "was." },
          "Broken Cello" },
    };

    for (const auto& press : presses)
    {
        SCOPED_TRACE (juce::String (press.button == upButton ? "up, " : "down, ") + press.named);
        press.meanwhile();
        const auto cutoffBefore = knob (SynthParameter::cutoff);

        ModalDriver driver;
        press.button->triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] {
            return driver.alertTitles.size() == press.alerts.size() && box.getLabelText() == press.named
                && juce::Component::getCurrentlyModalComponent() == nullptr;
        }, 15000)) << "named \"" << box.getLabelText() << "\", alerts: " << driver.alertTitles.joinIntoString (" | ");
        pumpMessagesFor (100);

        juce::StringArray alerts;
        for (int i = 0; i < driver.alertTitles.size(); ++i)
            alerts.add (driver.alertTitles[i] + " | " + driver.alertMessages[i]);
        EXPECT_EQ (alerts, press.alerts);
        EXPECT_EQ (box.getCurrentPresetPath(),
                   presets.getChildFile (juce::String (press.named) + ".syn").getFullPathName());
        EXPECT_NEAR (knob (SynthParameter::mainVol), press.mainVolume, 1.0e-4) << "the named preset is on the panel";
        if (press.keepsTurnedCutoff)
        {
            EXPECT_EQ (knob (SynthParameter::cutoff), cutoffBefore);
            EXPECT_EQ (knob (SynthParameter::cutoff), cutoffTurned) << "the student's change stays on the panel";
            EXPECT_NEAR (currentValue (SynthParameter::cutoff), cutoffTurned, 1.0e-6);
        }

        juce::StringArray listed;
        for (const auto& entry : box.getPresetList())
            listed.add (entry.name);
        EXPECT_EQ (listed.joinIntoString (" "), press.listAfter) << "the list as it is read after the press";
    }

    screen.reset();
    shell.window.reset();
}

// Presets whose names are no UTF-8 (from a disk that met an older system) in the user's preset
// folder: the box lists each under its readable name and plays it from the menu, read by its bytes,
// never the file whose UTF-8 name reads alike. The file chooser of LOAD lists them with a
// replacement mark, and choosing one finds nothing it could open: the box stays as it was.
TEST (StandaloneScreenOnJack, PresetsNamedInAnotherEncodingPlayFromTheMenuAndShowInTheChooser)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());

    const juce::File presets (PresetHandler::getCompanionPresetFolder());
    ASSERT_TRUE (presets.createDirectory());
    const auto& volume = kParameterRanges[(size_t) SynthParameter::mainVol];
    const auto quietVolume = volume.minimum + 0.25f * (volume.maximum - volume.minimum);
    const auto writeForeign = [&] (const std::string& name, float mainVolume) {
        const auto written = presets.getChildFile ("written.syn");
        writePreset (written, mainVolume);
        ASSERT_EQ (::rename (written.getFullPathName().toRawUTF8(), DiskPath (presets).getChild (name).getRawPath()), 0);
    };
    for (const auto& name : getForeignNames())
        writeForeign (name.bytes, volume.maximum);
    writeForeign ("Caf\xe9.syn", quietVolume);
    // The UTF-8 name that reads as "\x80cole.syn" does: another file, no preset.
    ASSERT_TRUE (presets.getChildFile (juce::String::fromUTF8 ("\xc3\x87" "cole.syn")).replaceWithText ("shopping list"));

    auto* screen = openStandaloneScreen (shell, recorder, std::make_unique<RealOpenChooser> (shell.script));
    ASSERT_NE (screen, nullptr);
    auto& box = screen->getPresetBox();
    auto& panel = *screen->getSynthHost().getSynthComponent();
    const auto mainVolume = [&panel] { return panel.findSliderForParameter ((int) SynthParameter::mainVol)->getValue(); };

    // From the menu, by its readable name.
    {
        ModalDriver driver;
        driver.until<juce::Component> ([] (juce::Component& menu) {
            if (menu.getName() != "menu")
                return false;
            saveScreenshot (menu, "preset_menu_names_in_another_encoding");
            return menu.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        });
        ControlTestSupport::pressWithMouse (box, box.getLocalBounds().getCentre().toFloat());
        ControlTestSupport::releaseMouse (box, box.getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.isFinished() && juce::Component::getCurrentlyModalComponent() == nullptr; }, 15000));
    }
    {
        ModalDriver driver;
        chooseInPresetMenu (box, juce::String::fromUTF8 ("Caf\xc3\x9a"), driver);
        ASSERT_TRUE (pumpMessagesUntil ([&] {
            return driver.isFinished() && box.getLabelText() == juce::String::fromUTF8 ("Caf\xc3\x9a");
        }, 15000)) << "the menu or the load did not come";
        EXPECT_TRUE (driver.alertTitles.isEmpty());
        EXPECT_NEAR (mainVolume(), quietVolume, 1.0e-4) << "the file read by its bytes is on the panel";
    }

    // Of the two that read "Çcole", each item opens its own file.
    const auto& list = box.getPresetList();
    const auto indexOf = [&list] (const std::string& bytes) {
        for (int i = 0; i < list.size(); ++i)
            if (list.getReference (i).file.getBytes() == bytes)
                return i;
        return -1;
    };
    const auto foreign = indexOf (DiskPath (presets).getChild ("\x80" "cole.syn").getBytes());
    const auto twin = indexOf (DiskPath (presets).getChild ("\xc3\x87" "cole.syn").getBytes());
    ASSERT_GE (foreign, 0);
    ASSERT_GE (twin, 0);
    box.handleMenuChoice (foreign + 1);
    EXPECT_NEAR (mainVolume(), volume.maximum, 1.0e-4);
    EXPECT_EQ (box.getLabelText(), juce::String::fromUTF8 ("\xc3\x87" "cole"));
    {
        ModalDriver driver;
        box.handleMenuChoice (twin + 1);
        EXPECT_EQ (driver.alertTitles, juce::StringArray ({ "Invalid File Choice" })) << "the twin is no preset";
        EXPECT_NEAR (mainVolume(), volume.maximum, 1.0e-4);
    }

    // The chooser lists each with a replacement mark for its stray bytes; choosing one opens nothing.
    auto* loadButton = screen->findButton ("loadButton");
    ASSERT_NE (loadButton, nullptr);
    const auto labelBefore = box.getLabelText();
    juce::StringArray listed;
    bool openOffered = true, chosenFound = true;
    ModalDriver driver;
    driver.until<juce::FileChooserDialogBox> ([&] (juce::FileChooserDialogBox& chooser) {
        auto* browser = findPart<juce::FileBrowserComponent> (chooser);
        auto* files = findPart<juce::FileListComponent> (chooser);
        if (browser == nullptr || files == nullptr)
            return false;
        // It opens in "User Presets"; the student goes up to the preset folder.
        if (browser->getRoot() != presets)
        {
            browser->setRoot (presets);
            return false;
        }
        if (files->directoryContentsList.isStillLoading() || files->directoryContentsList.getNumFiles() == 0)
            return false;
        listed.clear();
        int chosenRow = -1;
        for (int i = 0; i < files->directoryContentsList.getNumFiles(); ++i)
        {
            listed.add (files->directoryContentsList.getFile (i).getFileName());
            if (listed[i] == juce::String (juce::CharPointer_UTF8 ("Caf\xef\xbf\xbd.syn")))
                chosenRow = i;
        }
        saveScreenshot (chooser, "chooser_names_in_another_encoding");
        files->selectRow (chosenRow);
        chosenFound = browser->getNumSelectedFiles() > 0 && browser->getSelectedFile (0).exists();
        std::function<void (juce::Component&)> press = [&] (juce::Component& component) {
            if (auto* button = dynamic_cast<juce::Button*> (&component))
            {
                if (button->getButtonText() == TRANS ("Open"))
                    openOffered = button->isEnabled();
                if (button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)))
                    button->triggerClick();
            }
            for (auto* child : component.getChildren())
                press (*child);
        };
        press (chooser);
        return true;
    });
    loadButton->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] {
        return driver.isFinished() && juce::Component::getCurrentlyModalComponent() == nullptr;
    }, 15000)) << "the chooser did not come and go";

    for (const auto* shown : { "\xef\xbf\xbd" "cole.syn", "Caf\xef\xbf\xbd.syn", "Notes \xef\xbf\xbd", "a\xef\xbf\xbd\xef\xbf\xbd" "b.syn" })
        EXPECT_TRUE (listed.contains (juce::String (juce::CharPointer_UTF8 (shown)))) << shown << " in " << listed.joinIntoString (" | ");
    EXPECT_TRUE (listed.contains (juce::String::fromUTF8 ("\xc3\x87" "cole.syn")));
    EXPECT_FALSE (chosenFound) << "the name as the chooser reads it finds no file";
    EXPECT_FALSE (openOffered);
    EXPECT_TRUE (driver.alertTitles.isEmpty());
    EXPECT_EQ (box.getLabelText(), labelBefore);
    EXPECT_NEAR (mainVolume(), volume.maximum, 1.0e-4);
    shell.window.reset();
}
