/*
 * Holds the grading state in one GraderRun behind a pointer and forwards the set-up, grading and
 * inspection calls to it. Grade flags, primary parameters and knob step lists persist in the run
 * between gradings until they are replaced or cleared. The read-outs of weights, sections and
 * groups clamp their index, and the two id lists name the sections and groups in enum order.
 */
#include "lessons/PatchGrader.h"

#include "lessons/GraderRun.h"

PatchGrader::PatchGrader() : run (std::make_unique<GraderRun>()) {}

PatchGrader::~PatchGrader() = default;

int* PatchGrader::getGradeFlags() noexcept { return run->gradeFlags.data(); }

const int* PatchGrader::getGradeFlags() const noexcept { return run->gradeFlags.data(); }

void PatchGrader::setGradeFlags (const int* flags69)
{
    // Copies exactly kParameterCount values, so the source must hold at least that many.
    std::copy (flags69, flags69 + kParameterCount, run->gradeFlags.begin());
}

void PatchGrader::addPrimaryParameter (const juce::String& parameterId)
{
    // Unknown ids are dropped and repeats are harmless; each mark stays until
    // clearPrimaryParameters.
    if (isParameterId (parameterId))
        run->primary[(size_t) getParameterIndex (parameterId)] = true;
}

void PatchGrader::clearPrimaryParameters() { run->primary.fill (false); }

bool PatchGrader::isPrimaryParameter (int parameterIndex) const noexcept
{
    // An index outside the parameter range is never primary.
    return parameterIndex >= 0 && parameterIndex < kParameterCount && run->primary[(size_t) parameterIndex];
}

bool PatchGrader::isStepComparedKnob (int parameterIndex) noexcept
{
    using P = SynthParameter;

    // Exactly twelve parameters, the same ones the header lists for setKnobSteps.
    switch (parameterIndex)
    {
        case P::cutoff: case P::fm: case P::noise: case P::mEnvAmt: case P::porta: case P::distAmt:
        case P::phaserFeed: case P::chorusRate: case P::chorusMix: case P::delayMix: case P::reverbSize:
        case P::subVol:
            return true;
        default:
            return false;
    }
}

void PatchGrader::setKnobSteps (int parameterIndex, const juce::Array<float>& steps)
{
    // Replaces any earlier list for that knob; the order of the values is taken as given.
    if (isStepComparedKnob (parameterIndex))
        run->knobSteps[(size_t) parameterIndex].assign (steps.begin(), steps.end());
}

PatchGrader::Result PatchGrader::grade (const float* hiddenPatch, const float* userPatch)
{
    return run->grade (hiddenPatch, userPatch);
}

void PatchGrader::setPatchValues (const float* hiddenPatch, const float* userPatch)
{
    run->setPatchValues (hiddenPatch, userPatch);
}

bool PatchGrader::isParameterActive (int parameterIndex, bool inHiddenPatch)
{
    return run->isParameterActive (parameterIndex, inHiddenPatch);
}

bool PatchGrader::parameterMatches (int parameterIndex) const { return run->parameterMatches (parameterIndex); }

float PatchGrader::getParameterWeight (int parameterIndex) const noexcept
{
    // An out-of-range index reads the nearest end, so -1 gives the first weight rather than
    // failing.
    return run->weights[(size_t) juce::jlimit (0, kParameterCount - 1, parameterIndex)];
}

const PatchGrader::LevelItem& PatchGrader::getSection (int section) const noexcept
{
    return run->sections[(size_t) juce::jlimit (0, sectionCount - 1, section)];
}

const PatchGrader::LevelItem& PatchGrader::getGroup (int group) const noexcept
{
    return run->groups[(size_t) juce::jlimit (0, groupCount - 1, group)];
}

const PatchGrader::LevelItem& PatchGrader::getOverall() const noexcept { return run->overall; }

const juce::StringArray& PatchGrader::getSectionIds()
{
    // Built once on first call; the 24 ids follow the Section enum, so an enum value indexes its
    // own id.
    static const juce::StringArray ids {
        "osc1Sec", "osc2Sec", "osc2PitchSec", "allOscPitchSec", "fineSec", "subSec", "syncSec", "ringSec",
        "fmSec", "noiseSec", "cutoffSec", "fEnvSec", "aEnvSec", "mEnvSec", "lfoSec", "voiceSec", "mwSec",
        "velSec", "uniSec", "distSec", "phaserSec", "chorusSec", "delaySec", "reverbSec"
    };
    return ids;
}

const juce::StringArray& PatchGrader::getGroupIds()
{
    // The seven ids follow the Group enum's order although they end in "Sec".
    static const juce::StringArray ids { "timbreSec", "timbreMoveSec", "shapingSec", "volumeSec",
                                         "pitchSec", "spaceSec", "polyphonySec" };
    return ids;
}
