/*
 * Renders one oscillator of a voice copy from per-key wavetables: it reads the table for the
 * current key and crossfades into the next one by the pitch's fraction. setPitch turns summed
 * semitone offsets from notes, glides, bends and modulation into key table offsets and a phase
 * increment. stepControls advances ramps and reads the modulation buffers given to setInputs once
 * per sample. renderCopy drives oscillator 1, oscillator 2 and the sub of one copy; FM, sync and
 * ring tie the first two together through partner's lastOutput, syncOldPhase and syncFadeCount,
 * with oscillator 1 stepping first each sample. Oscillators whose controls do not move take
 * renderSteady, which reads the state once per block.
 */
#include "engine/SynthOscillator.h"
#include "engine/FastMath.h"
#include "engine/SynthParameters.h"
#include "engine/WavetableBank.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTableEnd = (float) SynthOscillator::kTableSize;
constexpr int kHighestKeyTable = 86; // the upper of a crossfaded pair is 87

// A single check serves a parameter whose per-oscillator ids run consecutively from base, offset
// by kind.
bool isCopyOfOscillator (int index, int base, int kind) { return index == base + kind; }
}

SynthOscillator::SynthOscillator (double rate, int copy, int oscillatorKind, const WavetableBank* wavetables)
    : bank (wavetables), copyIndex (copy), kind (oscillatorKind)
{
    // The sub sits an octave down. Copies start 256 phase units apart, so copy 2 starts at 512,
    // and only oscillator 1 begins at full level.
    semitones = kind == subOscillator ? -12 : 0;
    phase = 256.0f * (float) copyIndex;
    level = kind == oscillator1 ? 1.0f : 0.0f;
    pulsePosition = kind == subOscillator ? (float) halfTable : 0.0f;
    // This runs after the members above because setSampleRate calls setPitch, which reads
    // semitones and may reset the phase.
    setSampleRate (rate);
    setUnisonDetune();
}

void SynthOscillator::setInputs (const float* modEnvelope, const float* globalLfo, const float* voiceLfo) noexcept
{
    // stepControls reads these buffers at sample index i only while the matching modulation flag
    // is on, so they must cover the block whenever that flag is set.
    modEnvelopeInput = modEnvelope;
    globalLfoInput = globalLfo;
    voiceLfoInput = voiceLfo;
}

float SynthOscillator::wrapPhase (float p) noexcept
{
    // For example, kTableEnd + 6.5 becomes 6.5, and −3 becomes kTableEnd − 3.
    if (p >= kTableEnd)
        p = std::fmod (p, kTableEnd);
    else if (p < 0.0f)
        p = std::fmod (p, kTableEnd) + kTableEnd;

    // A tiny negative phase plus 1024 rounds to 1024 itself, and a NaN phase
    // (never expected) must not become a table index.
    if (! (p >= 0.0f && p < kTableEnd))
        p = 0.0f;

    return p;
}

void SynthOscillator::setPitch() noexcept
{
    // Every pitch source is in semitones and they are summed here. setPitch must run again after
    // any of them changes, which stepControls does while pitchDirty is set.
    float p = (float) semitones + noteIndex;
    p += fine;
    p += modEnvPitch;
    p += detune;
    p += lfoPitchGlobal;
    p += lfoPitchVoice;
    p += glideOffset;
    p += bend;

    if (! std::isfinite (p))
        p = 0.0f;

    pitch = p;
    // std::trunc without the library call: every float this large is whole already.
    const float whole = std::abs (p) < 8388608.0f ? (float) (int) p : p;
    // p = 60.25 gives key table 60 with fraction 0.25, crossfading into table 61. p = −2.5
    // truncates to −2, its keyIndex ends at 0, and the fraction −0.5 turns crossfading off.
    keyIndex = (int) std::clamp (whole, -1.0f, 1000.0f);
    keyFraction = p - whole;
    crossfade = keyFraction > 0.0f;

    // Above 87 the key table is pinned, but the fraction still counts: p = 87.5 reads table 86 and
    // keeps keyFraction 0.5 for the crossfade.
    if (p > 87.0f)
        keyIndex = kHighestKeyTable;
    else if (p < 0.0f)
        keyIndex = 0;

    tableOffset = kTableLength * keyIndex;
    nextTableOffset = tableOffset + kTableLength;

    // Frequency grows exponentially with p; multiplying by incrementFactor (1024 / sample rate)
    // turns hertz into table entries per sample.
    const auto frequency = (float) (8.1757989156 * FastMath::exp2 (((double) p + 21.0) * (0.057762265 * 1.4426950408889634)));
    increment = frequency * incrementFactor;

    // A pitch that is too high freezes the oscillator at phase 0 instead of letting it step past
    // the limit.
    if (increment > kMaximumIncrement)
    {
        increment = 0.0f;
        phase = 0.0f;
    }
}

SynthOscillator::WaveReader SynthOscillator::getReader() const noexcept
{
    // When no wave has been chosen, only base is set. The reversed pointers come from secondTable,
    // which in this code only the pulse wave loads.
    WaveReader r;
    r.base = table;

    if (table != nullptr)
    {
        r.table = table + tableOffset;
        r.next = table + nextTableOffset;
    }

    if (secondTable != nullptr)
    {
        r.reversed = secondTable + tableOffset;
        r.reversedNext = secondTable + nextTableOffset;
    }

    r.pulsePosition = pulsePosition;
    r.keyFraction = keyFraction;
    r.crossfade = crossfade;
    return r;
}

float SynthOscillator::readWave (float atPhase) const noexcept
{
    const auto r = getReader();

    // Triangle shares the saw reading path but reads the triangle tables chosen in setParameter.
    // Sine is read without crossfade, and an unset wave reads as 0.
    switch (wave)
    {
        case sawWave:
        case triangleWave:
            return readWaveWithFade<sawWave> (r, atPhase);
        case sineWave:
            return readWaveAs<sineWave, false> (r, atPhase);
        case pulseWave:
            return readWaveWithFade<pulseWave> (r, atPhase);
        default:
            return 0.0f;
    }
}

inline void SynthOscillator::stepControls (int i) noexcept
{
    // Glide and bend advance before the modulation buffers are read, and rampEnded marks that one
    // of them finished on this sample.
    if (glideActive)
    {
        glideOffset += glideStep;

        if (--glideRemaining <= 0)
        {
            glideActive = false;
            glideOffset = 0.0f;
            noteIndex = (float) glideTarget;
            rampEnded = true;
        }
    }

    if (bendGliding)
    {
        bend += bendStep;

        if (--bendRemaining <= 0)
        {
            bendGliding = false;
            bend = bendTarget;
            rampEnded = true;
        }
    }

    if (modEnvPitchOn)
        modEnvPitch = modEnvelopeInput[i] * modEnvDepth * kModEnvPitchRange;
    if (modEnvFmOn)
        modEnvFmDepth = modEnvelopeInput[i] * modEnvDepth * kModEnvFmRange;
    if (lfoPitchGlobalOn)
        lfoPitchGlobal = globalLfoInput[i] * kLfoPitchRange;
    if (lfoPitchVoiceOn)
        lfoPitchVoice = voiceLfoInput[i] * kLfoPitchRange;

    // While any continuous pitch source is on, hasPitchModulation keeps pitchDirty set, so
    // setPitch runs every sample. That flag is re-checked only on the sample where a glide or bend
    // ends.
    if (pitchDirty)
    {
        setPitch();

        if (rampEnded)
        {
            pitchDirty = hasPitchModulation();
            rampEnded = false;
        }
    }

    // When both LFOs are on, the voice LFO's position overwrites the global one. An offset of
    // halfTable with LFO value 0.5 gives 1.5 × halfTable before the clamp.
    if (lfoPulseGlobalOn || lfoPulseVoiceOn)
    {
        if (lfoPulseGlobalOn)
            pulsePosition = (float) halfTable * globalLfoInput[i] + pulseOffset;
        if (lfoPulseVoiceOn)
            pulsePosition = (float) halfTable * voiceLfoInput[i] + pulseOffset;

        pulsePosition = std::clamp (pulsePosition, 0.0f, kTableEnd);
    }

    // A pulse-width ramp runs after the LFO block, so it overrides the LFO position for this
    // sample and sets the offset the LFOs use next.
    if (pulseRamping)
    {
        pulseWidth += pulseRamp.rampStep;

        if (--pulseRamp.rampRemaining <= 0)
        {
            pulseWidth = pulseRamp.target;
            pulseRamping = false;
        }

        pulseOffset = pulsePosition = std::clamp (kTableEnd * pulseWidth, 0.0f, kTableEnd);
    }

    if (levelRamping)
    {
        level += levelRamp.rampStep;

        if (--levelRamp.rampRemaining <= 0)
        {
            level = levelRamp.target;
            levelRamping = false;
        }
    }
}

inline float SynthOscillator::produceSample() noexcept
{
    // Order matters here. The wave is read at the current phase, FM then moves the phase by the
    // partner's previous output, sync and fade use the wrap flag from the previous sample, and
    // ring multiplies by the partner's lastOutput.
    sample = readWave (phase);

    if (fmStep)
        applyFm();

    phase += increment;

    if (syncResetStep)
        applySyncReset();
    if (syncFadeStep)
        applySyncFade();

    if (phase >= kTableEnd || phase < 0.0f)
    {
        phase = wrapPhase (phase);
        wrapped = true;
    }
    else
    {
        wrapped = false;
    }

    if (ringStep)
        applyRing();

    // lastOutput holds the sample before level is applied, so FM and ring depth do not depend on
    // the mix level.
    lastOutput = sample;
    return level * sample;
}

void SynthOscillator::render (float* accumulator, int i) noexcept
{
    stepControls (i);
    *accumulator += produceSample();
}

// This takes the same phase step and sets the same wrap flag as produceSample, but without
// reading, FM or sync, so an unheard oscillator stays in time.
void SynthOscillator::advancePhase() noexcept
{
    phase += increment;

    if (phase >= kTableEnd || phase < 0.0f)
    {
        phase = wrapPhase (phase);
        wrapped = true;
    }
    else
    {
        wrapped = false;
    }
}

void SynthOscillator::skipSamples (int n) noexcept
{
    if (n <= 0)
        return;

    // wrapped is cleared so a skipped block cannot start a sync reset on the next rendered sample.
    phase = wrapPhase (phase + (float) n * increment);
    wrapped = false;
}

bool SynthOscillator::hasSteadyControls() const noexcept
{
    // Pitch LFO and envelope modulation are not listed because they keep pitchDirty set. FM, sync
    // and ring are absent too, since renderCopy routes coupled oscillators elsewhere.
    return ! (glideActive || bendGliding || pitchDirty || modEnvFmOn || lfoPulseGlobalOn || lfoPulseVoiceOn
              || pulseRamping || levelRamping);
}

template <int Wave, bool Crossfade>
void SynthOscillator::renderSteady (float* out, int n) noexcept
{
    // State is copied into locals and the reader is built once, because nothing that feeds them
    // changes across the block. Samples are added to out, and the state is written back at the
    // end.
    float p = phase;
    const float step = increment;
    const float gain = level;
    float last = lastOutput;
    bool didWrap = wrapped;
    const auto reader = getReader();

    for (int i = 0; i < n; ++i)
    {
        last = readWaveAs<Wave, Crossfade> (reader, p);
        p += step;
        didWrap = p >= kTableEnd || p < 0.0f;

        if (didWrap)
            p = wrapPhase (p);

        out[i] += gain * last;
    }

    phase = p;
    lastOutput = sample = last;
    wrapped = didWrap;
}

template <int Wave>
void SynthOscillator::renderModulated (float* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        stepControls (i);
        // The reader is rebuilt each sample because stepControls may move the key tables, the
        // crossfade and the pulse position.
        sample = readWaveWithFade<Wave> (getReader(), phase);
        phase += increment;
        wrapped = phase >= kTableEnd || phase < 0.0f;

        if (wrapped)
            phase = wrapPhase (phase);

        lastOutput = sample;
        out[i] += level * sample;
    }
}

void SynthOscillator::renderAlone (float* out, int n) noexcept
{
    if (! hasSteadyControls())
    {
        switch (wave)
        {
            case sawWave:
            case triangleWave: renderModulated<sawWave> (out, n); break;
            case sineWave:     renderModulated<sineWave> (out, n); break;
            case pulseWave:    renderModulated<pulseWave> (out, n); break;
            default:
                // render steps the controls every sample. Since readWave yields 0 for an unset
                // wave, this adds silence while the phase and ramps still move.
                for (int i = 0; i < n; ++i)
                    render (out + i, i);
                break;
        }

        return;
    }

    switch (wave)
    {
        case sawWave:
        case triangleWave:
            // The crossfade template is picked once per block from the current pitch, which cannot
            // change in this branch.
            if (crossfade)
                renderSteady<sawWave, true> (out, n);
            else
                renderSteady<sawWave, false> (out, n);
            break;
        case sineWave:
            renderSteady<sineWave, false> (out, n);
            break;
        case pulseWave:
            if (crossfade)
                renderSteady<pulseWave, true> (out, n);
            else
                renderSteady<pulseWave, false> (out, n);
            break;
        default:
            // No wave chosen yet: silent, but the phase still runs.
            for (int i = 0; i < n; ++i)
                advancePhase();
            break;
    }
}


template <int Wave1, int Wave2, bool Modulated>
void SynthOscillator::renderCoupled (SynthOscillator& osc1, SynthOscillator& osc2, float* out, int n) noexcept
{
    // The same steps as render() on both oscillators, with the moving state kept in locals and,
    // when no control moves, everything else read once. Under modulation each oscillator steps
    // its controls just before its own sample, as render() does.
    float p1 = osc1.phase, p2 = osc2.phase;
    float last1 = osc1.lastOutput, last2 = osc2.lastOutput;
    float sample2 = osc2.sample;
    bool wrapped1 = osc1.wrapped, wrapped2 = osc2.wrapped;
    float fadePhase = osc2.syncOldPhase;
    int fadeCount = osc2.syncFadeCount;

    float increment1 = osc1.increment, increment2 = osc2.increment;
    float level1 = osc1.level, level2 = osc2.level;
    const float fmFactor = osc1.incrementFactor;
    float fmDepth = osc1.modEnvFmDepth + osc1.fmDepth;
    const bool fm = osc1.fmStep, sync = osc1.syncResetStep, fade = osc2.syncFadeStep, ring = osc2.ringStep;
    auto reader1 = osc1.getReader(), reader2 = osc2.getReader();

    for (int i = 0; i < n; ++i)
    {
        // Oscillator 1.
        if constexpr (Modulated)
        {
            osc1.phase = p1; // a pitch out of range silences the oscillator and zeroes its phase
            osc1.stepControls (i);
            p1 = osc1.phase;
            increment1 = osc1.increment;
            level1 = osc1.level;
            reader1 = osc1.getReader();
            fmDepth = osc1.modEnvFmDepth + osc1.fmDepth;
        }

        const float s1 = readWaveWithFade<Wave1> (reader1, p1);

        // FM uses oscillator 2's previous sample, as applyFm does through partner.
        if (fm)
            p1 += last2 * fmFactor * fmDepth;

        p1 += increment1;

        // Sync reacts to the wrap flag from the previous sample. It sets p2 to increment2 × (p1 /
        // increment1), so p1 = 3 with increment1 = 2 gives p2 = 1.5 × increment2, while the old
        // phase keeps sounding under the fade.
        if (sync && wrapped1 && increment1 > 0.0f)
        {
            fadePhase = p2;
            fadeCount = kSyncFadeSamples;
            p2 = wrapPhase (increment2 * (p1 / increment1));
            wrapped1 = false;
        }

        wrapped1 = p1 >= kTableEnd || p1 < 0.0f;

        if (wrapped1)
            p1 = wrapPhase (p1);

        last1 = s1;
        float x = 0.0f;
        x += level1 * s1;

        // Oscillator 2.
        if constexpr (Modulated)
        {
            osc2.phase = p2;
            osc2.stepControls (i);
            p2 = osc2.phase;
            increment2 = osc2.increment;
            level2 = osc2.level;
            reader2 = osc2.getReader();
        }

        sample2 = readWaveWithFade<Wave2> (reader2, p2);
        p2 += increment2;

        // The old phase fades out against the new one, with c running from 1 down to 1 /
        // kSyncFadeSamples and the old phase advancing at increment2.
        if (fade && fadeCount > 0)
        {
            const float c = (float) fadeCount / (float) kSyncFadeSamples;
            const float old = readWaveWithFade<Wave2> (reader2, fadePhase);
            sample2 = (1.0f - c) * sample2 + c * old;
            fadePhase = wrapPhase (fadePhase + increment2);
            --fadeCount;
        }

        wrapped2 = p2 >= kTableEnd || p2 < 0.0f;

        if (wrapped2)
            p2 = wrapPhase (p2);

        // Ring uses oscillator 1's sample from this same step, matching produceSample, where
        // oscillator 1 has already rendered.
        if (ring)
            sample2 = last1 * sample2;

        last2 = sample2;
        x += level2 * sample2;
        // out is overwritten, not added to; renderCopy zeroes it first and adds the sub
        // afterwards.
        out[i] = x;
    }

    osc1.phase = p1;
    osc1.wrapped = wrapped1;
    osc1.lastOutput = osc1.sample = last1;
    osc2.phase = p2;
    osc2.wrapped = wrapped2;
    osc2.lastOutput = osc2.sample = last2;
    osc2.syncOldPhase = fadePhase;
    osc2.syncFadeCount = fadeCount;
}

template <bool Modulated>
bool SynthOscillator::renderCoupledWaves (SynthOscillator& osc1, SynthOscillator& osc2, float* out, int n) noexcept
{
    const auto family = [] (int wave)
    {
        // Triangle reads through the saw path with its own tables, so it folds into the saw
        // family. The key packs both waves as osc1 × 8 + osc2, and any other combination returns
        // false so the caller falls back.
        return wave == triangleWave ? (int) sawWave : wave;
    };

    switch (family (osc1.wave) * 8 + family (osc2.wave))
    {
        case sawWave * 8 + sawWave:     renderCoupled<sawWave, sawWave, Modulated> (osc1, osc2, out, n); return true;
        case sawWave * 8 + pulseWave:   renderCoupled<sawWave, pulseWave, Modulated> (osc1, osc2, out, n); return true;
        case sawWave * 8 + sineWave:    renderCoupled<sawWave, sineWave, Modulated> (osc1, osc2, out, n); return true;
        case pulseWave * 8 + sawWave:   renderCoupled<pulseWave, sawWave, Modulated> (osc1, osc2, out, n); return true;
        case pulseWave * 8 + pulseWave: renderCoupled<pulseWave, pulseWave, Modulated> (osc1, osc2, out, n); return true;
        case pulseWave * 8 + sineWave:  renderCoupled<pulseWave, sineWave, Modulated> (osc1, osc2, out, n); return true;
        case sineWave * 8 + sawWave:    renderCoupled<sineWave, sawWave, Modulated> (osc1, osc2, out, n); return true;
        case sineWave * 8 + pulseWave:  renderCoupled<sineWave, pulseWave, Modulated> (osc1, osc2, out, n); return true;
        case sineWave * 8 + sineWave:   renderCoupled<sineWave, sineWave, Modulated> (osc1, osc2, out, n); return true;
        default:                        return false;
    }
}

bool SynthOscillator::renderCoupledPair (SynthOscillator& osc1, SynthOscillator& osc2, float* out, int n) noexcept
{
    // Only oscillator 1 modulates by FM and resets by sync; only oscillator 2 fades and rings.
    if (osc1.ringStep || osc1.syncFadeStep || osc2.fmStep || osc2.syncResetStep)
        return false;

    // If either oscillator has a moving control, the modulated template is used, and it steps the
    // controls of both every sample.
    if (osc1.hasSteadyControls() && osc2.hasSteadyControls())
        return renderCoupledWaves<false> (osc1, osc2, out, n);

    return renderCoupledWaves<true> (osc1, osc2, out, n);
}

void SynthOscillator::renderCoupledPerSample (SynthOscillator& osc1, SynthOscillator& osc2, const CopyPlan& plan,
                                              float* out, int n) noexcept
{
    // Oscillator 1 goes first on each sample, so oscillator 2's sync, fade and ring see its newest
    // state. An oscillator that is off is left untouched.
    for (int i = 0; i < n; ++i)
    {
        float x = 0.0f;

        if (plan.osc1On)
        {
            if (plan.renderOsc1)
                osc1.render (&x, i);
            else
                osc1.advancePhase();
        }

        if (plan.osc2On)
        {
            if (plan.renderOsc2)
                osc2.render (&x, i);
            else
                osc2.advancePhase();
        }

        out[i] = x;
    }
}

void SynthOscillator::renderCopy (SynthOscillator& osc1, SynthOscillator& osc2, SynthOscillator& sub,
                                  const CopyPlan& plan, float* out, int n) noexcept
{
    std::fill (out, out + n, 0.0f);

    // The fast pair path needs both oscillators on and heard. Otherwise, or when that path
    // declines the waves or the coupling, the per-sample path runs.
    if (osc1.isCoupled() || osc2.isCoupled())
    {
        // FM, sync and ring tie the two oscillators together sample by sample.
        const bool bothFormed = plan.osc1On && plan.renderOsc1 && plan.osc2On && plan.renderOsc2;

        if (! (bothFormed && renderCoupledPair (osc1, osc2, out, n)))
            renderCoupledPerSample (osc1, osc2, plan, out, n);
    }
    else
    {
        for (auto* osc : { &osc1, &osc2 })
        {
            const bool on = osc == &osc1 ? plan.osc1On : plan.osc2On;
            const bool heard = osc == &osc1 ? plan.renderOsc1 : plan.renderOsc2;

            // An oscillator that is on but unheard skips ahead to stay in phase; one that is off
            // keeps its phase frozen.
            if (on && heard)
                osc->renderAlone (out, n);
            else if (on)
                osc->skipSamples (n);
        }
    }

    // The sub runs after oscillators 1 and 2 because the coupled paths write out rather than add
    // to it.
    if (plan.subSounding)
        sub.renderAlone (out, n);
    else
        sub.skipSamples (n);
}

void SynthOscillator::applyFm() noexcept
{
    // incrementFactor converts hertz into table steps, so depth × partner output acts as a
    // frequency offset. Depth 100 with output 0.5 at 48 kHz moves the phase about 1.07 entries.
    phase += partner->lastOutput * incrementFactor * (modEnvFmDepth + fmDepth);
}

void SynthOscillator::applySyncReset() noexcept
{
    // A silenced oscillator 1 (increment 0) has no cycle to sync to.
    if (! wrapped || increment <= 0.0f)
        return;

    partner->syncOldPhase = partner->phase;
    partner->syncFadeCount = kSyncFadeSamples;
    // The partner restarts at its own step times this oscillator's steps into the new cycle, and
    // its old phase and a fade count are kept for applySyncFade.
    partner->phase = wrapPhase (partner->increment * (phase / increment));
    wrapped = false;
}

void SynthOscillator::applySyncFade() noexcept
{
    if (syncFadeCount <= 0)
        return;

    const float c = (float) syncFadeCount / (float) kSyncFadeSamples;
    // The pre-sync phase keeps advancing at the current increment while it fades out.
    const float old = readWave (syncOldPhase);
    sample = (1.0f - c) * sample + c * old;
    syncOldPhase = wrapPhase (syncOldPhase + increment);
    --syncFadeCount;
}

void SynthOscillator::applyRing() noexcept
{
    sample = partner->lastOutput * sample;
}

bool SynthOscillator::hasPitchModulation() const noexcept
{
    return modEnvPitchOn || lfoPitchGlobalOn || lfoPitchVoiceOn || glideActive || bendGliding;
}

void SynthOscillator::updateCouplingSteps() noexcept
{
    // The sub never couples. Sync reset belongs to oscillator 1, ring and sync fade to oscillator
    // 2, and all but sync reset also need partnerOn.
    const bool hasPartner = partner != nullptr && kind != subOscillator;

    fmStep = hasPartner && (fmDepth > 0.0f || modEnvFmOn) && partnerOn;
    ringStep = hasPartner && kind == oscillator2 && ringOn && partnerOn;
    syncResetStep = hasPartner && kind == oscillator1 && syncOn;
    syncFadeStep = hasPartner && kind == oscillator2 && syncOn && partnerOn;
}

void SynthOscillator::setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept
{
    const float v = slot.target;
    const int index = slot.index;

    if (isCopyOfOscillator (index, SynthParameter::osc1Wave, kind))
    {
        // The value is clamped and truncated, and anything other than the four wave ids leaves
        // wave and tables unchanged. Pulse loads the saw and reversed saw tables together.
        const int item = std::isfinite (v) ? (int) std::clamp (v, -1.0f, 100.0f) : 0;

        switch (item)
        {
            case sawWave:
                wave = sawWave;
                table = bank->getTables (WavetableBank::sawKind);
                break;
            case pulseWave:
                wave = pulseWave;
                table = bank->getTables (WavetableBank::sawKind);
                secondTable = bank->getTables (WavetableBank::reversedSawKind);
                break;
            case triangleWave:
                wave = triangleWave;
                table = bank->getTables (WavetableBank::triangleKind);
                break;
            case sineWave:
                wave = sineWave;
                table = bank->getTables (WavetableBank::sineKind);
                break;
            default:
                break;
        }
        return;
    }

    if (kind == oscillator2 && index == SynthParameter::osc2Semi)
    {
        // Only oscillator 2 has a semitone control; the sub's −12 is fixed in the constructor.
        semitones = std::isfinite (v) ? (int) std::clamp (v, -100.0f, 100.0f) : 0;
        setPitch();
        return;
    }

    if (kind != subOscillator && isCopyOfOscillator (index, SynthParameter::osc1Fine, kind))
    {
        fine = v;
        setPitch();
        return;
    }

    if (kind != subOscillator && isCopyOfOscillator (index, SynthParameter::osc1PW, kind))
    {
        if (ramp)
        {
            // The ramp starts from the current width. An immediate set cancels any running ramp so
            // the ramp cannot later overwrite the new width; width 0.5 puts the pulse at kTableEnd
            // / 2.
            pulseRamp = slot;
            pulseRamp.value = pulseWidth;
            pulseRamp.startRamp();
            pulseRamping = true;
        }
        else
        {
            pulseRamping = false;
            pulseWidth = v;
            pulseOffset = pulsePosition = std::clamp (kTableEnd * v, 0.0f, kTableEnd);
        }
        return;
    }

    auto setLevel = [this, &slot, ramp] (float target)
    {
        if (ramp)
        {
            levelRamp = slot;
            // The target is replaced because oscMix maps to 1 − v for oscillator 1: a mix of 0.3
            // gives levels 0.7 and 0.3.
            levelRamp.target = target;
            levelRamp.value = level;
            levelRamp.startRamp();
            levelRamping = true;
        }
        else
        {
            levelRamping = false;
            level = target;
        }
    };

    switch (index)
    {
        case SynthParameter::osc1On:
            if (kind == oscillator2)
            {
                // Oscillator 2 tracks oscillator 1's on switch here, and it gates oscillator 2's
                // FM, fade and ring steps.
                partnerOn = v != 0.0f;
                updateCouplingSteps();
            }
            break;

        case SynthParameter::oscMix:
            if (kind == oscillator1)
                setLevel (1.0f - v);
            else if (kind == oscillator2)
                setLevel (v);
            break;

        case SynthParameter::fm:
            if (kind == oscillator1)
            {
                fmDepth = v;
                updateCouplingSteps();
            }
            break;

        case SynthParameter::subVol:
            if (kind == subOscillator)
                setLevel (v);
            break;

        case SynthParameter::sync:
            // Sync counts as on only at exactly 1.
            syncOn = v == 1.0f;
            updateCouplingSteps();
            break;

        case SynthParameter::ring:
            if (kind == oscillator2)
            {
                ringOn = v != 0.0f;
                updateCouplingSteps();
            }
            break;

        case SynthParameter::mEnvAmt:
            modEnvDepth = v;
            break;

        case SynthParameter::porta:
            glideTime = v;
            // Glide time is in milliseconds: 100 ms at 48 kHz gives 4800 samples.
            glideSamples = (float) ((double) v * 0.001 * sampleRate);
            break;

        case SynthParameter::unisonDetune:
            // The value is only stored here. It reaches the detune on the next setUnisonDetune and
            // the pitch on the next setPitch.
            unisonDetune = v;
            break;

        default:
            break;
    }
}

void SynthOscillator::glideTo (int targetNoteIndex, int fromNoteIndex) noexcept
{
    glideTarget = targetNoteIndex;
    float distance;

    // A glide in flight is folded into noteIndex, so the new glide starts from the pitch heard now
    // rather than from the old glide's start.
    if (glideActive)
    {
        noteIndex += glideOffset;
        glideOffset = 0.0f;
        distance = (float) targetNoteIndex - noteIndex;
    }
    else
    {
        glideActive = true;
        noteIndex = (float) fromNoteIndex;
        distance = (float) (targetNoteIndex - fromNoteIndex);
    }

    // A glide shorter than one sample still takes one, so it always ends.
    const float samples = std::max (1.0f, glideSamples);
    // Steps are linear: gliding from 60 to 64 over 4800 samples moves 4 / 4800 of a semitone per
    // sample.
    glideStep = distance / samples;
    glideRemaining = std::max (1, (int) samples);
    pitchDirty = true;
}

void SynthOscillator::completeGlide() noexcept
{
    if (! glideActive)
        return;

    // This jumps straight to the target and keeps pitchDirty only if other pitch modulation still
    // needs it.
    glideActive = false;
    glideOffset = 0.0f;
    noteIndex = (float) glideTarget;
    setPitch();
    pitchDirty = hasPitchModulation();
}

void SynthOscillator::startBendGlide (float targetSemitones) noexcept
{
    bendTarget = targetSemitones;
    // Bend moves linearly from its current value over kRampSamples and ends exactly on the target
    // in stepControls.
    bendStep = (targetSemitones - bend) / (float) kRampSamples;
    bendRemaining = kRampSamples;
    bendGliding = true;
    pitchDirty = true;
}

void SynthOscillator::setUnisonDetune() noexcept
{
    if (! unisonOn)
    {
        detune = 0.0f;
        return;
    }

    // Copies spread symmetrically: copies 0 and 1 sit at plus and minus half the detune, copy 2 at
    // the full detune, and any later copy at minus the full detune.
    switch (copyIndex)
    {
        case 0:  detune = 0.5f * unisonDetune; break;
        case 1:  detune = -0.5f * unisonDetune; break;
        case 2:  detune = unisonDetune; break;
        default: detune = -unisonDetune; break;
    }
}

void SynthOscillator::setUnisonOn (bool on) noexcept
{
    unisonOn = on;
    setUnisonDetune();
}

void SynthOscillator::setSampleRate (double newRate) noexcept
{
    if (newRate <= 0.0)
        return;

    sampleRate = newRate;
    incrementFactor = (float) (1024.0 / newRate);
    // Glide length is kept in milliseconds and re-derived, so a sample-rate change keeps its
    // duration.
    glideSamples = (float) ((double) glideTime * 0.001 * newRate);
    setPitch();
}

void SynthOscillator::setNoteIndex (float newNoteIndex) noexcept
{
    // Taking a note at once ends any glide, or its end would jump to the old target.
    glideActive = false;
    glideOffset = 0.0f;
    noteIndex = newNoteIndex;
    setPitch();
}

void SynthOscillator::setModEnvPitchOn (bool on) noexcept
{
    modEnvPitchOn = on;

    if (on)
    {
        pitchDirty = true;
    }
    else
    {
        // Turning this off zeroes the contribution and recomputes once, leaving pitchDirty set
        // only for other sources.
        modEnvPitch = 0.0f;
        setPitch();
        pitchDirty = hasPitchModulation();
    }
}

void SynthOscillator::setModEnvFmOn (bool on) noexcept
{
    modEnvFmOn = on;

    // With the envelope off, FM depth falls back to the fm parameter alone.
    if (! on)
        modEnvFmDepth = 0.0f;

    updateCouplingSteps();
}

void SynthOscillator::setLfoPitchOn (bool voiceLfo, bool on) noexcept
{
    (voiceLfo ? lfoPitchVoiceOn : lfoPitchGlobalOn) = on;

    // Turning this off leaves the last offset in place; clearLfoPitch zeroes it.
    if (on)
        pitchDirty = true;
}

void SynthOscillator::setLfoPulseOn (bool voiceLfo, bool on) noexcept
{
    (voiceLfo ? lfoPulseVoiceOn : lfoPulseGlobalOn) = on;
}

void SynthOscillator::clearLfoPitch (bool voiceLfo) noexcept
{
    (voiceLfo ? lfoPitchVoice : lfoPitchGlobal) = 0.0f;
    setPitch();
    pitchDirty = hasPitchModulation();
}

void SynthOscillator::clearLfoPulse() noexcept
{
    // The sub returns to its fixed half-table position, and the other oscillators return to the
    // position their pulse width sets.
    pulsePosition = kind == subOscillator ? (float) halfTable : pulseOffset;
}
