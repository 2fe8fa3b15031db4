// MIDI controllers and MIDI learn moving the panel's controls.

#include "synthpanel/SynthComponentFixture.h"

#include "controls/ComboImageBox.h"
#include "controls/ControllerComponent.h"
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "engine/ProgramMidiControllerMap.h"
#include "shell/MidiAssignments.h"
#include "shell/ProgramMidiAssignments.h"
#include "shell/SettingsFile.h"
#include "support/JackRecorder.h"
#include "support/TestSupport.h"
#include "synthpanel/SynthHostComponent.h"
#include "synthpanel/SynthHostOwner.h"
#include "synthpanel/SynthPanelLayout.h"
#include "users/RecordingProblemReportHost.h"

#include <cmath>
#include <cstdlib>

using P = SynthParameter;

TEST_F (SynthComponentTest, MidiControllersMoveTheirBoundControlsOnTheMessageThread)
{
    midiMap.map[74] = P::cutoff;
    midiMap.map[20] = P::ring;
    midiMap.map[21] = P::poly;

    panel.handleMidiController (74, 127);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return lastChangeOf (P::cutoff) != nullptr; }));
    EXPECT_FLOAT_EQ (lastChangeOf (P::cutoff)->value, 0.96f);

    auto* ring = panel.findButtonForParameter (P::ring);

    for (auto [value, on] : { std::pair<int, bool> { 65, true }, { 64, false } })
    {
        panel.handleMidiController (20, value);
        EXPECT_TRUE (pumpMessagesUntil ([ring, on = on] { return ring->getToggleState() == on; })) << value;
    }

    auto* poly = panel.findButtonForParameter (P::poly);
    panel.handleMidiController (21, 0);
    EXPECT_TRUE (pumpMessagesUntil ([poly] { return poly->getToggleState(); })) << "any value switches a voice mode on";

    // Nothing moves while the hidden patch is shown, but a pending learn still completes.
    panel.setShowingHiddenPatch (true);
    midiMap.startLearn (P::res);
    owner.changes.clear();
    panel.handleMidiController (74, 127);   // would turn res up from 0
    EXPECT_TRUE (pumpMessagesUntil ([this] { return midiMap.map[74] == P::res; }));
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    EXPECT_TRUE (owner.changes.empty());
    EXPECT_EQ (midiMap.getLearnParameter(), -1);
    EXPECT_FALSE (midiMap.isParameterAssigned (P::cutoff));
}

namespace
{
/** A panel on the program's own controller map, with a settings file in a temporary home. */
class SynthComponentProgramMapTest : public WithProgramLook
{
protected:
    SynthComponentProgramMapTest()
    {
        gMidiControllerMap.clear();
        gMidiLearnActive = false;
        gMidiLearnParameter = -1;
        ensureSettingsDocument();
    }

    ~SynthComponentProgramMapTest() override
    {
        gMidiControllerMap.clear();
        gMidiLearnActive = false;
    }

    juce::String storedControllerFor (const char* parameterId) const
    {
        const auto root = juce::parseXML (gSettingsFile);

        if (root == nullptr || root->getChildByName ("midiAssignments") == nullptr)
            return {};

        return root->getChildByName ("midiAssignments")->getStringAttribute (parameterId);
    }

    ScopedTemporaryHome home;
    SettingsHolder settings { getDefaultSettingsFile() };
    RecordingSynthOwner owner;
    RecordingProblemReportHost problems;
    SettingsFile settingsFile { problems };
    MidiAssignments assignments { settingsFile };
    ProgramMidiAssignments programMap { assignments };   // what the shell gives every synth host's panel
};

/*  What the shell gives a synth host: a device manager playing the mixer that the host's
    audio source joins, here on an output of the JACK test server, and the program's
    controller map for its panel. */
class JackHostOwner : public SynthHostOwner
{
public:
    JackHostOwner (const juce::String& outputDeviceName, MidiAssignments& assignmentsToUse)
        : assignments (assignmentsToUse)
    {
        manager.getAvailableDeviceTypes();
        manager.setCurrentAudioDeviceType ("JACK", true);

        if (auto* jack = manager.getCurrentDeviceTypeObject())
            jack->scanForDevices();

        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = outputDeviceName;
        setup.useDefaultOutputChannels = true;
        setup.useDefaultInputChannels = false;
        opened = manager.setAudioDeviceSetup (setup, true).isEmpty() && manager.getCurrentAudioDevice() != nullptr;

        player.setSource (&mixer);
        manager.addAudioCallback (&player);
    }

    ~JackHostOwner() override
    {
        manager.removeAudioCallback (&player);
        player.setSource (nullptr);
        mixer.removeAllInputs();
        manager.closeAudioDevice();
    }

    bool isPlaying() const noexcept { return opened; }

    juce::AudioDeviceManager& getDeviceManager() override { return manager; }
    juce::MixerAudioSource& getMixer() override { return mixer; }
    juce::StringArray getMidiInputNames() override { return {}; }
    void showTemporaryStatusText (const juce::String&) override {}
    void restoreStandingStatus() override {}
    std::unique_ptr<MidiControllerAssignments> createMidiAssignments() override
    {
        return std::make_unique<ProgramMidiAssignments> (assignments);
    }

private:
    MidiAssignments& assignments;
    juce::AudioDeviceManager manager;
    juce::MixerAudioSource mixer;
    juce::AudioSourcePlayer player;
    bool opened = false;
};

class PanelMidiControllersOnJack : public SynthComponentProgramMapTest
{
};
} // namespace

TEST_F (SynthComponentProgramMapTest, LearningAControllerBindsStoresAndMovesTheControl)
{
    SynthComponent panel (&owner, &programMap);
    panel.startMidiLearn (P::cutoff);
    panel.handleMidiController (74, 127);

    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! owner.changes.empty(); }));
    EXPECT_EQ (gMidiControllerMap.getParameter (74), (int) P::cutoff);
    EXPECT_TRUE (panel.isMidiAssigned (P::cutoff));
    EXPECT_EQ (storedControllerFor ("cutoff"), "74");
    EXPECT_FLOAT_EQ (currentValueOf (panel, P::cutoff), 0.96f) << "the learning message moves the knob too";

    // Learning 74 for res takes it from cutoff.
    panel.startMidiLearn (P::res);
    panel.handleMidiController (74, 0);
    EXPECT_TRUE (pumpMessagesUntil ([] { return gMidiControllerMap.getParameter (74) == (int) P::res; }));
    EXPECT_EQ (storedControllerFor ("cutoff"), "");
    EXPECT_EQ (storedControllerFor ("res"), "74");

    panel.removeMidiAssignment (P::res);
    EXPECT_FALSE (panel.isMidiAssigned (P::res));
    EXPECT_EQ (storedControllerFor ("res"), "");

    // A later panel reads the stored bindings again.
    panel.startMidiLearn (P::noise);
    panel.handleMidiController (20, 64);
    ASSERT_TRUE (pumpMessagesUntil ([] { return gMidiControllerMap.getParameter (20) == (int) P::noise; }));
    gMidiControllerMap.clear();
    SynthComponent nextPanel (&owner, &programMap);
    EXPECT_EQ (gMidiControllerMap.getParameter (20), (int) P::noise);
}

// A controller message from a MIDI input travels through the engine's render and the audio
// source's timer to the synth host's panel: it moves the control it is bound to only while
// that control is free; an unbound controller moves nothing.
TEST_F (PanelMidiControllersOnJack, AControllerThroughTheEngineMovesOnlyAFreeControl)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    JackRecorder output (48000);
    ASSERT_TRUE (output.isReady());
    JackHostOwner shell (output.getClientName(), assignments);
    ASSERT_TRUE (shell.isPlaying());

    SynthHostComponent host (&shell, true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return host.isSourceReady(); }, 20000));
    host.createSynthComponent();
    auto* panel = host.getSynthComponent();
    auto* source = host.getSynthAudioSource();
    auto* pitchWheel = host.getControllerComponent()->getPitchBendWheel();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (source, nullptr);

    constexpr int cutoffController = 74, freeController = 75, resController = 76;
    gMidiControllerMap.setParameter (cutoffController, P::cutoff);
    gMidiControllerMap.setParameter (resController, P::res);
    auto* cutoff = panel->findSliderForParameter (P::cutoff);
    auto* res = panel->findSliderForParameter (P::res);

    // As a MIDI input hands its messages to the source.
    const auto sendToInput = [source] (juce::MidiMessage message)
    {
        message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
        source->midiCollector.addMessageToQueue (message);
    };

    // The sentinel: a pitch bend sent after a controller travels in a hand-over slot of its own,
    // and the source's timer hands a bend to the host before the controller that came with or
    // before it. Once the on-screen wheel shows the bend, the controller has reached the panel;
    // what the panel posted in turn is delivered before the check.
    int bend = 8192;
    const auto sendAndWaitUntilHandled = [&] (const juce::MidiMessage& controller)
    {
        bend += 64;
        sendToInput (controller);
        sendToInput (juce::MidiMessage::pitchWheel (1, bend));
        const auto shown = bend;
        return pumpMessagesUntil ([pitchWheel, shown] { return (int) pitchWheel->getValue() == shown; })
               && deliverMessagesPostedSoFar();
    };

    const auto isNear = [] (float value, float expected) { return std::abs (value - expected) < 1.0e-4f; };
    const auto currentPatch = [panel]
    {
        PresetValues values {};
        panel->getCurrentValues (values.data());
        return values;
    };

    sendToInput (juce::MidiMessage::controllerEvent (1, cutoffController, 127));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return isNear (currentValueOf (*panel, P::cutoff), 0.96f); }))
        << "a bound controller turns a free knob, and the knob tells the synthesizer";
    EXPECT_FLOAT_EQ ((float) cutoff->getValue(), 0.96f);

    const auto before = currentPatch();
    ASSERT_TRUE (sendAndWaitUntilHandled (juce::MidiMessage::controllerEvent (1, freeController, 127)));
    EXPECT_EQ (currentPatch(), before) << "an unbound controller moves nothing";

    panel->lockControl (P::res);
    ASSERT_TRUE (sendAndWaitUntilHandled (juce::MidiMessage::controllerEvent (1, resController, 127)));
    EXPECT_FLOAT_EQ ((float) res->getValue(), before[P::res]) << "a locked knob stays";
    EXPECT_EQ (currentPatch(), before);

    panel->unlockAllControls();
    sendToInput (juce::MidiMessage::controllerEvent (1, resController, 127));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return isNear (currentValueOf (*panel, P::res), 0.951f); }))
        << "freed again, the same controller turns it";
}
