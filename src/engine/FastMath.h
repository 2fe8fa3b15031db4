#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

/*  2^x, log2 x and tanh x in double precision from short series, for the audio thread's
    per-sample pitch and cutoff curves and the drive stage: within about 1e-12 of the library
    functions over the ranges used here (the results are rounded to single precision
    afterwards), with no call, no table and no branch beyond the range guards. All three also
    come for two lanes, with the very steps of the single versions, so the same results.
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

// Beyond this |x|, tanh x is 1 in double precision.
constexpr double kTanhSaturation = 20.0;
constexpr double kTwoLog2E = 2.8853900817779268;

/** tanh x: (e - 1) / (e + 1) with e = e^2|x| from exp2, the sign of x put back. Within 1e-12 of
    the library's tanh where |tanh x| > 1e-4, within 1e-16 absolute below. NaN stays NaN. */
inline double tanh (double x) noexcept
{
    if (x != x)
        return x;

    const double magnitude = std::fabs (x);
    const double e = exp2 ((magnitude > kTanhSaturation ? kTanhSaturation : magnitude) * kTwoLog2E);
    return std::copysign ((e - 1.0) / (e + 1.0), x);
}

#if defined(__SSE2__)
/** log2 in both lanes (positive, finite x). */
inline __m128d log2 (__m128d x) noexcept
{
    const __m128i bits = _mm_castpd_si128 (x);
    const __m128d one = _mm_set1_pd (1.0);

    // The biased exponent as a double: put into the low bits of 2^52, 2^52 taken away.
    const __m128d twoTo52 = _mm_set1_pd (4503599627370496.0);
    const __m128i biased = _mm_or_si128 (_mm_srli_epi64 (bits, 52), _mm_castpd_si128 (twoTo52));
    __m128d exponent = _mm_sub_pd (_mm_sub_pd (_mm_castsi128_pd (biased), twoTo52), _mm_set1_pd (1023.0));

    const __m128i mantissa = _mm_and_si128 (bits, _mm_set1_epi64x (0x000fffffffffffffll));
    __m128d m = _mm_castsi128_pd (_mm_or_si128 (mantissa, _mm_castpd_si128 (one)));
    const __m128d above = _mm_cmpgt_pd (m, _mm_set1_pd (1.4142135623730951));
    m = _mm_or_pd (_mm_and_pd (above, _mm_mul_pd (m, _mm_set1_pd (0.5))), _mm_andnot_pd (above, m));
    exponent = _mm_add_pd (exponent, _mm_and_pd (above, one));

    const __m128d s = _mm_div_pd (_mm_sub_pd (m, one), _mm_add_pd (m, one));
    const __m128d s2 = _mm_mul_pd (s, s);
    __m128d series = _mm_set1_pd (1.0 / 13.0);

    for (double c : { 1.0 / 11.0, 1.0 / 9.0, 1.0 / 7.0, 1.0 / 5.0, 1.0 / 3.0, 1.0 })
        series = _mm_add_pd (_mm_set1_pd (c), _mm_mul_pd (s2, series));

    const __m128d scaled = _mm_mul_pd (_mm_mul_pd (_mm_mul_pd (_mm_set1_pd (2.0), s), series), _mm_set1_pd (1.4426950408889634));
    return _mm_add_pd (exponent, scaled);
}

/** exp2 in both lanes (y between -1000 and 1000). */
inline __m128d exp2 (__m128d y) noexcept
{
    const __m128d shift = _mm_set1_pd (6755399441055744.0);
    const __m128d k = _mm_sub_pd (_mm_add_pd (y, shift), shift);
    const __m128d t = _mm_mul_pd (_mm_sub_pd (y, k), _mm_set1_pd (0.6931471805599453));

    __m128d q = _mm_set1_pd (1.0 / 39916800.0);

    for (double c : { 1.0 / 3628800.0, 1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0,
                      1.0 / 24.0, 1.0 / 6.0, 1.0 / 2.0, 1.0, 1.0 })
        q = _mm_add_pd (_mm_set1_pd (c), _mm_mul_pd (t, q));

    // (k + 1023) << 52 as the bits of a double: k + 1023 + 2^52 holds k + 1023 in its low bits.
    const __m128i biased = _mm_sub_epi64 (_mm_castpd_si128 (_mm_add_pd (k, _mm_set1_pd (1023.0 + 4503599627370496.0))),
                                          _mm_castpd_si128 (_mm_set1_pd (4503599627370496.0)));
    return _mm_mul_pd (q, _mm_castsi128_pd (_mm_slli_epi64 (biased, 52)));
}

/** tanh in both lanes. */
inline __m128d tanh (__m128d x) noexcept
{
    const __m128d sign = _mm_set1_pd (-0.0), one = _mm_set1_pd (1.0);
    // minpd takes its second operand when either is NaN: a NaN stays NaN.
    const __m128d magnitude = _mm_min_pd (_mm_set1_pd (kTanhSaturation), _mm_andnot_pd (sign, x));
    const __m128d e = exp2 (_mm_mul_pd (magnitude, _mm_set1_pd (kTwoLog2E)));
    const __m128d t = _mm_div_pd (_mm_sub_pd (e, one), _mm_add_pd (e, one));
    return _mm_or_pd (t, _mm_and_pd (x, sign));
}
#endif
} // namespace FastMath
