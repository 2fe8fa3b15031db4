#include "lessons/PanelPatchGrader.h"

#include "GraderTestSupport.h"
#include "controls/FixedSlider.h"
#include "controls/MyComboBox.h"
#include "controls/SupportContact.h"
#include "shell/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/PresetHandler.h"
#include "synthpanel/SynthComponent.h"

#include <vector>

/*  The challenge's grader on a real panel: the control sheet fills the grade
    flags through the panel, the panel's own knob steps are graded, and the
    marks go through the challenge's two calls to the panel's controls.
*/

namespace
{
using P = SynthParameter;

/** Records the grader's calls and passes them on to the panel, as the challenge does. */
class RecordingMarksTarget : public GradingMarksTarget
{
public:
    explicit RecordingMarksTarget (SynthComponent& panelToMark) : panel (panelToMark) {}

    void markControlForGrading (int parameterIndex, int mark) override
    {
        marks.push_back ({ parameterIndex, mark });
        panel.markControl (parameterIndex, mark == right);
    }

    void lockControlForGrading (int parameterIndex) override
    {
        locks.push_back (parameterIndex);
        panel.lockControl (parameterIndex);
        controlsLocked = true;
    }

    std::vector<std::pair<int, int>> marks;
    std::vector<int> locks;
    bool controlsLocked = false;

private:
    SynthComponent& panel;
};

class PanelPatchGraderTest : public WithProgramLook
{
protected:
    PanelPatchGraderTest()
    {
        resetFile.replaceWithText ("<Vornix/>");
        presets.setResetFile (resetFile.getFullPathName());
    }

    /** Reads a control sheet into the grader's flags, as the challenge does. */
    void loadControlSheet (PanelPatchGrader& grader, const juce::String& attributes)
    {
        const auto sheet = juce::parseXML ("<controls " + attributes + "/>");
        panel.buildComboBoxOptions (sheet.get(), grader.getGradeFlags());
    }

    /** Puts the hidden patch in the panel's target and the user's patch on its controls, then
        grades what the panel holds, as the challenge does. */
    float gradeOnPanel (PanelPatchGrader& grader, const PresetValues& hidden, const PresetValues& user)
    {
        panel.setTargetValues (hidden.data());
        panel.setCurrentValues (user.data());
        panel.applyValues (user.data());
        return gradeCurrentPatch (grader);
    }

    float gradeCurrentPatch (PanelPatchGrader& grader)
    {
        PresetValues hidden {}, current {};
        panel.getTargetValues (hidden.data());
        panel.getCurrentValues (current.data());
        return grader.gradePatch (hidden.data(), current.data());
    }

    ScopedTemporaryHome home;
    RecordingSynthOwner owner;
    InMemoryMidiMap midiMap;
    SynthComponent panel { &owner, &midiMap };
    PresetHandler presets { &panel, &owner };
    std::shared_ptr<ScriptedDialogs::Script> script = std::make_shared<ScriptedDialogs::Script>();
    ScriptedDialogs dialogs { script };
    RecordingMarksTarget marksTarget { panel };
    juce::File resetFile = home.getFolder().getChildFile ("Reset");
};

TEST_F (PanelPatchGraderTest, MarksAndLocksReachTheGradedControls)
{
    PanelPatchGrader grader (panel, presets, dialogs, marksTarget);
    loadControlSheet (grader, "cutoff=\"1\" osc1Wave=\"1\" osc2Wave=\"1\" res=\"2\"");

    auto hidden = makeDefaultPresetValues();
    auto user = hidden;
    hidden[P::cutoff] = 0.5f;
    user[P::cutoff] = 0.67f;
    hidden[P::res] = 0.369f; // shown but not graded: never marked
    // Oscillator 2 is silent in the hidden patch (mix 0, no FM): its wave is locked.

    gradeOnPanel (grader, hidden, user);

    const std::vector<std::pair<int, int>> expectedMarks { { P::osc1Wave, GradingMarksTarget::right },
                                                           { P::cutoff, GradingMarksTarget::wrong } };
    EXPECT_EQ (marksTarget.marks, expectedMarks);
    EXPECT_EQ (marksTarget.locks, std::vector<int> { P::osc2Wave });
    EXPECT_TRUE (marksTarget.controlsLocked);

    EXPECT_EQ (panel.findComboBoxForParameter (P::osc1Wave)->markState, MarkState::correct);
    EXPECT_EQ (panel.findSliderForParameter (P::cutoff)->markState, MarkState::wrong);
    EXPECT_EQ (panel.findComboBoxForParameter (P::osc2Wave)->lockState, LockState::locked);
    EXPECT_FALSE (panel.findComboBoxForParameter (P::osc2Wave)->isEnabled());
    EXPECT_EQ (panel.findSliderForParameter (P::res)->markState, MarkState::none);
    EXPECT_EQ (panel.findSliderForParameter (P::res)->lockState, LockState::free);
    EXPECT_TRUE (script->alertTitles.isEmpty());
}

TEST_F (PanelPatchGraderTest, GradesTheCutoffStepsTheUserSees)
{
    PanelPatchGrader grader (panel, presets, dialogs, marksTarget);
    loadControlSheet (grader, "cutoff=\"1\"");

    auto hidden = makeDefaultPresetValues();
    hidden[P::cutoff] = 0.5f;
    gradeOnPanel (grader, hidden, hidden);

    // The user turns the cutoff knob to 0.67: steps 3 and 5 of the full knob, two steps lose
    // 2 x 0.125 / 0.45 of c = 8 x 0.46 / 0.96.
    auto* knob = panel.findSliderForParameter (P::cutoff);
    knob->setValue (0.67, juce::sendNotificationSync);
    EXPECT_NEAR (gradeCurrentPatch (grader), 0.444444f, 1.0e-4f);

    // A lesson thins the knob: without 0.58 the two values are one step apart.
    knob->removeStepsNear (0.58f);
    const auto thinned = gradeCurrentPatch (grader);
    EXPECT_NEAR (thinned, 0.722222f, 1.0e-4f);
    EXPECT_EQ (GraderTestSupport::starsFor (thinned), 1);
}

TEST_F (PanelPatchGraderTest, NothingAtStakeIsAFullMatchWithoutMarks)
{
    PanelPatchGrader grader (panel, presets, dialogs, marksTarget);
    loadControlSheet (grader, "");

    auto hidden = makeDefaultPresetValues();
    auto user = hidden;
    user[P::cutoff] = 0.2f;

    EXPECT_EQ (gradeOnPanel (grader, hidden, user), 1.0f);
    EXPECT_FALSE (grader.wasAnythingScored());
    EXPECT_TRUE (marksTarget.marks.empty());
    EXPECT_TRUE (marksTarget.locks.empty());
}

TEST_F (PanelPatchGraderTest, PrimaryParametersCanBeClearedForTheNextPatch)
{
    PanelPatchGrader grader (panel, presets, dialogs, marksTarget);
    loadControlSheet (grader, "mono=\"1\"");

    auto patch = makeDefaultPresetValues();
    patch[P::mono] = 1.0f;

    // Both mono: at stake only when mono is primary; a stray id changes nothing.
    grader.addPrimaryParameter ("notAParameter");
    EXPECT_EQ (gradeOnPanel (grader, patch, patch), 1.0f);
    EXPECT_FALSE (grader.wasAnythingScored());

    grader.addPrimaryParameter ("mono");
    EXPECT_EQ (gradeOnPanel (grader, patch, patch), 1.0f);
    EXPECT_TRUE (grader.wasAnythingScored());

    grader.clearPrimaryParameters();
    gradeOnPanel (grader, patch, patch);
    EXPECT_FALSE (grader.wasAnythingScored());
}

TEST_F (PanelPatchGraderTest, AMissingResetFileAlertsOnceAndGradingGoesOn)
{
    resetFile.deleteFile();
    PanelPatchGrader grader (panel, presets, dialogs, marksTarget);

    ASSERT_EQ (script->alertTitles.size(), 1);
    EXPECT_EQ (script->alertTitles[0], "Reset file missing! Vornix will crash if you proceed.");
    EXPECT_EQ (script->alertMessages[0], getSupportRequest());

    loadControlSheet (grader, "cutoff=\"1\"");
    auto hidden = makeDefaultPresetValues();
    hidden[P::cutoff] = 0.5f;
    EXPECT_EQ (gradeOnPanel (grader, hidden, hidden), 1.0f);
    EXPECT_EQ (script->alertTitles.size(), 1);

    presets.setResetFile ({});
    PanelPatchGrader withoutPath (panel, presets, dialogs, marksTarget);
    EXPECT_EQ (script->alertTitles.size(), 2);
}

TEST_F (PanelPatchGraderTest, CompareModeMarksOnlyWhatTheHiddenPatchLetsBeHeard)
{
    PanelPatchGrader grader (panel, presets, dialogs, marksTarget);
    loadControlSheet (grader, "osc1Wave=\"1\" osc2Wave=\"1\"");

    auto hidden = makeDefaultPresetValues();
    auto user = hidden;
    user[P::osc1Wave] = 4.0f;
    user[P::osc2Wave] = 4.0f; // oscillator 2 is silent in the hidden patch

    panel.setTargetValues (hidden.data());
    panel.applyValues (user.data());
    panel.compareAllWithTarget (grader);

    EXPECT_EQ (panel.findComboBoxForParameter (P::osc1Wave)->markState, MarkState::wrong);
    EXPECT_EQ (panel.findComboBoxForParameter (P::osc2Wave)->markState, MarkState::none);
}
} // namespace
