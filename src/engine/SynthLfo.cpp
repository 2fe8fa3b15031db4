/*
 * Produces a low-frequency control signal, either by reading one of six shared tables of 1025
 * entries with linear interpolation or by holding random values that change once per cycle.
 * buildTables fills the shared table block, and each instance keeps only a pointer to it.
 * Parameter and modulation setters update amount, rate and increment. The render loops step amount
 * and modulation ramps per sample, and effectiveAmount scales the output. Until setSampleRate
 * runs, incrementFactor is 0 and the phase stands still.
 */
#include "engine/SynthLfo.h"
#include "engine/SynthParameters.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kLfoPhaseStep = 0.0061359233f; // 2 pi / 1024 in single precision

float cube (float x) noexcept { return x * x * x; }
}

void SynthLfo::buildTables (float* tables)
{
    // The six tables lie back to back, kTableLength floats each, in the order the clamped wave
    // value indexes them: 0 flat, 1 sine, 2 triangle, 3 falling saw, 4 rising saw, 5 square.
    float* flat = tables;
    float* sine = tables + kTableLength;
    float* triangle = tables + 2 * kTableLength;
    float* fallingSaw = tables + 3 * kTableLength;
    float* risingSaw = tables + 4 * kTableLength;
    float* square = tables + 5 * kTableLength;

    for (int i = 0; i < kTableSize; ++i)
    {
        const float a = (float) i * kLfoPhaseStep;
        const double b = i / 512.0;

        flat[i] = 0.0f;
        sine[i] = (float) std::sin ((double) a);
        // b is 0 at i = 0 and 1 at i = 512, so the triangle starts at +1, reaches −1 at mid-cycle
        // and climbs back; i = 256 gives b = 0.5 and 2·(0.5 − 0.5) = 0.
        triangle[i] = (float) (2.0 * (std::abs (b - 1.0) - 0.5));
        fallingSaw[i] = (float) (1.0 - b);
        risingSaw[i] = (float) (b - 1.0);
        square[i] = i < 512 ? 1.0f : -1.0f;
    }

    // Softened edges where the saw and square jump, so a slow LFO does not click.
    fallingSaw[0] = 0.0f;
    // Trace at the saw wrap: entries 1022, 1023, 0, 1 and 2 read about −0.996, −0.5, 0, 0.5 and
    // 0.996, so the jump from −1 to +1 takes four steps instead of one.
    fallingSaw[1] = 0.5f;
    fallingSaw[1023] = -0.5f;
    square[0] = 0.0f;
    square[1] = 0.5f;
    // The square's mid-cycle edge is treated the same way: 510 is 1, then 511 to 513 read 0.5, 0
    // and −0.5, and −1 follows from 514.
    square[511] = 0.5f;
    square[512] = 0.0f;
    square[513] = -0.5f;
    square[1023] = -0.5f;

    // Each extra end entry equals that table's entry 0, so interpolating at k = 1023 reads
    // table[1024] and blends into the start of the next cycle.
    flat[kTableSize] = 0.0f;
    sine[kTableSize] = sine[0];
    triangle[kTableSize] = triangle[0];
    fallingSaw[kTableSize] = 0.0f;
    risingSaw[kTableSize] = risingSaw[0];
    square[kTableSize] = 0.0f;
}

// The seed mixes the tick count with the object's address, so LFOs built in the same tick still
// get different seeds; setSeed can replace it.
SynthLfo::SynthLfo (int phaseIndexToUse, const float* lfoTables)
    : phaseIndex (phaseIndexToUse),
      tables (lfoTables),
      random ((std::uint32_t) juce::Time::getHighResolutionTicks() ^ (std::uint32_t) reinterpret_cast<std::uintptr_t> (this))
{
}

void SynthLfo::renderBlock (float* out, int n) noexcept
{
    if (wave == kSampleAndHoldWave)
        renderSampleAndHold (out, n);
    else
        render (out, n);
}

void SynthLfo::updateAmount() noexcept
{
    // The mod wheel's amount modulation counts whether or not it was ramped in,
    // so a wheel moved before a note sounds is heard on that note.
    const float m = amountModulationOn ? modulation : 0.0f;
    // Amount and modulation are added before cubing, and only the top is capped. Amount 0.5 gives
    // 0.125, while amount 0.8 with modulation 0.4 gives 1.728, which is capped to 1.
    effectiveAmount = std::min (1.0f, cube (amount + m));
}

void SynthLfo::stepAmountRamp() noexcept
{
    if (! amountRamping)
        return;

    // The step and count come from startRamp in setParameter; the last step snaps to the target,
    // so accumulated float error cannot leave amount off it.
    amount += amountRamp.rampStep;

    if (--amountRamp.rampRemaining <= 0)
    {
        amount = amountRamp.target;
        amountRamping = false;
    }

    updateAmount();
}

void SynthLfo::stepModulationRamps() noexcept
{
    if (modRampRemaining <= 0)
        return;

    modulation += modRampStep;

    if (--modRampRemaining <= 0)
    {
        modulation = modulationTarget;
        amountModRamping = rateModRamping = false;
    }

    if (amountModulationOn)
        updateAmount();
    else if (rateModulationOn)
        increment = std::min (maxIncrement, (modulation * 20.0f + rate) * incrementFactor);
}

bool SynthLfo::advanceOneSample() noexcept
{
    // Phase counts table entries from 0 to 1024. Increment is rate × 1024 / sample rate, so 2 Hz
    // at 48 kHz adds about 0.0427 per sample.
    phase += increment;

    if (phase >= (float) tableSize)
    {
        phase -= (float) tableSize;

        if (phase >= (float) tableSize) // a rate above the sample rate
            phase = std::fmod (phase, (float) tableSize);

        return true;
    }

    return false;
}

float SynthLfo::drawHeldValue() noexcept
{
    return effectiveAmount * random.nextSample();
}

void SynthLfo::render (float* out, int n) noexcept
{
    const int tableIndex = std::clamp (wave, 0, kTableCount - 1);
    const float* table = tables + tableIndex * kTableLength;

    if (! amountRamping && modRampRemaining <= 0)
    {
        // Nothing ramps: the same steps without the ramp checks.
        const float scale = effectiveAmount;

        for (int i = 0; i < n; ++i)
        {
            // Because phase stays below 1024, k is at most 1023, and table[k + 1] lands at most on
            // the extra end entry. Phase 10.25 gives three quarters of table[10] plus a quarter of
            // table[11].
            const int k = (int) phase;
            const float u = phase - (float) k;
            out[i] = (table[k] + (table[k + 1] - table[k]) * u) * scale;

            if (advanceOneSample())
                nextHeldValue = drawHeldValue();
        }

        return;
    }

    for (int i = 0; i < n; ++i)
    {
        stepAmountRamp();
        stepModulationRamps();

        const int k = (int) phase;
        const float u = phase - (float) k;
        out[i] = (table[k] + (table[k + 1] - table[k]) * u) * effectiveAmount;

        if (advanceOneSample())
            nextHeldValue = drawHeldValue();
    }
}

void SynthLfo::renderSampleAndHold (float* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        stepAmountRamp();
        stepModulationRamps();

        // After each wrap, the output glides from the old held value to the new one. With 75 glide
        // samples, r = 75 gives c = 74/75, mostly the old value, and r = 1 lands on the new value
        // and ends the glide.
        if (holdGliding)
        {
            const int r = holdGlideRemaining--;

            if (r <= 1)
            {
                heldValue = nextHeldValue;
                out[i] = heldValue;
                holdGliding = false;
            }
            else
            {
                const double c = (r - 1) / (double) kHoldGlideSamples;
                out[i] = (float) ((1.0 - c) * nextHeldValue + c * heldValue);
            }
        }
        else
        {
            out[i] = heldValue;
        }

        if (advanceOneSample())
        {
            holdGliding = true;
            holdGlideRemaining = kHoldGlideSamples;
            nextHeldValue = drawHeldValue();
        }
    }
}

void SynthLfo::advancePhase (int n) noexcept
{
    // This jumps n samples at once: phase 1000 with increment 0.5 and n = 64 gives fmod(1032,
    // 1024) = 8. fmod keeps the sign, so a negative sum is shifted up by one table.
    phase = std::fmod (phase + (float) n * increment, (float) tableSize);

    if (phase < 0.0f)
        phase += (float) tableSize;
    if (! (phase < (float) tableSize)) // rounding up to the table end, or NaN
        phase = 0.0f;
}

void SynthLfo::setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept
{
    const float target = slot.target;

    if (! std::isfinite (target))
        return;

    switch (slot.index)
    {
        case SynthParameter::lfoWave:
            wave = std::isfinite (target) ? (int) std::clamp (target, 0.0f, (float) kSampleAndHoldWave) : 0;
            break;

        case SynthParameter::lfoAmt:
            if (ramp)
            {
                // The slot's starting value is replaced with the current amount, so startRamp
                // works from the depth the LFO has now.
                amountRamp = slot;
                amountRamp.value = amount;
                amountRamp.startRamp();
                amountRamping = true;
            }
            else
            {
                amountRamping = false;
                amount = target;
                updateAmount();
            }
            break;

        case SynthParameter::lfoRate:
        case SynthParameter::chorusRate:
            rate = target;
            increment = incrementFactor * target;
            break;

        default:
            break;
    }
}

void SynthLfo::setAmountModulation (float value, bool ramp) noexcept
{
    startModulation (value, ramp);
    amountModulationOn = true;
    rateModulationOn = false;
    amountModRamping = ramp;
    rateModRamping = false;
    updateAmount();
}

void SynthLfo::setRateModulation (float value, bool ramp) noexcept
{
    startModulation (value, ramp);
    rateModulationOn = true;
    amountModulationOn = false;
    rateModRamping = ramp;
    amountModRamping = false;
    // Modulation adds 20 Hz per unit and the sum is capped at kMaximumModulatedRateHz. Rate 2 with
    // modulation 0.5 gives 12 Hz; rate 5 with modulation 1 gives 25 Hz, capped to 20.
    increment = std::min (maxIncrement, (modulation * 20.0f + rate) * incrementFactor);
}

void SynthLfo::startModulation (float value, bool ramp) noexcept
{
    modulationTarget = value;

    if (ramp)
    {
        modRampRemaining = kModulationRampSamples;
        // The factor 0.001 spreads the difference over the 1000 samples of kModulationRampSamples,
        // so going from 0 to 0.5 steps 0.0005 per sample.
        modRampStep = (value - modulation) * 0.001f;
    }
    else
    {
        modRampRemaining = 0;
        modulation = value;
    }
}

void SynthLfo::clearAmountModulation() noexcept
{
    modulation = modulationTarget = 0.0f;
    modRampRemaining = 0;
    amountModRamping = false;
    amountModulationOn = false;
    updateAmount();
}

void SynthLfo::clearRateModulation() noexcept
{
    modulation = modulationTarget = 0.0f;
    modRampRemaining = 0;
    rateModRamping = false;
    rateModulationOn = false;
    increment = rate * incrementFactor;
}

void SynthLfo::resetPhase() noexcept
{
    phase = 0.0f;

    // The offsets add: half is 512 entries, quarter is 256, and both together give 768, three
    // quarters of a cycle.
    if (halfCycleOffset)
        phase += 512.0f;
    if (quarterCycleOffset)
        phase += 256.0f;
}

void SynthLfo::setPhaseOffsets (bool halfCycle, bool quarterCycle) noexcept
{
    halfCycleOffset = halfCycle;
    quarterCycleOffset = quarterCycle;
}

void SynthLfo::setSampleRate (double newRate) noexcept
{
    // Non-positive rates are ignored and the previous factor is kept. At 48 kHz the factor is 1024
    // / 48000 ≈ 0.0213 entries per sample per hertz.
    if (newRate <= 0.0)
        return;

    sampleRate = newRate;
    incrementFactor = (float) (1024.0 / newRate);
    maxIncrement = kMaximumModulatedRateHz * incrementFactor;
    increment = rate * incrementFactor;

    if (rateModulationOn)
        increment = std::min (maxIncrement, (modulation * 20.0f + rate) * incrementFactor);
}
