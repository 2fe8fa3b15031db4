/*
 * Saturates both channels in place with tanh(drive × x), where drive is amount + 1, then scales
 * the result by the voice-count gain and the drive's level correction. Where SSE2 is available,
 * pairs of samples go through the same steps in two double lanes, and a scalar loop takes the
 * rest.
 */
#include "engine/DistortionEffect.h"
#include "engine/FastMath.h"

#include <cmath>
#include <initializer_list>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

double DistortionEffect::getLevelCorrection (float amount) noexcept
{
    // For an amount of 20: 0.05 × 20 = 1 and 1^0.1 = 1, so k = 0.5.
    return 1.0 - 0.5 * std::pow (0.05 * (double) amount, 0.1);
}

float DistortionEffect::getVoiceGain (int activeVoiceCount) noexcept
{
    // Three sounding voices give a gain of 1.9; no voices give 1.
    return 1.0f + (float) (0.3 * activeVoiceCount);
}

void DistortionEffect::process (float* left, float* right, int n, float amount, int activeVoiceCount) noexcept
{
    const double k = getLevelCorrection (amount);
    const float g = getVoiceGain (activeVoiceCount);
    const double drive = (double) amount + 1.0;

    for (float* channel : { left, right })
    {
        int i = 0;

#if defined(__SSE2__)
        // Two samples at a time through the same steps in double lanes.
        const __m128d driveLanes = _mm_set1_pd (drive), gainLanes = _mm_set1_pd ((double) g), kLanes = _mm_set1_pd (k);

        for (; i + 2 <= n; i += 2)
        {
            // Loads two adjacent floats as one 64-bit word and widens both to doubles.
            const __m128d x = _mm_cvtps_pd (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (channel + i))));
            const __m128 saturated = _mm_cvtpd_ps (_mm_mul_pd (FastMath::tanh (_mm_mul_pd (driveLanes, x)), gainLanes));
            const __m128 y = _mm_cvtpd_ps (_mm_mul_pd (_mm_cvtps_pd (saturated), kLanes));
            _mm_store_sd (reinterpret_cast<double*> (channel + i), _mm_castps_pd (y));
        }
#endif

        // Handles the last odd sample, or every sample when SSE2 is absent.
        for (; i < n; ++i)
        {
            const float saturated = (float) (FastMath::tanh (drive * channel[i]) * g);
            channel[i] = (float) (saturated * k);
        }
    }
}
