/*
 * Generates an exponential ADSR one sample at a time. Each stage multiplies a running `state` by a
 * per-sample factor taken from its length in samples and its curve constant, and counts
 * `remaining` down to its next stage. The setters turn milliseconds into samples, apply any time
 * modulation and, when the changed stage is sounding, recompute its factor and count so the change
 * is heard mid-note. noteOn, noteOff and quickRelease seed the state and counters that render then
 * advances. Only the filter and modulation kinds set `finished`, at the end of the decay or of the
 * release.
 */
#include "engine/SynthEnvelope.h"
#include "engine/SynthParameters.h"

#include <algorithm>
#include <cmath>

SynthEnvelope::SynthEnvelope (double rate, int envelopeKind)
    : kind (envelopeKind)
{
    if (rate > 0.0)
        sampleRate = rate;
}

double SynthEnvelope::toSamples (double ms) const noexcept
{
    // NaN, infinite or non-positive times give a segment of 0 samples; otherwise the result is
    // truncated, so 10 ms at 44100 Hz gives 441.
    if (! std::isfinite (ms) || ms <= 0.0)
        return 0.0;

    return std::trunc (ms / 1000.0 * sampleRate);
}

double SynthEnvelope::attackFactorFor (double exponentNumerator) const noexcept
{
    if (attackSamples <= 0.0)
        return 1.0;

    // Starting from attackCurve, `state` reaches attackCurve + 1 after attackSamples steps when
    // the numerator is 1. With curve 2 and 100 samples the factor is 1.5^0.01, about 1.00406.
    return std::pow ((attackCurve + 1.0) / attackCurve, exponentNumerator / attackSamples);
}

double SynthEnvelope::decayFactorFor() const noexcept
{
    if (decaySamples <= 0.0)
        return 0.0;

    // Takes `state` from decayCurve + 1 down to decayCurve over decaySamples steps, so render's
    // value falls from 1 to the sustain level.
    return std::pow (decayCurve / (decayCurve + 1.0), 1.0 / decaySamples);
}

void SynthEnvelope::updateAttackLength() noexcept
{
    attackSamples = attackBase;

    // A modulated length stays within 0 .. kMaximumModulatedSamples whatever the offset.
    if (attackModulated && timeModulationTarget == kModulateAttack)
        attackSamples = std::clamp (attackBase + (double) timeOffset, 0.0, kMaximumModulatedSamples);
}

void SynthEnvelope::updateDecayLength() noexcept
{
    decaySamples = decayBase;

    if (decayModulated && timeModulationTarget == kModulateDecay)
        decaySamples = std::clamp (decayBase + (double) timeOffset, 0.0, kMaximumModulatedSamples);
}

void SynthEnvelope::setAttack (double ms) noexcept
{
    attackMs = ms;
    attackBase = toSamples (ms);

    if (attackModulated)
        modulateTime (timeModulation, kModulateAttack);
    else
        updateAttackLength();

    if (stage == attackStage)
    {
        attackFactor = attackFactorFor (1.0 - lastValue);
        // render decrements before it tests, so attackSamples + 1 gives attackSamples rising steps
        // before the switch to decay.
        remaining = (int) (attackSamples + 1.0);
    }
}

void SynthEnvelope::setDecay (double ms) noexcept
{
    // Read before the new length is set, so the share of the decay still to run can carry over:
    // 250 left of 1000, now 2000 long, gives 0.25 and 501.
    const double oldLength = decaySamples;
    decayMs = ms;
    decayBase = toSamples (ms);

    if (decayModulated)
        modulateTime (timeModulation, kModulateDecay);
    else
        updateDecayLength();

    if (stage == decayStage)
    {
        // A decay of length 0 has no fraction left to carry over.
        const double fraction = oldLength > 0.0 ? remaining / oldLength : 0.0;
        decayFactor = decayFactorFor();
        remaining = (int) (fraction * decaySamples + 1.0);
    }
}

void SynthEnvelope::setRelease (double ms) noexcept
{
    releaseMs = ms;
    // A release is never shorter than 100 samples.
    releaseBase = std::max (kMinimumReleaseSamples, toSamples (ms));

    // A quick release keeps its 700 samples: the patch change that follows one
    // must not stretch the fade of the old sound into the new release time.
    if (quickReleased && stage == releaseStage)
        return;

    releaseSamples = releaseBase;

    if (stage == releaseStage)
    {
        releaseFactor = std::pow (releaseCurve / (releaseCurve + 1.0), 1.0 / releaseSamples);
        remaining = (int) (releaseSamples + 1.0);
    }
}

void SynthEnvelope::setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept
{
    const double target = slot.target;

    switch (slot.index)
    {
        case SynthParameter::aFilEnv:
        case SynthParameter::aAmpEnv:
        case SynthParameter::aModEnv:
            setAttack (target);
            break;

        case SynthParameter::dFilEnv:
        case SynthParameter::dAmpEnv:
        case SynthParameter::dModEnv:
            setDecay (target);
            break;

        case SynthParameter::sFilEnv:
        case SynthParameter::sAmpEnv:
            if (ramp)
            {
                // The ramp's value is set to the current sustain before startRamp runs, so the
                // level moves on from where it stands.
                sustainRamp = slot;
                sustainRamp.value = (float) sustain;
                sustainRamp.startRamp();
                sustainRamping = true;
            }
            else
            {
                sustainRamping = false;
                sustain = target;

                if (stage == decayStage)
                    decayScale = 1.0 - sustain;
            }
            break;

        case SynthParameter::rFilEnv:
        case SynthParameter::rAmpEnv:
            setRelease (target);
            break;

        default:
            break;
    }
}

void SynthEnvelope::modulateTime (float amount, int which) noexcept
{
    timeModulation = amount;
    timeModulationTarget = which;

    if (which == kModulateAttack)
    {
        // A negative amount shrinks the base towards 0; a positive one stretches it towards the
        // maximum. With a base of 4410 and amount 0.5 the offset is 218295, giving 222705 samples.
        timeOffset = (float) (amount * (amount <= 0.0f ? attackBase : kMaximumModulatedSamples - attackBase));
        updateAttackLength();

        if (stage == attackStage)
        {
            attackFactor = attackFactorFor (1.0 - lastValue);
            remaining = (int) (attackSamples + 1.0);
        }
    }
    else if (which == kModulateDecay)
    {
        timeOffset = (float) (amount * (amount <= 0.0f ? decayBase : kMaximumModulatedSamples - decayBase));
        updateDecayLength();

        if (stage == decayStage)
        {
            decayFactor = decayFactorFor();
            // Unlike setDecay, this restarts the full decay length rather than carrying over the
            // fraction left.
            remaining = (int) (decaySamples + 1.0);
        }
    }
}

void SynthEnvelope::setTimeModulated (int which, bool on) noexcept
{
    if (which == kModulateAttack)
    {
        attackModulated = on;

        if (on)
        {
            // Switching on only records the target; the length changes with the next modulateTime.
            timeModulationTarget = which;
        }
        else
        {
            updateAttackLength();

            if (stage == attackStage)
            {
                attackFactor = attackFactorFor (1.0 - lastValue);
                remaining = (int) (attackSamples + 1.0);
            }
        }
    }
    else if (which == kModulateDecay)
    {
        decayModulated = on;

        if (on)
        {
            timeModulationTarget = which;
        }
        else
        {
            updateDecayLength();

            if (stage == decayStage)
            {
                decayFactor = decayFactorFor();
                remaining = (int) (decaySamples + 1.0);
            }
        }
    }
}

void SynthEnvelope::setSampleRate (double newRate) noexcept
{
    if (newRate <= 0.0)
        return;

    sampleRate = newRate;
    // Recomputed from the stored milliseconds, so the times keep their duration at the new rate.
    setAttack (attackMs);
    setDecay (decayMs);
    setRelease (releaseMs);
}

void SynthEnvelope::noteOn() noexcept
{
    if (quickReleased)
    {
        // A finished quick release gives its 700 samples back to the patch's own release length.
        releaseSamples = std::max (kMinimumReleaseSamples, releaseBase);
        quickReleased = false;
    }

    started = false;
    stage = attackStage;
    remaining = (int) (attackSamples + 1.0);
    attackFactor = attackFactorFor (1.0);
    state = attackCurve;
    releaseCurve = kDefaultReleaseCurve;
    finished = false;
}

void SynthEnvelope::noteOff() noexcept
{
    // The modulation envelope has no release time of its own and fades over its decay length.
    const double length = kind == modulationKind ? decaySamples : releaseSamples;

    stage = releaseStage;
    remaining = (int) (length + 1.0);

    // Releases of at most 700 samples use curve 1.0, a gentler shape than the steep default.
    if (length <= kShortReleaseSamples)
        releaseCurve = 1.0;

    releaseFactor = length > 0.0 ? std::pow (releaseCurve / (releaseCurve + 1.0), 1.0 / length) : 0.0;
    // The release runs `state` from releaseCurve + 1 down to releaseCurve; render scales that
    // excess by the level at note-off, so the fade starts where the sound stood.
    state = releaseCurve + 1.0;
    releaseStart = lastValue;
    finished = false;
}

void SynthEnvelope::quickRelease() noexcept
{
    releaseSamples = kQuickReleaseSamples;
    releaseCurve = 1.0;
    stage = releaseStage;
    // 0.5 is curve / (curve + 1) for curve 1.0, spread over 700 steps.
    releaseFactor = std::pow (0.5, 1.0 / kQuickReleaseSamples);
    state = 2.0;
    remaining = kQuickReleaseSamples + 1;
    releaseStart = lastValue;
    quickReleased = true;
}

bool SynthEnvelope::render (float* out, int n) noexcept
{
    // A sustain without a ramp needs no per-sample work.
    if (stage == sustainStage && ! sustainRamping && n > 0)
    {
        // Holding: every value is the sustain level.
        std::fill (out, out + n, (float) sustain);
        lastValue = sustain;
        started = true;
        return ! finished;
    }

    for (int i = 0; i < n; ++i)
    {
        if (stage == decayStage && ! sustainRamping && remaining > 2)
        {
            // The middle of a decay: the same steps without the stage switch.
            const int run = std::min (n - i, remaining - 2);
            double value = 0.0;

            for (int k = 0; k < run; ++k)
            {
                state *= decayFactor;
                value = (state - decayCurve) * decayScale + sustain;
                out[i + k] = (float) value;
            }

            remaining -= run;
            lastValue = value;
            started = true;
            // The loop's own ++i moves past the last sample written.
            i += run - 1;
            continue;
        }

        if (sustainRamping)
        {
            // The sustain steps once per sample and lands exactly on its target when the ramp's
            // count runs out.
            sustain += (double) sustainRamp.rampStep;

            if (--sustainRamp.rampRemaining <= 0)
            {
                sustain = sustainRamp.target;
                sustainRamping = false;
            }

            if (stage == decayStage)
                decayScale = 1.0 - sustain;
        }

        double value = 0.0;

        switch (stage)
        {
            case attackStage:
                // The attack's last sample is exactly 1.0 and seeds the decay from the full level.
                if (--remaining < 1)
                {
                    value = 1.0;
                    stage = decayStage;
                    remaining = (int) (decaySamples + 1.0);
                    state = decayCurve + 1.0;
                    decayFactor = decayFactorFor();
                    decayScale = 1.0 - sustain;
                }
                else
                {
                    state *= attackFactor;
                    value = state - attackCurve;
                }
                break;

            case decayStage:
                if (--remaining > 0)
                {
                    state *= decayFactor;
                    value = (state - decayCurve) * decayScale + sustain;
                }
                else
                {
                    stage = sustainStage;
                    remaining = (int) (releaseSamples + 1.0);
                    state = decayCurve + 1.0;
                    value = sustain;

                    // The amplifier kind holds its sustain until noteOff; the other kinds report
                    // finished here.
                    if (kind != amplifierKind)
                        finished = true;
                }
                break;

            case sustainStage:
                value = sustain;
                break;

            default: // release
                // The count stops at 0, so an ended release keeps writing 0.
                if (remaining > 0)
                    --remaining;

                if (remaining < 1)
                {
                    value = 0.0;

                    if (kind != amplifierKind)
                        finished = true;
                }
                else
                {
                    // The value is taken before the multiply, so the first release sample equals
                    // releaseStart.
                    value = (state - releaseCurve) * releaseStart;
                    state *= releaseFactor;
                }
                break;
        }

        lastValue = value;
        out[i] = (float) value;
        started = true;
    }

    return ! finished;
}
