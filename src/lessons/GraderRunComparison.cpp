/*
 * Every comparison returns a pair: the weight the user earned (matched) and the weight at stake
 * (compared). compareParameter is the single entry point. It first lets scaleCoupledWeights
 * rescale the weight, then hands a modulated parameter to compareWithModulation, sends parameters
 * with their own rules to their helpers, and splits the rest into choices and sliders. The wave,
 * sub wave and start helpers write the stored weights in place, so a repeated call compounds or
 * replaces the earlier value and later rules read the result. isParameterActive reads either
 * patch; isSectionActive reads only the flags and the hidden patch.
 */
#include "lessons/GraderRun.h"
#include "lessons/GraderValues.h"

#include <algorithm>
#include <cmath>

/*  Whether a parameter or section counts for the two patches in hand, and how
    one parameter of the user's patch is compared with the hidden patch's: on
    the knob's own curve or step grid, a difference divided by a per-parameter
    tolerance, with rules of their own for waves, semitones, detune, the start
    switch, the sub wave, cutoff and the voice mode.
*/

namespace
{
using P = SynthParameter;
using G = PatchGrader;
using namespace graderValues;

// True for 7, 12, 19, 24, 31 and 36 semitones, the fifths and octaves up to three octaves; any
// other count, 0 included, gives false.
bool isOctaveOrFifth (int semitones)
{
    switch (semitones)
    {
        case 7: case 12: case 19: case 24: case 31: case 36: return true;
        default: return false;
    }
}

// compareFineTune and compareStart measure detune against this many cents.
constexpr float kMaximumDetuneCents = 60.0f;
constexpr float kSemitoneRange = 36.0f;
// waveClass counts pulse widths above this as square, widths below kPulseWidthThin as thin, and
// anything in between as medium.
constexpr float kPulseWidthSquare = 0.49f;
constexpr float kPulseWidthThin = 0.13f;
// The share of a wave's weight left when the hidden patch has distortion, applied by
// compareOscWave and compareSubWave.
constexpr float kDistortedWaveShare = 0.25f;

// The order matters: isPulseFamily treats every class up to thinPulseClass as one family, and that
// includes saw.
enum WaveClass { sawClass = 0, squareClass = 1, mediumPulseClass = 2, thinPulseClass = 3, triangleClass = 4, sineClass = 5 };

bool isPulseFamily (int c) { return c <= thinPulseClass; }

// Menus and switches are judged as choices; the catalogue names the kind of each control.
bool isChoiceParameter (int p)
{
    // The table is built once, on first use: any control kind other than "slider" marks a choice.
    // The table is indexed without a range check.
    static const auto choices = []
    {
        std::array<bool, kParameterCount> result {};

        for (int i = 0; i < kParameterCount; ++i)
            result[(size_t) i] = getParameterControlKind (i) != "slider";

        return result;
    }();

    return choices[(size_t) p];
}
} // namespace

//==============================================================================
bool GraderRun::isParameterActive (int p, bool inHidden) const
{
    // Each case gives the condition under which the parameter is heard in the chosen patch. The
    // 0.01 and 0.99 bounds treat a mix within a hundredth of either end as fully at that end.
    const auto& x = inHidden ? hidden : user;
    const auto filterEnvelopeOn = x[P::fEnvAmt] >= 0.01f || whole (x[P::velDest]) == 4;

    switch (p)
    {
        // Osc 1 is silent when the mix sits at the top with ring off, and it is never active while
        // sync is on; for example, mix 1.0 with ring 0 and sync 0 gives false.
        case P::osc1Wave: return ! (x[P::oscMix] > 0.99f && whole (x[P::ring]) == 0) && whole (x[P::sync]) == 0;
        case P::osc1Fine: return x[P::oscMix] <= 0.99f;
        case P::osc1PW: return whole (x[P::osc1Wave]) == 2 && x[P::oscMix] <= 0.99f;
        case P::osc2Wave: case P::osc2Semi: return x[P::oscMix] >= 0.01f || x[P::fm] >= 0.01f;
        case P::osc2Fine: return x[P::oscMix] >= 0.01f;
        case P::osc2PW: return whole (x[P::osc2Wave]) == 2 && x[P::oscMix] >= 0.01f;
        case P::subWave: return x[P::subVol] >= -81.0f;
        case P::aFilEnv: case P::sFilEnv: return filterEnvelopeOn;
        case P::dFilEnv: return filterEnvelopeOn && x[P::sFilEnv] <= 0.9f;
        case P::rFilEnv: return filterEnvelopeOn && whole (x[P::rAmpEnv]) > 15;
        case P::dAmpEnv: return x[P::sAmpEnv] <= 0.9f;
        case P::aModEnv: case P::dModEnv: case P::mEnvAmt: return x[P::mEnvAmt] >= 0.01f && x[P::mEnvDest] > 1.0f;
        case P::lfoTrig: case P::lfoWave: case P::lfoAmt: case P::lfoRate: return x[P::lfoDest] > 1.0f;
        case P::lfoMono: case P::lfoPoly:
            // Per-voice LFO settings need an audible, routed LFO with its trigger nonzero and poly
            // nonzero.
            return x[P::lfoAmt] >= 0.01f && x[P::lfoDest] > 1.0f && whole (x[P::lfoTrig]) != 0 && whole (x[P::poly]) != 0;
        case P::mwAmt: return whole (x[P::mwDest]) > 1;
        case P::velAmt: return whole (x[P::velDest]) > 1;
        case P::unisonVoice: case P::unisonDetune: case P::unisonSpread: return whole (x[P::unisonOn]) != 0;
        case P::voiceCount: return whole (x[P::mono]) == 0 && whole (x[P::legato]) == 0;
        case P::phaserFeed: return x[P::phaserMix] >= 0.01f;
        case P::chorusRate: return x[P::chorusMix] >= 0.01f;
        case P::delayTime: case P::delayFeed: case P::delaySpread: return x[P::delayMix] >= 0.01f;
        case P::reverbSize: return x[P::reverbMix] >= 0.01f;
        // Any other parameter is active whenever its index is in range; an index out of range
        // gives false.
        default: return p >= 0 && p < kParameterCount;
    }
}

bool GraderRun::isSectionActive (int s) const
{
    // The user's patch never switches a section on or off.
    const auto syncOff = whole (hidden[P::sync]) == 0;

    switch (s)
    {
        case G::osc1Sec: return syncOff && isFlagSet (P::osc1Wave);
        case G::osc2Sec: return syncOff && isFlagSet (P::osc2Wave);
        // This section is never active.
        case G::osc2PitchSec: return false;
        case G::allOscPitchSec: return isFlagSet (P::porta) || isFlagSet (P::pbRange);
        case G::fineSec: return isFlagSet (P::osc1Fine);
        case G::subSec: return isFlagSet (P::subWave);
        // Because of syncOff, the two oscillator sections and the sync section are never active
        // together.
        case G::syncSec: return isFlagSet (P::sync) && ! syncOff;
        case G::ringSec: return isFlagSet (P::ring) && whole (hidden[P::ring]) != 0;
        case G::fmSec: return isFlagSet (P::fm) && hidden[P::fm] > 0.01f;
        case G::noiseSec: return isFlagSet (P::noise);
        case G::cutoffSec: return isFlagSet (P::cutoff);
        case G::fEnvSec: return isFlagSet (P::fEnvAmt);
        case G::aEnvSec:
            return isFlagSet (P::aAmpEnv) || isFlagSet (P::dAmpEnv) || isFlagSet (P::sAmpEnv) || isFlagSet (P::rAmpEnv)
                   || isFlagSet (P::mainVol);
        case G::mEnvSec: return isFlagSet (P::mEnvDest);
        case G::lfoSec: return isFlagSet (P::lfoDest);
        case G::voiceSec: return isFlagSet (P::mono);
        case G::mwSec: return isFlagSet (P::mwDest);
        case G::velSec: return isFlagSet (P::velDest);
        case G::uniSec: return isFlagSet (P::unisonOn);
        case G::distSec: return isFlagSet (P::distAmt);
        case G::phaserSec: return isFlagSet (P::phaserMix) || isFlagSet (P::phaserFeed);
        case G::chorusSec: return isFlagSet (P::chorusMix);
        case G::delaySec: return isFlagSet (P::delayMix);
        case G::reverbSec: return isFlagSet (P::reverbMix) || isFlagSet (P::reverbSize);
        default: return false;
    }
}

bool GraderRun::parameterMatches (int p) const
{
    if (p < 0 || p >= kParameterCount)
        return false;

    // Both patches push cutoff plus this amount past 0.95, so both sweep the filter to its top and
    // the exact amount stops mattering.
    const auto sweepsFilterOpen = [this, p]
    {
        return hidden[P::cutoff] + hidden[(size_t) p] > 0.95f && user[P::cutoff] + user[(size_t) p] > 0.95f;
    };

    switch (p)
    {
        // Only the gap between the two fine tunes counts: hidden 3 and 1 match user 5 and 3, since
        // both have a gap of 2.
        case P::osc1Fine: case P::osc2Fine:
            return whole (hidden[P::osc1Fine]) - whole (hidden[P::osc2Fine])
                   == whole (user[P::osc1Fine]) - whole (user[P::osc2Fine]);
        case P::mono: case P::legato: case P::poly:
            return voiceMode (hidden) == voiceMode (user);
        // A user with more voices than the hidden patch also matches; fewer voices do not.
        case P::voiceCount:
            return whole (user[P::voiceCount]) >= whole (hidden[P::voiceCount]);
        case P::fEnvAmt:
            if (sweepsFilterOpen()) return true;
            break;
        case P::mwAmt:
            if (whole (hidden[P::mwDest]) == 2 && sweepsFilterOpen()) return true;
            break;
        case P::velAmt:
        {
            const auto dest = whole (hidden[P::velDest]);
            if ((dest == 3 || dest == 4) && sweepsFilterOpen()) return true;
            break;
        }
        default:
            break;
    }

    // Every other case needs the raw values within 0.001 of each other.
    return std::abs (user[(size_t) p] - hidden[(size_t) p]) < 0.001f;
}

// Mono wins over legato: a nonzero mono gives 0, otherwise a nonzero legato gives 1, and
// everything else gives 2.
int GraderRun::voiceMode (const Patch& patch)
{
    if (whole (patch[P::mono]) != 0)
        return 0;

    return whole (patch[P::legato]) != 0 ? 1 : 2;
}

//==============================================================================
float GraderRun::normaliseValue (int p, float value) const
{
    const auto& row = kParameterSkews[(size_t) p];

    // A row whose skew and centre are both -1 marks a linear knob, and its value is returned
    // unchanged.
    if ((int) row.skew == -1 && (int) row.centre == -1)
        return value;

    const auto lo = rangeMinimum (p);
    const auto span = rangeSpan (p);
    const auto k = (float) getParameterSkew (p);
    // The value's share of the range is raised to the skew. With minimum 0, span 10000 and skew
    // 0.5, a value of 2500 becomes 10000 × 0.25^0.5 = 5000.
    return lo + span * std::pow (std::abs (value - lo) / span, k);
}

float GraderRun::valueToStep (int p, float value) const
{
    const auto& steps = knobSteps[(size_t) p];
    // The step index is the number of grid steps strictly below the value. With steps 0, 0.25 and
    // 0.5, a value of 0.3 gives 2 and 0.25 gives 1; an empty grid gives 0 for any value.
    return (float) std::count_if (steps.begin(), steps.end(), [value] (float step) { return step < value; });
}

// The position at which a parameter does nothing; closeness, sliderWeight, fartherPatch and the
// token-weight rules all measure from it.
float GraderRun::neutralValue (int p, int s) const
{
    switch (p)
    {
        case P::cutoff: return whole (hidden[P::filterType]) == 1 ? rangeMaximum (p) : rangeMinimum (p);
        // For osc 1 the neutral mix is the top of the range, in line with isParameterActive, where
        // a mix above 0.99 silences osc 1.
        case P::oscMix: return s == G::osc1Sec ? rangeMaximum (p) : rangeMinimum (p);
        // Decay and sustain stages are neutral at their maximum.
        case P::dFilEnv: case P::sFilEnv: case P::rFilEnv: case P::dAmpEnv: case P::sAmpEnv: return rangeMaximum (p);
        case P::mainVol: return normaliseValue (p, -2.0f);
        case P::rAmpEnv: return normaliseValue (p, 15.0f);
        case P::noise: return 0.0f;
        default: return rangeMinimum (p);
    }
}

// The distance at which closeness reaches zero credit. For fm and the step-compared parameters it
// is a count of knob steps, because their values arrive as step indices; the rest use the range
// span.
float GraderRun::parameterSpan (int p)
{
    switch (p)
    {
        case P::osc1Fine: case P::osc2Fine: return 30.0f;
        case P::fm: case P::mEnvAmt: return 6.0f;
        case P::subVol: return 82.0f;
        case P::noise: return 5.0f;
        case P::porta: case P::chorusRate: case P::chorusMix: case P::reverbSize: return 4.0f;
        case P::distAmt: return 2.0f;
        case P::phaserFeed: case P::delayMix: return 3.0f;
        default: return rangeSpan (p);
    }
}

// Distances are divided by this before they are set against the span. A tolerance below 1 makes a
// parameter stricter and one above 1 more lenient; for cutoff, a gap of 0.09 becomes 0.2.
float GraderRun::tolerance (int p)
{
    switch (p)
    {
        case P::osc2Semi: return 0.14f;
        case P::osc1Fine: case P::osc2Fine: return 0.75f;
        case P::fm: return 0.6f;
        case P::cutoff: return 0.45f;
        case P::aFilEnv: case P::dFilEnv: case P::sFilEnv: case P::rFilEnv: return 0.6f;
        case P::aAmpEnv: case P::dAmpEnv: case P::sAmpEnv: return 0.6f;
        case P::rAmpEnv: return 0.7f;
        case P::aModEnv: case P::dModEnv: return 0.6f;
        case P::lfoRate: return 0.35f;
        case P::porta: return 0.9f;
        case P::unisonDetune: return 0.8f;
        case P::phaserFeed: return 1.3f;
        case P::phaserMix: return 1.9f;
        case P::chorusRate: return 0.9f;
        case P::chorusMix: return 0.9f;
        case P::delayTime: return 0.35f;
        case P::delaySpread: return 0.666f;
        case P::reverbSize: return 0.9f;
        case P::reverbMix: return 0.5f;
        default: return 1.0f;
    }
}

// Parameters whose neutral value means the effect is absent, so closeness gives a non-primary user
// value left there no credit.
bool GraderRun::isNeutralZero (int p)
{
    switch (p)
    {
        case P::osc2Semi: case P::osc1Fine: case P::osc2Fine: case P::fm: case P::subVol: case P::noise:
        case P::key: case P::cutoff: case P::res: case P::aFilEnv: case P::sFilEnv: case P::rFilEnv:
        case P::fEnvAmt: case P::aAmpEnv: case P::sAmpEnv: case P::rAmpEnv: case P::lfoAmt: case P::porta:
        case P::mwAmt: case P::velAmt: case P::unisonSpread: case P::mainVol: case P::distAmt:
        case P::phaserMix: case P::chorusMix: case P::delaySpread: case P::delayMix: case P::reverbMix:
            return true;
        default:
            return false;
    }
}

// These parameters are compared by their index on the knob's step grid rather than by their
// normalised value.
bool GraderRun::isStepCompared (int p)
{
    switch (p)
    {
        case P::noise: case P::mEnvAmt: case P::porta: case P::distAmt: case P::phaserFeed:
        case P::chorusRate: case P::chorusMix: case P::delayMix: case P::reverbSize:
            return true;
        default:
            return false;
    }
}

// Returns the patch whose normalised value lies farther from neutral; on a tie the user's patch is
// returned.
const GraderRun::Patch& GraderRun::fartherPatch (int p, int s) const
{
    const auto n = neutralValue (p, s);
    const auto h = std::abs (normaliseValue (p, hidden[(size_t) p]) - n);
    const auto u = std::abs (normaliseValue (p, user[(size_t) p]) - n);
    return h > u ? hidden : user;
}

// Credit falls linearly from w to zero as the tolerance-scaled distance grows to the span. With w
// 2, span 30, tolerance 0.75 and a gap of 9, the distance is 12 and the credit is 2 − 12/30 × 2 =
// 1.2.
float GraderRun::closeness (int s, int p, float w, float h, float u) const
{
    // Equal values match in full, also when both sit at the neutral value.
    if (std::abs (h - u) < 0.001f)
        return w;

    // A user value left at an absent-meaning neutral earns nothing when the hidden value differs,
    // unless the parameter is primary.
    if (std::abs (u - neutralValue (p, s)) < 0.001f && isNeutralZero (p) && ! primary[(size_t) p])
        return 0.0f;

    const auto span = parameterSpan (p);
    const auto d = std::abs (h - u) / tolerance (p);
    return w - std::min (span, d) / span * w;
}

// Scales an envelope time by how far the farther patch's stage lies from neutral: its share of the
// range is doubled and capped at 1. Attack is not doubled, and an amp attack whose whole value is
// 2 keeps only 0.05.
float GraderRun::envelopeTimeFactor (int p, int s) const
{
    const auto& q = fartherPatch (p, s);
    auto b = 2.0f;

    if (p == P::aAmpEnv)
    {
        if (whole (q[P::aAmpEnv]) == 2)
            return 0.05f;

        b = 1.0f;
    }

    return std::min (1.0f, std::abs (normaliseValue (p, q[(size_t) p]) - neutralValue (p, s)) / rangeSpan (p) * b);
}

// Rates and times keep their full weight, so their credit rests on closeness alone.
float GraderRun::sliderWeight (int s, int p, float h, float u) const
{
    switch (p)
    {
        case P::lfoRate: case P::chorusRate: case P::delayTime:
            return weight (p);

        case P::aFilEnv: case P::dFilEnv: case P::rFilEnv: case P::aAmpEnv:
        case P::dAmpEnv: case P::rAmpEnv: case P::aModEnv: case P::dModEnv:
            // A filter release weighs nothing when the hidden amp release's whole value is at most
            // 15, the same bound isParameterActive uses. Each decay weighs nothing when whole
            // gives nonzero for the user's sustain but zero for the hidden one.
            if (p == P::rFilEnv && whole (hidden[P::rAmpEnv]) <= 15)
                return 0.0f;
            if (p == P::dAmpEnv && whole (user[P::sAmpEnv]) != 0 && whole (hidden[P::sAmpEnv]) == 0)
                return 0.0f;
            if (p == P::dFilEnv && whole (user[P::sFilEnv]) != 0 && whole (hidden[P::sFilEnv]) == 0)
                return 0.0f;
            return weight (p) * envelopeTimeFactor (p, s);

        default:
            break;
    }

    const auto n = neutralValue (p, s);
    // Other sliders weigh by the larger of the two distances from neutral over the span, so a
    // parameter near neutral in both patches counts little.
    auto g = std::max (std::abs (h - n), std::abs (u - n)) / parameterSpan (p);

    if (p == P::delaySpread || p == P::unisonSpread)
        g = std::min (1.0f, g / tolerance (p));

    if (p == P::delayFeed || p == P::reverbSize || p == P::phaserFeed)
        return 1.0f + g * (weight (p) - 1.0f);

    return weight (p) * g;
}

// Whole values 1, 4 and 5 map to saw, triangle and sine. Any other value is read as a pulse and
// classed by its width, taken from osc1PW for osc1Wave and from osc2PW for any other parameter.
int GraderRun::waveClass (int p, const Patch& patch) const
{
    switch (whole (patch[(size_t) p]))
    {
        case 1: return sawClass;
        case 4: return triangleClass;
        case 5: return sineClass;
        default: break;
    }

    const auto width = patch[p == P::osc1Wave ? P::osc1PW : P::osc2PW];

    if (width > kPulseWidthSquare)
        return squareClass;

    return width < kPulseWidthThin ? thinPulseClass : mediumPulseClass;
}

// Both inputs are normalised cutoffs. When the filter types match, the larger openness and the
// larger closedness of the two patches are used; otherwise only the hidden patch's values count.
float GraderRun::filterWeightFactor (float h, float u) const
{
    const auto closedness = [] (float v) { return v / kCutoffMaximum; };
    const auto openness = [] (float v) { return std::abs (v - kCutoffMaximum) / kCutoffMaximum; };

    float lo, hi;

    if (std::abs (hidden[P::filterType] - user[P::filterType]) < 0.001f)
    {
        lo = std::max (openness (h), openness (u));
        hi = std::max (closedness (h), closedness (u));
    }
    else
    {
        lo = openness (h);
        hi = closedness (h);
    }

    // Closedness is raised to 1/0.45, about 2.22, so 0.5 becomes about 0.21. Filter type 1 uses
    // openness, type 3 uses this power, and every other type uses their mean.
    const auto p = std::pow (hi, 1.0f / tolerance (P::cutoff));

    switch (whole (hidden[P::filterType]))
    {
        case 1: return lo;
        case 3: return p;
        default: return (p + lo) / 2.0f;
    }
}

float GraderRun::detune (const Patch& patch) const
{
    // Detune is the gap between the two normalised fine tunes, and it is never negative.
    return std::abs (normaliseValue (P::osc1Fine, patch[P::osc1Fine]) - normaliseValue (P::osc2Fine, patch[P::osc2Fine]));
}

//==============================================================================
GraderRun::Comparison GraderRun::compareParameter (int s, int p)
{
    // This runs first, so every comparison below reads the weight after any coupling in the
    // section has scaled it.
    scaleCoupledWeights (s, p);

    // A parameter with a modulation in play is compared as a base and a sweep together, and none
    // of the rules below apply to it.
    if (linkedParameter (p).modulation >= 0)
        return compareWithModulation (s, p);

    switch (p)
    {
        case P::osc1Wave: case P::osc2Wave: return compareOscWave (p);
        case P::osc2Semi: return compareOsc2Semi (s);
        case P::osc1Fine: return compareFineTune();
        case P::start: return compareStart (s);
        case P::subWave: return compareSubWave();
        case P::cutoff: return compareCutoff (s);
        case P::mono: return compareVoiceMode();
        case P::fm:
        {
            const auto h = valueToStep (P::fm, hidden[P::fm]);
            const auto u = valueToStep (P::fm, user[P::fm]);
            return { closeness (s, P::fm, weight (P::fm), h, u), weight (P::fm) };
        }
        // Pulse widths earn and risk nothing here, because waveClass already folds them into the
        // wave comparison.
        case P::osc1PW: case P::osc2PW:
            return {};
        default:
            break;
    }

    if (isChoiceParameter (p))
        return compareChoice (p);

    return compareSlider (s, p);
}

GraderRun::Comparison GraderRun::compareChoice (int p) const
{
    auto w = weight (p);

    // The pitch-bend range counts a quarter of its weight, or nothing when its hidden whole value
    // is 3 and it is not primary.
    if (p == P::pbRange)
        w = whole (hidden[P::pbRange]) == 3 && ! primary[P::pbRange] ? 0.0f : w * 0.25f;

    if (parameterMatches (p))
        return { w, w };

    // A wrong unison voice setting still earns half of its weight.
    return { p == P::unisonVoice ? 0.5f * weight (P::unisonVoice) : 0.0f, w };
}

GraderRun::Comparison GraderRun::compareSlider (int s, int p) const
{
    const auto stepped = isStepCompared (p);
    // Step-compared parameters pass grid indices, not values, to sliderWeight and closeness.
    const auto h = stepped ? valueToStep (p, hidden[(size_t) p]) : normaliseValue (p, hidden[(size_t) p]);
    const auto u = stepped ? valueToStep (p, user[(size_t) p]) : normaliseValue (p, user[(size_t) p]);

    auto c = sliderWeight (s, p, h, u);

    if (p == P::porta)
        c *= 0.5f;
    else if (p == P::mainVol)
        c *= 0.25f;

    const auto m = closeness (s, p, c, h, u);

    // Rates and times skip the token-weight rule below.
    if (p == P::lfoRate || p == P::chorusRate || p == P::delayTime)
        return { m, c };

    // A primary parameter left at neutral in the hidden patch and matched earns a token weight.
    // Noise is judged by its step index, as it is compared.
    const auto hiddenPosition = p == P::noise ? h : normaliseValue (p, hidden[(size_t) p]);

    if (std::abs (hiddenPosition - neutralValue (p, s)) < 0.001f && primary[(size_t) p] && parameterMatches (p))
        return { 1.0f, 1.0f };

    return { m, c };
}

GraderRun::Comparison GraderRun::compareOscWave (int p)
{
    // The distortion cut is written into the stored weight, so a second call cuts it again and
    // later rules read the reduced value.
    if (hidden[P::distAmt] > 0.001f)
        weight (p) *= kDistortedWaveShare;

    const auto w = weight (p);
    const auto cU = waveClass (p, user);
    const auto cH = waveClass (p, hidden);

    // With FM or ring on, credit needs the same class and an exact match of the other oscillator's
    // wave. Matching sines under FM drop out of the comparison entirely.
    if (hidden[P::fm] > 0.01f || whole (hidden[P::ring]) != 0)
    {
        const auto other = p == P::osc1Wave ? P::osc2Wave : P::osc1Wave;

        if (cU == cH && parameterMatches (other))
        {
            if (cU == sineClass && hidden[P::fm] > 0.01f)
                return {};

            return { w, w };
        }

        return { 0.0f, w };
    }

    if (cU == cH)
        return { w, w };

    // When the hidden LFO destination's whole value is 5, any class except saw earns full credit,
    // even when the classes differ.
    if (whole (hidden[P::lfoDest]) == 5)
        return { cU == sawClass ? 0.0f : w, w };

    const auto isSmooth = [] (int c) { return c == triangleClass || c == sineClass; };

    // Under sync, a mismatch earns 0.38 of the weight unless either wave is triangle or sine.
    if (whole (hidden[P::sync]) != 0)
        return { isSmooth (cU) || isSmooth (cH) ? 0.0f : 0.38f * w, w };

    // Within the pulse family, saw included, a mismatch involving a square earns a quarter of the
    // weight and any other mismatch earns 0.38.
    if (isPulseFamily (cU) && isPulseFamily (cH))
        return { cU == squareClass || cH == squareClass ? 0.25f * w : 0.38f * w, w };

    if (isSmooth (cU) && isSmooth (cH))
        return { 0.38f * w, w };

    return { 0.0f, w };
}

GraderRun::Comparison GraderRun::compareOsc2Semi (int s) const
{
    const auto h = hidden[P::osc2Semi];
    const auto u = user[P::osc2Semi];
    const auto sH = whole (h);
    const auto sU = whole (u);
    const auto w = weight (P::osc2Semi);
    const auto synced = whole (hidden[P::sync]) != 0;

    // When the whole semitones are equal, a shared 0 earns and risks nothing and any other shared
    // value counts in full. Under sync, the weight comes from sliderWeight on the raw values
    // instead.
    if (sH == sU)
    {
        auto c = sH == 0 ? 0.0f : w;

        if (synced)
            c = sliderWeight (s, P::osc2Semi, h, u);

        return { c, c };
    }

    if (synced)
    {
        // Under sync, a user at 0 or at an octave or fifth earns nothing when the hidden interval
        // differs.
        if (sU == 0 || isOctaveOrFifth (sU))
            return { 0.0f, w };

        const auto c = sliderWeight (s, P::osc2Semi, h, u);
        return { closeness (s, P::osc2Semi, c, h, u), c };
    }

    if (hidden[P::fm] > 0.01f || whole (hidden[P::ring]) != 0)
        return { std::abs (h - u) < 0.001f ? w : closeness (s, P::osc2Semi, w, h, u), w };

    // Otherwise, only a user octave or fifth less than 8 semitones from a nonzero hidden interval
    // earns half, and 7 on either side is excluded. Hidden 5 with user 12 earns half the weight;
    // hidden 7 with user 12 earns nothing.
    const auto nearInterval = isOctaveOrFifth (sU) && sH != 0 && sH != 7 && sU != 7 && std::abs (sH - sU) < 8;
    return { nearInterval ? 0.5f * w : 0.0f, w };
}

GraderRun::Comparison GraderRun::compareFineTune() const
{
    const auto dH = detune (hidden);
    const auto dU = detune (user);

    // The (int) casts truncate, so when both detunes are below 1 the comparison drops out.
    if ((int) dH <= 0 && (int) dU <= 0)
        return {};

    const auto t = tolerance (P::osc1Fine);
    // The stake grows from 1 to the full weight as the larger detune approaches 45, which is 60 ×
    // 0.75. A detune of 22.5 gives 1 + 0.5 × (weight − 1).
    const auto c = 1.0f + std::min (1.0f, std::max (dH, dU) / kMaximumDetuneCents / t) * (weight (P::osc1Fine) - 1.0f);

    // A user without detune earns nothing.
    if ((int) dU == 0)
        return { 0.0f, c };

    // Credit falls linearly with the gap between the two detunes and reaches zero at a gap of 45.
    return { c - std::min (kMaximumDetuneCents, std::abs (dH - dU) / t) / kMaximumDetuneCents * c, c };
}

// Sets the start weight in place for the section in hand, so the stored value depends on which
// section compared it last. Outside the two cases below, the stake is 0 and the stored weight is
// left as it was.
GraderRun::Comparison GraderRun::compareStart (int s)
{
    const auto dH = detune (hidden);
    float c = 0.0f;

    if (s == G::fineSec && (int) dH > 0)
    {
        weight (P::start) = 0.25f * compareFineTune().compared;
        // The smaller the hidden detune, the more the switch counts: a detune of 30 gives 0.51 of
        // the start weight.
        c = std::abs (1.01f - dH / kMaximumDetuneCents) * weight (P::start);
    }
    else if (s == G::uniSec && whole (hidden[P::unisonOn]) != 0)
    {
        if (whole (hidden[P::unisonVoice]) == 2)
        {
            weight (P::start) = 0.5f * weight (P::unisonVoice);
            c = weight (P::start);
        }
        else
        {
            const auto detuneWeight = sliderWeight (G::uniSec, P::unisonDetune,
                                                    normaliseValue (P::unisonDetune, hidden[P::unisonDetune]),
                                                    normaliseValue (P::unisonDetune, user[P::unisonDetune]));
            weight (P::start) = 0.25f * detuneWeight;
            // The unison detune, 0.001..0.5, so the factor stays within 0..1.
            c = std::abs (1.0f - 2.0f * hidden[P::unisonDetune]) * weight (P::start);
        }
    }

    // The switch earns its stake only on an exact match.
    return { std::abs (user[P::start] - hidden[P::start]) < 0.001f ? c : 0.0f, c };
}

GraderRun::Comparison GraderRun::compareSubWave()
{
    // As in compareOscWave, the cut compounds on repeated calls.
    if (hidden[P::distAmt] > 0.001f)
        weight (P::subWave) *= kDistortedWaveShare;

    const auto w = weight (P::subWave);

    if (std::abs (user[P::subWave] - hidden[P::subWave]) < 0.001f)
        return { w, w };

    // A different sub wave still earns half when amountValue gives both patches the same sub
    // level.
    const auto sameLevel = std::abs (amountValue (G::subSec, P::subVol, user) - amountValue (G::subSec, P::subVol, hidden)) < 0.001f;
    return { sameLevel ? 0.5f * w : 0.0f, w };
}

GraderRun::Comparison GraderRun::compareCutoff (int s) const
{
    const auto h = hidden[P::cutoff];
    const auto u = user[P::cutoff];
    const auto c = filterWeightFactor (normaliseValue (P::cutoff, h), normaliseValue (P::cutoff, u)) * weight (P::cutoff);

    const auto stepH = valueToStep (P::cutoff, h);
    const auto stepU = valueToStep (P::cutoff, u);
    // The loss is the step gap divided by the tolerance, or by 0.55 for filter type 3 when both
    // values are below 0.53 or both are above 0.71.
    const auto d = std::abs (stepH - stepU);
    const auto bothLow = h < 0.53f && u < 0.53f;
    const auto bothHigh = h > 0.71f && u > 0.71f;
    const auto x = whole (hidden[P::filterType]) == 3 && (bothLow || bothHigh) ? d / 0.55f : d / tolerance (P::cutoff);

    // The loss is capped at 8 and taken in eighths: a gap of 2 steps gives 2/0.45 ≈ 4.44, a loss
    // of about 0.56 of the stake.
    auto m = std::min (8.0f, x) * 0.125f;
    const auto topStep = (float) knobSteps[P::cutoff].size() - 1.0f;

    // A single step next to the top step costs a fixed 0.24, whatever the tolerance.
    if (d == 1.0f && (stepH == topStep || stepU == topStep))
        m = 0.24f;

    Comparison result { c - c * m, c };

    // A hidden cutoff left at neutral and matched earns a token 0.12 of the weight, which replaces
    // the result. This does not apply when the LFO destination is flagged and osc1Fine is not.
    if ((! isFlagSet (P::lfoDest) || isFlagSet (P::osc1Fine))
        && std::abs (h - neutralValue (P::cutoff, s)) < 0.001f && parameterMatches (P::cutoff))
        result = { 0.12f * weight (P::cutoff), 0.12f * weight (P::cutoff) };

    return result;
}

GraderRun::Comparison GraderRun::compareVoiceMode() const
{
    // Mono counts only when primary and otherwise drops out; legato always counts in full. In poly
    // the user may have more voices, but each missing voice costs one unit plus 0.05: a weight of
    // 3 with one voice fewer earns 1.95, and a weight of 1 earns nothing.
    const auto w = weight (P::mono);
    const auto mH = voiceMode (hidden);
    const auto mU = voiceMode (user);

    if (mH != mU)
        return { 0.0f, w };

    if (mH == 0)
        return primary[P::mono] ? Comparison { w, w } : Comparison {};

    if (mH == 1)
        return { w, w };

    const auto diff = (float) (whole (user[P::voiceCount]) - whole (hidden[P::voiceCount]));
    return { diff >= 0.0f ? w : std::max (0.0f, w + diff - 0.05f), w };
}
