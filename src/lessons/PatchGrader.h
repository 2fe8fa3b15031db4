#pragma once

#include "engine/SynthParameters.h"
#include "lessons/GradingMarksTarget.h"
#include "synthpanel/PatchGraderInterface.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

class GraderRun;

/*  Judges how closely a recreated patch matches a challenge's hidden patch:
    one match ratio 0..1 for the whole patch, and for every graded control
    whether it is right, wrong or not heard at all.

    The grading is a tree: parameters are compared one by one inside 24
    sections (oscillator 1, filter envelope, delay...), sections are combined
    into 7 groups (timbre, shaping, space...), and the groups into the overall
    ratio; each item carries a weight, a score and a coverage (how much of its
    weight was really at stake). Comparisons are forgiving in musical ways:
    knobs are compared on their own curve or step grid, waves by class,
    semitones by octave and fifth, swept parameters as the range they sweep.

    Display-free and file-free: plain C++ on the parameter catalogue, so it runs
    headless and in benchmarks. The knobs compared by step index need the step
    lists the user actually sees (setKnobSteps); the panel's adapter hands them
    over before each grading. Message thread (or any one thread) only.
*/
class PatchGrader : public PatchGraderInterface
{
public:
    static constexpr int sectionCount = 24;
    static constexpr int groupCount = 7;

    /** The score of an item that was not scored. */
    static constexpr float notScored = -100.0f;

    enum Section : int
    {
        osc1Sec, osc2Sec, osc2PitchSec, allOscPitchSec, fineSec, subSec, syncSec, ringSec,
        fmSec, noiseSec, cutoffSec, fEnvSec, aEnvSec, mEnvSec, lfoSec, voiceSec, mwSec,
        velSec, uniSec, distSec, phaserSec, chorusSec, delaySec, reverbSec
    };

    enum Group : int
    {
        timbreGroup, timbreMoveGroup, shapingGroup, volumeGroup, pitchGroup, spaceGroup, polyphonyGroup
    };

    /** Weight, score and coverage of one section, group or the overall level. */
    struct LevelItem
    {
        float weight = 0.0f;
        float score = notScored;
        float coverage = 0.0f;

        bool isScored() const noexcept { return score > -99.0f; }
    };

    struct Result
    {
        /** The overall score 0..1; notScored when nothing could be scored. */
        float ratio = notScored;
        /** False when no group was at stake (every control hidden, or nothing to compare). */
        bool anythingScored = false;
        /** Per parameter: unmarked (not graded), right, wrong or locked. */
        std::array<GradingMarksTarget::Mark, kParameterCount> marks {};
    };

    PatchGrader();
    ~PatchGrader() override;

    // Challenge set-up -------------------------------------------------------

    /** The 69 grade flags of the challenge's control sheet (0 hidden, 1 graded, other shown
        but not graded); the panel's buildComboBoxOptions can fill this array in place. */
    int* getGradeFlags() noexcept;
    const int* getGradeFlags() const noexcept;
    void setGradeFlags (const int* flags69);

    /** Names a primary parameter by id; a text that is no parameter id is ignored. */
    void addPrimaryParameter (const juce::String& parameterId);
    void clearPrimaryParameters();
    bool isPrimaryParameter (int parameterIndex) const noexcept;

    /** The step values (ascending) of a knob compared by step index: cutoff, fm, noise, mEnvAmt,
        porta, distAmt, phaserFeed, chorusRate, chorusMix, delayMix, reverbSize and subVol.
        Lists of other parameters are ignored. */
    void setKnobSteps (int parameterIndex, const juce::Array<float>& steps);

    /** True for the parameters whose step list setKnobSteps takes. */
    static bool isStepComparedKnob (int parameterIndex) noexcept;

    // Grading ----------------------------------------------------------------

    /** Grades the user's patch against the hidden one (69 values each, parameter order). */
    Result grade (const float* hiddenPatch, const float* userPatch);

    // PatchGraderInterface: the panel's marking of controls.
    void setPatchValues (const float* hiddenPatch, const float* userPatch) override;
    bool isParameterActive (int parameterIndex, bool inHiddenPatch) override;

    /** The exact test behind the right / wrong marks, on the patches last set. */
    bool parameterMatches (int parameterIndex) const;

    // The tree as the last grading left it (for tests and diagnostics) --------

    float getParameterWeight (int parameterIndex) const noexcept;
    const LevelItem& getSection (int section) const noexcept;
    const LevelItem& getGroup (int group) const noexcept;
    const LevelItem& getOverall() const noexcept;

    static const juce::StringArray& getSectionIds();
    static const juce::StringArray& getGroupIds();

private:
    std::unique_ptr<GraderRun> run;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchGrader)
};
