#pragma once

#include "engine/ParameterSlot.h"
#include "engine/RandomGenerator15.h"

/*  A voice's white noise: one generator (mono, added at -3 dB) or two
    (stereo unison, each panned by the unison spread). Adds into the voice's
    two 64-float channels; audio thread only.
*/
class NoiseSource
{
public:
    static constexpr int kMaxBlock = 64;
    /** The level of the panel's lowest setting (-82 dB): the noise is off there and costs nothing. */
    static constexpr float kSilentLevel = 0.75f * 7.943282e-5f * 1.001f;

    NoiseSource() noexcept;

    /** Adds n samples into buffer (channel 1 starts 64 floats after channel 0). */
    void render (float* buffer, int n) noexcept;

    /** The level as a ramp from its present value to the slot's target, or at once. */
    void startLevelRamp (const ParameterSlot::Snapshot& slot) noexcept;
    void setLevel (float newLevel) noexcept;
    /** Generator 0 gets (a, b) on (left, right), generator 1 (b, a). */
    void setPanGains (float a, float b) noexcept;
    /** Two generators on two channels when stereo. */
    void setStereo (bool isStereo) noexcept { stereo = isStereo; }
    void setGenerators (int count) noexcept { generators = count == 2 ? 2 : 1; }
    void setSeed (unsigned int seed) noexcept { random.setSeed (seed); }

    float getLevel() const noexcept  { return level; }
    /** At the lowest level and not ramping: render adds nothing. */
    bool isSilent() const noexcept;
    int getGenerators() const noexcept { return generators; }
    bool isStereo() const noexcept   { return stereo; }

private:
    /** One generator's n noise samples at a level that stays; `pan` gives channel c's share of x. */
    template <typename Pan>
    void renderSteady (float* buffer, const float* noise, int n, Pan pan) noexcept;
    /** One generator's n noise samples while the level ramps. */
    void renderRamping (float* buffer, const float* noise, int n, int g) noexcept;

    bool levelRamping = false;
    bool stereo = false;
    float level = 0.0f;
    int generators = 1;
    float gains[4] { 0.70711f, 0.70711f, 0.70711f, 0.70711f };
    ParameterSlot::Snapshot levelRamp;
    RandomGenerator15 random;
};
