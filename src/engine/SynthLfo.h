#pragma once

#include "engine/ParameterSlot.h"
#include "engine/RandomGenerator15.h"

/*  A table LFO with a sample-and-hold mode. The engine runs one global LFO,
    every voice one of its own, and the chorus and phaser two each. Output is
    already scaled by the cubic amount (and the mod-wheel modulation).
    Renders at most 64 samples per call into caller-owned buffers; audio thread.
*/
class SynthLfo
{
public:
    static constexpr int kTableSize = 1024;
    static constexpr int kTableLength = kTableSize + 1;
    static constexpr int kTableCount = 6;
    static constexpr int kSampleAndHoldWave = 6;
    static constexpr int kModulationRampSamples = 1000;
    static constexpr int kHoldGlideSamples = 75;
    static constexpr float kMaximumModulatedRateHz = 20.0f;

    /** The six LFO tables (flat, sine, triangle, falling saw, rising saw, square)
        of kTableLength floats each, written into `tables` (kTableCount x kTableLength). */
    static void buildTables (float* tables);

    SynthLfo (int phaseIndex, const float* tables);

    /** Renders n samples with the renderer that `wave` selects. */
    void renderBlock (float* out, int n) noexcept;
    void render (float* out, int n) noexcept;
    void renderSampleAndHold (float* out, int n) noexcept;

    /** Moves the phase on by n samples without producing output. */
    void advancePhase (int n) noexcept;

    /** lfoWave (39), lfoAmt (40, may ramp), lfoRate (41) and chorusRate (61). */
    void setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept;

    void setAmountModulation (float value, bool ramp) noexcept;
    void setRateModulation (float value, bool ramp) noexcept;
    void clearAmountModulation() noexcept;
    void clearRateModulation() noexcept;

    void resetPhase() noexcept;
    void setSampleRate (double newRate) noexcept;
    void updateAmount() noexcept;

    /** resetPhase starts half and/or a quarter of a cycle ahead. */
    void setPhaseOffsets (bool halfCycle, bool quarterCycle) noexcept;
    /** Fixes the output scale directly (the effects' LFOs run at a constant depth). */
    void setEffectiveAmount (float value) noexcept { effectiveAmount = value; }
    void setSeed (unsigned int seed) noexcept { random.setSeed (seed); }

    float getPhase() const noexcept           { return phase; }
    float getIncrement() const noexcept       { return increment; }
    float getRate() const noexcept            { return rate; }
    float getAmount() const noexcept          { return amount; }
    float getEffectiveAmount() const noexcept { return effectiveAmount; }
    int getWave() const noexcept              { return wave; }
    int getPhaseIndex() const noexcept        { return phaseIndex; }

private:
    void stepAmountRamp() noexcept;
    void stepModulationRamps() noexcept;
    void startModulation (float value, bool ramp) noexcept;
    bool advanceOneSample() noexcept;
    float drawHeldValue() noexcept;

    bool halfCycleOffset = false, quarterCycleOffset = false;
    bool amountModRamping = false, rateModRamping = false, holdGliding = false, amountRamping = false;
    double sampleRate = 0.0;
    int tableSize = kTableSize;
    int phaseIndex = 0;
    int wave = 0;
    int modRampRemaining = 0, holdGlideRemaining = 0;
    float incrementFactor = 0.0f;
    float phase = 0.0f;
    float amount = 0.0f;
    float effectiveAmount = 0.0f;
    float rate = 0.0f;
    float increment = 0.0f;
    float heldValue = 0.0f, nextHeldValue = 0.0f;
    float modRampStep = 0.0f, modulation = 0.0f, modulationTarget = 0.0f;
    bool amountModulationOn = false, rateModulationOn = false;
    float maxIncrement = 0.0f;
    const float* tables = nullptr;
    ParameterSlot::Snapshot amountRamp;
    RandomGenerator15 random;
};
