/*
 * Compares FastMath's exp2, log2 and tanh with the standard library across sweeps of the ranges
 * the engine uses and at infinities, NaN and signed zeros. Where SSE2 is available, it also checks
 * that each lane of the two-lane forms matches the scalar form bit for bit.
 */
#include "engine/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

/*  The engine relies on these staying within the stated bounds of the library functions: the
    golden-render null tests only hold while the rounded results match.
*/
TEST (FastMath, Exp2AndLog2StayWithinTheirBoundsOverTheRangesUsed)
{
    for (double y = -60.0; y <= 60.0; y += 0.0137)
        EXPECT_NEAR (FastMath::exp2 (y) / std::exp2 (y), 1.0, 2.0e-13) << y;

    for (double x = 1.0e-3; x < 1.0e3; x *= 1.0071)
        EXPECT_NEAR (FastMath::log2 (x), std::log2 (x), 1.0e-12) << x;

    // Far below the double range, the result must be exactly zero.
    EXPECT_EQ (FastMath::exp2 (-1001.0), 0.0);
}

TEST (FastMath, TanhFollowsTheLibraryAcrossTheDriveRangeAndAtItsEdges)
{
    for (double x = -40.0; x <= 40.0; x += 0.00731)
        EXPECT_NEAR (FastMath::tanh (x), std::tanh (x), 1.0e-16 + 1.0e-12 * std::abs (std::tanh (x))) << x;

    // These are tiny arguments where tanh x is close to x, so a relative error would show.
    for (double x : { 1.0e-9, -3.0e-7, 2.0e-5, -1.0e-4, 0.0, -0.0 })
        EXPECT_NEAR (FastMath::tanh (x), std::tanh (x), 1.0e-16) << x;

    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ (FastMath::tanh (infinity), 1.0);
    EXPECT_EQ (FastMath::tanh (-infinity), -1.0);
    EXPECT_EQ (FastMath::tanh (1.0e300), 1.0);
    EXPECT_TRUE (std::isnan (FastMath::tanh (std::numeric_limits<double>::quiet_NaN())));
}

#if defined(__SSE2__)
TEST (FastMath, TwoLaneVersionsGiveTheSingleVersionsResults)
{
    // Bitwise equality tells -0 from 0, and any two NaNs count as equal.
    const auto same = [] (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0 || (a != a && b != b); };
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();

    for (double x : { -45.0, -20.0, -3.7, -1.0e-9, -0.0, 0.0, 2.0e-7, 0.3, 1.0, 19.99, 700.0, infinity, nan })
    {
        alignas (16) double lanes[2];
        // _mm_set_pd puts its second argument in lane 0, so lanes[0] holds x and lanes[1] holds
        // -x.
        _mm_store_pd (lanes, FastMath::tanh (_mm_set_pd (-x, x)));
        EXPECT_TRUE (same (lanes[0], FastMath::tanh (x))) << x;
        EXPECT_TRUE (same (lanes[1], FastMath::tanh (-x))) << x;
    }

    for (double x = 1.0e-6; x < 1.0e6; x *= 1.37)
    {
        alignas (16) double lanes[2];
        _mm_store_pd (lanes, FastMath::log2 (_mm_set_pd (1.0 / x, x)));
        EXPECT_TRUE (same (lanes[0], FastMath::log2 (x))) << x;
        EXPECT_TRUE (same (lanes[1], FastMath::log2 (1.0 / x))) << x;
    }

    // At ±900, and 900 / 7 ≈ 128.6, the sweep reaches underflow and overflow as well as ordinary
    // values.
    for (double y = -900.0; y <= 900.0; y += 0.731)
    {
        alignas (16) double lanes[2];
        _mm_store_pd (lanes, FastMath::exp2 (_mm_set_pd (y / 7.0, y)));
        EXPECT_TRUE (same (lanes[0], FastMath::exp2 (y))) << y;
        EXPECT_TRUE (same (lanes[1], FastMath::exp2 (y / 7.0))) << y;
    }
}
#endif
