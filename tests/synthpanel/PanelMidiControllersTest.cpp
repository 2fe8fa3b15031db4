// MIDI controllers and MIDI learn moving the panel's controls.

#include "synthpanel/SynthComponentFixture.h"

#include "controls/ComboImageBox.h"
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "shared/ProgramMidiControllerMap.h"
#include "shell/ProgramMidiAssignments.h"
#include "shell/SettingsFile.h"
#include "support/TestSupport.h"
#include "synthpanel/SynthPanelLayout.h"

using P = SynthParameter;

TEST_F (SynthComponentTest, MidiControllersMoveTheirBoundControlsOnTheMessageThread)
{
    midiMap.map[74] = P::cutoff;
    midiMap.map[20] = P::ring;
    midiMap.map[21] = P::poly;

    EXPECT_TRUE (panel.isControlAvailableForController (74));
    EXPECT_FALSE (panel.isControlAvailableForController (75));

    panel.handleMidiController (74, 127);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return lastChangeOf (P::cutoff) != nullptr; }));
    EXPECT_FLOAT_EQ (lastChangeOf (P::cutoff)->value, 0.96f);

    for (auto [value, on] : { std::pair<int, bool> { 65, true }, { 64, false } })
    {
        panel.handleMidiController (20, value);
        pumpMessagesFor (50);
        EXPECT_EQ (panel.findButtonForParameter (P::ring)->getToggleState(), on) << value;
    }

    panel.handleMidiController (21, 0);
    pumpMessagesFor (50);
    EXPECT_TRUE (panel.findButtonForParameter (P::poly)->getToggleState()) << "any value switches a voice mode on";

    // Nothing moves while the hidden patch is shown, but a pending learn still completes.
    panel.showingHiddenPatch = 1;
    midiMap.startLearn (P::res);
    owner.changes.clear();
    panel.handleMidiController (74, 10);
    pumpMessagesFor (50);
    EXPECT_TRUE (owner.changes.empty());
    EXPECT_EQ (midiMap.map[74], P::res);
    EXPECT_EQ (midiMap.getLearnParameter(), -1);
    EXPECT_FALSE (midiMap.isParameterAssigned (P::cutoff));

    // A locked control is not moved.
    panel.showingHiddenPatch = 0;
    panel.lockControl (P::res);
    EXPECT_FALSE (panel.isControlAvailableForController (74));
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
    ProgramMidiAssignments programMap;   // what the shell gives every synth host's panel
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
    EXPECT_FLOAT_EQ (panel.currentValues[P::cutoff], 0.96f) << "the learning message moves the knob too";

    // Learning 74 for res takes it from cutoff.
    panel.startMidiLearn (P::res);
    panel.handleMidiController (74, 0);
    pumpMessagesFor (50);
    EXPECT_EQ (gMidiControllerMap.getParameter (74), (int) P::res);
    EXPECT_EQ (storedControllerFor ("cutoff"), "");
    EXPECT_EQ (storedControllerFor ("res"), "74");

    panel.removeMidiAssignment (P::res);
    EXPECT_FALSE (panel.isMidiAssigned (P::res));
    EXPECT_EQ (storedControllerFor ("res"), "");

    // A later panel reads the stored bindings again.
    panel.startMidiLearn (P::noise);
    panel.handleMidiController (20, 64);
    pumpMessagesFor (50);
    gMidiControllerMap.clear();
    SynthComponent nextPanel (&owner, &programMap);
    EXPECT_EQ (gMidiControllerMap.getParameter (20), (int) P::noise);
}
