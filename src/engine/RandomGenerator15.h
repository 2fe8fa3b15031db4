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
        state = state * kMultiplier + kIncrement;
        return valueOf (state);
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

    /** The next `count` samples, as nextSample gives them one by one. Four steps are computed
        side by side from one state (the generator's step k times over is again a multiply and
        an add), so the generator's chain of dependent steps is a quarter as long. */
    void fillSamples (float* samples, int count) noexcept
    {
        int i = 0;

        for (; i + 4 <= count; i += 4)
        {
            const std::uint32_t s = state;

            for (int k = 0; k < 4; ++k)
                samples[i + k] = toSample (valueOf (s * kJumps[k].multiplier + kJumps[k].increment));

            state = s * kJumps[3].multiplier + kJumps[3].increment;
        }

        for (; i < count; ++i)
            samples[i] = nextSample();
    }

private:
    static constexpr std::uint32_t kMultiplier = 214013u, kIncrement = 2531011u;

    struct Jump
    {
        std::uint32_t multiplier, increment;
    };

    /** k + 1 steps at once: state * multiplier + increment (modulo 2^32). */
    static constexpr Jump kJumps[4] = {
        { kMultiplier, kIncrement },
        { kMultiplier * kMultiplier, kMultiplier * kIncrement + kIncrement },
        { kMultiplier * kMultiplier * kMultiplier, kMultiplier * (kMultiplier * kIncrement + kIncrement) + kIncrement },
        { kMultiplier * kMultiplier * kMultiplier * kMultiplier,
          kMultiplier * (kMultiplier * (kMultiplier * kIncrement + kIncrement) + kIncrement) + kIncrement },
    };

    static int valueOf (std::uint32_t s) noexcept { return (int) ((s >> 16) & 0x7fffu); }

    std::uint32_t state;
};
