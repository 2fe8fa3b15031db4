#pragma once

#include <cstdint>

/*  A small per-object pseudo-random generator with the classic 15-bit range
    0..32767, for the noise source and the sample-and-hold LFO. Each owner has
    its own sequence, so the audio thread never shares generator state.
    Not suitable for anything but audio noise.
*/
class RandomGenerator15
{
public:
    static constexpr int kMaximum = 32767;

    explicit RandomGenerator15 (std::uint32_t seed = 1) noexcept : state (seed) {}

    void setSeed (std::uint32_t seed) noexcept { state = seed; }

    /** The next value in 0..32767. */
    int next() noexcept
    {
        state = state * 214013u + 2531011u;
        return (int) ((state >> 16) & 0x7fffu);
    }

    /** A value 0..32767 as a sample: (value - 16383) / 16383 in single precision, the top
        value held at 1. */
    static float toSample (int value) noexcept
    {
        // The product with the reciprocal in double precision rounds to the same float as the
        // single-precision quotient for every value (no quotient of these lies near a rounding
        // boundary), without a division. The top value would land a hair above 1.
        constexpr double kReciprocal = 1.0 / 16383.0;
        const float sample = (float) ((double) (value - 16383) * kReciprocal);
        return sample < 1.0f ? sample : 1.0f;
    }

    /** The next value as a sample in -1..1. */
    float nextSample() noexcept { return toSample (next()); }

private:
    std::uint32_t state;
};
