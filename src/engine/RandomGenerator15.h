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

private:
    std::uint32_t state;
};
