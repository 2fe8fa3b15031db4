#include "lessons/GraderRun.h"

GraderRun::GraderRun() = default;

void GraderRun::setPatchValues (const float* hiddenPatch, const float* userPatch)
{
    std::copy (hiddenPatch, hiddenPatch + kParameterCount, hidden.begin());
    std::copy (userPatch, userPatch + kParameterCount, user.begin());
}

PatchGrader::Result GraderRun::grade (const float* hiddenPatch, const float* userPatch)
{
    setPatchValues (hiddenPatch, userPatch);
    return {};
}

bool GraderRun::isParameterActive (int, bool) const { return true; }

bool GraderRun::parameterMatches (int) const { return false; }
