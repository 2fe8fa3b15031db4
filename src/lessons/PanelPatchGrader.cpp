/*
 * Connects the patch grading core to the live synth panel and the challenge. Before each grading
 * it copies the panel's current step lists into the core for the knobs compared by step, grades,
 * stores whether anything was scored, and forwards each control's mark to the marks target. The
 * other calls pass straight through to the core.
 */
#include "lessons/PanelPatchGrader.h"

#include "controls/SupportContact.h"
#include "gui/ShellDialogs.h"
#include "synthpanel/PresetHandler.h"
#include "synthpanel/SynthComponent.h"

PanelPatchGrader::PanelPatchGrader (SynthComponent& panelToGrade, const PresetHandler& presets,
                                    ShellDialogs& dialogs, GradingMarksTarget& target)
    : panel (panelToGrade), marksTarget (target)
{
    // Grading never reads the reset patch, but a challenge cannot reset the
    // synthesizer between patches without it: warn once and carry on.
    const auto& resetPath = presets.getResetFile();

    // A relative path counts as missing, the same as an empty one or a file that does not exist.
    if (resetPath.isEmpty() || ! juce::File::isAbsolutePath (resetPath) || ! juce::File (resetPath).existsAsFile())
    {
        ShellDialogs::Alert alert;
        alert.title = TRANS ("Reset file missing! Vornix will crash if you proceed.");
        alert.message = getSupportRequest();
        alert.yesWord = "close";
        alert.noWord = "stay";
        // The alert is raised only from the constructor, so once per grader.
        dialogs.showAlert (alert);
    }
}

PanelPatchGrader::~PanelPatchGrader() = default;

int* PanelPatchGrader::getGradeFlags() noexcept { return core.getGradeFlags(); }

void PanelPatchGrader::setGradeFlags (const int* flags69) { core.setGradeFlags (flags69); }

void PanelPatchGrader::addPrimaryParameter (const juce::String& parameterId) { core.addPrimaryParameter (parameterId); }

void PanelPatchGrader::clearPrimaryParameters() { core.clearPrimaryParameters(); }

float PanelPatchGrader::gradePatch (const float* hiddenPatch, const float* userPatch)
{
    // Step lists are refreshed on every grading, so a lesson that changed a knob's steps since the
    // last one is graded on what the user sees now.
    takeKnobStepsFromPanel();
    const auto result = core.grade (hiddenPatch, userPatch);
    lastGradingScored = result.anythingScored;

    for (int p = 0; p < kParameterCount; ++p)
    {
        const auto mark = result.marks[(size_t) p];

        // Unmarked controls are passed over; locked ones are locked, right and wrong ones are
        // marked.
        if (mark == GradingMarksTarget::locked)
            marksTarget.lockControlForGrading (p);
        else if (mark != GradingMarksTarget::unmarked)
            marksTarget.markControlForGrading (p, mark);
    }

    // Nothing at stake (every graded control silent in both patches) is no
    // mistake of the user's: it counts as a full match.
    return result.anythingScored ? result.ratio : 1.0f;
}

bool PanelPatchGrader::wasAnythingScored() const noexcept { return lastGradingScored; }

void PanelPatchGrader::setPatchValues (const float* hiddenPatch, const float* userPatch)
{
    core.setPatchValues (hiddenPatch, userPatch);
}

bool PanelPatchGrader::isParameterActive (int parameterIndex, bool inHiddenPatch)
{
    return core.isParameterActive (parameterIndex, inHiddenPatch);
}

void PanelPatchGrader::takeKnobStepsFromPanel()
{
    // Only the knobs compared by step index are copied; the core would ignore the others anyway.
    for (int p = 0; p < kParameterCount; ++p)
        if (PatchGrader::isStepComparedKnob (p))
            core.setKnobSteps (p, panel.getKnobSteps (p));
}
