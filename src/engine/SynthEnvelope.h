#pragma once

#include "engine/ParameterSlot.h"

/*  The exponential ADSR generator; every voice has three: amplifier (kind 0),
    filter (1) and modulation (2, attack-decay only, releasing with its decay
    time). One multiplication per sample; transcendental functions run only
    when a time or the sample rate changes. Audio thread, blocks of <= 64.
*/
class SynthEnvelope
{
public:
    enum Kind
    {
        amplifierKind = 0,
        filterKind = 1,
        modulationKind = 2
    };

    enum Stage
    {
        attackStage = 0,
        decayStage = 1,
        sustainStage = 2,
        releaseStage = 3
    };

    /** Time-modulation targets for modulateTime. */
    static constexpr int kModulateDecay = 5;
    static constexpr int kModulateAttack = 6;
    /** The longest modulated segment: 10 s at 44100 Hz. */
    static constexpr double kMaximumModulatedSamples = 441000.0;
    static constexpr double kMinimumReleaseSamples = 100.0;
    static constexpr int kQuickReleaseSamples = 700;
    static constexpr double kShortReleaseSamples = 700.0;

    SynthEnvelope (double sampleRate, int kind);

    /** Writes n values; false once the envelope has finished. */
    bool render (float* out, int n) noexcept;

    /** Attack (22, 27, 31), decay (23, 28, 32), sustain (24, 29; may ramp), release (25, 30). */
    void setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept;

    void noteOn() noexcept;
    void noteOff() noexcept;
    void quickRelease() noexcept;

    /** which: kModulateDecay or kModulateAttack; amount -1..1. */
    void modulateTime (float amount, int which) noexcept;
    /** Marks the attack or decay as carrying a time modulation (or not) and recomputes it. */
    void setTimeModulated (int which, bool on) noexcept;

    void setSampleRate (double newRate) noexcept;
    /** Back to the steep release curve after a quick or short release. */
    void resetReleaseCurve() noexcept { releaseCurve = kDefaultReleaseCurve; }

    int getStage() const noexcept             { return stage; }
    bool isFinished() const noexcept          { return finished; }
    bool hasStarted() const noexcept          { return started; }
    double getLastValue() const noexcept      { return lastValue; }
    double getSustain() const noexcept        { return sustain; }
    double getAttackSamples() const noexcept  { return attackSamples; }
    double getDecaySamples() const noexcept   { return decaySamples; }
    double getReleaseSamples() const noexcept { return releaseSamples; }
    double getReleaseCurve() const noexcept   { return releaseCurve; }
    int getRemaining() const noexcept         { return remaining; }

private:
    static constexpr double kDefaultReleaseCurve = 0.01;

    double toSamples (double ms) const noexcept;
    void setAttack (double ms) noexcept;
    void setDecay (double ms) noexcept;
    void setRelease (double ms) noexcept;
    void updateAttackLength() noexcept;
    void updateDecayLength() noexcept;
    double attackFactorFor (double exponentNumerator) const noexcept;
    double decayFactorFor() const noexcept;

    bool quickReleased = false;
    bool attackModulated = false, decayModulated = false;
    bool finished = false;
    bool sustainRamping = false;
    bool started = true;
    int kind = 0;
    int stage = attackStage;
    int remaining = 0;
    float timeModulation = 0.0f;
    float timeOffset = 0.0f;
    double attackCurve = 2.0, decayCurve = 0.01, releaseCurve = kDefaultReleaseCurve;
    double state = 0.0;
    double attackSamples = 0.0, attackBase = 0.0, attackMs = 0.0;
    double decaySamples = 0.0, decayBase = 0.0, decayMs = 0.0;
    double sustain = 0.0;
    double releaseSamples = kMinimumReleaseSamples, releaseBase = kMinimumReleaseSamples, releaseMs = 0.0;
    double attackFactor = 1.0, decayFactor = 0.0, releaseFactor = 0.0;
    double decayScale = 1.0;
    double releaseStart = 0.0;
    double lastValue = 0.0;
    double sampleRate = 44100.0;
    int timeModulationTarget = 0;
    ParameterSlot::Snapshot sustainRamp;
};
