#include "GraderTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

/*  Worked cases of the patch grader: a challenge's graded controls and primary
    parameters, a hidden and a user patch, and the match ratio with the section
    scores that explain it. Every number below was worked out by hand from the
    grading rules (a calculator for the arithmetic), never taken from the
    grader's own output; each row says where it comes from.

    Both patches start from the synthesizer's defaults (cutoff 0.96 low pass,
    sustains 1, dAmpEnv/dFilEnv 1890, mEnvAmt 0.53, lfoAmt 1, unisonDetune 0.09,
    every switch and menu at its lowest value), then take the row's values.
*/

namespace
{
using P = SynthParameter;
using G = PatchGrader;
using Values = std::vector<std::pair<int, float>>;

struct SectionResult
{
    int section;
    float score;
    float coverage;
};

struct WorkedCase
{
    const char* name;
    std::vector<int> graded;
    std::vector<const char*> primaries;
    Values both, hiddenOnly, userOnly;
    /** The grader's overall score; notScored when nothing is at stake. */
    float ratio;
    /** Stars the challenge gives (nothing at stake counts as a full match). */
    int stars;
    std::vector<SectionResult> sections;
};

constexpr float none = PatchGrader::notScored;

// clang-format off
const std::vector<WorkedCase> kWorkedCases {
    // --- cutoff and the filter -------------------------------------------------
    // worked example: a challenge that grades only cutoff; the overall score is the shaping score.
    // by hand: one step apart (3 and 4), low pass: c = 8 x 0.46/0.96, loses 0.125/0.45.
    { "CutoffOnlyOneStepOff", { P::cutoff }, {}, {}, { { P::cutoff, 0.5f } }, { { P::cutoff, 0.58f } },
      0.722222f, 1, { { G::cutoffSec, 0.722222f, 0.479167f } } },
    // by hand: identical cutoffs score 1.
    { "CutoffOnlyIdentical", { P::cutoff }, {}, { { P::cutoff, 0.5f } }, {}, {},
      1.0f, 3, { { G::cutoffSec, 1.0f, 0.479167f } } },
    // worked example: one step off where one step is the top step loses 24 percent.
    { "CutoffOneStepBelowTheTop", { P::cutoff }, {}, {}, { { P::cutoff, 0.96f } }, { { P::cutoff, 0.85f } },
      0.76f, 2, { { G::cutoffSec, 0.76f, 0.114583f } } },
    // worked example: high pass with both cutoffs below 0.53 loses 0.125/0.55 per step;
    // by hand: c = 8 x (0.38/0.96)^(1/0.45).
    { "HighPassOneStepOffBelowTheMiddle", { P::cutoff }, {}, { { P::filterType, 3.0f } },
      { { P::cutoff, 0.25f } }, { { P::cutoff, 0.38f } },
      0.772727f, 2, { { G::cutoffSec, 0.772727f, 0.127521f } } },
    // worked example: low pass against high pass zeroes the shaping group.
    { "FilterTypeLowAgainstHigh", { P::cutoff }, {}, { { P::cutoff, 0.5f } },
      { { P::filterType, 1.0f } }, { { P::filterType, 3.0f } },
      0.0f, 0, { { G::cutoffSec, 1.0f, 0.479167f } } },
    // worked example: low pass against band pass without distortion keeps 0.3 of shaping.
    { "FilterTypeLowAgainstBandClean", { P::cutoff }, {}, { { P::cutoff, 0.5f } },
      { { P::filterType, 1.0f } }, { { P::filterType, 4.0f } },
      0.3f, 0, { { G::cutoffSec, 1.0f, 0.479167f } } },
    // by hand: band pass hidden, low pass user, distorted: shaping x 0.65; c = (p + lo) / 2 x 8.
    { "FilterTypeBandAgainstLowDistorted", { P::cutoff }, {}, { { P::cutoff, 0.5f }, { P::distAmt, 10.0f } },
      { { P::filterType, 4.0f } }, { { P::filterType, 1.0f } },
      0.65f, 1, { { G::cutoffSec, 1.0f, 0.356914f } } },

    // --- modulation links ------------------------------------------------------
    // worked example: cutoff swept by the envelope, 0.3..0.8 against 0.3..0.5: low ends agree,
    // only the envelope component loses (0.3/0.45 of 0.96); no envelope time graded, so the
    // shape factor counts as absent (x1).
    { "CutoffSweptByTheFilterEnvelope", { P::cutoff, P::fEnvAmt }, {}, { { P::cutoff, 0.3f } },
      { { P::fEnvAmt, 0.5f } }, { { P::fEnvAmt, 0.2f } },
      0.652778f, 1, { { G::cutoffSec, 0.652778f, 0.6875f } } },
    // by hand (absent shape factor): a perfect patch of a cutoff-only challenge whose hidden
    // patch uses the filter envelope scores 1, not nothing.
    { "CutoffOnlyWithTheFilterEnvelopeIdentical", { P::cutoff }, {}, { { P::cutoff, 0.3f }, { P::fEnvAmt, 0.5f } }, {}, {},
      1.0f, 3, { { G::cutoffSec, 1.0f, 0.6875f } } },
    // by hand: cutoff swept by the LFO (0.26..0.74 against 0.38..0.62), each end 0.12 of 0.96 off.
    { "CutoffSweptByTheLfo", { P::cutoff }, {}, { { P::cutoff, 0.5f }, { P::lfoDest, 9.0f } },
      { { P::lfoAmt, 0.5f } }, { { P::lfoAmt, 0.25f } },
      0.875f, 2, { { G::cutoffSec, 0.875f, 0.5f } } },
    // by hand: LFO on the volume links mainVol and doubles sAmpEnv's weight (total 8 over 4);
    // aEnvSec's coverage becomes the sustain shape factor.
    { "MainVolumeWithLfoScalesTheEnvelope", { P::sAmpEnv, P::mainVol }, {}, { { P::lfoDest, 8.0f }, { P::lfoAmt, 0.5f } },
      { { P::sAmpEnv, 0.2f } }, { { P::sAmpEnv, 0.5f } },
      0.720808f, 1, { { G::aEnvSec, 0.720808f, 0.686272f } } },
    // worked example: mod envelope on PITCH OSC 2 hidden, OFF in the user's patch: the
    // modulation component is fully wrong; osc2Sec weight x oscMix 0.5.
    { "Osc2SemiWithModEnvelopeDestinationWrong", { P::osc2Wave, P::osc2Semi }, {},
      { { P::oscMix, 0.5f }, { P::osc2Semi, 12.0f } }, { { P::mEnvDest, 3.0f } }, { { P::mEnvDest, 1.0f } },
      0.758725f, 2, { { G::osc2Sec, 0.758725f, 0.549167f } } },
    // by hand: LFO on PITCH OSC 2 links osc2Semi: 8.5..15.5 against 10.25..13.75 over a span of 14.
    { "Osc2SemiSweptByTheLfo", { P::osc2Wave, P::osc2Semi }, {},
      { { P::oscMix, 0.5f }, { P::osc2Semi, 12.0f }, { P::lfoDest, 4.0f } },
      { { P::lfoAmt, 0.5f } }, { { P::lfoAmt, 0.25f } },
      0.916667f, 2, { { G::osc2Sec, 0.916667f, 0.6f } } },
    // by hand: FM swept by the mod envelope (340..1241 against 340..901, decay 0 halves the
    // envelope weight); fmSec's weight x 0.365.
    { "FmSweptByTheModEnvelope", { P::fm }, {}, { { P::fm, 340.0f }, { P::mEnvDest, 5.0f } },
      { { P::mEnvAmt, 0.53f } }, { { P::mEnvAmt, 0.33f } },
      0.888889f, 2, { { G::fmSec, 0.888889f, 1.0f } } },

    // --- oscillators -----------------------------------------------------------
    // by hand: a square against a saw with the filter nearly closed (0.2, nothing opening it):
    // timbre's weight x 0.2/0.96 (openness).
    { "ClosedFilterLowersTimbre", { P::osc1Wave, P::cutoff }, {}, { { P::cutoff, 0.2f } },
      {}, { { P::osc1Wave, 2.0f } },
      0.888060f, 2, { { G::osc1Sec, 0.25f, 1.0f }, { G::cutoffSec, 1.0f, 0.791667f } } },
    // worked example: a pulse of width 0.3 against a saw earns 0.38 of the wave weight.
    { "MediumPulseAgainstSaw", { P::osc1Wave }, {}, {}, {}, { { P::osc1Wave, 2.0f }, { P::osc1PW, 0.3f } },
      0.38f, 0, { { G::osc1Sec, 0.38f, 1.0f } } },
    // by hand: the LFO on the pulse width forgives any wave but a saw.
    { "LfoOnPulseWidthForgivesTheWave", { P::osc1Wave }, {}, { { P::lfoDest, 5.0f } },
      { { P::osc1Wave, 2.0f } }, { { P::osc1Wave, 4.0f } },
      1.0f, 3, { { G::osc1Sec, 1.0f, 1.0f } } },
    // by hand: with the hidden oscillators detuned, a user who kept only oscillator 2 with the
    // right wave scores oscillator 1's coverage, not the amount ratio.
    { "DetunedHiddenUserKeptOnlyOsc2", { P::osc1Wave }, {}, {},
      { { P::oscMix, 0.5f }, { P::osc1Fine, 7.0f } }, { { P::oscMix, 1.0f } },
      1.0f, 3, { { G::osc1Sec, 1.0f, 1.0f } } },
    // by hand: identical patches whose hidden osc 2 is nearly silent (mix 0.005, heard through FM)
    // beside detuned oscillators, osc2Semi swept by the LFO: the kept-one-oscillator rule must not
    // lower the section to its coverage 12/20.
    { "DetunedNearlySilentOsc2Identical", { P::osc2Wave, P::osc2Semi }, {},
      { { P::oscMix, 0.005f }, { P::fm, 340.0f }, { P::osc1Fine, 7.0f }, { P::osc2Semi, 12.0f }, { P::lfoDest, 4.0f },
        { P::lfoAmt, 0.5f } }, {}, {},
      1.0f, 3, { { G::osc2Sec, 1.0f, 0.6f } } },
    // worked example: 12 against 19, no sync, FM or ring: half the semitone weight (4 of 8).
    { "SemitonesTwelveAgainstNineteen", { P::osc2Wave, P::osc2Semi }, {}, { { P::oscMix, 0.5f } },
      { { P::osc2Semi, 12.0f } }, { { P::osc2Semi, 19.0f } },
      0.666667f, 1, { { G::osc2Sec, 0.666667f, 1.0f } } },
    // worked example: 12 against 24 earns nothing.
    { "SemitonesTwelveAgainstTwentyFour", { P::osc2Wave, P::osc2Semi }, {}, { { P::oscMix, 0.5f } },
      { { P::osc2Semi, 12.0f } }, { { P::osc2Semi, 24.0f } },
      0.333333f, 0, { { G::osc2Sec, 0.333333f, 1.0f } } },
    // worked example: oscMix 0.5 against 0.25, same waves: weight x 0.5, score x (0.5)^0.4.
    { "OscMixHalfAgainstQuarter", { P::osc2Wave }, {}, {}, { { P::oscMix, 0.5f } }, { { P::oscMix, 0.25f } },
      0.757858f, 2, { { G::osc2Sec, 0.757858f, 1.0f } } },
    // by hand: a distorted hidden patch quarters the wave weight (1 of osc2Semi's 8 + 1).
    { "DistortionQuartersTheWave", { P::osc2Wave, P::osc2Semi }, {},
      { { P::oscMix, 0.5f }, { P::osc2Semi, 12.0f }, { P::distAmt, 10.0f } }, {}, { { P::osc2Wave, 2.0f } },
      0.916667f, 2, { { G::osc2Sec, 0.916667f, 1.0f } } },
    // worked example: 14 against 15 under sync earns (15/36 x 8) x (1 - (1/0.14)/36).
    { "SyncedSemitonesFourteenAgainstFifteen", { P::sync, P::osc2Semi, P::osc2Wave }, {},
      { { P::sync, 1.0f }, { P::oscMix, 0.5f } }, { { P::osc2Semi, 14.0f } }, { { P::osc2Semi, 15.0f } },
      0.909812f, 2, { { G::syncSec, 0.909812f, 1.0f } } },
    // worked example: under sync a user octave or fifth (12) earns nothing.
    { "SyncedSemitonesUserOctave", { P::sync, P::osc2Semi, P::osc2Wave }, {},
      { { P::sync, 1.0f }, { P::oscMix, 0.5f } }, { { P::osc2Semi, 14.0f } }, { { P::osc2Semi, 12.0f } },
      0.333333f, 0, { { G::syncSec, 0.333333f, 1.0f } } },
    // by hand: ring on, 7 against 8 semitones: closeness over 36 with tolerance 0.14.
    { "RingSemitonesOneApart", { P::ring, P::osc2Semi }, {}, { { P::ring, 1.0f }, { P::oscMix, 0.5f } },
      { { P::osc2Semi, 7.0f } }, { { P::osc2Semi, 8.0f } },
      0.801587f, 2, { { G::ringSec, 0.801587f, 1.0f } } },
    // by hand: FM steps 2 against 3 (340, 560): 1/0.6 of 6 steps lost; weight x 560/1700.
    { "FmOneStepOff", { P::fm }, {}, {}, { { P::fm, 340.0f } }, { { P::fm, 560.0f } },
      0.722222f, 1, { { G::fmSec, 0.722222f, 1.0f } } },
    // worked example: the right FM amount with a different oscillator wave scores 0.
    { "FmRightAmountWrongWave", { P::fm }, {}, { { P::fm, 340.0f } }, {}, { { P::osc1Wave, 4.0f } },
      0.0f, 0, { { G::fmSec, 0.0f, 1.0f } } },
    // by hand: sub wave wrong but the same level (wave 2 at step 1 against wave 3 at step 2): half.
    { "SubWaveWrongSameLevel", { P::subWave }, {}, {},
      { { P::subWave, 2.0f }, { P::subVol, -8.0f } }, { { P::subWave, 3.0f }, { P::subVol, 0.0f } },
      0.5f, 1, { { G::subSec, 0.5f, 1.0f } } },
    // by hand: noise steps 3 against 4: weight 4 x 4/5, one step of 5 lost.
    { "NoiseOneStepOff", { P::noise }, {}, {}, { { P::noise, -8.0f } }, { { P::noise, -4.0f } },
      0.8f, 2, { { G::noiseSec, 0.8f, 0.8f } } },
    // worked example: a user noise on the lowest step while the hidden noise is up earns nothing.
    { "NoiseOffWhileHiddenNoiseIsUp", { P::noise }, {}, {}, { { P::noise, -8.0f } }, { { P::noise, -82.0f } },
      0.0f, 0, { { G::noiseSec, 0.0f, 0.6f } } },
    // by hand: primary noise left on the lowest step in both patches: judged by the step
    // index, it earns its token weight 1 of 4.
    { "PrimaryNoiseOffInBoth", { P::noise }, { "noise" }, { { P::noise, -82.0f } }, {}, {},
      1.0f, 3, { { G::noiseSec, 1.0f, 0.25f } } },

    // --- detune, unison, chorus and the start switch ---------------------------------
    // by hand: detunes 9 against 3 cents: c = 1 + 0.2 x 3, 8 of 60 lost.
    { "DetuneNineAgainstThree", { P::osc1Fine }, {}, { { P::oscMix, 0.5f } },
      { { P::osc1Fine, 9.0f } }, { { P::osc1Fine, 3.0f } },
      0.866667f, 2, { { G::fineSec, 0.866667f, 0.4f } } },
    // worked example: hidden detuned oscillators, user unison without detune: uniSec scores
    // 0.5 and fineSec loses its weight and coverage.
    { "DetunedHiddenUnisonUser", { P::osc1Fine, P::unisonOn, P::unisonDetune }, {}, { { P::oscMix, 0.5f } },
      { { P::osc1Fine, 7.0f } }, { { P::unisonOn, 1.0f } },
      0.5f, 1, { { G::fineSec, 0.0f, 0.0f }, { G::uniSec, 0.5f, 0.331648f } } },
    // by hand: hidden chorus, user mix 0.005 (step 1 but no chorus heard): chorusSec scores 0.
    { "ChorusOnlyInTheHiddenPatch", { P::chorusMix }, {}, {}, { { P::chorusMix, 0.5f } }, { { P::chorusMix, 0.005f } },
      0.0f, 0, { { G::chorusSec, 0.0f, 0.5f } } },
    // by hand: start switch wrong with 6 cents of detune: weight(start) = 0.25 x 1.4, c x 0.91.
    { "StartWrongWithDetune", { P::osc1Fine, P::start }, {}, { { P::oscMix, 0.5f }, { P::osc1Fine, 6.0f } },
      { { P::start, 1.0f } }, {},
      0.814664f, 2, { { G::fineSec, 0.814664f, 0.395057f } } },
    // by hand: start switch wrong under unison (detune 0.26): c = |1 - 2 x 0.26| x weight(start).
    { "StartWrongUnderUnison", { P::unisonOn, P::unisonDetune, P::start }, {},
      { { P::unisonOn, 1.0f }, { P::unisonDetune, 0.26f } }, { { P::start, 1.0f } }, {},
      0.892857f, 2, { { G::uniSec, 0.892857f, 0.632161f } } },
    // worked example: unison voices wrong still earns half of their weight.
    { "UnisonVoicesWrong", { P::unisonOn, P::unisonVoice }, {}, { { P::unisonOn, 1.0f } },
      { { P::unisonVoice, 2.0f } }, { { P::unisonVoice, 1.0f } },
      0.5f, 1, { { G::uniSec, 0.5f, 1.0f } } },

    // --- envelopes, joining sections and their adjustments -----------------------------
    // by hand: sustain 0.2 against 0.5 on the 0.7 curve; coverage = the sustain shape factor.
    { "AmpSustainOff", { P::sAmpEnv }, {}, {}, { { P::sAmpEnv, 0.2f } }, { { P::sAmpEnv, 0.5f } },
      0.514265f, 1, { { G::aEnvSec, 0.514265f, 0.686272f } } },
    // by hand: filter attack 1000 against 2500 on the 0.3 curve; coverage x sqrt(0.5/0.96).
    { "FilterAttackOff", { P::fEnvAmt, P::aFilEnv }, {}, { { P::cutoff, 0.3f }, { P::fEnvAmt, 0.5f } },
      { { P::aFilEnv, 1000.0f } }, { { P::aFilEnv, 2500.0f } },
      0.735722f, 1, { { G::fEnvSec, 0.735722f, 0.721688f } } },
    // by hand: the same with no filter envelope in the user's patch: fEnvSec scores 0.
    { "FilterEnvelopeMissing", { P::fEnvAmt, P::aFilEnv }, {}, { { P::cutoff, 0.3f }, { P::aFilEnv, 1000.0f } },
      { { P::fEnvAmt, 0.5f } }, { { P::fEnvAmt, 0.0f } },
      0.0f, 0, { { G::fEnvSec, 0.0f, 0.721688f } } },
    // by hand: mod envelope on PITCH: coverage = span factor x amount; score x step ratio 2/3.
    { "ModEnvelopeOnPitchLess", { P::mEnvDest, P::dModEnv }, {}, { { P::mEnvDest, 4.0f }, { P::dModEnv, 1890.0f } },
      { { P::mEnvAmt, 0.53f } }, { { P::mEnvAmt, 0.33f } },
      0.666667f, 1, { { G::mEnvSec, 0.666667f, 0.425762f } } },
    // by hand: mod envelope on FM: score = (1 + 0.33/0.53) / 2.
    { "ModEnvelopeOnFmLess", { P::mEnvDest, P::dModEnv }, {},
      { { P::mEnvDest, 5.0f }, { P::dModEnv, 1890.0f }, { P::fm, 340.0f } },
      { { P::mEnvAmt, 0.53f } }, { { P::mEnvAmt, 0.33f } },
      0.811321f, 2, { { G::mEnvSec, 0.811321f, 1.0f } } },
    // worked example: hidden LFO on CUTOFF joins shaping with weight 8 (twice cutoffSec's),
    // then x the amount 0.5; score x 0.25/0.5.
    { "LfoOnCutoffJoinsShaping", { P::lfoDest }, {}, { { P::lfoDest, 9.0f } },
      { { P::lfoAmt, 0.5f } }, { { P::lfoAmt, 0.25f } },
      0.5f, 1, { { G::lfoSec, 0.5f, 1.0f } } },
    // worked example: hidden LFO OFF, user CUTOFF: still shaping, but with weight 4.
    { "LfoOffHiddenCutoffUser", { P::lfoDest }, {}, { { P::lfoAmt, 0.5f } },
      { { P::lfoDest, 1.0f } }, { { P::lfoDest, 9.0f } },
      0.0f, 0, { { G::lfoSec, 0.0f, 1.0f } } },
    // worked example: LFO on PITCH scales lfoSec's coverage, not its weight.
    { "LfoOnPitchLess", { P::lfoDest }, {}, { { P::lfoDest, 2.0f } }, { { P::lfoAmt, 0.5f } }, { { P::lfoAmt, 0.3f } },
      0.6f, 1, { { G::lfoSec, 0.6f, 0.5f } } },
    // by hand: mod wheel on CUTOFF 0.5 against 0.25: coverage x 0.5, score x 0.5.
    { "ModWheelOnCutoffLess", { P::mwDest }, {}, { { P::mwDest, 2.0f }, { P::cutoff, 0.3f } },
      { { P::mwAmt, 0.5f } }, { { P::mwAmt, 0.25f } },
      0.5f, 1, { { G::mwSec, 0.5f, 0.5f } } },
    // by hand: mod wheel on LFO RATE joins with lfoSec's joining weight 8 x 0.5 = 4, read before
    // lfoSec's own adjustment halves lfoSec's weight: (1 x 4 + 0.5 x 2) / 6.
    { "ModWheelOnLfoRateJoinsBeforeAdjusting", { P::lfoDest, P::mwDest }, {},
      { { P::lfoDest, 9.0f }, { P::lfoAmt, 0.5f }, { P::mwDest, 5.0f } }, { { P::mwAmt, 0.5f } }, { { P::mwAmt, 0.25f } },
      0.833333f, 2, { { G::lfoSec, 1.0f, 1.0f }, { G::mwSec, 0.5f, 0.5f } } },
    // by hand: velocity on FILTER ENV with no envelope time graded: the shape factor counts as
    // absent; joining weight 6 x min(1, 0.25 + sqrt(0.5/0.96)).
    { "VelocityOnFilterEnvelopeLess", { P::velDest }, {}, { { P::velDest, 4.0f }, { P::cutoff, 0.3f } },
      { { P::velAmt, 0.5f } }, { { P::velAmt, 0.25f } },
      0.5f, 1, { { G::velSec, 0.5f, 0.5f } } },

    // --- effects, pitch and voices ---------------------------------------------------
    // by hand: distortion steps 1 against 2 of a span of 2; no openness for a distorted patch.
    { "DistortionOneStepOff", { P::distAmt }, {}, {}, { { P::distAmt, 10.0f } }, { { P::distAmt, 50.0f } },
      0.5f, 1, { { G::distSec, 0.5f, 1.0f } } },
    // worked example: phaser on in the hidden patch, off in the user's: phaserSec scores 0
    // (primary, so closeness alone would have given 0.74).
    { "PhaserOffInTheUserPatch", { P::phaserMix }, { "phaserMix" }, {}, { { P::phaserMix, 0.5f } }, { { P::phaserMix, 0.0f } },
      0.0f, 0, { { G::phaserSec, 0.0f, 0.5f } } },
    // by hand: phaser mix 0.5 against 1: 0.5/1.9 of the span lost.
    { "PhaserMixHalfAgainstFull", { P::phaserMix }, {}, {}, { { P::phaserMix, 0.5f } }, { { P::phaserMix, 1.0f } },
      0.736842f, 1, { { G::phaserSec, 0.736842f, 1.0f } } },
    // by hand: delay mix steps 3 against 2 of a span of 3.
    { "DelayMixOneStepOff", { P::delayMix }, {}, {}, { { P::delayMix, 0.5f } }, { { P::delayMix, 0.3f } },
      0.666667f, 1, { { G::delaySec, 0.666667f, 1.0f } } },
    // by hand: delay feedback 0.5 against 0.75: weight 1 + 0.75 x 3, a quarter lost.
    { "DelayFeedbackOff", { P::delayMix, P::delayFeed }, {}, { { P::delayMix, 0.5f } },
      { { P::delayFeed, 0.5f } }, { { P::delayFeed, 0.75f } },
      0.887931f, 2, { { G::delaySec, 0.887931f, 0.90625f } } },
    // by hand: reverb mix 0.35 against 0.2 with tolerance 0.5.
    { "ReverbMixOff", { P::reverbMix }, {}, {}, { { P::reverbMix, 0.35f } }, { { P::reverbMix, 0.2f } },
      0.7f, 1, { { G::reverbSec, 0.7f, 0.35f } } },
    // by hand: portamento steps 2 against 3: weight 4 x 3/4 x 0.5, 1/0.9 of 4 steps lost.
    { "PortaOneStepOff", { P::porta }, {}, {}, { { P::porta, 70.0f } }, { { P::porta, 150.0f } },
      0.722222f, 1, { { G::allOscPitchSec, 0.722222f, 0.375f } } },
    // by hand: pitch-bend range wrong: a quarter of its weight at stake, nothing earned.
    { "PitchBendRangeWrong", { P::pbRange }, {}, {}, { { P::pbRange, 5.0f } }, { { P::pbRange, 3.0f } },
      0.0f, 0, { { G::allOscPitchSec, 0.0f, 0.25f } } },
    // worked example: poly with 4 voices hidden and 2 user: 1.95 of 4.
    { "PolyWithFewerVoices", { P::mono }, {}, {}, { { P::voiceCount, 4.0f } }, { { P::voiceCount, 2.0f } },
      0.4875f, 0, { { G::voiceSec, 0.4875f, 1.0f } } },

    // --- nothing at stake, and amounts that leave a section silent ---------------------------
    // worked example: every control hidden: nothing is scored; the challenge counts a full match.
    { "EveryControlHidden", {}, {}, {}, { { P::cutoff, 0.3f } }, { { P::cutoff, 0.7f } },
      none, 3, {} },
    // by hand: only the voice mode graded, both mono, mono not primary: nothing at stake.
    { "OnlyMonoGradedBothMono", { P::mono }, {}, { { P::mono, 1.0f } }, {}, {},
      none, 3, {} },
    // worked example: pitch-bend range 3 hidden and not primary: not at stake.
    { "PitchBendRangeThreeNotPrimary", { P::pbRange }, {}, {}, { { P::pbRange, 3.0f } }, { { P::pbRange, 7.0f } },
      none, 3, {} },
    // by hand: identical patches with the LFO panning at amount 0.01 (0.01^2.4, below 0.0001 in
    // both): the amounts agree, so the ratio is 1, not 0.
    { "SilentAmountsAgree", { P::lfoDest }, {}, { { P::lfoDest, 10.0f }, { P::lfoAmt, 0.01f } }, {}, {},
      1.0f, 3, { { G::lfoSec, 1.0f, 0.0000158f } } },
    // by hand: with the LFO graded elsewhere, an unchanged oscillator 1 wave is left out.
    { "Osc1WaveLeftOutBesideTheLfo", { P::osc1Wave, P::lfoDest }, {}, { { P::lfoDest, 9.0f }, { P::lfoAmt, 0.5f } }, {}, {},
      1.0f, 3, { { G::lfoSec, 1.0f, 1.0f } } },
};
// clang-format on

void PrintTo (const WorkedCase& row, std::ostream* os) { *os << row.name; }

class PatchGraderWorkedCases : public ::testing::TestWithParam<WorkedCase>
{
};

TEST_P (PatchGraderWorkedCases, GivesTheWorkedRatio)
{
    const auto& row = GetParam();

    PatchGrader grader;
    GraderTestSupport::useLayoutKnobSteps (grader);

    for (auto p : row.graded)
        grader.getGradeFlags()[p] = 1;

    for (auto* id : row.primaries)
        grader.addPrimaryParameter (id);

    auto hidden = makeDefaultPresetValues();
    auto user = makeDefaultPresetValues();

    for (auto [p, v] : row.both)
        hidden[(size_t) p] = user[(size_t) p] = v;

    for (auto [p, v] : row.hiddenOnly)
        hidden[(size_t) p] = v;

    for (auto [p, v] : row.userOnly)
        user[(size_t) p] = v;

    const auto result = grader.grade (hidden.data(), user.data());

    EXPECT_NEAR (result.ratio, row.ratio, 1.0e-4f);
    EXPECT_EQ (result.anythingScored, row.ratio > -99.0f);
    EXPECT_EQ (GraderTestSupport::starsFor (result.anythingScored ? result.ratio : 1.0f), row.stars);

    std::array<bool, PatchGrader::sectionCount> explained {};

    for (const auto& expected : row.sections)
    {
        const auto& section = grader.getSection (expected.section);
        const auto id = PatchGrader::getSectionIds()[expected.section];
        EXPECT_NEAR (section.score, expected.score, 1.0e-4f) << id;
        EXPECT_NEAR (section.coverage, expected.coverage, 1.0e-4f) << id;
        explained[(size_t) expected.section] = true;
    }

    for (int s = 0; s < PatchGrader::sectionCount; ++s)
    {
        if (explained[(size_t) s])
            continue;

        EXPECT_FALSE (grader.getSection (s).isScored()) << PatchGrader::getSectionIds()[s] << " was scored";
    }
}

INSTANTIATE_TEST_SUITE_P (Table, PatchGraderWorkedCases, ::testing::ValuesIn (kWorkedCases),
                          [] (const auto& row) { return std::string (row.param.name); });
} // namespace
