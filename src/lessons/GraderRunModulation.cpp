/*
 * compareWithModulation measures a parameter as two weighted components, its resting value and the
 * reach of its modulation. linkedParameter first picks the modulation from the hidden patch, and
 * modulationRange turns each patch into a low and a high bound. scaleCoupledWeights reruns that
 * comparison on the section's base, so the section's other parameters grow with the base's total
 * weight. Once a section is scored, adjustSection routes it to adjustAmount or adjustThickening,
 * which scale its weight, coverage or score. Most steps write the weights or sections in place, so
 * the order of calls matters.
 */
#include "lessons/GraderRun.h"
#include "lessons/GraderValues.h"

#include <algorithm>
#include <cmath>

/*  What makes a parameter heard, and how much: four parameters are compared
    together with the modulation that sweeps them (cutoff with the filter
    envelope or the LFO, and others); the other parameters of their sections
    follow the base's weight; each section is scaled by how strongly its
    amount parameters act in the two patches; and the three ways of thickening
    a sound (detuned oscillators, unison, chorus) are judged as one choice.
*/

namespace
{
using P = SynthParameter;
using G = PatchGrader;
using namespace graderValues;

// envelopeShapeFactor divides normalised envelope times by this.
constexpr float kEnvelopeTimeMaximum = 10000.0f;
// amountValue divides the fm amount by this and scales the mod envelope's reach to it.
constexpr float kFmMaximum = 1700.0f;
// The span used for osc2Semi when the hidden LFO destination's whole value is 4, both for the
// swing and for the comparison.
constexpr float kPitchOsc2LfoSpan = 14.0f;
constexpr float kAmountFloor = 0.0001f;

// The LFO's swing on the main volume is measured as a gain factor around the set level.
float volumeLfoSpan() { return std::pow (10.0f, 0.3f); }
} // namespace

float GraderRun::amountRatio (float a, float b)
{
    // Two amounts that both leave the section silent agree fully.
    if (a < kAmountFloor && b < kAmountFloor)
        return 1.0f;

    // Otherwise the result is the smaller amount over the larger: 0.2 against 0.5 gives 0.4, and
    // one amount at 0 against another above the floor gives 0.
    return std::min (a, b) / std::max (a, b);
}

//==============================================================================
GraderRun::Link GraderRun::linkedParameter (int p) const
{
    // Only the hidden patch's destinations are read; a user who routes elsewhere is caught by the
    // distances in compareWithModulation.
    const auto lfoDest = whole (hidden[P::lfoDest]);

    switch (p)
    {
        case P::cutoff:
            // The filter envelope takes precedence over the LFO for cutoff, and the mod envelope
            // takes precedence over the LFO for osc2Semi.
            if (hidden[P::fEnvAmt] > 0.01f || whole (hidden[P::velDest]) == 4)
                return { G::cutoffSec, P::fEnvAmt };
            return { G::cutoffSec, lfoDest == 9 ? (int) P::lfoAmt : -1 };

        case P::mainVol:
            return { G::aEnvSec, lfoDest == 8 ? (int) P::lfoAmt : -1 };

        case P::osc2Semi:
            if (whole (hidden[P::mEnvDest]) == 3)
                return { G::syncSec, P::mEnvAmt };
            return { G::syncSec, lfoDest == 4 ? (int) P::lfoAmt : -1 };

        case P::fm:
            return { G::fmSec, whole (hidden[P::mEnvDest]) == 5 ? (int) P::mEnvAmt : -1 };

        default:
            // Any other parameter has no section and no modulation.
            return {};
    }
}

GraderRun::Range GraderRun::modulationRange (int m, int p, const Patch& x) const
{
    const auto value = x[(size_t) p];

    if (m == P::fEnvAmt)
    {
        // The filter envelope reaches from the value up to the value plus its amount, plus velAmt
        // when velDest's whole value is 4, capped at the range maximum.
        auto top = value + x[P::fEnvAmt];

        if (whole (x[P::velDest]) == 4)
            top += x[P::velAmt];

        return { value, std::min (rangeMaximum (p), top) };
    }

    // The mod envelope adds its amount as a share of the range maximum, with no cap.
    if (m == P::mEnvAmt)
        return { value, value + rangeMaximum (p) * x[P::mEnvAmt] };

    const auto lfoDest = whole (hidden[P::lfoDest]);
    // An LFO swings half its amount times c to either side of the centre, with the destination
    // read from the hidden patch for both patches. lfoAmt 0.5 on osc2Semi 7 gives 3.5 to 10.5; for
    // destination 8 the centre is converted from decibels to gain.
    const auto c = lfoDest == 8 ? volumeLfoSpan() : lfoDest == 4 ? kPitchOsc2LfoSpan : rangeSpan (p);
    const auto d = x[P::lfoAmt] * c * 0.5f;
    const auto centre = lfoDest == 8 ? std::pow (10.0f, value / 20.0f) : value;
    return { centre - d, centre + d };
}

GraderRun::Comparison GraderRun::compareWithModulation (int s, int p)
{
    const auto link = linkedParameter (p);
    const auto m = link.modulation;
    const auto rH = modulationRange (m, p, hidden);
    const auto rU = modulationRange (m, p, user);
    const auto lfoDest = whole (hidden[P::lfoDest]);

    auto span = rangeSpan (p);

    // This span is the gain of 6 dB, the same value volumeLfoSpan returns.
    if (m == P::lfoAmt && lfoDest == 8)
        span = std::pow (10.0f, 6.0f / 20.0f);
    else if (m == P::lfoAmt && lfoDest == 4)
        span = kPitchOsc2LfoSpan;

    // The modulation's weight is reset to the base's on every call, while the envelope branch
    // below then scales weight (p) again on each call.
    weight (m) = weight (p);

    float a = 0.0f, b = 0.0f;

    if (m == P::lfoAmt)
    {
        const auto n = neutralValue (P::lfoAmt, link.section);
        // An LFO gives both components the base weight scaled by the larger amount's distance from
        // neutral; filter type 4 uses the full weight.
        auto g = std::max (std::abs (hidden[P::lfoAmt] - n), std::abs (user[P::lfoAmt] - n));

        if (p == P::cutoff && whole (hidden[P::filterType]) == 4)
            g = 1.0f;

        a = b = weight (p) * g;
    }
    else
    {
        const auto envelope = m == P::fEnvAmt ? G::fEnvSec : G::mEnvSec;
        // The base weight follows the envelope's shape, and the modulation weight follows its
        // decay span.
        weight (p) *= envelopeShapeFactorOrOne (envelope);
        weight (m) *= envelopeSpanFactor (envelope);

        if (p == P::fm)
        {
            a = weight (P::fm);
            b = weight (m);
        }
        else if (p == P::cutoff)
        {
            // Filter type 3 judges the top of each sweep; every other type judges its bottom.
            const auto highEnd = whole (hidden[P::filterType]) == 3;
            const auto q = filterWeightFactor (highEnd ? rH.high : rH.low, highEnd ? rU.high : rU.low);
            a = weight (P::cutoff) * q;
            b = weight (m) * q;
        }
        else
        {
            const auto n = neutralValue (p, s);
            // The resting value weighs by its larger distance from neutral, and the sweep weighs
            // by the wider of the two swings, each over the span.
            a = weight (p) * std::max (std::abs (rH.low - n), std::abs (rU.low - n)) / span;
            b = weight (m) * std::max (std::abs (rU.high - rU.low), std::abs (rH.high - rH.low)) / span;
        }
    }

    auto d0 = std::abs (rH.low - rU.low);
    auto d1 = std::abs (rH.high - rU.high);

    if (p == P::cutoff && m == P::fEnvAmt)
        d0 = std::abs (valueToStep (P::cutoff, rH.low) - valueToStep (P::cutoff, rU.low)) * 0.125f * span;

    // A user who routes the mod envelope elsewhere loses the sweep component; routing the LFO
    // elsewhere loses both components.
    if (m == P::mEnvAmt && whole (hidden[P::mEnvDest]) != whole (user[P::mEnvDest]))
        d1 = span;

    if (m == P::lfoAmt && lfoDest != whole (user[P::lfoDest]))
        d0 = d1 = span;

    Comparison result;

    // Each component loses credit in proportion to its distance over the span, after tolerance
    // scaling except for the LFO and osc2Semi. A weight of 2 at a quarter of the span keeps 1.5.
    for (auto [componentWeight, distance] : { std::pair { a, d0 }, std::pair { b, d1 } })
    {
        if (m != P::lfoAmt && p != P::osc2Semi)
            distance /= tolerance (p);

        distance = std::min (distance, span);
        result.compared += componentWeight;
        result.matched += componentWeight - distance / span * componentWeight;
    }

    return result;
}

void GraderRun::scaleCoupledWeights (int s, int p)
{
    int base = -1;

    // Returns early for a section without a base, for the base itself, and when the base has no
    // modulation.
    switch (s)
    {
        case G::cutoffSec: base = P::cutoff; break;
        case G::aEnvSec: base = P::mainVol; break;
        case G::syncSec: base = P::osc2Semi; break;
        case G::fmSec: base = P::fm; break;
        default: return;
    }

    const auto m = linkedParameter (base).modulation;

    if (p == base || m < 0)
        return;

    // Called only for its effect on the stored weights; the result is discarded.
    compareWithModulation (s, base);

    const auto total = weight (m) + weight (base);

    // Scales weight (p) up, never down, by the base pair's total over the base's own weight: a
    // total of 3 against a base weight of 2 multiplies it by 1.5.
    if (total > baseWeight (base))
        weight (p) *= total / baseWeight (base);
}

//==============================================================================
float GraderRun::amountValue (int s, int a, const Patch& x) const
{
    // The delay mix is taken as a step index and every other amount is normalised; d is its share
    // of parameterSpan above the range minimum. Each section case then says how strongly that
    // amount sounds.
    const auto v = a == P::delayMix ? valueToStep (P::delayMix, x[P::delayMix]) : normaliseValue (a, x[(size_t) a]);
    const auto d = (v - rangeMinimum (a)) / parameterSpan (a);

    switch (s)
    {
        case G::osc1Sec:
            // Osc 1's strength falls as the mix rises, in line with its neutral mix at the top.
            return 1.0f - d;

        case G::fmSec:
            if (a == P::oscMix)
                return 1.0f - d;

            if (a == P::fm)
            {
                // When the hidden mEnvDest's whole value is 5, the envelope's reach replaces the
                // static amount in proportion to the span factor. With a factor of 1, the result
                // is simply mEnvAmt.
                const auto z = whole (hidden[P::mEnvDest]) == 5
                                   ? (x[P::mEnvAmt] * kFmMaximum - x[P::fm]) * envelopeSpanFactor (G::mEnvSec)
                                   : 0.0f;
                return (x[P::fm] + z) / kFmMaximum;
            }

            return d;

        case G::subSec:
        {
            // No sub steps means silence. Otherwise a base of 1 for sub wave 2, or 0.5 for any
            // other wave, grows by 0.5 per step after the first, up to three steps; sub wave 2 at
            // step 3 gives 2.
            const auto k = (int) valueToStep (P::subVol, x[P::subVol]);

            if (k == 0)
                return 0.0f;

            const auto base = whole (x[P::subWave]) == 2 ? 1.0f : 0.5f;
            return base + 0.5f * (float) (std::min (k, 3) - 1);
        }

        case G::fEnvSec:
        {
            const auto c = x[P::cutoff];
            auto f = c + x[P::fEnvAmt];

            if (whole (x[P::velDest]) == 4)
                f += x[P::velAmt];

            // The square root of the headroom the envelope opens above the cutoff, as a share of
            // the maximum: a quarter of the maximum gives 0.5.
            auto g = std::sqrt (std::max (0.0f, std::min (f, kCutoffMaximum) - c) / kCutoffMaximum);

            // When both patches share a velDest whose hidden whole value is 4, half the velocity
            // amount is added, capped at 1.
            if (whole (hidden[P::velDest]) == 4 && std::abs (hidden[P::velDest] - user[P::velDest]) < 0.001f)
                g = std::min (1.0f, 0.5f * x[P::velAmt] + g);

            return g;
        }

        case G::mEnvSec:
            return x[P::mEnvDest] > 1.0f ? x[P::mEnvAmt] : 0.0f;

        case G::lfoSec:
        {
            // The LFO counts only with a destination above 1.
            if (x[P::lfoDest] <= 1.0f)
                return 0.0f;

            const auto amount = x[P::lfoAmt];
            const auto lfoDest = whole (hidden[P::lfoDest]);

            // When both patches share a wheel destination whose hidden whole value is 4, the wheel
            // amount is added to the LFO amount, capped at 1.
            if (whole (hidden[P::mwDest]) == 4 && std::abs (hidden[P::mwDest] - user[P::mwDest]) < 0.001f)
                return std::min (1.0f, x[P::mwAmt] + amount);

            // Small amounts on destinations 8 and 10 are curved down: 0.5 becomes about 0.19.
            if ((lfoDest == 8 && amount < 0.99f) || (lfoDest == 10 && amount < 0.51f))
                return std::max (0.0f, std::pow (amount, 2.4f));

            return amount;
        }

        case G::mwSec:
        {
            if (whole (x[P::mwDest]) != 2)
                return d;

            const auto wheelOpensFully = hidden[P::cutoff] + hidden[P::mwAmt] > 0.95f;
            // In the user's patch, a wheel that overshoots a hidden wheel already reaching 0.95 is
            // held to the hidden amount. Any wheel that passes 0.95 together with the cutoff
            // counts only the headroom left.
            const auto m = isUser (x) && wheelOpensFully && user[P::mwAmt] > hidden[P::mwAmt] ? hidden[P::mwAmt] : d;
            return x[P::cutoff] + m > 0.95f ? kCutoffMaximum - x[P::cutoff] : m;
        }

        case G::velSec:
        {
            const auto dest = whole (x[P::velDest]);

            // Destination 2 counts half.
            if (dest == 2)
                return 0.5f * d;

            // Velocity on destinations 3 and 4 has the same cap on overshoot as the wheel.
            if ((dest == 3 || dest == 4) && isUser (x) && hidden[P::cutoff] + hidden[P::velAmt] > 0.95f
                && user[P::velAmt] > hidden[P::velAmt])
                return hidden[P::velAmt];

            return d;
        }

        default:
            return d;
    }
}

float GraderRun::envelopeSpanFactor (int s) const
{
    // Sections other than the two envelopes give 0. A filter sustain above 0.9 in either patch
    // gives 1; otherwise the longer decay adds half its normalised share of the span to 0.5,
    // capped at 1.
    int decay = -1;

    if (s == G::fEnvSec)
    {
        if (hidden[P::sFilEnv] > 0.9f || user[P::sFilEnv] > 0.9f)
            return 1.0f;

        decay = P::dFilEnv;
    }
    else if (s == G::mEnvSec)
    {
        decay = P::dModEnv;
    }
    else
    {
        return 0.0f;
    }

    const auto longer = std::max (hidden[(size_t) decay], user[(size_t) decay]);
    return std::min (1.0f, 0.5f + 0.5f * normaliseValue (decay, longer) / rangeSpan (decay));
}

float GraderRun::envelopeShapeFactor (int s) const
{
    constexpr float missing = -1.0f;
    // Each stage term is set only when its stage is flagged and in use. The result is the largest
    // term, never below 0, and with no term at all the -1 sentinel is returned.
    float attack = missing, sustain = missing, release = missing;

    const auto farther = [this, s] (int p) -> float { return fartherPatch (p, s)[(size_t) p]; };
    const auto distanceFromNeutral = [this, s, &farther] (int p)
    {
        return std::abs (normaliseValue (p, farther (p)) - neutralValue (p, s));
    };

    if (s == G::fEnvSec)
    {
        if (isFlagSet (P::aFilEnv) && (whole (hidden[P::aFilEnv]) > 0 || whole (user[P::aFilEnv]) > 0))
            attack = std::min (1.0f, 2.0f * distanceFromNeutral (P::aFilEnv) / kEnvelopeTimeMaximum);

        if (isFlagSet (P::sFilEnv) && hidden[P::sFilEnv] < 0.9f)
            sustain = 1.0f;

        if (isFlagSet (P::rFilEnv))
            release = 0.5f + 0.5f * std::abs (farther (P::rFilEnv) - neutralValue (P::rFilEnv, s)) / kEnvelopeTimeMaximum;
    }
    else if (s == G::aEnvSec)
    {
        if (isFlagSet (P::aAmpEnv) && (whole (hidden[P::aAmpEnv]) > 2 || whole (user[P::aAmpEnv]) > 2))
            attack = whole (farther (P::aAmpEnv)) == 2
                         ? 0.05f
                         : std::min (1.0f, distanceFromNeutral (P::aAmpEnv) / kEnvelopeTimeMaximum);

        if (isFlagSet (P::sAmpEnv) && (hidden[P::sAmpEnv] < 0.9f || user[P::sAmpEnv] < 0.9f))
            sustain = ((1.0f - normaliseValue (P::sAmpEnv, farther (P::sAmpEnv))) + 0.5f
                       + 0.5f * (1.0f - normaliseValue (P::dAmpEnv, farther (P::dAmpEnv)) / kEnvelopeTimeMaximum))
                      * 0.5f;

        if (isFlagSet (P::rAmpEnv) && (whole (hidden[P::rAmpEnv]) > 15 || whole (user[P::rAmpEnv]) > 15))
            release = normaliseValue (P::rAmpEnv, farther (P::rAmpEnv)) / kEnvelopeTimeMaximum;
    }
    else if (s == G::mEnvSec)
    {
        // The mod envelope always reports 1.
        sustain = 1.0f;
    }

    // A release that stands alone counts half.
    if (attack == missing && sustain == missing && release != missing)
        release *= 0.5f;

    if (attack == missing && sustain == missing && release == missing)
        return missing;

    return std::max ({ 0.0f, attack, sustain, release });
}

// With none of its terms at hand the shape says nothing, and counts as absent.
float GraderRun::envelopeShapeFactorOrOne (int s) const
{
    const auto f = envelopeShapeFactor (s);
    // The -0.9 test picks out the -1 sentinel, since every real factor is at least 0.
    return f < -0.9f ? 1.0f : f;
}

//==============================================================================
void GraderRun::adjustSection (int s)
{
    auto& section = sections[(size_t) s];

    switch (s)
    {
        // All three thickening sections run the same joint rule, and each call re-applies it to
        // whichever of them are not yet counted.
        case G::fineSec: case G::uniSec: case G::chorusSec:
            adjustThickening();
            return;

        case G::aEnvSec:
            // The amp section's coverage becomes its shape factor only when a stage, and not only
            // the main volume, is flagged.
            if (isFlagSet (P::aAmpEnv) || isFlagSet (P::dAmpEnv) || isFlagSet (P::sAmpEnv) || isFlagSet (P::rAmpEnv))
            {
                const auto f = envelopeShapeFactor (G::aEnvSec);

                if (f > -0.9f)
                    section.coverage = f;
            }
            return;

        case G::phaserSec: case G::reverbSec:
        {
            const auto mix = s == G::phaserSec ? P::phaserMix : P::reverbMix;
            const auto h = hidden[(size_t) mix], u = user[(size_t) mix];

            // A phaser or reverb that is on in one patch and off in the other scores nothing.
            if (std::abs (h - u) >= 0.001f && (h < 0.001f || u < 0.001f))
                section.score = 0.0f;
            return;
        }

        case G::osc1Sec: case G::osc2Sec: case G::syncSec: case G::ringSec:
            adjustAmount (s, P::oscMix);
            return;

        case G::fmSec:
            // FM is scaled by its own amount first and then by the mix.
            adjustAmount (s, P::fm);
            adjustAmount (s, P::oscMix);
            return;

        case G::subSec: adjustAmount (s, P::subVol); return;
        case G::fEnvSec: adjustAmount (s, P::fEnvAmt); return;
        case G::mEnvSec: adjustAmount (s, P::mEnvAmt); return;
        case G::lfoSec: adjustAmount (s, P::lfoAmt); return;
        case G::mwSec: adjustAmount (s, P::mwAmt); return;
        case G::velSec: adjustAmount (s, P::velAmt); return;
        case G::delaySec: adjustAmount (s, P::delayMix); return;
        default: return;
    }
}

void GraderRun::adjustAmount (int s, int a)
{
    auto& section = sections[(size_t) s];
    auto vH = amountValue (s, a, hidden);
    auto vU = amountValue (s, a, user);
    // The stronger of the two amounts scales the section, except for the mix, where the hidden
    // value is used.
    const auto t = vU > vH && a != P::oscMix ? vU : vH;

    switch (s)
    {
        case G::osc1Sec: case G::osc2Sec: case G::subSec: case G::fmSec:
            section.weight *= t;
            break;
        case G::syncSec: case G::ringSec:
            section.weight *= t;
            // Both sync and ring set the sync section's coverage to 1.
            sections[G::syncSec].coverage = 1.0f;
            break;
        case G::mEnvSec:
            // With a hidden mEnvDest whose whole value is 4, the coverage is replaced instead of
            // the weight being scaled.
            if (whole (hidden[P::mEnvDest]) == 4)
                section.coverage = envelopeSpanFactor (G::mEnvSec) * t;
            else
                section.weight *= t;
            break;
        case G::lfoSec:
        {
            const auto dest = whole (hidden[P::lfoDest]);
            (dest == 2 || dest == 10 ? section.coverage : section.weight) *= t;
            break;
        }
        case G::mwSec: case G::delaySec:
            section.coverage *= t;
            break;
        case G::velSec:
            section.coverage *= t;
            if (whole (hidden[P::velDest]) == 4)
                section.coverage *= envelopeShapeFactorOrOne (G::fEnvSec);
            break;
        default:
            break;
    }

    if (s == G::fEnvSec)
    {
        // The filter envelope overrides its coverage and stops here without the ratio. Its score
        // is zeroed when the amounts differ and one is off, unless velDest's hidden whole value is
        // 4.
        section.coverage = envelopeShapeFactorOrOne (G::fEnvSec) * t;

        if (! parameterMatches (P::fEnvAmt) && (hidden[P::fEnvAmt] < 0.001f || user[P::fEnvAmt] < 0.001f)
            && whole (hidden[P::velDest]) != 4)
            section.score = 0.0f;
        return;
    }

    if (s == G::delaySec)
    {
        const auto h = hidden[P::delayMix], u = user[P::delayMix];

        // A delay that is on in one patch and off in the other scores nothing.
        if ((h > 0.001f && u < 0.001f) || (u > 0.001f && h < 0.001f))
            section.score = 0.0f;
        return;
    }

    if (s == G::fmSec && a == P::fm)
    {
        // For fm, the score survives only if both waves match exactly; the ratio is left to the
        // later mix call.
        if (! parameterMatches (P::osc1Wave) || ! parameterMatches (P::osc2Wave))
            section.score = 0.0f;
        return;
    }

    const auto finesDiffer = whole (hidden[P::osc1Fine]) != whole (hidden[P::osc2Fine]);

    // Detuned oscillators where the user kept only one of them: the wave heard
    // still counts, at least as much as the section's coverage; never less than
    // the section earned (with a modulated osc2Semi the coverage is below 1).
    const auto keptOnlyOsc2 = s == G::osc1Sec && user[P::oscMix] > 0.99f && parameterMatches (P::osc2Wave);
    const auto keptOnlyOsc1 = s == G::osc2Sec && user[P::oscMix] < 0.01f && parameterMatches (P::osc1Wave);

    if (finesDiffer && (keptOnlyOsc2 || keptOnlyOsc1))
    {
        section.score = std::max (section.score, section.coverage);
        return;
    }

    const auto pitchByEnvelope = s == G::mEnvSec && whole (hidden[P::mEnvDest]) != 5;

    // Here the ratio is taken on mEnvAmt step indices.
    if (pitchByEnvelope)
    {
        vU = valueToStep (P::mEnvAmt, vU);
        vH = valueToStep (P::mEnvAmt, vH);
    }

    auto r = amountRatio (vU, vH);

    // The ratio is softened for the oscillator sections: 0.5 becomes about 0.76 under the 0.4
    // power and about 0.66 under the 0.6 power.
    if (s == G::osc1Sec || s == G::osc2Sec)
        r = std::pow (r, 0.4f);
    else if (s == G::syncSec || s == G::ringSec || (s == G::fmSec && a == P::oscMix))
        r = std::pow (r, 0.6f);

    // With mEnvDest 5, the score and the ratio are averaged instead of multiplied.
    if (s == G::mEnvSec && ! pitchByEnvelope)
        section.score = (section.score + r) * 0.5f;
    else
        section.score *= r;

    const auto destinationMatches = [this, s]
    {
        switch (s)
        {
            case G::lfoSec: return parameterMatches (P::lfoDest);
            case G::mEnvSec: return parameterMatches (P::mEnvDest);
            case G::syncSec: return parameterMatches (P::sync);
            case G::ringSec: return parameterMatches (P::ring);
            default: return true;
        }
    };

    // A destination or switch that the user set differently zeroes the score at the end.
    if (! destinationMatches())
        section.score = 0.0f;
}

//==============================================================================
int GraderRun::thickeningSource (const Patch& x) const
{
    // The sources are checked in a fixed order, so a patch with both detune and unison counts as
    // detune. Detune needs a mix strictly inside 0.01 to 0.99 and osc 1's whole fine tune above
    // osc 2's.
    if (x[P::oscMix] > 0.01f && x[P::oscMix] < 0.99f && whole (x[P::osc1Fine]) - whole (x[P::osc2Fine]) > 0)
        return G::fineSec;

    if (whole (x[P::unisonOn]) != 0)
        return G::uniSec;

    if (x[P::chorusMix] > 0.01f)
        return G::chorusSec;

    return noSection;
}

void GraderRun::adjustThickening()
{
    const auto sU = thickeningSource (user);
    const auto sH = thickeningSource (hidden);

    // A section already counted in its group keeps what it contributed.
    const auto section = [this] (int s) -> LevelItem*
    {
        return s == noSection || counted[(size_t) s] ? nullptr : &sections[(size_t) s];
    };

    // When both patches are detuned, the fine section scales by the ratio of their mix amounts.
    if (sU == G::fineSec && sH == G::fineSec)
    {
        if (auto* fine = section (G::fineSec))
            fine->score *= amountRatio (amountValue (G::fineSec, P::oscMix, user), amountValue (G::fineSec, P::oscMix, hidden));
        return;
    }

    // When both patches use the same other source, or neither uses one, the sections are left
    // alone.
    if (sU == sH)
        return;

    // When the sources differ, the user's choice scores half and the expected section has all
    // three of its values set to 0.
    if (sU != noSection && sH != noSection)
    {
        if (auto* chosen = section (sU))
            chosen->score = 0.5f;

        if (auto* expected = section (sH))
            *expected = { 0.0f, 0.0f, 0.0f };
        return;
    }

    // When only one patch thickens, that section scores nothing.
    if (auto* only = section (sU != noSection ? sU : sH))
        only->score = 0.0f;
}
