/*
 * Renders four voices' oscillator 1, oscillator 2 and sub at once with SSE2, one voice per lane,
 * and writes their summed output interleaved by lane. render first uses Access::accepts to check
 * that all copies share waves and step flags. For each kind it then either keeps the pitch fixed
 * or, when only the modulation envelope moves it, prepares a Pitch stepper whose whole-block range
 * must stay inside the tables. Access::dispatch turns the wave families into template arguments
 * for Access::render, which runs the per-sample loop and writes phases, outputs, wrap flags and
 * sync fade state back. Without SSE2, or when any check fails, false is returned before anything
 * is written.
 */
#include "engine/OscillatorLanes.h"
#include "engine/FastMath.h"

#include <algorithm>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

#if defined(__SSE2__)
namespace
{
using Reader = SynthOscillator::WaveReader;

constexpr int kLanes = OscillatorLanes::kLanes;
constexpr int kNextTable = SynthOscillator::kTableLength;

/** The tables of four readers, one per lane, and their per-lane constants, gathered once per
    block. A reader's next table always lies kTableLength past its table, so one address per lane
    serves both of a crossfade. */
struct LaneReaders
{
    const float* base[kLanes];
    const float* table[kLanes];
    const float* reversed[kLanes];
    __m128 keyFraction;   // 0 in lanes that do not crossfade
    __m128 pulsePosition;
    bool crossfade;       // in any lane
};

// Copies each reader's pointers and packs the per-lane fraction and pulse position into vectors
// for the sample loop.
LaneReaders makeReaders (const Reader* readers)
{
    LaneReaders lanes;
    alignas (16) float fraction[kLanes], pulse[kLanes];
    lanes.crossfade = false;

    for (int k = 0; k < kLanes; ++k)
    {
        lanes.base[k] = readers[k].base;
        lanes.table[k] = readers[k].table;
        lanes.reversed[k] = readers[k].reversed;
        // A zero fraction makes crossfadeLanes return the first table's value unchanged in lanes
        // that do not crossfade.
        fraction[k] = readers[k].crossfade ? readers[k].keyFraction : 0.0f;
        pulse[k] = readers[k].pulsePosition;
        lanes.crossfade = lanes.crossfade || readers[k].crossfade;
    }

    lanes.keyFraction = _mm_load_ps (fraction);
    lanes.pulsePosition = _mm_load_ps (pulse);
    return lanes;
}

/** Table points index and index + 1 of every lane, in the table Offset floats past the lane's
    table: one 8-byte load per lane, then two shuffles. */
template <int Offset>
[[gnu::always_inline]] inline void gatherPairs (const float* const* tables, const int* index, __m128& at, __m128& after)
{
    // Each lane's pair of adjacent floats is fetched as one 64-bit load.
    const auto pair = [&] (int k) { return reinterpret_cast<const __m64*> (tables[k] + index[k] + Offset); };
    __m128 low = _mm_loadl_pi (_mm_setzero_ps(), pair (0));
    low = _mm_loadh_pi (low, pair (1));
    __m128 high = _mm_loadl_pi (_mm_setzero_ps(), pair (2));
    high = _mm_loadh_pi (high, pair (3));
    // Given low = [a0 b0 a1 b1] and high = [a2 b2 a3 b3], the shuffles yield at = [a0 a1 a2 a3]
    // and after = [b0 b1 b2 b3].
    at = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
    after = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
}

/** Two interpolated table points, as the scalar reader forms them. */
template <int Offset>
[[gnu::always_inline]] inline __m128 interpolate (const float* const* tables, const int* index, __m128 u)
{
    __m128 a, b;
    gatherPairs<Offset> (tables, index, a, b);
    // Linear interpolation: with a = 1, b = 3 and u = 0.25, the result is 1.5.
    return _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), u));
}

template <int Offset>
[[gnu::always_inline]] inline __m128 interpolatePulse (const float* const* saw, const float* const* reversed,
                                                       const int* index, const int* index2, __m128 u)
{
    __m128 s0, s1, r0, r1;
    gatherPairs<Offset> (saw, index, s0, s1);
    gatherPairs<Offset> (reversed, index2, r0, r1);
    // The pulse is the saw at the phase plus the reversed table at the pulse-shifted index, and
    // each pair of sums is interpolated with the same u.
    const __m128 a = _mm_add_ps (s0, r0);
    return _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (_mm_add_ps (s1, r1), a), u));
}

[[gnu::always_inline]] inline __m128 crossfadeLanes (__m128 v, __m128 w, __m128 fraction)
{
    // (1 - f)·v + f·w; f = 0 gives exactly v.
    return _mm_add_ps (_mm_mul_ps (w, fraction), _mm_mul_ps (_mm_sub_ps (_mm_set1_ps (1.0f), fraction), v));
}

template <int Wave>
[[gnu::always_inline]] inline __m128 readLanes (const LaneReaders& r, __m128 phase)
{
    // Phases are kept in [0, kTableSize) by wrap, so truncation acts as floor and u lies in [0,
    // 1).
    const __m128i whole = _mm_cvttps_epi32 (phase);
    const __m128 u = _mm_sub_ps (phase, _mm_cvtepi32_ps (whole));
    alignas (16) int index[kLanes];
    _mm_store_si128 (reinterpret_cast<__m128i*> (index), whole);

    if constexpr (Wave == SynthOscillator::sineWave)
    {
        // Sine reads only the base table, with no key crossfade.
        return interpolate<0> (r.base, index, u);
    }
    else if constexpr (Wave == SynthOscillator::pulseWave)
    {
        // The second index is the whole phase shifted by the pulse position. When it passes
        // kTableSize - 1 it is pulled back one table length. For example, whole = kTableSize - 2
        // with a position of 5 gives kTableSize + 3, which becomes 3.
        __m128i second = _mm_cvttps_epi32 (_mm_add_ps (r.pulsePosition, _mm_cvtepi32_ps (whole)));
        const __m128i beyond = _mm_cmpgt_epi32 (second, _mm_set1_epi32 (SynthOscillator::kTableSize - 1));
        second = _mm_sub_epi32 (second, _mm_and_si128 (beyond, _mm_set1_epi32 (SynthOscillator::kTableSize)));
        alignas (16) int index2[kLanes];
        _mm_store_si128 (reinterpret_cast<__m128i*> (index2), second);

        const __m128 v = interpolatePulse<0> (r.table, r.reversed, index, index2, u);

        // When no lane crossfades, the second table read is skipped for the whole vector.
        if (! r.crossfade)
            return v;

        return crossfadeLanes (v, interpolatePulse<kNextTable> (r.table, r.reversed, index, index2, u), r.keyFraction);
    }
    else
    {
        // Saw and triangle families both read the key table directly.
        const __m128 v = interpolate<0> (r.table, index, u);

        if (! r.crossfade)
            return v;

        return crossfadeLanes (v, interpolate<kNextTable> (r.table, index, u), r.keyFraction);
    }
}

// Lane 0 receives a, in memory order.
__m128 load (float a, float b, float c, float d) { return _mm_setr_ps (a, b, c, d); }

int outOfTable (__m128 phase)
{
    // One mask bit per lane is set at or above kTableSize or below 0. For example, phases {10,
    // kTableSize + 0.5, -0.2, 3} give mask 0b0110.
    const __m128 beyond = _mm_or_ps (_mm_cmpge_ps (phase, _mm_set1_ps ((float) SynthOscillator::kTableSize)),
                                      _mm_cmplt_ps (phase, _mm_setzero_ps()));
    return _mm_movemask_ps (beyond);
}
} // namespace

/** The pitch of four copies of one oscillator kind moved by the modulation envelope alone: the
    steps of SynthOscillator::setPitch, lane by lane, for pitches inside the key tables (the
    caller checks the block's range first). */
struct OscillatorLanes::Pitch
{
    // Per-lane copies of the pitch terms that stay fixed over the block. Only the envelope term
    // changes from sample to sample.
    __m128 before, depth, detune, lfoGlobal, lfoVoice, glide, bend, incrementFactor;
    const float* envelope = nullptr;
    const float* table[kLanes];
    const float* reversed[kLanes];

    // The last sample's values, written back at the end of the block.
    alignas (16) float modulation[kLanes], pitch[kLanes], fraction[kLanes], increment[kLanes];
    alignas (16) int key[kLanes];

    void prepare (SynthOscillator* const* osc)
    {
        alignas (16) float values[8][kLanes];

        for (int k = 0; k < kLanes; ++k)
        {
            const auto& o = *osc[k];
            // The note's fixed part: semitones, note index and fine tune added together.
            values[0][k] = (float) o.semitones + o.noteIndex + o.fine;
            values[1][k] = o.modEnvDepth;
            values[2][k] = o.detune;
            values[3][k] = o.lfoPitchGlobal;
            values[4][k] = o.lfoPitchVoice;
            values[5][k] = o.glideOffset;
            values[6][k] = o.bend;
            values[7][k] = o.incrementFactor;
            table[k] = o.table;
            reversed[k] = o.secondTable;
            // Kept so writeBack or the sync code has a value even when the stepper is never
            // stepped.
            increment[k] = o.increment; // until the first step
        }

        before = _mm_load_ps (values[0]);
        depth = _mm_load_ps (values[1]);
        detune = _mm_load_ps (values[2]);
        lfoGlobal = _mm_load_ps (values[3]);
        lfoVoice = _mm_load_ps (values[4]);
        glide = _mm_load_ps (values[5]);
        bend = _mm_load_ps (values[6]);
        incrementFactor = _mm_load_ps (values[7]);
        // All four lanes follow lane 0's envelope input.
        envelope = osc[0]->modEnvelopeInput;
    }

    __m128 pitchAt (float envelopeValue) const
    {
        // The envelope's pitch offset is the value times the lane's depth times kModEnvPitchRange.
        const __m128 m = _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (envelopeValue), depth),
                                     _mm_set1_ps (SynthOscillator::kModEnvPitchRange));
        __m128 p = _mm_add_ps (before, m);
        p = _mm_add_ps (p, detune);
        p = _mm_add_ps (p, lfoGlobal);
        p = _mm_add_ps (p, lfoVoice);
        p = _mm_add_ps (p, glide);
        return _mm_add_ps (p, bend);
    }

    __m128 incrementAt (__m128 p) const
    {
        // The pitch is widened to doubles in two halves because FastMath::exp2 works on two lanes.
        // The fixed offset, scale and base constants then give a frequency, which incrementFactor
        // turns into a per-sample increment.
        const __m128d scale = _mm_set1_pd (0.057762265 * 1.4426950408889634);
        const __m128d low = _mm_mul_pd (_mm_add_pd (_mm_cvtps_pd (p), _mm_set1_pd (21.0)), scale);
        // movehl moves lanes 2 and 3 into the low half for the second conversion.
        const __m128d high = _mm_mul_pd (_mm_add_pd (_mm_cvtps_pd (_mm_movehl_ps (p, p)), _mm_set1_pd (21.0)), scale);
        const __m128d base = _mm_set1_pd (8.1757989156);
        const __m128 frequency = _mm_movelh_ps (_mm_cvtpd_ps (_mm_mul_pd (base, FastMath::exp2 (low))),
                                                _mm_cvtpd_ps (_mm_mul_pd (base, FastMath::exp2 (high))));
        return _mm_mul_ps (frequency, incrementFactor);
    }

    /** Whether every sample of the block stays inside the tables and below the silencing
        increment; the envelope's lowest and highest values bound the pitch. */
    bool coversBlock (int n) const
    {
        // Reads envelope[0] unconditionally, so n must be at least 1.
        float lowest = envelope[0], highest = envelope[0];

        for (int i = 1; i < n; ++i)
        {
            lowest = std::min (lowest, envelope[i]);
            highest = std::max (highest, envelope[i]);
        }

        // Pitch is linear in the envelope value, so each lane's extremes over the block occur at
        // the envelope's lowest or highest value, whatever the sign of the depth.
        for (float value : { lowest, highest })
        {
            const __m128 p = pitchAt (value);
            // Every lane must have a pitch in [0, 87) and an increment no greater than
            // kMaximumIncrement.
            const __m128 inside = _mm_and_ps (_mm_cmpge_ps (p, _mm_setzero_ps()), _mm_cmplt_ps (p, _mm_set1_ps (87.0f)));
            const __m128 slow = _mm_cmple_ps (incrementAt (p), _mm_set1_ps (SynthOscillator::kMaximumIncrement));

            // 0xf means all four lanes pass.
            if (_mm_movemask_ps (_mm_and_ps (inside, slow)) != 0xf)
                return false;
        }

        return true;
    }

    /** The pitch at block position i: the increments, and the readers' tables and crossfades
        (the lanes', and each lane's own when given: the sync fade reads them). */
    __m128 step (int i, LaneReaders& readers, Reader* laneReaders)
    {
        // The envelope term is stored alone so writeBack can set modEnvPitch from it.
        const __m128 m = _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (envelope[i]), depth),
                                     _mm_set1_ps (SynthOscillator::kModEnvPitchRange));
        const __m128 p = pitchAt (envelope[i]);
        // Pitch is at least 0 here (coversBlock), so truncation is floor. For example, pitch 40.25
        // gives key 40, fraction 0.25, offset 40·kTableLength, and a crossfade.
        const __m128i whole = _mm_cvttps_epi32 (p);
        const __m128 f = _mm_sub_ps (p, _mm_cvtepi32_ps (whole));
        const __m128 fading = _mm_cmpgt_ps (f, _mm_setzero_ps());
        const __m128 steps = incrementAt (p);

        _mm_store_ps (modulation, m);
        _mm_store_ps (pitch, p);
        _mm_store_ps (fraction, f);
        _mm_store_ps (increment, steps);
        _mm_store_si128 (reinterpret_cast<__m128i*> (key), whole);

        for (int k = 0; k < kLanes; ++k)
        {
            const int offset = SynthOscillator::kTableLength * key[k];
            readers.table[k] = table[k] + offset;

            // Only oscillators with a second table get a reversed pointer; the others keep their
            // previous one.
            if (reversed[k] != nullptr)
                readers.reversed[k] = reversed[k] + offset;

            if (laneReaders == nullptr)
                continue;

            // The lane's own reader is updated so that readWaveWithFade, used by the sync fade,
            // follows the moving pitch.
            auto& own = laneReaders[k];
            own.table = readers.table[k];
            own.next = readers.table[k] + kNextTable;

            if (reversed[k] != nullptr)
            {
                own.reversed = readers.reversed[k];
                own.reversedNext = readers.reversed[k] + kNextTable;
            }

            own.keyFraction = fraction[k];
            own.crossfade = fraction[k] > 0.0f;
        }

        // Lanes sitting exactly on a key get a fraction of 0.
        readers.keyFraction = _mm_and_ps (f, fading);
        readers.crossfade = _mm_movemask_ps (fading) != 0;
        return steps;
    }

    /** Leaves each oscillator as setPitch would have after the last sample. */
    void writeBack (SynthOscillator* const* osc) const
    {
        for (int k = 0; k < kLanes; ++k)
        {
            auto& o = *osc[k];
            // Mirrors the fields setPitch sets, using the last sample's values, so the scalar path
            // can continue from here.
            o.modEnvPitch = modulation[k];
            o.pitch = pitch[k];
            o.keyIndex = key[k];
            o.keyFraction = fraction[k];
            o.crossfade = fraction[k] > 0.0f;
            o.tableOffset = SynthOscillator::kTableLength * key[k];
            o.nextTableOffset = o.tableOffset + SynthOscillator::kTableLength;
            o.increment = increment[k];
        }
    }

    /** The envelope alone moves this oscillator's pitch (no glide, bend, LFO or ramp). */
    static bool isMovedByEnvelopeOnly (const SynthOscillator& o)
    {
        // The pitch must need updating and the envelope must be its only moving input. Any glide,
        // bend, LFO, FM envelope, pulse or level ramp excludes the oscillator.
        return o.pitchDirty && o.modEnvPitchOn && ! o.rampEnded && o.modEnvelopeInput != nullptr
               && ! (o.glideActive || o.bendGliding || o.modEnvFmOn || o.lfoPitchGlobalOn || o.lfoPitchVoiceOn
                     || o.lfoPulseGlobalOn || o.lfoPulseVoiceOn || o.pulseRamping || o.levelRamping);
    }
};

struct OscillatorLanes::Access
{
    // The per-sample loop for one combination of wave families. Per-lane state is loaded from the
    // oscillators, stepped with vectors, and stored back after n samples.
    template <int Wave1, int Wave2, int SubWave>
    static void render (SynthOscillator* const* osc1, SynthOscillator* const* osc2, SynthOscillator* const* sub,
                        bool subSounding, Pitch* const* moving, float* out, int n) noexcept
    {
        using O = SynthOscillator;
        Reader readers1[kLanes], readers2[kLanes], readersSub[kLanes];
        alignas (16) float p1[kLanes], p2[kLanes], ps[kLanes], increment1[kLanes], increment2[kLanes], fadePhase[kLanes];
        int fadeCount[kLanes];
        // Each flag comes from the previous sample, so a wrap in one block can trigger sync on the
        // first sample of the next.
        int wrapped1 = 0, wrapped2 = 0, wrappedSub = 0; // one bit per lane
        int rising1 = 0;                                // lanes whose oscillator 1 moves forward

        for (int k = 0; k < kLanes; ++k)
        {
            readers1[k] = osc1[k]->getReader();
            readers2[k] = osc2[k]->getReader();
            readersSub[k] = sub[k]->getReader();
            p1[k] = osc1[k]->phase;
            p2[k] = osc2[k]->phase;
            ps[k] = sub[k]->phase;
            increment1[k] = osc1[k]->increment;
            increment2[k] = osc2[k]->increment;
            fadePhase[k] = osc2[k]->syncOldPhase;
            fadeCount[k] = osc2[k]->syncFadeCount;
            wrapped1 |= osc1[k]->wrapped ? 1 << k : 0;
            wrapped2 |= osc2[k]->wrapped ? 1 << k : 0;
            wrappedSub |= sub[k]->wrapped ? 1 << k : 0;
            // Sync resets only lanes whose oscillator 1 moves forward.
            rising1 |= increment1[k] > 0.0f ? 1 << k : 0;
        }

        auto lanes1 = makeReaders (readers1), lanes2 = makeReaders (readers2), lanesSub = makeReaders (readersSub);
        Pitch* const pitch1 = moving[0];
        Pitch* const pitch2 = moving[1];
        Pitch* const pitchSub = subSounding ? moving[2] : nullptr;
        // The sync reset and fade read the increments sample by sample: while the pitch moves,
        // from its stepper.
        const float* steps1 = pitch1 != nullptr ? pitch1->increment : increment1;
        const float* steps2 = pitch2 != nullptr ? pitch2->increment : increment2;
        const O& first1 = *osc1[0];
        const O& first2 = *osc2[0];
        // accepts has checked that every lane matches lane 0 in these flags, so lane 0's flags
        // stand for all four.
        const bool fm = first1.fmStep, sync = first1.syncResetStep, fade = first2.syncFadeStep, ring = first2.ringStep;

        __m128 phase1 = _mm_load_ps (p1), phase2 = _mm_load_ps (p2), phaseSub = _mm_load_ps (ps);
        __m128 step1 = _mm_load_ps (increment1), step2 = _mm_load_ps (increment2);
        __m128 stepSub = load (sub[0]->increment, sub[1]->increment, sub[2]->increment, sub[3]->increment);
        const __m128 level1 = load (osc1[0]->level, osc1[1]->level, osc1[2]->level, osc1[3]->level);
        const __m128 level2 = load (osc2[0]->level, osc2[1]->level, osc2[2]->level, osc2[3]->level);
        const __m128 levelSub = load (sub[0]->level, sub[1]->level, sub[2]->level, sub[3]->level);
        const __m128 fmFactor = load (osc1[0]->incrementFactor, osc1[1]->incrementFactor, osc1[2]->incrementFactor,
                                      osc1[3]->incrementFactor);
        // The FM depth sums the envelope-driven and fixed depths.
        const __m128 fmDepth = load (osc1[0]->modEnvFmDepth + osc1[0]->fmDepth, osc1[1]->modEnvFmDepth + osc1[1]->fmDepth,
                                     osc1[2]->modEnvFmDepth + osc1[2]->fmDepth, osc1[3]->modEnvFmDepth + osc1[3]->fmDepth);
        __m128 last1 = load (osc1[0]->lastOutput, osc1[1]->lastOutput, osc1[2]->lastOutput, osc1[3]->lastOutput);
        __m128 last2 = load (osc2[0]->lastOutput, osc2[1]->lastOutput, osc2[2]->lastOutput, osc2[3]->lastOutput);
        __m128 lastSub = load (sub[0]->lastOutput, sub[1]->lastOutput, sub[2]->lastOutput, sub[3]->lastOutput);
        bool anyFade = false;

        for (int k = 0; k < kLanes; ++k)
            anyFade = anyFade || fadeCount[k] > 0;

        for (int i = 0; i < n; ++i)
        {
            // Oscillator 1.
            if (pitch1 != nullptr)
            {
                // The stepper also refreshes lanes1's tables and crossfade for this sample.
                step1 = pitch1->step (i, lanes1, nullptr);
                rising1 = _mm_movemask_ps (_mm_cmpgt_ps (step1, _mm_setzero_ps()));
            }

            const __m128 s1 = readLanes<Wave1> (lanes1, phase1);

            // FM uses oscillator 2's output from the previous sample, because oscillator 2 is
            // computed after oscillator 1.
            if (fm)
                phase1 = _mm_add_ps (phase1, _mm_mul_ps (_mm_mul_ps (last2, fmFactor), fmDepth));

            phase1 = _mm_add_ps (phase1, step1);

            // Only lanes that wrapped on the previous sample and are rising are reset.
            if (sync && (wrapped1 & rising1) != 0)
            {
                _mm_store_ps (p1, phase1);
                _mm_store_ps (p2, phase2);

                for (int k = 0; k < kLanes; ++k)
                {
                    if (((wrapped1 & rising1) >> k & 1) == 0)
                        continue;

                    fadePhase[k] = p2[k];
                    fadeCount[k] = O::kSyncFadeSamples;
                    // Oscillator 2 restarts at the matching fraction of its own step. For example,
                    // p1 = 1.5 and steps1 = 2 give 0.75 samples, and with steps2 = 4, p2 becomes
                    // 3.
                    p2[k] = O::wrapPhase (steps2[k] * (p1[k] / steps1[k]));
                    anyFade = true;
                }

                // Cleared so the reset does not repeat; wrap sets it again below.
                wrapped1 = 0;
                phase2 = _mm_load_ps (p2);
            }

            // The wrap flags set here drive the next sample's sync test.
            phase1 = wrap (phase1, p1, wrapped1);
            last1 = s1;
            __m128 x = _mm_add_ps (_mm_setzero_ps(), _mm_mul_ps (level1, s1));

            // Oscillator 2.
            if (pitch2 != nullptr)
                step2 = pitch2->step (i, lanes2, fade ? readers2 : nullptr);

            // When the fade is on, the stepper also updated readers2 above, so the fade reads the
            // current tables.
            __m128 s2 = readLanes<Wave2> (lanes2, phase2);
            phase2 = _mm_add_ps (phase2, step2);

            // Lanes still fading are blended one by one with the wave read at the old phase.
            if (fade && anyFade)
            {
                alignas (16) float samples[kLanes];
                _mm_store_ps (samples, s2);
                anyFade = false;

                for (int k = 0; k < kLanes; ++k)
                {
                    if (fadeCount[k] <= 0)
                        continue;

                    // The old wave's share starts at 1 when fadeCount is kSyncFadeSamples and
                    // falls by 1/kSyncFadeSamples each sample.
                    const float c = (float) fadeCount[k] / (float) O::kSyncFadeSamples;
                    const float old = O::readWaveWithFade<Wave2> (readers2[k], fadePhase[k]);
                    samples[k] = (1.0f - c) * samples[k] + c * old;
                    fadePhase[k] = O::wrapPhase (fadePhase[k] + steps2[k]);
                    // anyFade stays true only while some lane has samples left.
                    anyFade = --fadeCount[k] > 0 || anyFade;
                }

                s2 = _mm_load_ps (samples);
            }

            phase2 = wrap (phase2, p2, wrapped2);

            // Ring modulation multiplies by oscillator 1's sample from this same step.
            if (ring)
                s2 = _mm_mul_ps (last1, s2);

            last2 = s2;
            x = _mm_add_ps (x, _mm_mul_ps (level2, s2));

            // The sub.
            if (subSounding)
            {
                if (pitchSub != nullptr)
                    stepSub = pitchSub->step (i, lanesSub, nullptr);

                // The sub's sample is both its output and its lastOutput.
                lastSub = readLanes<SubWave> (lanesSub, phaseSub);
                phaseSub = _mm_add_ps (phaseSub, stepSub);
                phaseSub = wrap (phaseSub, ps, wrappedSub);
                x = _mm_add_ps (x, _mm_mul_ps (levelSub, lastSub));
            }

            // Interleaved by voice: sample i of lane k lands at out[4·i + k].
            _mm_storeu_ps (out + kLanes * i, x);
        }

        // Each stepper writes its pitch state back to its own kind. Kinds left steady are not
        // touched.
        for (auto* pitch : { pitch1, pitch2, pitchSub })
            if (pitch != nullptr)
                pitch->writeBack (pitch == pitch1 ? osc1 : (pitch == pitch2 ? osc2 : sub));

        alignas (16) float l1[kLanes], l2[kLanes], ls[kLanes];
        _mm_store_ps (p1, phase1);
        _mm_store_ps (p2, phase2);
        _mm_store_ps (ps, phaseSub);
        _mm_store_ps (l1, last1);
        _mm_store_ps (l2, last2);
        _mm_store_ps (ls, lastSub);

        // Phases, wrap flags, outputs and sync fade state are stored back, so the next block
        // (vector or scalar) continues seamlessly.
        for (int k = 0; k < kLanes; ++k)
        {
            osc1[k]->phase = p1[k];
            osc1[k]->wrapped = (wrapped1 >> k & 1) != 0;
            osc1[k]->lastOutput = osc1[k]->sample = l1[k];
            osc2[k]->phase = p2[k];
            osc2[k]->wrapped = (wrapped2 >> k & 1) != 0;
            osc2[k]->lastOutput = osc2[k]->sample = l2[k];
            osc2[k]->syncOldPhase = fadePhase[k];
            osc2[k]->syncFadeCount = fadeCount[k];

            if (subSounding)
            {
                sub[k]->phase = ps[k];
                sub[k]->wrapped = (wrappedSub >> k & 1) != 0;
                sub[k]->lastOutput = sub[k]->sample = ls[k];
            }
            else
            {
                // A silent sub still advances by n samples.
                sub[k]->skipSamples (n);
            }
        }
    }

    /** Wraps the lanes that left the table, one by one as the scalar path does; marks which did. */
    [[gnu::always_inline]] static __m128 wrap (__m128 phase, float* scratch, int& wrapped)
    {
        // The flags are recomputed from scratch, so lanes that did not wrap this time are cleared.
        wrapped = outOfTable (phase);

        if (wrapped == 0)
            return phase;

        _mm_store_ps (scratch, phase);

        for (int k = 0; k < kLanes; ++k)
            if ((wrapped >> k) & 1)
                scratch[k] = SynthOscillator::wrapPhase (scratch[k]);

        return _mm_load_ps (scratch);
    }

    static int family (int wave)
    {
        // Triangle shares the saw's table-read path.
        return wave == SynthOscillator::triangleWave ? (int) SynthOscillator::sawWave : wave;
    }

    template <int Wave1, int Wave2>
    static bool withSubWave (SynthOscillator* const* osc1, SynthOscillator* const* osc2, SynthOscillator* const* sub,
                             bool subSounding, Pitch* const* moving, float* out, int n) noexcept
    {
        // A silent sub is never read, so the saw instance serves it.
        switch (subSounding ? family (sub[0]->wave) : (int) SynthOscillator::sawWave)
        {
            case SynthOscillator::sawWave:   render<Wave1, Wave2, SynthOscillator::sawWave> (osc1, osc2, sub, subSounding, moving, out, n); return true;
            case SynthOscillator::pulseWave: render<Wave1, Wave2, SynthOscillator::pulseWave> (osc1, osc2, sub, subSounding, moving, out, n); return true;
            case SynthOscillator::sineWave:  render<Wave1, Wave2, SynthOscillator::sineWave> (osc1, osc2, sub, subSounding, moving, out, n); return true;
            // An unsupported family returns false before anything is written.
            default: return false;
        }
    }

    static bool dispatch (SynthOscillator* const* osc1, SynthOscillator* const* osc2, SynthOscillator* const* sub,
                          bool subSounding, Pitch* const* moving, float* out, int n) noexcept
    {
        using O = SynthOscillator;

        // Combines the two families into one switch key.
        switch (family (osc1[0]->wave) * 8 + family (osc2[0]->wave))
        {
            case O::sawWave * 8 + O::sawWave:     return withSubWave<O::sawWave, O::sawWave> (osc1, osc2, sub, subSounding, moving, out, n);
            case O::sawWave * 8 + O::pulseWave:   return withSubWave<O::sawWave, O::pulseWave> (osc1, osc2, sub, subSounding, moving, out, n);
            case O::sawWave * 8 + O::sineWave:    return withSubWave<O::sawWave, O::sineWave> (osc1, osc2, sub, subSounding, moving, out, n);
            case O::pulseWave * 8 + O::sawWave:   return withSubWave<O::pulseWave, O::sawWave> (osc1, osc2, sub, subSounding, moving, out, n);
            case O::pulseWave * 8 + O::pulseWave: return withSubWave<O::pulseWave, O::pulseWave> (osc1, osc2, sub, subSounding, moving, out, n);
            case O::pulseWave * 8 + O::sineWave:  return withSubWave<O::pulseWave, O::sineWave> (osc1, osc2, sub, subSounding, moving, out, n);
            case O::sineWave * 8 + O::sawWave:    return withSubWave<O::sineWave, O::sawWave> (osc1, osc2, sub, subSounding, moving, out, n);
            case O::sineWave * 8 + O::pulseWave:  return withSubWave<O::sineWave, O::pulseWave> (osc1, osc2, sub, subSounding, moving, out, n);
            case O::sineWave * 8 + O::sineWave:   return withSubWave<O::sineWave, O::sineWave> (osc1, osc2, sub, subSounding, moving, out, n);
            default:                              return false;
        }
    }

    static bool accepts (SynthOscillator* const* osc1, SynthOscillator* const* osc2, SynthOscillator* const* sub,
                         const SynthOscillator::CopyPlan& plan) noexcept
    {
        // Both oscillators must be on and rendered for the lane kernel to run.
        if (! (plan.osc1On && plan.renderOsc1 && plan.osc2On && plan.renderOsc2))
            return false;

        for (int k = 0; k < kLanes; ++k)
        {
            const auto& a = *osc1[k];
            const auto& b = *osc2[k];

            // Only oscillator 1 modulates and resets; only oscillator 2 fades and rings; all copies alike.
            if (a.ringStep || a.syncFadeStep || b.fmStep || b.syncResetStep || a.wave != osc1[0]->wave
                || b.wave != osc2[0]->wave || sub[k]->wave != sub[0]->wave || a.fmStep != osc1[0]->fmStep
                || a.syncResetStep != osc1[0]->syncResetStep || b.syncFadeStep != osc2[0]->syncFadeStep
                || b.ringStep != osc2[0]->ringStep)
                return false;
        }

        return true;
    }
};
#endif

// Returns true only when the four voices were rendered into out.
bool OscillatorLanes::render (SynthOscillator* const* osc1, SynthOscillator* const* osc2, SynthOscillator* const* sub,
                              const SynthOscillator::CopyPlan& plan, float* out, int n) noexcept
{
#if defined(__SSE2__)
    if (! Access::accepts (osc1, osc2, sub, plan))
        return false;

    // Each kind's controls either stay, or only the modulation envelope moves its pitch within
    // the tables for the whole block.
    Pitch pitches[3];
    Pitch* moving[3] = {};
    SynthOscillator* const* kinds[3] = { osc1, osc2, sub };

    for (int kind = 0; kind < 3; ++kind)
    {
        // The sub kind is skipped when it does not sound.
        if (kind == SynthOscillator::subOscillator && ! plan.subSounding)
            continue;

        int steady = 0, movedByEnvelope = 0;

        for (int k = 0; k < kLanes; ++k)
        {
            steady += kinds[kind][k]->hasSteadyControls() ? 1 : 0;
            movedByEnvelope += Pitch::isMovedByEnvelopeOnly (*kinds[kind][k]) ? 1 : 0;
        }

        // All lanes are steady: this kind keeps fixed increments.
        if (steady == kLanes)
            continue;

        // A mix of steady and otherwise-moving lanes cannot be vectorised.
        if (movedByEnvelope != kLanes)
            return false;

        pitches[kind].prepare (kinds[kind]);

        // A block whose pitch leaves the tables or is too fast falls out before any output is
        // written.
        if (! pitches[kind].coversBlock (n))
            return false;

        moving[kind] = &pitches[kind];
    }

    // With every moving kind prepared, the rest is chosen by the wave families.
    return Access::dispatch (osc1, osc2, sub, plan.subSounding, moving, out, n);
#else
    return false;
#endif
}
