#pragma once

#include "lessons/PatchGrader.h"

#include <array>
#include <vector>

/*  One grading: the two patches, the challenge's set-up and every weight,
    score and coverage of the tree while the rules run. Every rule reads and
    changes this one state, in a fixed order (weights change in place), so the
    rules live here as member functions, split by theme over three sources:
    the tree and its levels, the relevance and comparison of parameters, and
    the modulation links and section adjustments.
*/
class GraderRun
{
public:
    using Section = PatchGrader::Section;
    using LevelItem = PatchGrader::LevelItem;

    GraderRun();

    // Set-up kept between gradings.
    std::array<int, kParameterCount> gradeFlags {};
    std::array<bool, kParameterCount> primary {};
    std::array<std::vector<float>, kParameterCount> knobSteps;

    void setPatchValues (const float* hiddenPatch, const float* userPatch);
    PatchGrader::Result grade (const float* hiddenPatch, const float* userPatch);

    bool isParameterActive (int p, bool inHidden) const;
    bool parameterMatches (int p) const;

    // The state of the grading in progress.
    std::array<float, kParameterCount> hidden {};
    std::array<float, kParameterCount> user {};
    std::array<float, kParameterCount> weights {};
    std::array<LevelItem, PatchGrader::sectionCount> sections {};
    std::array<LevelItem, PatchGrader::groupCount> groups {};
    LevelItem overall {};
};
