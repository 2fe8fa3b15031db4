#pragma once

#include "engine/SynthParameters.h"

/*  Readings of parameter values that every source of the grader's rules
    uses: a menu or switch value as the whole number the rules compare, and
    the catalogue's range of a parameter.
*/
namespace graderValues
{
/** A menu or switch value truncated to the whole number it stands for. */
inline int whole (float v) { return (int) v; }

inline float rangeMinimum (int p) { return kParameterRanges[(size_t) p].minimum; }
inline float rangeMaximum (int p) { return kParameterRanges[(size_t) p].maximum; }

/** Every range in the catalogue runs upward, so the span is never negative. */
inline float rangeSpan (int p) { return rangeMaximum (p) - rangeMinimum (p); }

/** The top of the cutoff knob's range. */
constexpr float kCutoffMaximum = 0.96f;
} // namespace graderValues
