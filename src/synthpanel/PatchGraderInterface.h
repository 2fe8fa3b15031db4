#pragma once

/*  What the panel asks of the challenge's patch grader when it marks a whole
    patch: the grader takes both patches and then says, parameter by parameter,
    whether the parameter matters for the sound of the hidden patch.
*/
class PatchGraderInterface
{
public:
    virtual ~PatchGraderInterface() = default;

    /** Copies both patches (69 values each, parameter order). */
    virtual void setPatchValues (const float* hiddenPatch, const float* userPatch) = 0;

    /** Whether the parameter matters in the hidden patch (true) or the user's (false). */
    virtual bool isParameterActive (int parameterIndex, bool inHiddenPatch) = 0;
};
