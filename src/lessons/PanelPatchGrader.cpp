#include "lessons/PanelPatchGrader.h"

#include "controls/SupportContact.h"
#include "shell/ShellDialogs.h"
#include "synthpanel/PresetHandler.h"
#include "synthpanel/SynthComponent.h"

PanelPatchGrader::PanelPatchGrader (SynthComponent& panelToGrade, const PresetHandler& presets,
                                    ShellDialogs& dialogs, GradingMarksTarget& target)
    : panel (panelToGrade), marksTarget (target)
{
    juce::ignoreUnused (presets, dialogs);
}

PanelPatchGrader::~PanelPatchGrader() = default;

int* PanelPatchGrader::getGradeFlags() noexcept { return core.getGradeFlags(); }

void PanelPatchGrader::setGradeFlags (const int* flags69) { core.setGradeFlags (flags69); }

void PanelPatchGrader::addPrimaryParameter (const juce::String& parameterId) { core.addPrimaryParameter (parameterId); }

void PanelPatchGrader::clearPrimaryParameters() { core.clearPrimaryParameters(); }

float PanelPatchGrader::gradePatch (const float* hiddenPatch, const float* userPatch)
{
    takeKnobStepsFromPanel();
    const auto result = core.grade (hiddenPatch, userPatch);
    lastGradingScored = result.anythingScored;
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
    for (int p = 0; p < kParameterCount; ++p)
        if (PatchGrader::isStepComparedKnob (p))
            core.setKnobSteps (p, panel.getKnobSteps (p));
}
