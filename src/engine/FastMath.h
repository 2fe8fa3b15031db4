#pragma once

#include <cstdint>
#include <cstring>

/*  2^x, log2 x and tanh x in double precision from short series, for the audio thread's
    per-sample pitch and cutoff curves and the drive stage: within about 1e-12 of the library
    functions over the ranges used here (the results are rounded to single precision
    afterwards), with no call, no table and no branch beyond the range guards.
*/
namespace FastMath
{
/** log2 x for a positive, finite x. */
inline double log2 (double x) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    int exponent = (int) ((bits >> 52) & 0x7ff) - 1023;
    bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
    double m;
    std::memcpy (&m, &bits, sizeof m);

    if (m > 1.4142135623730951)
    {
        m *= 0.5;
        ++exponent;
    }

    // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172: the series' first omitted
    // term is below 4e-13.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    const double series = 1.0 + s2 * (1.0 / 3.0 + s2 * (1.0 / 5.0 + s2 * (1.0 / 7.0 + s2 * (1.0 / 9.0
                        + s2 * (1.0 / 11.0 + s2 * (1.0 / 13.0))))));
    return (double) exponent + 2.0 * s * series * 1.4426950408889634;
}

/** 2^y; 0 below -1000 (far under anything audible), y must stay below 1000. */
inline double exp2 (double y) noexcept
{
    if (y < -1000.0)
        return 0.0;

    // The nearest integer without a library call: adding 1.5 x 2^52 rounds to an integer.
    constexpr double kRoundingShift = 6755399441055744.0;
    const double k = (y + kRoundingShift) - kRoundingShift;
    const double t = (y - k) * 0.6931471805599453; // |t| <= 0.347: Taylor to t^11, error < 2e-13

    const double p = 1.0 + t * (1.0 + t * (1.0 / 2.0 + t * (1.0 / 6.0 + t * (1.0 / 24.0 + t * (1.0 / 120.0
                   + t * (1.0 / 720.0 + t * (1.0 / 5040.0 + t * (1.0 / 40320.0 + t * (1.0 / 362880.0
                   + t * (1.0 / 3628800.0 + t * (1.0 / 39916800.0)))))))))));

    const auto scale = (std::uint64_t) ((long long) k + 1023) << 52;
    double factor;
    std::memcpy (&factor, &scale, sizeof factor);
    return p * factor;
}

/** tanh x: (e - 1) / (e + 1) with e = e^2|x| from exp2, the sign put back. Within 1e-12 of the
    library's tanh where |tanh x| > 1e-4, within 1e-16 absolute below; beyond |x| = 20 the
    result is 1 in double precision anyway. NaN stays NaN. */
inline double tanh (double x) noexcept
{
    constexpr double kSaturated = 20.0;
    constexpr double kTwoOverLn2 = 2.8853900817779268; // 2 log2 e

    if (x != x)
        return x;

    const double magnitude = x < 0.0 ? -x : x;
    const double e = exp2 ((magnitude > kSaturated ? kSaturated : magnitude) * kTwoOverLn2);
    const double t = (e - 1.0) / (e + 1.0);
    return x < 0.0 ? -t : t;
}
} // namespace FastMath
