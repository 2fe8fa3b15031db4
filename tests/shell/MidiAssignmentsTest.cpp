/*
 * Tests how MIDI controller assignments are kept in the settings document and on disk. Learning
 * writes a controller number under the parameter's name in the "midiAssignments" element. A
 * controller belongs to at most one parameter, so a new learn takes it from the old one, and
 * removal frees it. Loading accepts only known names with numbers 0 to 127. The fixture clears the
 * global controller map and learn flags before and after each test, and opens a settings holder in
 * a temporary home. The last test needs a running JACK server: it drives the real standalone synth
 * through its knob menu and MIDI input, with the settings folder made unwritable.
 */
#include "controls/ControlTestSupport.h"
#include "controls/FixedSlider.h"
#include "engine/ProgramMidiControllerMap.h"
#include "engine/SynthAudioSource.h"
#include "engine/SynthParameters.h"
#include "lessons/StandaloneComponent.h"
#include "shell/MidiAssignments.h"
#include "shell/ModalDriver.h"
#include "shell/SettingsFile.h"
#include "shell/ShellTestSupport.h"
#include "support/JackRecorder.h"
#include "support/TestSupport.h"
#include "synthpanel/SynthComponent.h"
#include "synthpanel/SynthHostComponent.h"
#include "users/RecordingProblemReportHost.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    class MidiAssignmentsTest : public ::testing::Test
    {
    protected:
        // The controller map and learn flags are globals that outlive a test, so they are reset
        // before each test as well as after it.
        void SetUp() override
        {
            gMidiControllerMap.clear();
            gMidiLearnActive = false;
            gMidiLearnParameter = -1;
            // After this, gSettingsXml is usable; tests below add elements to it directly before
            // loading.
            holder = std::make_unique<SettingsHolder> (getDefaultSettingsFile());
            ensureSettingsDocument();
        }

        void TearDown() override
        {
            holder.reset();
            gMidiControllerMap.clear();
            gMidiLearnActive = false;
        }

        /** The "midiAssignments" element as written to disk. */
        std::unique_ptr<juce::XmlElement> readAssignmentsFromDisk() const
        {
            // Gives null when the file is missing, does not parse or lacks the element. The
            // element is copied so it outlives the parsed root.
            auto root = juce::parseXML (gSettingsFile);
            if (root == nullptr || root->getChildByName ("midiAssignments") == nullptr)
                return nullptr;
            return std::make_unique<juce::XmlElement> (*root->getChildByName ("midiAssignments"));
        }

        /** A learn as the panel starts it and the audio thread completes it, then served on the message
            thread (the assignments are the map's completion handler). */
        void learn (int parameter, int controller)
        {
            // The ASSERTs inside this void helper only return from the helper; the calling test
            // carries on and reports the failure.
            gMidiControllerMap.startLearn (parameter);
            ASSERT_EQ (gMidiControllerMap.completeLearn (controller), parameter);
            ASSERT_TRUE (gMidiControllerMap.serviceCompletedLearn());
        }

        ScopedTemporaryHome home;
        std::unique_ptr<SettingsHolder> holder;
        RecordingProblemReportHost problems;
        // Members are built in declaration order, so problems exists before settingsFile and
        // settingsFile before assignments.
        SettingsFile settingsFile { problems };
        MidiAssignments assignments { settingsFile };
    };
}

TEST_F (MidiAssignmentsTest, LearningWritesTheAssignmentAndMovesAControllerBetweenParameters)
{
    assignments.loadMidiAssignments();
    // Learning cutoff on controller 74 saves the attribute cutoff="74" at once, without a separate
    // save call.
    learn (SynthParameter::cutoff, 74);

    auto saved = readAssignmentsFromDisk();
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("cutoff"), "74");
    EXPECT_EQ (gMidiControllerMap.getParameter (74), SynthParameter::cutoff);

    // The same controller learned for res moves it: the cutoff attribute is removed, and cutoff no
    // longer has any controller (findLowestController gives -1).
    learn (SynthParameter::res, 74);

    saved = readAssignmentsFromDisk();
    EXPECT_FALSE (saved->hasAttribute ("cutoff"));
    EXPECT_EQ (saved->getStringAttribute ("res"), "74");
    EXPECT_EQ (gMidiControllerMap.getParameter (74), SynthParameter::res);
    EXPECT_EQ (gMidiControllerMap.findLowestController (SynthParameter::cutoff), -1);
}

TEST_F (MidiAssignmentsTest, RemovalFreesTheControllerAndStaysRemovedAfterLoad)
{
    assignments.loadMidiAssignments();
    learn (SynthParameter::delayMix, 20);
    learn (SynthParameter::reverbMix, 21);

    // Removal writes the file too, as the disk check below shows.
    assignments.removeMidiAssignment (SynthParameter::delayMix, true);

    EXPECT_EQ (gMidiControllerMap.getParameter (20), -1);
    EXPECT_FALSE (readAssignmentsFromDisk()->hasAttribute ("delayMix"));

    // A fresh start reads the file again.
    gMidiControllerMap.clear();
    // The map was cleared just before, so the bindings checked next can only come from this reload
    // of the file.
    holder.reset();
    holder = std::make_unique<SettingsHolder> (getDefaultSettingsFile());
    assignments.loadMidiAssignments();
    EXPECT_EQ (gMidiControllerMap.getParameter (20), -1);
    EXPECT_EQ (gMidiControllerMap.getParameter (21), SynthParameter::reverbMix);

    // Removing a parameter without a controller changes nothing.
    const auto before = gSettingsFile.loadFileAsString();
    // The file stays byte for byte the same, so removing an unbound parameter does not rewrite it.
    assignments.removeMidiAssignment (SynthParameter::cutoff, true);
    EXPECT_EQ (gSettingsFile.loadFileAsString(), before);
}

TEST_F (MidiAssignmentsTest, LoadSkipsValuesAndNamesFromOutside)
{
    auto* element = gSettingsXml->createNewChildElement ("midiAssignments");
    element->setAttribute ("cutoff", "74");
    element->setAttribute ("res", "200");        // beyond the 128 controllers
    element->setAttribute ("fm", "-3");
    element->setAttribute ("noise", "abc");
    element->setAttribute ("ring", "12x");
    element->setAttribute ("notAParameter", "30");
    // 0 and 127, the two ends of the controller range, are both accepted.
    element->setAttribute ("reverbMix", "0");
    element->setAttribute ("delayMix", "127");
    // Set so the check at the end shows that a load clears a pending learn.
    gMidiLearnActive = true;

    assignments.loadMidiAssignments();

    int bound = 0;
    // Counting over every controller catches stray bindings. Of the eight attributes only cutoff,
    // reverbMix and delayMix bind. res (200) is out of range, fm (-3) is negative, noise ("abc")
    // and ring ("12x") are not whole numbers, and notAParameter is no parameter.
    for (int c = 0; c < MidiControllerMap::kControllerCount; ++c)
        bound += gMidiControllerMap.getParameter (c) >= 0 ? 1 : 0;

    EXPECT_EQ (bound, 3);
    EXPECT_EQ (gMidiControllerMap.getParameter (74), SynthParameter::cutoff);
    EXPECT_EQ (gMidiControllerMap.getParameter (0), SynthParameter::reverbMix);
    EXPECT_EQ (gMidiControllerMap.getParameter (127), SynthParameter::delayMix);
    EXPECT_FALSE (gMidiLearnActive.load()) << "a load ends a pending learn";
}

TEST_F (MidiAssignmentsTest, LaterBindingOfAControllerInTheFileWins)
{
    auto* element = gSettingsXml->createNewChildElement ("midiAssignments");
    element->setAttribute ("cutoff", "74");
    element->setAttribute ("res", "74");

    // Attributes are read in file order, so res, the later of the two, ends up holding controller
    // 74.
    assignments.loadMidiAssignments();

    EXPECT_EQ (gMidiControllerMap.getParameter (74), SynthParameter::res);
    EXPECT_EQ (gSettingsXml->getChildByName ("midiAssignments")->getStringAttribute ("cutoff"), "74")
        << "loading writes nothing";
}

TEST_F (MidiAssignmentsTest, WithoutSettingsDocumentNothingIsBound)
{
    // With the document freed, neither load nor save binds anything; controller 1 stays free.
    freeSettings();
    assignments.loadMidiAssignments();
    assignments.saveMidiAssignment (SynthParameter::cutoff, 1);
    EXPECT_EQ (gMidiControllerMap.getParameter (1), -1);
}

// A student learns controllers on the standalone synthesizer, as at the real program: "MIDI Learn"
// from a knob's menu, then a controller from the MIDI input through the engine. A learn that cannot be
// saved keeps every binding made before it and is told once, in the shell's dialogs, after the audio
// source's timer has applied it: a dialog's modal loop, in which that timer fires again, never runs
// inside the learn.
TEST (MidiAssignmentsOnJack, ALearnThatCannotBeSavedKeepsTheEarlierOnesAndIsToldOnceAfterIt)
{
    // The server variable is only set by the test script, so runs without JACK skip this test.
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());
    ShellFixture shell;
    auto* screen = openStandaloneScreen (shell, recorder);
    ASSERT_NE (screen, nullptr);
    auto* panel = screen->getSynthHost().getSynthComponent();
    auto* source = screen->getSynthHost().getSynthAudioSource();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (source, nullptr);

    ModalDriver driver;
    // Right-clicks the knob, picks the first menu item with Down and Return, and waits for learn
    // mode. It then queues a controller message (channel 1, value 100) through the source's
    // collector, as MIDI input would arrive. Finally it waits until the map binds the controller
    // and learn mode ends, and delivers the messages posted so far so the message-thread handling
    // runs. It returns false on any timeout, so the caller can assert with the parameter's id.
    const auto learnFromInput = [&] (int parameter, int controller)
    {
        auto* knob = panel->findSliderForParameter (parameter);
        if (knob == nullptr)
            return false;

        ControlTestSupport::clickWithMouse (*knob, { 5.0f, 5.0f }, ControlTestSupport::rightButton());
        if (! pumpMessagesUntil ([] { return ControlTestSupport::findOpenMenuWindow() != nullptr; }, 2000))
            return false;

        auto* menu = ControlTestSupport::findOpenMenuWindow();
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        if (! pumpMessagesUntil ([] { return gMidiLearnActive.load(); }, 2000))
            return false;

        auto message = juce::MidiMessage::controllerEvent (1, controller, 100);
        // The millisecond counter is scaled to seconds so the collector can place the message
        // against its own clock.
        message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
        source->midiCollector.addMessageToQueue (message);
        return pumpMessagesUntil ([=] { return gMidiControllerMap.getParameter (controller) == parameter
                                                && ! gMidiLearnActive.load(); })
               && deliverMessagesPostedSoFar();
    };
    // Gives an empty string when the root or the element is missing, so an empty result means no
    // assignment is stored.
    const auto stored = [] (const juce::XmlElement* root, const char* parameterId)
    {
        const auto* assignments = root != nullptr ? root->getChildByName ("midiAssignments") : nullptr;
        return assignments != nullptr ? assignments->getStringAttribute (parameterId) : juce::String();
    };
    // Disk and memory are read separately because they differ while saves fail.
    const auto storedOnDisk = [&] (const char* parameterId) { return stored (juce::parseXML (gSettingsFile).get(), parameterId); };
    const auto storedInMemory = [&] (const char* parameterId) { return stored (gSettingsXml.get(), parameterId); };

    struct Binding
    {
        int controller;
        int parameter;
        const char* id;
    };
    // Controller 21 is given to res by the earlier learns, so this binding takes it away from res.
    const Binding cutoff { 20, SynthParameter::cutoff, "cutoff" }, reverbMix { 22, SynthParameter::reverbMix, "reverbMix" },
        delayMixTakingRes { 21, SynthParameter::delayMix, "delayMix" }, noise { 23, SynthParameter::noise, "noise" };

    for (const auto& earlier : { cutoff, Binding { 21, SynthParameter::res, "res" }, reverbMix })
        ASSERT_TRUE (learnFromInput (earlier.parameter, earlier.controller)) << earlier.id;
    // Snapshot of the file after the writable learns, compared later to prove the failed learns
    // wrote nothing.
    const auto savedBefore = gSettingsFile.loadFileAsString();

    // The shell's alert runs a modal loop, as the program's dialog does, in which the shell's timers
    // (the audio source's among them) keep firing.
    juce::Array<int> controllerWhenTold;
    shell.script->alertTitles.clear();
    // Runs inside the alert's modal loop. It records which parameter holds controller 21 at that
    // moment, then waits two timer periods so the audio source's timer fires inside the dialog.
    shell.script->whileAlertShows = [&]
    {
        controllerWhenTold.add (gMidiControllerMap.getParameter (delayMixTakingRes.controller));
        waitForTwoTimerPeriods (SynthAudioSource::kServiceIntervalMs);
    };

    {
        // The folder becomes writable again when this block ends.
        ScopedUnwritableFolder unwritable (gSettingsFile.getParentDirectory());
        ASSERT_TRUE (unwritable.isUnwritable());

        // The resonance's controller goes to the delay mix, then a fresh one to the noise.
        ASSERT_TRUE (learnFromInput (delayMixTakingRes.parameter, delayMixTakingRes.controller));
        // Waiting for the alert first makes the noise learn run after the report, so the test can
        // show that a second failed save adds no alert.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! shell.script->alertTitles.isEmpty(); }));
        ASSERT_TRUE (learnFromInput (noise.parameter, noise.controller));
    }

    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ("Your settings could not be saved"))
        << "one report for a run of failed saves";
    EXPECT_TRUE (driver.alertTitles.isEmpty()) << "no alert of its own beside the shell's dialogs";
    // A single entry equal to delayMix shows the alert came once, after controller 21 had been
    // rebound.
    EXPECT_EQ (controllerWhenTold, juce::Array<int> { delayMixTakingRes.parameter }) << "told once the learn was applied";
    EXPECT_EQ (gSettingsFile.loadFileAsString(), savedBefore) << "nothing was written";

    // The in-memory document keeps every failed learn even though the disk was never written.
    for (const auto& binding : { cutoff, reverbMix, delayMixTakingRes, noise })
    {
        EXPECT_EQ (gMidiControllerMap.getParameter (binding.controller), binding.parameter) << binding.id;
        EXPECT_EQ (storedInMemory (binding.id), juce::String (binding.controller)) << binding.id;
    }
    EXPECT_EQ (gMidiControllerMap.findLowestController (SynthParameter::res), -1) << "it gave its controller up";
    EXPECT_EQ (storedInMemory ("res"), "");

    // With the folder writable again the next learn writes what the failed ones kept.
    const Binding fm { 24, SynthParameter::fm, "fm" };
    // The first learn after the folder is writable again saves the whole document, failed learns
    // included; res stays absent and no new alert appears.
    ASSERT_TRUE (learnFromInput (fm.parameter, fm.controller));
    for (const auto& binding : { cutoff, reverbMix, delayMixTakingRes, noise, fm })
        EXPECT_EQ (storedOnDisk (binding.id), juce::String (binding.controller)) << binding.id;
    EXPECT_EQ (storedOnDisk ("res"), "");
    EXPECT_EQ (shell.script->alertTitles.size(), 1);
}
