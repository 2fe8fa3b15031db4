#pragma once

#include "engine/SynthOscillator.h"

/*  A voice's four unison copies rendered side by side, one copy per SIMD lane. The copies are
    alike (the same waves, couplings and levels; only their pitch, phase and pan differ), so
    oscillator 1, oscillator 2 and the sub of all four run through one loop whose every step is
    the single-precision step of the per-copy path, lane by lane: the result is the same. Phase
    wraps, sync resets and sync fades, which happen in one lane at a time, leave the lanes for
    that sample. A pitch moved by the modulation envelope alone is followed in the lanes as well;
    any other moving control leaves the copies to the per-copy path. Audio thread only.
*/
class OscillatorLanes
{
public:
    static constexpr int kLanes = 4;

    /** Renders n samples of the four copies into out[i * 4 + copy] (oscillator 1 + oscillator 2
        + sub of the copy, each times its level). False, with nothing rendered, when the copies
        are in a state only the per-copy path follows (controls other than the envelope's pitch
        moving, a pitch leaving the key tables, a partner that is off or not formed, an unknown
        wave). */
    static bool render (SynthOscillator* const* osc1, SynthOscillator* const* osc2, SynthOscillator* const* sub,
                        const SynthOscillator::CopyPlan& plan, float* out, int n) noexcept;

private:
    struct Access;
    struct Pitch;
};
