#include "engine/DistortionEffect.h"
#include "engine/FastMath.h"

#include <cmath>
#include <initializer_list>

double DistortionEffect::getLevelCorrection (float amount) noexcept
{
    return 1.0 - 0.5 * std::pow (0.05 * (double) amount, 0.1);
}

float DistortionEffect::getVoiceGain (int activeVoiceCount) noexcept
{
    return 1.0f + (float) (0.3 * activeVoiceCount);
}

void DistortionEffect::process (float* left, float* right, int n, float amount, int activeVoiceCount) noexcept
{
    const double k = getLevelCorrection (amount);
    const float g = getVoiceGain (activeVoiceCount);
    const double drive = (double) amount + 1.0;

    for (float* channel : { left, right })
    {
        for (int i = 0; i < n; ++i)
        {
            const float saturated = (float) (FastMath::tanh (drive * channel[i]) * g);
            channel[i] = (float) (saturated * k);
        }
    }
}
