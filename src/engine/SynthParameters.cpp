/*
 * Keeps the parameter catalogue as parallel tables (ids, display names, ranges, slider skews,
 * group and category names), each indexed by SynthParameter, and provides read-only lookups over
 * them. getParameterIndex returns 0 for an unknown id, so isParameterId checks the id stored at
 * that index to tell a miss from osc1On. getParameterSkew reads the skew row and the range row of
 * the same index to derive a skew. All tables must therefore stay in the enum's order.
 */
#include "engine/SynthParameters.h"

#include <algorithm>
#include <cmath>

// Same order as the SynthParameter enum. Ids are found by exact string comparison, first match
// first, so a duplicate id would leave the later index unreachable by id.
const std::array<const char*, kParameterCount> kParameterIds {
    "osc1On", "osc2On", "osc1Wave", "osc2Wave", "subWave", "osc1Semi", "osc2Semi", "osc1Fine",
    "osc2Fine", "osc1PW", "osc2PW", "oscMix", "fm", "subVol", "noise", "sync", "ring", "start",
    "filterType", "key", "cutoff", "res", "aFilEnv", "dFilEnv", "sFilEnv", "rFilEnv", "fEnvAmt",
    "aAmpEnv", "dAmpEnv", "sAmpEnv", "rAmpEnv", "aModEnv", "dModEnv", "mEnvAmt", "mEnvDest",
    "lfoMono", "lfoPoly", "lfoTrig", "lfoSync", "lfoWave", "lfoAmt", "lfoRate", "lfoDest", "mono",
    "legato", "poly", "porta", "mwDest", "mwAmt", "velDest", "velAmt", "pbRange", "unisonOn",
    "unisonVoice", "unisonDetune", "unisonSpread", "mainVol", "voiceCount", "distAmt",
    "phaserFeed", "phaserMix", "chorusRate", "chorusMix", "delayTime", "delayFeed",
    "delaySpread", "delayMix", "reverbSize", "reverbMix"
};

// Parallel to kParameterIds and read only by index, so the order must match the enum here too.
const std::array<const char*, kParameterCount> kParameterDisplayNames {
    "Osc 1 On", "Osc 2 On", "Osc 1 Wave", "Osc 2 Wave", "Sub Wave", "Osc 1 Semi", "Osc 2 Semi",
    "Osc 1 Fine", "Osc 2 Fine", "Osc 1 PW", "Osc 2 PW", "Osc Mix", "FM", "Sub Vol", "Noise",
    "Sync", "Ring", "Osc Start", "Filter Type", "Key Tracking", "Cutoff", "Res",
    "Fil Env Attack", "Fil Env Decay", "Fil Env Sustain", "Fil Env Release", "Fil Env Amt",
    "Amp Env Attack", "Amp Env Decay", "Amp Env Sustain", "Amp Env Release", "Mod Env Attack",
    "Mod Env Decay", "Mod Env Amt", "Mod Env Dest", "LFO Mono", "LFO Poly", "LFO Trig",
    "LFO Sync", "LFO Wave", "LFO Amt", "LFO Rate", "LFO Dest", "Mono", "Legato", "Poly", "Porta",
    "Mod Wheel Dest", "Mod Wheel Amt", "Velocity Dest", "Velocity Amt", "Pitch Bend Range",
    "Unison On", "Unison Voice", "Unison Detune", "Unison Spread", "Main Vol", "Voice Count",
    "Dist Amt", "Phaser Feed", "Phaser Mix", "Chorus Rate", "Chorus Mix", "Delay Time",
    "Delay Feed", "Delay Spread", "Delay Mix", "Reverb Size", "Reverb Mix"
};

// Buttons and combo boxes have no step or default of their own: step 1, default = minimum.
const std::array<ParameterRange, kParameterCount> kParameterRanges { {
    { 0, 1, 1, 0 },             // osc1On
    { 0, 1, 1, 0 },             // osc2On
    { 1, 5, 1, 1 },             // osc1Wave
    { 1, 5, 1, 1 },             // osc2Wave
    { 2, 4, 1, 2 },             // subWave
    { 0, 36, 1, 0 },            // osc1Semi
    { 0, 36, 1, 0 },            // osc2Semi
    { -30, 30, 1, 0 },          // osc1Fine
    { -30, 30, 1, 0 },          // osc2Fine
    { 0.12f, 0.5f, 0.01f, 0.5f }, // osc1PW
    { 0.12f, 0.5f, 0.01f, 0.5f }, // osc2PW
    { 0, 1, 0.01f, 0 },         // oscMix
    { 0, 1700, 1, 0 },          // fm
    { -82, 6, 0.05f, -82 },     // subVol
    { -82, 6, 0.05f, -82 },     // noise
    { 0, 1, 1, 0 },             // sync
    { 0, 1, 1, 0 },             // ring
    { 0, 1, 1, 0 },             // start
    { 1, 4, 1, 1 },             // filterType
    { 0, 1, 0.01f, 0 },         // key
    { 0, 0.96f, 0.001f, 0.96f },  // cutoff
    { 0, 0.951f, 0.001f, 0 },   // res
    { 0, 10000, 0.01f, 0 },     // aFilEnv
    { 0, 10000, 0.01f, 1890 },  // dFilEnv
    { 0, 1, 0.001f, 1 },        // sFilEnv
    { 0, 10000, 0.01f, 10000 }, // rFilEnv
    { 0, 1, 0.001f, 0 },        // fEnvAmt
    { 0, 10000, 0.01f, 0 },     // aAmpEnv
    { 0, 10000, 0.01f, 1890 },  // dAmpEnv
    { 0, 1, 0.001f, 1 },        // sAmpEnv
    { 0, 10000, 0.01f, 15 },    // rAmpEnv
    { 0, 10000, 0.01f, 0 },     // aModEnv
    { 0, 10000, 0.01f, 0 },     // dModEnv
    { 0, 1, 0.01f, 0.53f },     // mEnvAmt
    { 1, 5, 1, 1 },             // mEnvDest
    { 0, 1, 1, 0 },             // lfoMono
    { 0, 1, 1, 0 },             // lfoPoly
    { 0, 1, 1, 0 },             // lfoTrig
    { 0, 1, 1, 0 },             // lfoSync
    { 2, 6, 1, 2 },             // lfoWave
    { 0, 1, 0.0001f, 1 },       // lfoAmt
    { 0, 5, 1, 1 },             // lfoRate
    { 1, 10, 1, 1 },            // lfoDest
    { 0, 1, 1, 0 },             // mono
    { 0, 1, 1, 0 },             // legato
    { 0, 1, 1, 0 },             // poly
    { 0, 300, 1, 0 },           // porta
    { 1, 5, 1, 1 },             // mwDest
    { 0, 1, 0.01f, 0 },         // mwAmt
    { 1, 4, 1, 1 },             // velDest
    { 0, 1, 0.01f, 0 },         // velAmt
    { 1, 25, 1, 1 },            // pbRange
    { 0, 1, 1, 0 },             // unisonOn
    { 1, 2, 1, 1 },             // unisonVoice
    { 0.001f, 0.5f, 0.001f, 0.09f }, // unisonDetune
    { 0, 1, 0.01f, 0 },         // unisonSpread
    { -82, 6, 0.05f, -2 },      // mainVol
    { 1, 6, 1, 1 },             // voiceCount
    { 0, 50, 1e-7f, 0 },        // distAmt
    { 0, 0.95f, 0.001f, 0.8f }, // phaserFeed
    { 0, 1, 0.01f, 0 },         // phaserMix
    { 0, 7, 0.001f, 2 },        // chorusRate
    { 0, 1, 0.01f, 0 },         // chorusMix
    { 0, 5, 1, 2 },             // delayTime
    { 0, 1, 0.01f, 0.5f },      // delayFeed
    { 0, 100, 0.1f, 0 },        // delaySpread
    { 0, 1, 0.01f, 0 },         // delayMix
    { 0, 1, 0.01f, 0.5f },      // reverbSize
    { 0, 1, 0.01f, 0 },         // reverbMix
} };

namespace
{
// The value -1 means "absent" and is tested as negative. A row with neither a skew nor a centre
// gets skew 1, a linear slider.
constexpr ParameterSkew none { -1.0, -1.0 };
// An explicit skew, which getParameterSkew returns unchanged.
constexpr ParameterSkew skew (double s) { return { s, -1.0 }; }
// The panel value meant to sit at the slider's midpoint; getParameterSkew turns it into a skew
// using the row's range.
constexpr ParameterSkew centre (double c) { return { -1.0, c }; }
} // namespace

// One entry per parameter, in enum order; the trailing comments show which indices each line
// covers. Miscounting one line shifts every later row onto the wrong parameter, and that
// parameter's derived skew would then use the wrong range.
const std::array<ParameterSkew, kParameterCount> kParameterSkews { {
    none, none, none, none, none,        // osc1On .. subWave
    skew (1), skew (1), skew (1), skew (1), // osc1Semi .. osc2Fine
    centre (0.25), centre (0.25),        // osc1PW, osc2PW
    skew (1), skew (1), skew (4), skew (4), // oscMix, fm, subVol, noise
    none, none, none, none,              // sync, ring, start, filterType
    skew (1), skew (1), centre (0.501),  // key, cutoff, res
    skew (0.3), skew (0.3), skew (0.7), skew (0.3), skew (1), // filter envelope, fEnvAmt
    skew (0.3), skew (0.3), skew (0.7), skew (0.3),           // amp envelope
    skew (0.3), skew (0.3), skew (1),    // aModEnv, dModEnv, mEnvAmt
    none, none, none, none, none, none,  // mEnvDest .. lfoWave
    skew (1), skew (1),                  // lfoAmt, lfoRate
    none, none, none, none,              // lfoDest, mono, legato, poly
    centre (70),                         // porta
    none, skew (1), none, skew (1),      // mwDest, mwAmt, velDest, velAmt
    none, none, none,                    // pbRange, unisonOn, unisonVoice
    centre (0.17), skew (1), skew (4),   // unisonDetune, unisonSpread, mainVol
    none,                                // voiceCount
    centre (10), centre (0.7), skew (1), // distAmt, phaserFeed, phaserMix
    centre (2), skew (1), skew (1), skew (1), // chorusRate, chorusMix, delayTime, delayFeed
    centre (10), skew (1),               // delaySpread, delayMix
    centre (0.7), skew (1),              // reverbSize, reverbMix
} };

// Like the category names below, these are listed for completeness; no function in this file reads
// them.
const std::array<const char*, 13> kParameterGroupNames {
    "osc", "filter", "amp", "mEnv", "lfo", "voice", "perf", "uni", "dist", "phaser", "chorus", "delay", "reverb"
};

const std::array<const char*, 8> kParameterCategoryNames {
    "timbre", "timbreMovement", "shaping", "volume", "pitch", "space", "voice", "perf"
};

namespace
{
// Shared bounds check. Each lookup returns its own neutral value outside 0..68: an empty kind,
// centre -1, skew 1, or 0 from the clamp.
bool isValidIndex (int index) { return index >= 0 && index < kParameterCount; }

using P = SynthParameter;

// Per the header, only these may ramp while keys are held; every other change applies without a
// ramp.
constexpr std::array<int, 15> kSmoothableParameters {
    P::osc1PW, P::osc2PW, P::oscMix, P::subVol, P::noise, P::cutoff, P::fEnvAmt, P::sAmpEnv, P::lfoAmt,
    P::unisonSpread, P::mainVol, P::chorusMix, P::delayTime, P::delaySpread, P::delayMix
};
} // namespace

bool isSmoothableParameter (int index)
{
    // Linear search over 15 entries. Indices outside 0..68, or not listed, are simply not found,
    // so the result is false.
    return std::find (kSmoothableParameters.begin(), kSmoothableParameters.end(), index)
           != kSmoothableParameters.end();
}

int getParameterIndex (const juce::String& id)
{
    // Linear scan, where the first exact match wins. juce::String compared with a const char* is
    // case-sensitive, so "Cutoff" matches nothing.
    for (int i = 0; i < kParameterCount; ++i)
        if (id == kParameterIds[(size_t) i])
            return i;

    // Index 0 doubles as "not found", so a caller that must tell the two apart uses isParameterId.
    return 0;
}

bool isParameterId (const juce::String& id)
{
    // The empty id is rejected first. Otherwise a miss returns index 0, whose id "osc1On" differs
    // from the query. For example, "cutof" gives 0, "osc1On" is not "cutof", and the result is
    // false.
    return id.isNotEmpty() && id == kParameterIds[(size_t) getParameterIndex (id)];
}

juce::String getParameterControlKind (int index)
{
    // Only buttons and combo boxes are listed; every other valid index falls through to "slider".
    switch (index)
    {
        case P::osc1On: case P::osc2On: case P::sync: case P::ring: case P::start:
        case P::lfoMono: case P::lfoPoly: case P::lfoTrig: case P::lfoSync:
        case P::mono: case P::legato: case P::poly: case P::unisonOn:
            return "button";

        case P::osc1Wave: case P::osc2Wave: case P::subWave: case P::filterType:
        case P::mEnvDest: case P::lfoWave: case P::lfoDest: case P::mwDest:
        case P::velDest: case P::pbRange: case P::unisonVoice: case P::voiceCount:
            return "comboBox";

        default:
            // An out-of-range index gives an empty string rather than a kind.
            return isValidIndex (index) ? "slider" : "";
    }
}

double getParameterCentre (int index)
{
    // -1 covers both rows without a centre and invalid indices; callers test for a negative value.
    return isValidIndex (index) ? kParameterSkews[(size_t) index].centre : -1.0;
}

double getParameterSkew (int index)
{
    // An invalid index is treated as a linear slider.
    if (! isValidIndex (index))
        return 1.0;

    const auto& row = kParameterSkews[(size_t) index];

    // An explicit skew takes precedence; a row is not expected to give both.
    if (row.skew >= 0.0)
        return row.skew;

    // Neither a skew nor a centre: linear.
    if (row.centre < 0.0)
        return 1.0;

    const auto& range = kParameterRanges[(size_t) index];
    const float span = range.maximum - range.minimum; // formed in single precision
    // Chooses the skew so that the centre's proportion of the range, raised to that skew, equals
    // 0.5. For osc1PW: (0.25 - 0.12) / 0.38 = 0.342, and ln 0.5 / ln 0.342 = -0.693 / -1.073,
    // which gives about 0.646.
    return std::log (0.5) / std::log ((row.centre - (double) range.minimum) / (double) span);
}

float clampToParameterRange (int index, float value)
{
    if (! isValidIndex (index))
        return 0.0f;

    const auto& range = kParameterRanges[(size_t) index];

    // NaN and negative infinity both become the minimum; only positive infinity becomes the
    // maximum.
    if (! std::isfinite (value))
        return std::isinf (value) && value > 0 ? range.maximum : range.minimum;

    // Finite values are clamped inclusively at both ends, so values outside the range snap to its
    // edges.
    return juce::jlimit (range.minimum, range.maximum, value);
}

PresetValues makeDefaultPresetValues()
{
    // Value-initialised to zeros, but every entry is overwritten in the loop below.
    PresetValues values {};

    for (int i = 0; i < kParameterCount; ++i)
        values[(size_t) i] = kParameterRanges[(size_t) i].defaultValue;

    return values;
}
