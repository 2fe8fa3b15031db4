#pragma once

/*  The drive stage at the head of the effect chain: a tanh saturation of each
    channel's voice mix whose make-up gain rises with the number of sounding
    voices and falls as the drive grows. Stateless.
*/
class DistortionEffect
{
public:
    /** Saturates `n` samples of both channels in place. `amount` is distAmt (> 0). */
    static void process (float* left, float* right, int n, float amount, int activeVoiceCount) noexcept;

    /** The drive-dependent level correction k = 1 - 0.5 (0.05 d)^0.1. */
    static double getLevelCorrection (float amount) noexcept;

    /** The voice-count make-up gain g = 1 + 0.3 n. */
    static float getVoiceGain (int activeVoiceCount) noexcept;
};
