/*
 * Checks the parameter catalogue in SynthParameters against a table written out row by row. For
 * every index it compares id, lookup by id, control kind, range fields, default, skew and centre.
 * Further tests cover lookups outside the catalogue, the fixed set of smoothable indices, clamping
 * of non-finite and out-of-range values, and the default preset. kExpected is read by parameter
 * index, so its row order has to match the engine's.
 */
#include "engine/SynthParameters.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
struct CatalogueRow
{
    const char* id;
    const char* kind;
    // Compared with the fields of the same names in kParameterRanges.
    float minimum, maximum, interval, defaultValue;
    double skew;   // the stored or derived skew
    double centre; // -1 when the row gives none
};

// The whole catalogue as designed, row by row.
const CatalogueRow kExpected[kParameterCount] = {
    { "osc1On", "button", 0, 1, 1, 0, 1, -1 },
    { "osc2On", "button", 0, 1, 1, 0, 1, -1 },
    { "osc1Wave", "comboBox", 1, 5, 1, 1, 1, -1 },
    { "osc2Wave", "comboBox", 1, 5, 1, 1, 1, -1 },
    { "subWave", "comboBox", 2, 4, 1, 2, 1, -1 },
    { "osc1Semi", "slider", 0, 36, 1, 0, 1, -1 },
    { "osc2Semi", "slider", 0, 36, 1, 0, 1, -1 },
    { "osc1Fine", "slider", -30, 30, 1, 0, 1, -1 },
    { "osc2Fine", "slider", -30, 30, 1, 0, 1, -1 },
    { "osc1PW", "slider", 0.12f, 0.5f, 0.01f, 0.5f, 0.6462, 0.25 },
    { "osc2PW", "slider", 0.12f, 0.5f, 0.01f, 0.5f, 0.6462, 0.25 },
    { "oscMix", "slider", 0, 1, 0.01f, 0, 1, -1 },
    { "fm", "slider", 0, 1700, 1, 0, 1, -1 },
    { "subVol", "slider", -82, 6, 0.05f, -82, 4, -1 },
    { "noise", "slider", -82, 6, 0.05f, -82, 4, -1 },
    { "sync", "button", 0, 1, 1, 0, 1, -1 },
    { "ring", "button", 0, 1, 1, 0, 1, -1 },
    { "start", "button", 0, 1, 1, 0, 1, -1 },
    { "filterType", "comboBox", 1, 4, 1, 1, 1, -1 },
    { "key", "slider", 0, 1, 0.01f, 0, 1, -1 },
    { "cutoff", "slider", 0, 0.96f, 0.001f, 0.96f, 1, -1 },
    { "res", "slider", 0, 0.951f, 0.001f, 0, 1.0815, 0.501 },
    { "aFilEnv", "slider", 0, 10000, 0.01f, 0, 0.3, -1 },
    { "dFilEnv", "slider", 0, 10000, 0.01f, 1890, 0.3, -1 },
    { "sFilEnv", "slider", 0, 1, 0.001f, 1, 0.7, -1 },
    { "rFilEnv", "slider", 0, 10000, 0.01f, 10000, 0.3, -1 },
    { "fEnvAmt", "slider", 0, 1, 0.001f, 0, 1, -1 },
    { "aAmpEnv", "slider", 0, 10000, 0.01f, 0, 0.3, -1 },
    { "dAmpEnv", "slider", 0, 10000, 0.01f, 1890, 0.3, -1 },
    { "sAmpEnv", "slider", 0, 1, 0.001f, 1, 0.7, -1 },
    { "rAmpEnv", "slider", 0, 10000, 0.01f, 15, 0.3, -1 },
    { "aModEnv", "slider", 0, 10000, 0.01f, 0, 0.3, -1 },
    { "dModEnv", "slider", 0, 10000, 0.01f, 0, 0.3, -1 },
    { "mEnvAmt", "slider", 0, 1, 0.01f, 0.53f, 1, -1 },
    { "mEnvDest", "comboBox", 1, 5, 1, 1, 1, -1 },
    { "lfoMono", "button", 0, 1, 1, 0, 1, -1 },
    { "lfoPoly", "button", 0, 1, 1, 0, 1, -1 },
    { "lfoTrig", "button", 0, 1, 1, 0, 1, -1 },
    { "lfoSync", "button", 0, 1, 1, 0, 1, -1 },
    { "lfoWave", "comboBox", 2, 6, 1, 2, 1, -1 },
    { "lfoAmt", "slider", 0, 1, 0.0001f, 1, 1, -1 },
    { "lfoRate", "slider", 0, 5, 1, 1, 1, -1 },
    { "lfoDest", "comboBox", 1, 10, 1, 1, 1, -1 },
    { "mono", "button", 0, 1, 1, 0, 1, -1 },
    { "legato", "button", 0, 1, 1, 0, 1, -1 },
    { "poly", "button", 0, 1, 1, 0, 1, -1 },
    { "porta", "slider", 0, 300, 1, 0, 0.4763, 70 },
    { "mwDest", "comboBox", 1, 5, 1, 1, 1, -1 },
    { "mwAmt", "slider", 0, 1, 0.01f, 0, 1, -1 },
    { "velDest", "comboBox", 1, 4, 1, 1, 1, -1 },
    { "velAmt", "slider", 0, 1, 0.01f, 0, 1, -1 },
    { "pbRange", "comboBox", 1, 25, 1, 1, 1, -1 },
    { "unisonOn", "button", 0, 1, 1, 0, 1, -1 },
    { "unisonVoice", "comboBox", 1, 2, 1, 1, 1, -1 },
    { "unisonDetune", "slider", 0.001f, 0.5f, 0.001f, 0.09f, 0.6402, 0.17 },
    { "unisonSpread", "slider", 0, 1, 0.01f, 0, 1, -1 },
    { "mainVol", "slider", -82, 6, 0.05f, -2, 4, -1 },
    { "voiceCount", "comboBox", 1, 6, 1, 1, 1, -1 },
    { "distAmt", "slider", 0, 50, 1e-7f, 0, 0.4307, 10 },
    { "phaserFeed", "slider", 0, 0.95f, 0.001f, 0.8f, 2.2698, 0.7 },
    { "phaserMix", "slider", 0, 1, 0.01f, 0, 1, -1 },
    { "chorusRate", "slider", 0, 7, 0.001f, 2, 0.5533, 2 },
    { "chorusMix", "slider", 0, 1, 0.01f, 0, 1, -1 },
    { "delayTime", "slider", 0, 5, 1, 2, 1, -1 },
    { "delayFeed", "slider", 0, 1, 0.01f, 0.5f, 1, -1 },
    { "delaySpread", "slider", 0, 100, 0.1f, 0, 0.3010, 10 },
    { "delayMix", "slider", 0, 1, 0.01f, 0, 1, -1 },
    { "reverbSize", "slider", 0, 1, 0.01f, 0.5f, 1.9434, 0.7 },
    { "reverbMix", "slider", 0, 1, 0.01f, 0, 1, -1 },
};
} // namespace

TEST (SynthParameters, EveryRowMatchesTheCatalogue)
{
    for (int i = 0; i < kParameterCount; ++i)
    {
        // SCOPED_TRACE tags every failure inside the loop with the row's id.
        SCOPED_TRACE (kExpected[i].id);
        const auto& row = kExpected[i];
        const auto& range = kParameterRanges[(size_t) i];

        EXPECT_STREQ (kParameterIds[(size_t) i], row.id);
        EXPECT_EQ (getParameterIndex (row.id), i);
        EXPECT_TRUE (isParameterId (row.id));
        EXPECT_EQ (getParameterControlKind (i), juce::String (row.kind));
        EXPECT_FLOAT_EQ (range.minimum, row.minimum);
        EXPECT_FLOAT_EQ (range.maximum, row.maximum);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.defaultValue, row.defaultValue);
        // Skew is allowed 5e-5 because the written skews carry four decimals; the centre must
        // match exactly.
        EXPECT_NEAR (getParameterSkew (i), row.skew, 5e-5);
        EXPECT_DOUBLE_EQ (getParameterCentre (i), row.centre);
        // Each row's default must also lie inside its own range.
        EXPECT_TRUE (range.minimum <= range.defaultValue && range.defaultValue <= range.maximum);
    }
}

TEST (SynthParameters, LookupsOutsideTheCatalogue)
{
    // Ids are matched exactly, including case and trailing spaces. Unknown ones, the empty string
    // included, give index 0, the same as osc1On, so only isParameterId tells them apart.
    for (const char* stray : { "", "OSC1ON", "reverbmix", "reverbMix ", "nothing" })
    {
        EXPECT_EQ (getParameterIndex (stray), 0) << stray;
        EXPECT_FALSE (isParameterId (stray)) << stray;
    }

    EXPECT_EQ (getParameterIndex ("reverbMix"), 68);
    // 69 is one past the last index, 68; it and −1 both give an empty kind. Index 5 (osc1Semi) has
    // no centre and reports −1, and an out-of-range skew lookup reports 1.
    EXPECT_EQ (getParameterControlKind (69), "");
    EXPECT_EQ (getParameterControlKind (-1), "");
    EXPECT_EQ (getParameterCentre (5), -1.0);
    EXPECT_EQ (getParameterSkew (-1), 1.0);
}

TEST (SynthParameters, SmoothableSetIsTheFifteenDesigned)
{
    // The indices follow catalogue order: 9 and 10 are the pulse widths, 20 is cutoff, 56 is
    // mainVol and 66 is delayMix. Every index not listed must report false.
    const std::set<int> expected { 9, 10, 11, 13, 14, 20, 26, 29, 40, 55, 56, 62, 63, 65, 66 };

    for (int i = 0; i < kParameterCount; ++i)
        EXPECT_EQ (isSmoothableParameter (i), expected.count (i) == 1) << i;
}

TEST (SynthParameters, ClampMakesValuesFiniteAndInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Out-of-range values go to the nearer limit, NaN to the minimum (−82 for mainVol), and
    // ±infinity to the matching limit; an in-range 0.5 passes through unchanged.
    EXPECT_FLOAT_EQ (clampToParameterRange (SynthParameter::cutoff, 2.0f), 0.96f);
    EXPECT_FLOAT_EQ (clampToParameterRange (SynthParameter::osc1Fine, -99.0f), -30.0f);
    EXPECT_FLOAT_EQ (clampToParameterRange (SynthParameter::mainVol, nan), -82.0f);
    EXPECT_FLOAT_EQ (clampToParameterRange (SynthParameter::fm, inf), 1700.0f);
    EXPECT_FLOAT_EQ (clampToParameterRange (SynthParameter::fm, -inf), 0.0f);
    EXPECT_FLOAT_EQ (clampToParameterRange (SynthParameter::res, 0.5f), 0.5f);
}

TEST (SynthParameters, DefaultPatchUsesEachRowsDefault)
{
    // Spot checks that each value equals its row's defaultValue; for subWave that default, 2, is
    // also its minimum.
    const auto values = makeDefaultPresetValues();

    EXPECT_FLOAT_EQ (values[SynthParameter::cutoff], 0.96f);
    EXPECT_FLOAT_EQ (values[SynthParameter::mainVol], -2.0f);
    EXPECT_FLOAT_EQ (values[SynthParameter::osc1Semi], 0.0f);
    EXPECT_FLOAT_EQ (values[SynthParameter::subWave], 2.0f);
}
