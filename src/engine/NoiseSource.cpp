/*
 * Adds a voice's white noise, one or two generators, into two 64-float channel blocks. Level
 * changes either land at once through setLevel or ramp through startLevelRamp, and render picks
 * the ramped or steady path per block. The mono path scales by 0.70710678 and the stereo path by
 * gains[2 * g + c].
 */
#include "engine/NoiseSource.h"

#include <juce_core/juce_core.h>

#include <algorithm>

// The seed mixes the tick count with the object's address, so sources built in the same tick still
// differ.
NoiseSource::NoiseSource() noexcept
    : random ((std::uint32_t) juce::Time::getHighResolutionTicks() ^ (std::uint32_t) reinterpret_cast<std::uintptr_t> (this))
{
}

void NoiseSource::startLevelRamp (const ParameterSlot::Snapshot& slot) noexcept
{
    levelRamp = slot;
    // The slot's value is overwritten with the current level, so the ramp always starts where the
    // level is now.
    levelRamp.value = level;
    levelRamp.startRamp();
    levelRamping = true;
}

void NoiseSource::setLevel (float newLevel) noexcept
{
    // An explicit level cancels any ramp in progress.
    levelRamping = false;
    level = newLevel;
}

void NoiseSource::setPanGains (float a, float b) noexcept
{
    // Indexed as gains[2 * g + c]: for example, generator 1 on channel 0 reads gains[2], which is
    // b.
    gains[0] = a;
    gains[1] = b;
    gains[2] = b;
    gains[3] = a;
}

bool NoiseSource::isSilent() const noexcept
{
    // A ramp in progress keeps the source audible even from the silent level.
    return ! levelRamping && level <= kSilentLevel;
}

void NoiseSource::render (float* buffer, int n) noexcept
{
    if (isSilent())
        return;

    // Clamping keeps the stack buffer and the 64-float channel stride in range.
    n = std::clamp (n, 0, kMaxBlock);

    for (int g = 0; g < generators; ++g)
    {
        float noise[kMaxBlock];
        // Each generator draws its own samples, so the two generators are uncorrelated.
        random.fillSamples (noise, n);

        // In mono, each sample is scaled by 0.70710678, the -3 dB mix.
        if (levelRamping)
            renderRamping (buffer, noise, n, g);
        else if (stereo)
            renderSteady (buffer, noise, n, [this, g] (int c, float x) { return gains[2 * g + c] * x; });
        else
            renderSteady (buffer, noise, n, [] (int, float x) { return (float) ((double) x * 0.70710678); });
    }
}

template <typename Pan>
void NoiseSource::renderSteady (float* buffer, const float* noise, int n, Pan pan) noexcept
{
    const float gain = level;

    for (int i = 0; i < n; ++i)
    {
        const float x = noise[i] * gain;

        for (int c = 0; c < generators; ++c)
            buffer[c * kMaxBlock + i] += pan (c, x);
    }
}

void NoiseSource::renderRamping (float* buffer, const float* noise, int n, int g) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        float x = noise[i];

        if (levelRamping)
        {
            level += levelRamp.rampStep;

            if (--levelRamp.rampRemaining <= 0)
            {
                level = levelRamp.target;
                levelRamping = false;
            }
        }

        x *= level;

        for (int c = 0; c < generators; ++c)
        {
            if (stereo)
                buffer[c * kMaxBlock + i] += gains[2 * g + c] * x;
            else
                buffer[c * kMaxBlock + i] += (float) ((double) x * 0.70710678);
        }
    }
}
