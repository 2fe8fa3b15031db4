#pragma once

#include "engine/SynthParameters.h"
#include "lessons/PatchGrader.h"
#include "synthpanel/SynthPanelLayout.h"

/*  Shared by the grader's tests and its benchmark: a grader that knows the panel's knob steps
    as built (no lesson thinning), and the challenge's star thresholds. */
namespace GraderTestSupport
{
/** Gives the grader the step list of every knob it compares by step, as the panel builds it. */
inline void useLayoutKnobSteps (PatchGrader& grader)
{
    for (int p = 0; p < kParameterCount; ++p)
        if (PatchGrader::isStepComparedKnob (p))
            if (auto* control = SynthPanelLayout::findControl (p))
            {
                juce::Array<float> steps;

                for (auto step : control->steps)
                    steps.add (step);

                grader.setKnobSteps (p, steps);
            }
}

/** Stars of a match ratio: strict thresholds compared in double precision. */
inline int starsFor (float ratio)
{
    const auto r = (double) ratio;
    return r > 0.999 ? 3 : r > 0.749 ? 2 : r > 0.499 ? 1 : 0;
}
} // namespace GraderTestSupport
