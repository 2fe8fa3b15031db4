#pragma once

#include "lessons/PatchGrader.h"

#include <array>
#include <vector>

/*  One grading: the two patches, the challenge's set-up and every weight,
    score and coverage of the tree while the rules run. Every rule reads and
    changes this one state in a fixed order (parameter weights change in place
    and later rules read the changed values), so the rules are member functions
    of this class, split by theme over three sources: the tree and its levels
    (GraderRun.cpp), the relevance and comparison of parameters
    (GraderRunComparison.cpp), and modulation links and section adjustments
    (GraderRunModulation.cpp). Single precision throughout.
*/
class GraderRun
{
public:
    using Patch = std::array<float, kParameterCount>;
    using LevelItem = PatchGrader::LevelItem;

    // Set-up kept between gradings -------------------------------------------
    std::array<int, kParameterCount> gradeFlags {};
    std::array<bool, kParameterCount> primary {};
    std::array<std::vector<float>, kParameterCount> knobSteps;

    void setPatchValues (const float* hiddenPatch, const float* userPatch);
    PatchGrader::Result grade (const float* hiddenPatch, const float* userPatch);

    bool isParameterActive (int p, bool inHidden) const;
    bool parameterMatches (int p) const;

    // The state of the grading in progress -----------------------------------
    Patch hidden {};
    Patch user {};
    Patch weights {};
    std::array<LevelItem, PatchGrader::sectionCount> sections {};
    std::array<LevelItem, PatchGrader::groupCount> groups {};
    LevelItem overall {};

private:
    struct Comparison
    {
        float matched = 0.0f;
        float compared = 0.0f;
    };

    struct Link
    {
        int section = -1;
        int modulation = -1; // -1: none
    };

    struct Range
    {
        float low = 0.0f;
        float high = 0.0f;
    };

    static constexpr int noSection = -1;
    static constexpr int noGroup = -1;

    // Tree and levels (GraderRun.cpp).
    static float baseWeight (int p);
    void resetLevels();
    void scoreSections();
    void scoreSection (int s);
    bool isParameterCompared (int p) const;
    void scoreGroups();
    void scoreOverall();
    void setJoiningWeights();
    int groupJoinedBy (int section) const;
    int lfoGroup() const;
    float lfoSectionWeight() const;
    float opennessFactor() const;
    void markControls (PatchGrader::Result& result) const;

    // Relevance and comparison (GraderRunComparison.cpp).
    bool isSectionActive (int s) const;
    Comparison compareParameter (int s, int p);
    Comparison compareChoice (int p) const;
    Comparison compareSlider (int s, int p) const;
    Comparison compareOscWave (int p);
    Comparison compareOsc2Semi (int s) const;
    Comparison compareFineTune() const;
    Comparison compareStart (int s);
    Comparison compareSubWave();
    Comparison compareCutoff (int s) const;
    Comparison compareVoiceMode() const;
    float normaliseValue (int p, float value) const;
    float valueToStep (int p, float value) const;
    float neutralValue (int p, int s) const;
    static float parameterSpan (int p);
    static float tolerance (int p);
    static bool isNeutralZero (int p);
    static bool isStepCompared (int p);
    const Patch& fartherPatch (int p, int s) const;
    float closeness (int s, int p, float w, float h, float u) const;
    float sliderWeight (int s, int p, float h, float u) const;
    float envelopeTimeFactor (int p, int s) const;
    int waveClass (int p, const Patch& patch) const;
    float filterWeightFactor (float h, float u) const;
    float detune (const Patch& patch) const;
    static int voiceMode (const Patch& patch);

    // Modulation and section adjustments (GraderRunModulation.cpp).
    Link linkedParameter (int p) const;
    Range modulationRange (int m, int p, const Patch& patch) const;
    Comparison compareWithModulation (int s, int p);
    void scaleCoupledWeights (int s, int p);
    float amountValue (int s, int a, const Patch& patch) const;
    float envelopeSpanFactor (int s) const;
    float envelopeShapeFactor (int s) const;
    float envelopeShapeFactorOrOne (int s) const;
    void adjustSection (int s);
    void adjustAmount (int s, int a);
    void adjustThickening();
    int thickeningSource (const Patch& patch) const;
    static float amountRatio (float a, float b);

    float& weight (int p) { return weights[(size_t) p]; }
    float weight (int p) const { return weights[(size_t) p]; }
    bool isFlagSet (int p) const { return gradeFlags[(size_t) p] != 0; }
    bool isUser (const Patch& patch) const { return &patch == &user; }

    // Sections already counted in their group while the group level is built:
    // a section's contribution is fixed at its turn, so later adjustments leave it.
    std::array<bool, PatchGrader::sectionCount> counted {};
};
