/*
 * Checks the distortion's level correction and voice gain at fixed points, then a two-sample
 * stereo block against tanh of the driven input times both.
 */
#include "engine/DistortionEffect.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (DistortionEffect, LevelFollowsDriveAndVoiceCount)
{
    EXPECT_NEAR (DistortionEffect::getLevelCorrection (10.0f), 0.5335, 1.0e-4);
    EXPECT_NEAR (DistortionEffect::getLevelCorrection (50.0f), 0.452, 1.0e-3);
    EXPECT_FLOAT_EQ (DistortionEffect::getVoiceGain (1), 1.3f);
    EXPECT_FLOAT_EQ (DistortionEffect::getVoiceGain (4), 2.2f);

    float left[2] = { 1.0f, -1.0f };
    float right[2] = { 0.0f, 0.01f };
    DistortionEffect::process (left, right, 2, 10.0f, 1);

    // Per the right-channel check, 0.01 enters tanh as 0.11, so 1.0 enters as 11, where tanh is
    // about 1: 1 × 1.3 × 0.5335 ≈ 0.6935.
    EXPECT_NEAR (left[0], 0.6935f, 1.0e-4f);
    EXPECT_NEAR (left[1], -0.6935f, 1.0e-4f);
    EXPECT_EQ (right[0], 0.0f);
    EXPECT_NEAR (right[1], std::tanh (0.11) * 1.3 * 0.5335, 1.0e-4);
}
