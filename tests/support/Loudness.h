#pragma once

#include <vector>

/*  Loudness as EBU R128 measures it (ITU-R BS.1770-4): K-weighted mean square
    in 400 ms blocks overlapping by 75 %, gated at -70 LUFS and then 10 LU under
    the mean of the blocks above that; every channel weighs 1 (left, right or
    centre). Used by tests to hear a recording as a listener's meter would.
*/
namespace Loudness
{
    /** Reported for a signal with no block above the absolute gate. */
    constexpr double kSilenceLufs = -200.0;

    /** Integrated loudness, in LUFS, of `length` samples of each of `channels` at `sampleRate`. */
    double integratedLufs (const std::vector<const float*>& channels, int length, double sampleRate);

    /** The largest absolute sample of every channel, in dBFS (kSilenceLufs for silence). */
    double samplePeakDbfs (const std::vector<const float*>& channels, int length);
}
