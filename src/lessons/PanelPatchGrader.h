#pragma once

#include "lessons/GradingMarksTarget.h"
#include "lessons/PatchGrader.h"
#include "synthpanel/PatchGraderInterface.h"

#include <juce_core/juce_core.h>

class PresetHandler;
class ShellDialogs;
class SynthComponent;

/*  The challenge's patch grader on a real panel: a thin layer over PatchGrader
    that takes the knob steps the user sees from the panel before every grading
    (a lesson may thin a knob's steps), hands the marks of each grading to the
    challenge, and turns "nothing was at stake" into a full match.

    At construction it checks that the host's reset patch file exists and, when
    it does not, warns the user once; grading works either way. It serves the
    panel's compare mode as its PatchGraderInterface. Message thread only.
*/
class PanelPatchGrader : public PatchGraderInterface
{
public:
    PanelPatchGrader (SynthComponent& panel, const PresetHandler& presets, ShellDialogs& dialogs,
                      GradingMarksTarget& marksTarget);
    ~PanelPatchGrader() override;

    /** The 69 grade flags, for SynthComponent::buildComboBoxOptions to fill in place. */
    int* getGradeFlags() noexcept;
    void setGradeFlags (const int* flags69);

    /** A primary parameter of the challenge by id; a text that is no parameter id is ignored. */
    void addPrimaryParameter (const juce::String& parameterId);
    /** Forgets the primary parameters (before the next patch's are added). */
    void clearPrimaryParameters();

    /** Grades the user's patch against the hidden one and marks the graded controls through the
        marks target. Returns the match ratio 0..1; 1 when nothing was at stake. */
    float gradePatch (const float* hiddenPatch, const float* userPatch);

    /** Whether the last gradePatch had anything to score. */
    bool wasAnythingScored() const noexcept;

    // PatchGraderInterface, for the panel's compare mode.
    void setPatchValues (const float* hiddenPatch, const float* userPatch) override;
    bool isParameterActive (int parameterIndex, bool inHiddenPatch) override;

    /** The core, for tests and diagnostics. */
    const PatchGrader& getCore() const noexcept { return core; }

private:
    void takeKnobStepsFromPanel();

    SynthComponent& panel;
    GradingMarksTarget& marksTarget;
    PatchGrader core;
    bool lastGradingScored = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelPatchGrader)
};
