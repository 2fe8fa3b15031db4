/*
 * Builds one synthesiser voice from unison copies of three oscillators each, a noise source, one
 * or two filters in series, and amplifier, filter and modulation envelopes, and renders it into a
 * two-half block buffer. setParameter routes each parameter snapshot to the parts it touches and
 * keeps the voice's flags (which oscillators are heard, LFO, wheel and velocity targets) in step.
 * startVoiceNote and stopVoiceNote drive the envelopes, while a quick release holds back a new
 * start until the amplifier falls below kSilenceLevel. Each block runs renderSource, then
 * filterSource (or a caller's own run through getFilterSeries), then finishBlock, which applies
 * the amplifier and ends or restarts notes sample by sample.
 */
#include "engine/SynthVoice.h"
#include "engine/OscillatorLanes.h"
#include "engine/SynthParameters.h"
#include "engine/SynthSound.h"
#include "engine/WavetableBank.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kHalfPi = 1.5707963267948966;
// Gain for a copy when the output is mono; it equals the centre-pan gain from updatePan,
// sin(pi/4), so a copy is equally loud with spread 0 in stereo.
constexpr double kMonoCopyGain = 0.70710678118655;
// noteIndex is midiNote - 21, so note 60 gives index 39 and a key-tracking factor of 2^0 = 1.
constexpr int kKeyTrackingCentre = 39; // MIDI note 60 leaves the filter unchanged

// Selector values from toItem, numbered from 1 as item numbers; an item outside the known cases
// falls to each switch's default and changes nothing.
enum LfoDestination
{
    lfoOff = 1,
    lfoPitchAll = 2,
    lfoPitchOsc1 = 3,
    lfoPitchOsc2 = 4,
    lfoPulseBoth = 5,
    lfoPulseOsc1 = 6,
    lfoPulseOsc2 = 7,
    lfoVolume = 8,
    lfoCutoff = 9,
    lfoPan = 10
};

enum ModWheelDestination
{
    wheelOff = 1,
    wheelCutoff = 2,
    wheelResonance = 3,
    wheelLfoAmount = 4,
    wheelLfoRate = 5
};

enum VelocityDestination
{
    velocityOff = 1,
    velocityVolume = 2,
    velocityCutoff = 3,
    velocityFilterEnvelope = 4,
    velocityFilterDecay = 5,
    velocityAmpAttack = 6
};

enum ModEnvDestination
{
    modEnvOff = 1,
    modEnvPitchOsc1 = 2,
    modEnvPitchOsc2 = 3,
    modEnvPitchAll = 4,
    modEnvFmDestination = 5
};

/** A selector value as an item number, or `fallback` when it lies outside minimum..maximum. */
int toItem (float value, int minimum, int maximum, int fallback)
{
    // A NaN or infinite value would make the cast below undefined, so it takes the fallback.
    if (! std::isfinite (value))
        return fallback;

    // Any value in the top item's unit range counts: with minimum 0 and maximum 5, 5.9 gives item
    // 5, while 6.0 gives the fallback.
    if (value < (float) minimum || value >= (float) maximum + 1.0f)
        return fallback;

    // Truncation picks the item: 3.7 becomes 3.
    return (int) value;
}
}

// The three envelopes, oscillators and filters get the rate here and again through
// setCurrentPlaybackSampleRate below, which also passes it to the base voice and the voice LFO.
SynthVoice::SynthVoice (const float* lfoTables, const WavetableBank* bank, float* sharedLfoBuffer,
                        SynthLfo* sharedLfo, double sampleRate)
    : ampEnvelope (sampleRate, SynthEnvelope::amplifierKind),
      filterEnvelope (sampleRate, SynthEnvelope::filterKind),
      modEnvelope (sampleRate, SynthEnvelope::modulationKind),
      voiceLfo (1, lfoTables),
      globalLfoBuffer (sharedLfoBuffer != nullptr ? sharedLfoBuffer : silentBuffer),
      globalLfo (sharedLfo)
{
    for (int copy = 0; copy < kCopies; ++copy)
    {
        // The three kinds of oscillator of one copy sit together: copy c, kind k is at index c * 3
        // + k.
        for (int kind = 0; kind < 3; ++kind)
        {
            auto oscillator = std::make_unique<SynthOscillator> (sampleRate, copy, kind, bank);
            // Every oscillator reads the same modulation-envelope, global-LFO and voice-LFO
            // buffers, which renderSource fills once per block for all copies.
            oscillator->setInputs (modEnvBuffer, globalLfoBuffer, voiceLfoBuffer);
            oscillators[(size_t) (copy * 3 + kind)] = std::move (oscillator);
        }

        // Oscillators 1 and 2 of the same copy point at each other, never across copies, so sync,
        // ring and FM stay within one copy.
        osc (copy, SynthOscillator::oscillator1).setPartner (&osc (copy, SynthOscillator::oscillator2));
        osc (copy, SynthOscillator::oscillator2).setPartner (&osc (copy, SynthOscillator::oscillator1));
    }

    for (auto& filter : filters)
        filter.setInputs (filterEnvBuffer, globalLfoBuffer, voiceLfoBuffer);

    setCurrentPlaybackSampleRate (sampleRate);
}

SynthVoice::~SynthVoice() = default;

bool SynthVoice::canPlaySound (juce::SynthesiserSound* soundToCheck)
{
    return dynamic_cast<SynthSound*> (soundToCheck) != nullptr;
}

bool SynthVoice::isPlayingChannel (int midiChannel) const
{
    return sound != nullptr && sound->appliesToChannel (midiChannel);
}

void SynthVoice::setCurrentPlaybackSampleRate (double rate)
{
    // A zero or negative rate is ignored entirely, leaving every part at its previous rate.
    if (rate <= 0.0)
        return;

    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (rate);

    for (auto& oscillator : oscillators)
        oscillator->setSampleRate (rate);

    for (auto& filter : filters)
        filter.setSampleRate (rate);

    ampEnvelope.setSampleRate (rate);
    filterEnvelope.setSampleRate (rate);
    modEnvelope.setSampleRate (rate);
    voiceLfo.setSampleRate (rate);
}

bool SynthVoice::rampFlag (const ParameterSlot::Snapshot& slot) const noexcept
{
    // An idle voice jumps straight to the target; a ramp only runs under a sounding note.
    return slot.ramping && isActive();
}

//==============================================================================
void SynthVoice::setParameter (const ParameterSlot::Snapshot& slot)
{
    // No engine value is ever infinite or NaN; one that is would silence the voice for good.
    if (! std::isfinite (slot.target))
        return;

    const float v = slot.target;
    const bool ramp = rampFlag (slot);

    // Sends the snapshot to one kind of oscillator in every copy, including copies unison does not
    // currently play, so they are ready when unison widens.
    auto forKind = [this, &slot] (int kind, bool rampIt)
    {
        for (int copy = 0; copy < kCopies; ++copy)
            osc (copy, kind).setParameter (slot, rampIt);
    };

    auto forAllOscillators = [this, &slot]
    {
        for (auto& oscillator : oscillators)
            oscillator->setParameter (slot, false);
    };

    switch (slot.index)
    {
        case SynthParameter::osc1On:
            osc1On = v != 0.0f;
            // Sounding tracks whether oscillator 1 is heard, not just switched on; a level of 0 on
            // copy 0 means it is not rendered unless sync or ring needs it.
            osc1Sounding = osc1On && osc (0, SynthOscillator::oscillator1).getLevel() != 0.0f;
            forKind (SynthOscillator::oscillator2, false);
            break;

        case SynthParameter::osc2On:
            osc2On = v != 0.0f;
            osc2Sounding = osc2On && osc (0, SynthOscillator::oscillator2).getLevel() != 0.0f;
            break;

        case SynthParameter::osc1Wave: forKind (SynthOscillator::oscillator1, false); break;
        case SynthParameter::osc2Wave: forKind (SynthOscillator::oscillator2, false); break;
        case SynthParameter::subWave:  forKind (SynthOscillator::subOscillator, false); break;

        case SynthParameter::osc1Semi:
            break; // oscillator 1 has no semitone offset

        case SynthParameter::osc2Semi: forKind (SynthOscillator::oscillator2, false); break;
        case SynthParameter::osc1Fine: forKind (SynthOscillator::oscillator1, false); break;
        case SynthParameter::osc2Fine: forKind (SynthOscillator::oscillator2, false); break;
        case SynthParameter::osc1PW:   forKind (SynthOscillator::oscillator1, ramp); break;
        case SynthParameter::osc2PW:   forKind (SynthOscillator::oscillator2, ramp); break;

        case SynthParameter::oscMix:
            forKind (SynthOscillator::oscillator1, ramp);
            forKind (SynthOscillator::oscillator2, ramp);

            // Mix 0 plays only oscillator 1 and mix 1 only oscillator 2; between them each plays
            // if switched on.
            if (v == 0.0f)
            {
                osc2Sounding = false;
                if (osc1On)
                    osc1Sounding = true;
            }
            else if (v == 1.0f)
            {
                osc1Sounding = false;
                if (osc2On)
                    osc2Sounding = true;
            }
            else
            {
                osc1Sounding = osc1On;
                osc2Sounding = osc2On;
            }
            break;

        case SynthParameter::fm:
            forKind (SynthOscillator::oscillator1, false);
            // Any positive amount turns FM on, which forces oscillator 2 to render even when it is
            // not heard.
            fmOn = v > 0.0f;
            break;

        case SynthParameter::subVol:
            forKind (SynthOscillator::subOscillator, ramp);
            // A sub level below 0.001 counts as silent and is skipped in the oscillator plan.
            subSounding = v >= 0.001f;
            break;

        case SynthParameter::noise:
            if (ramp)
                noise.startLevelRamp (slot);
            else
                noise.setLevel (v);
            break;

        case SynthParameter::sync:
            forKind (SynthOscillator::oscillator1, false);
            forKind (SynthOscillator::oscillator2, false);
            syncOn = v > 0.0f;
            break;

        case SynthParameter::ring:
            forKind (SynthOscillator::oscillator2, false);
            ringOn = v == 1.0f;
            break;

        case SynthParameter::start:
            restartPhases = v != 0.0f;
            break;

        case SynthParameter::filterType:
            filters[0].setParameter (slot, false);
            // Types 0 and 1 give two stages in series, any higher type one; the value is clamped
            // to 0..100 before the cast.
            setFilterStages ((int) std::clamp (v, 0.0f, 100.0f));

            // The second stage starts with the first stage's envelope offset, so switching to two
            // stages does not jump its cutoff.
            if (filterStages == 2)
            {
                filters[1].setEnvOffset (filters[0].getEnvOffset());
                filters[1].updateCoefficient();
            }
            break;

        case SynthParameter::key:
            keyTrackingAmount = v;
            keyTrackingOn = v > 0.0f;

            // With a key held the factor follows at once; otherwise the next note start computes
            // it.
            if (keyTrackingOn && isKeyDown())
                updateKeyTracking();

            for (auto& filter : filters)
                filter.setParameter (slot, false);
            break;

        case SynthParameter::cutoff:
        case SynthParameter::fEnvAmt:
            filters[0].setParameter (slot, ramp);
            // The second filter only ramps when it is in use; a single-stage voice sets it
            // directly so it is correct when a second stage returns.
            filters[1].setParameter (slot, ramp && filterStages == 2);
            break;

        case SynthParameter::res:
            filters[0].setParameter (slot, false);
            break;

        case SynthParameter::aFilEnv:
        case SynthParameter::dFilEnv:
        case SynthParameter::rFilEnv:
            filterEnvelope.setParameter (slot, false);
            break;

        case SynthParameter::sFilEnv:
            filterEnvelope.setParameter (slot, false);

            // A new sustain level also moves the filters only while the filter envelope sits in
            // sustain; in other stages the envelope reaches it itself.
            if (filterEnvelope.getStage() == SynthEnvelope::sustainStage)
                for (auto& filter : filters)
                    filter.setParameter (slot, false);
            break;

        case SynthParameter::aAmpEnv:
        case SynthParameter::dAmpEnv:
        case SynthParameter::rAmpEnv:
            ampEnvelope.setParameter (slot, false);
            break;

        case SynthParameter::sAmpEnv:
            ampEnvelope.setParameter (slot, ramp);
            break;

        case SynthParameter::aModEnv:
        case SynthParameter::dModEnv:
            modEnvelope.setParameter (slot, false);
            break;

        case SynthParameter::mEnvAmt:
            forAllOscillators();
            break;

        case SynthParameter::mEnvDest:
            // Item 0 to 5 are accepted; anything else falls back to off.
            setModEnvDestination (toItem (v, 0, 5, modEnvOff));
            break;

        case SynthParameter::lfoMono:
            // lfoMono and lfoPoly act only when switched on; switching one off leaves the mode to
            // the other's message.
            if (v != 0.0f)
                setLfoMode (0);
            break;

        case SynthParameter::lfoPoly:
            if (v != 0.0f)
                setLfoMode (1);
            break;

        case SynthParameter::lfoTrig:
            if (v == 0.0f)
            {
                lfoRetrigger = false;
                // Free-running voice LFO: the phase restarts once here and then no longer on each
                // note.
                voiceLfo.resetPhase();
            }
            else
            {
                lfoRetrigger = true;
            }
            break;

        case SynthParameter::lfoSync:
            break;

        case SynthParameter::lfoWave:
        case SynthParameter::lfoRate:
            voiceLfo.setParameter (slot, false);
            break;

        case SynthParameter::lfoAmt:
            voiceLfo.setParameter (slot, ramp);
            break;

        case SynthParameter::lfoDest:
            // Disconnect and clear under the old destination first, because both read
            // lfoDestination; swapping the order would leave the old target connected.
            connectLfoTarget (false);
            clearLfoTarget();
            // For example, value 10 gives lfoPan, for which the LFO runs but nothing here is
            // connected, since connectLfoTarget has no pan case.
            lfoDestination = toItem (v, 0, lfoPan, lfoOff);

            if (lfoDestination == lfoOff)
            {
                lfoConnected = false;
            }
            else
            {
                lfoConnected = true;
                if (lfoDestination != lfoPan)
                    connectLfoTarget (true);
            }
            break;

        case SynthParameter::mono:
            if (v != 0.0f)
                voiceMode = 0;
            break;

        case SynthParameter::legato:
            if (v != 0.0f)
                voiceMode = 1;
            break;

        case SynthParameter::poly:
            if (v != 0.0f)
                voiceMode = 2;
            break;

        case SynthParameter::porta:
            portamentoOn = v > 0.0f;
            forAllOscillators();
            break;

        case SynthParameter::mwDest:
            clearModWheelTarget();
            modWheelDestination = toItem (v, 0, wheelLfoRate, wheelOff);
            // The stored wheel position is re-scaled by the current amount, so a new target takes
            // the wheel where it stands.
            modWheelModulation = (float) modWheelValue / 127.0f * modWheelAmount;
            applyModWheel();
            break;

        case SynthParameter::mwAmt:
        {
            constexpr float threshold = 0.0001f;

            // Below the threshold the amount counts as zero: going from zero to zero touches
            // nothing, dropping to zero clears the old target, any other change reapplies the
            // wheel.
            if (modWheelAmount >= threshold)
            {
                if (v < threshold)
                    clearModWheelTarget();

                modWheelModulation = (float) modWheelValue / 127.0f * v;
                applyModWheel();
            }
            else if (v >= threshold)
            {
                modWheelModulation = (float) modWheelValue / 127.0f * v;
                applyModWheel();
            }

            // Stored last because the branches above compare against the previous amount.
            modWheelAmount = v;
            break;
        }

        case SynthParameter::velDest:
            // The old target's effect and flag are cleared under the old destination before it
            // changes.
            clearVelocityTarget();
            setVelocityTargetFlag (false);
            velocityDestination = toItem (v, 0, velocityAmpAttack, velocityOff);

            if (velocityDestination == 0)
            {
                velocityRouted = false;
            }
            else if (velocityAmount != 0.0f)
            {
                setVelocityTargetFlag (true);
                velocityRouted = true;
            }
            break;

        case SynthParameter::velAmt:
            // Three cases: from zero to non-zero routes velocity, from non-zero to zero unroutes
            // it and resets the target, and non-zero to non-zero only updates the amount.
            if (velocityAmount == 0.0f)
            {
                if (v != 0.0f)
                {
                    velocityAmount = v;
                    velocityRouted = true;
                    setVelocityTargetFlag (true);

                    if (isActive())
                        applyVelocity();
                }
            }
            else if (v == 0.0f)
            {
                velocityRouted = false;
                clearVelocityTarget();
                setVelocityTargetFlag (false);
            }
            else
            {
                velocityAmount = v;

                if (isActive())
                    applyVelocity();
            }

            velocityAmount = v;
            break;

        case SynthParameter::pbRange:
            // Items 1 to 25 give a range of 0 to 24 semitones; an out-of-range value gives item 3,
            // a range of 2.
            bendRange = toItem (v, 1, 25, 3) - 1;

            // A wheel held off centre glides the oscillators to the bend the new range gives at
            // the same wheel position.
            if (isActive() && bendActive)
                for (auto& oscillator : oscillators)
                    oscillator->startBendGlide ((wheelPosition - 64.0f) / 64.0f * (float) bendRange);
            break;

        case SynthParameter::unisonOn:
            setUnisonOn (v != 0.0f);
            break;

        case SynthParameter::unisonVoice:
            // Values above 2 give four copies, anything else two.
            unisonVoices = v > 2.0f ? 4 : 2;

            if (unisonOn)
            {
                // Applies immediately only with unison on; otherwise setUnisonOn picks the count
                // up later.
                unisonCopies = unisonVoices;

                for (int copy = 0; copy < unisonCopies; ++copy)
                {
                    for (int kind = 0; kind < 3; ++kind)
                    {
                        osc (copy, kind).setUnisonDetune();

                        if (isActive())
                            osc (copy, kind).setNoteIndex ((float) noteIndex);
                    }
                }
            }
            break;

        case SynthParameter::unisonDetune:
            for (auto& oscillator : oscillators)
            {
                oscillator->setParameter (slot, false);
                oscillator->setUnisonDetune();

                if (unisonOn && isActive())
                    oscillator->setPitch();
            }
            break;

        case SynthParameter::unisonSpread:
            if (ramp)
            {
                // The ramp runs from the current spread, not the snapshot's value; renderSource
                // steps it and calls updatePan per step.
                spreadRamp = slot;
                spreadRamp.value = unisonSpread;
                spreadRamp.startRamp();
                spreadRamping = true;
            }
            else
            {
                spreadRamping = false;
                unisonSpread = v;
                updatePan();
            }
            break;

        default:
            break;
    }
}

//==============================================================================
void SynthVoice::setModEnvDestination (int item)
{
    // Item 0 disables the envelope while applyModEnvFlags then leaves the oscillator flags as they
    // are; item 1 stops it and clears all the flags.
    modEnvDestination = item;
    modEnvEnabled = item > 0;
    // Only item 5 reaches this, since toItem caps the item at 5.
    modEnvFm = item >= modEnvFmDestination;

    if (item == modEnvOff)
        modEnvEnabled = modEnvRunning = false;

    // Flags go to every copy here; a note start sets them again only for the copies it plays.
    applyModEnvFlags (kCopies);
}

void SynthVoice::applyModEnvFlags (int copies)
{
    const int item = modEnvDestination;

    // Item 0 returns without touching any oscillator.
    if (item < modEnvOff)
        return;

    for (int copy = 0; copy < copies; ++copy)
    {
        osc (copy, SynthOscillator::oscillator1).setModEnvPitchOn (item == modEnvPitchOsc1 || item == modEnvPitchAll);
        osc (copy, SynthOscillator::oscillator2).setModEnvPitchOn (item == modEnvPitchOsc2 || item == modEnvPitchAll);
        osc (copy, SynthOscillator::subOscillator).setModEnvPitchOn (item == modEnvPitchAll);
        osc (copy, SynthOscillator::oscillator1).setModEnvFmOn (item == modEnvFmDestination);
    }
}

void SynthVoice::setUnisonOn (bool on)
{
    unisonOn = on;

    if (on)
    {
        // Stereo output is only taken up when there is spread; with spread 0 the copies would all
        // sit in the centre.
        unisonCopies = unisonVoices;

        if (unisonSpread > 0.0f)
            setFilterChannels (2, ! keepsFiltersAt (2));
    }
    else
    {
        unisonCopies = 1;
        // Unison off always returns to one channel, keeping filter state only for an active voice
        // already at one channel.
        setFilterChannels (1, ! keepsFiltersAt (1));
    }

    for (auto& oscillator : oscillators)
    {
        // Every copy is told, and each takes the current note so joining or leaving copies keep
        // the pitch.
        oscillator->setUnisonOn (on);
        oscillator->setNoteIndex ((float) noteIndex);
    }

    noise.setStereo (on);
}

bool SynthVoice::keepsFiltersAt (int count) const noexcept
{
    // Clearing the filters under a sounding note (the same patch applied again, more voices) cut
    // its output to a fraction for a sample, a click; while the channel count stays they keep what
    // they hold. A note starts them afresh anyway.
    return isActive() && count == outputChannels;
}

void SynthVoice::setFilterChannels (int count, bool clearStates)
{
    outputChannels = count;
    // Noise generators follow the channel count so mono and stereo noise match the filters.
    noise.setGenerators (count);

    for (auto& filter : filters)
    {
        if (clearStates)
            filter.setChannels (count);
        else
            filter.setChannelCountKeepingState (count);
    }
}

void SynthVoice::updatePan()
{
    const double s = unisonSpread;
    // Equal-power pan: a^2 + b^2 = 1 for any spread. Spread 0 gives a = b = 0.707; spread 1 gives
    // a = 0, b = 1, so even copies go fully right and odd copies fully left.
    const auto a = (float) std::sin ((1.0 - s) * kHalfPi * 0.5);
    const auto b = (float) std::sin ((1.0 + s) * kHalfPi * 0.5);

    for (int copy = 0; copy < kCopies; ++copy)
    {
        const bool even = copy % 2 == 0;
        copyPanLeft[copy] = even ? a : b;
        copyPanRight[copy] = even ? b : a;
    }

    noise.setPanGains (a, b);

    // Spread reaching 0 folds a unison voice back to one channel, any spread above 0 makes it
    // stereo; filter state is kept either way.
    if (unisonOn)
        setFilterChannels (s > 0.0 ? 2 : 1, false);
}

void SynthVoice::updateKeyTracking()
{
    // Octaves per semitone scaled by the amount: note 72 (index 51) with amount 1 gives 2^(12/12)
    // = 2, with amount 0.5 gives 1.414.
    const auto factor = (float) std::pow (2.0, (double) (noteIndex - kKeyTrackingCentre) * keyTrackingAmount / 12.0);

    for (auto& filter : filters)
        filter.setKeyFactor (factor);
}

void SynthVoice::setFilterStages (int filterType)
{
    filterStages = filterType < 2 ? 2 : 1;
}

//==============================================================================
void SynthVoice::connectLfoTarget (bool on)
{
    // Mode 1 is the per-voice LFO and mode 0 the shared one; each target has a separate input for
    // each, picked by this flag.
    const bool voice = lfoMode == 1;

    auto pitch = [this, voice, on] (int kind)
    {
        for (int copy = 0; copy < kCopies; ++copy)
            osc (copy, kind).setLfoPitchOn (voice, on);
    };

    auto pulse = [this, voice, on] (int kind)
    {
        for (int copy = 0; copy < kCopies; ++copy)
            osc (copy, kind).setLfoPulseOn (voice, on);
    };

    // lfoOff and lfoPan fall to the default and touch nothing here.
    switch (lfoDestination)
    {
        case lfoPitchAll:
            pitch (SynthOscillator::oscillator1);
            pitch (SynthOscillator::oscillator2);
            pitch (SynthOscillator::subOscillator);
            break;
        case lfoPitchOsc1: pitch (SynthOscillator::oscillator1); break;
        case lfoPitchOsc2: pitch (SynthOscillator::oscillator2); break;
        case lfoPulseBoth:
            pulse (SynthOscillator::oscillator1);
            pulse (SynthOscillator::oscillator2);
            break;
        case lfoPulseOsc1: pulse (SynthOscillator::oscillator1); break;
        case lfoPulseOsc2: pulse (SynthOscillator::oscillator2); break;
        case lfoVolume:
            (voice ? voiceLfoToVolume : globalLfoToVolume) = on;
            break;
        case lfoCutoff:
            for (auto& filter : filters)
                filter.setLfoConnected (voice, on);
            break;
        default:
            break;
    }
}

void SynthVoice::clearLfoTarget()
{
    // Clears both the shared and per-voice inputs of every copy, whatever the mode, so no stale
    // LFO value stays on the old target.
    switch (lfoDestination)
    {
        case lfoPitchAll:
        case lfoPitchOsc1:
        case lfoPitchOsc2:
            for (auto& oscillator : oscillators)
            {
                oscillator->clearLfoPitch (false);
                oscillator->clearLfoPitch (true);
            }
            break;

        case lfoPulseBoth:
        case lfoPulseOsc1:
        case lfoPulseOsc2:
            for (auto& oscillator : oscillators)
                oscillator->clearLfoPulse();
            break;

        case lfoCutoff:
            for (auto& filter : filters)
            {
                filter.clearLfoInput (false);
                filter.clearLfoInput (true);
            }
            break;

        default:
            break;
    }
}

void SynthVoice::setLfoMode (int mode)
{
    // Disconnect under the old mode before changing it, since connectLfoTarget uses lfoMode to
    // pick which input to switch.
    if (lfoDestination != lfoOff)
    {
        lfoConnected = true;
        connectLfoTarget (false);
        clearLfoTarget();
    }

    lfoMode = mode == 1 ? 1 : 0;

    if (lfoDestination != lfoOff && lfoDestination != lfoPan)
        connectLfoTarget (true);
}

//==============================================================================
void SynthVoice::applyModWheel()
{
    const float m = modWheelModulation;
    // Changes glide only under a sounding note; an idle voice takes the value at once.
    const bool ramp = isActive();

    switch (modWheelDestination)
    {
        case wheelCutoff:
            for (auto& filter : filters)
                filter.setWheelCutoffOffset (m, ramp);
            break;
        case wheelResonance: filters[0].setWheelResonanceOffset (m, ramp); break;
        case wheelLfoAmount: voiceLfo.setAmountModulation (m, ramp); break;
        case wheelLfoRate:   voiceLfo.setRateModulation (m, ramp); break;
        default: break;
    }
}

void SynthVoice::clearModWheelTarget()
{
    switch (modWheelDestination)
    {
        case wheelCutoff:
            for (auto& filter : filters)
                filter.setWheelCutoffOffset (0.0f, false);
            break;
        case wheelResonance: filters[0].setWheelResonanceOffset (0.0f, false); break;
        case wheelLfoAmount: voiceLfo.clearAmountModulation(); break;
        case wheelLfoRate:   voiceLfo.clearRateModulation(); break;
        default: break;
    }
}

void SynthVoice::controllerMoved (int controller, int value)
{
    // Only controller 1 moves the wheel target. Example: amount 0.5 at value 127 gives 0.5, at 64
    // about 0.252.
    if (controller == 1)
    {
        modWheelModulation = modWheelAmount * (float) value / 127.0f;
        applyModWheel();
    }

    // Kept so a later target or amount change can re-scale the wheel where it stands.
    modWheelValue = value;
}

void SynthVoice::pitchWheelMoved (int value)
{
    // 14-bit value to 0..128 with centre 64: 8192 gives 64, no bend; 0 gives -1 times the range;
    // 16383 is mapped to exactly 128 so full up reaches the whole range.
    const float x = value == 16383 ? 128.0f : (float) value / 128.0f;
    wheelPosition = x;
    bendActive = value != 8192;

    for (auto& oscillator : oscillators)
        oscillator->startBendGlide ((x - 64.0f) / 64.0f * (float) bendRange);
}

//==============================================================================
void SynthVoice::applyVelocity()
{
    // Velocity scaled by the amount; for volume the gain runs from 1 - amount at velocity 0 to 1
    // at velocity 1, for example amount 0.5, velocity 0.2 gives 0.6.
    const float d = velocity * velocityAmount;

    switch (velocityDestination)
    {
        case velocityVolume: velocityGain = 1.0f - velocityAmount + d; break;
        case velocityCutoff:
            for (auto& filter : filters)
                filter.setVelocityCutoffOffset (d);
            break;
        case velocityFilterEnvelope:
            for (auto& filter : filters)
                filter.setVelocityEnvOffset (d);
            break;
        case velocityFilterDecay: filterEnvelope.modulateTime (d, SynthEnvelope::kModulateDecay); break;
        case velocityAmpAttack:   ampEnvelope.modulateTime (d, SynthEnvelope::kModulateAttack); break;
        default: break;
    }
}

void SynthVoice::clearVelocityTarget()
{
    switch (velocityDestination)
    {
        // Each target returns to its neutral value: unity gain, zero offset or unmodulated time.
        case velocityVolume: velocityGain = 1.0f; break;
        case velocityCutoff:
            for (auto& filter : filters)
                filter.setVelocityCutoffOffset (0.0f);
            break;
        case velocityFilterEnvelope:
            for (auto& filter : filters)
                filter.setVelocityEnvOffset (0.0f);
            break;
        case velocityFilterDecay: filterEnvelope.modulateTime (0.0f, SynthEnvelope::kModulateDecay); break;
        case velocityAmpAttack:   ampEnvelope.modulateTime (0.0f, SynthEnvelope::kModulateAttack); break;
        default: break;
    }
}

void SynthVoice::setVelocityTargetFlag (bool on)
{
    // Only the volume and the two envelope-time targets have a flag; cutoff and filter-envelope
    // targets are driven by their offsets alone.
    switch (velocityDestination)
    {
        case velocityVolume:      velocityToVolume = on; break;
        case velocityFilterDecay: filterEnvelope.setTimeModulated (SynthEnvelope::kModulateDecay, on); break;
        case velocityAmpAttack:   ampEnvelope.setTimeModulated (SynthEnvelope::kModulateAttack, on); break;
        default: break;
    }
}

//==============================================================================
void SynthVoice::startVoiceNote (float newVelocity, int midiNote, juce::SynthesiserSound* newSound,
                                 int /*pitchWheel*/, bool legato)
{
    // Set before the quick-release check, so a queued start already carries its note index.
    noteIndex = midiNote - 21;

    // While the previous note fades out fast, the start is stored and replayed by startPendingNote
    // once the amplifier falls below kSilenceLevel.
    if (quickReleasePending)
    {
        pendingStart.velocity = newVelocity;
        pendingStart.note = midiNote;
        pendingStart.sound = newSound;

        // Once a retriggering start is queued, later legato starts in the same fade also
        // retrigger, so the queued note still gets fresh envelopes.
        if (legato)
        {
            pendingStart.legato = ! retriggerQueued;
        }
        else
        {
            retriggerQueued = true;
            pendingStart.legato = false;
        }
        return;
    }

    retriggerQueued = false;

    if (keyTrackingOn)
        updateKeyTracking();

    velocity = newVelocity;

    if (velocityRouted)
        applyVelocity();

    // Retriggered LFO: in poly mode this voice's LFO restarts, in mono mode the shared LFO does,
    // for any voice starting a note.
    if (lfoConnected && lfoRetrigger)
    {
        if (lfoMode == 1)
            voiceLfo.resetPhase();
        else if (globalLfo != nullptr)
            globalLfo->resetPhase();
    }

    // Legato with a key held only moves pitch; envelopes and filters continue from where they are.
    if (legato && isKeyDown())
    {
        for (int copy = 0; copy < unisonCopies; ++copy)
            for (int kind = 0; kind < 3; ++kind)
            {
                if (portamentoOn)
                    osc (copy, kind).glideTo (noteIndex, previousNoteIndex);
                else
                    osc (copy, kind).setNoteIndex ((float) noteIndex);
            }
    }
    else
    {
        if (restartPhases)
            for (int copy = 0; copy < unisonCopies; ++copy)
                for (int kind = 0; kind < 3; ++kind)
                    osc (copy, kind).setPhase (0.0f);

        // A fresh note clears the filter states so the last note's tail does not ring into it.
        for (auto& filter : filters)
            filter.reset();

        if (modEnvEnabled)
        {
            modEnvRunning = true;
            modEnvelope.noteOn();
            // Only copies this note plays get flags; the others are set when they join.
            applyModEnvFlags (unisonCopies);
        }

        filterEnvRunning = true;
        filterEnvelope.noteOn();

        for (auto& filter : filters)
            filter.connectEnvelope();

        ampEnvelope.noteOn();

        // A voice that has never played has no previous note: its first note must
        // not swoop up from the bottom of the keyboard.
        const bool glide = voiceMode == 0 && portamentoOn && hasPlayedNote;

        for (int copy = 0; copy < unisonCopies; ++copy)
            for (int kind = 0; kind < 3; ++kind)
            {
                if (glide)
                    osc (copy, kind).glideTo (noteIndex, previousNoteIndex);
                else
                    osc (copy, kind).setNoteIndex ((float) noteIndex);
            }
    }

    // Remembered as the start point of the next glide.
    previousNoteIndex = noteIndex;
    hasPlayedNote = true;
    setActive (true);
    setKeyDown (true);

    // A stop that arrived during the quick release becomes servable once this note has begun;
    // followAmplifier waits for the amplifier to have started before applying it.
    if (pendingStopCount == 1)
        pendingStopCount = 2;
}

void SynthVoice::stopVoiceNote (bool allowTailOff, bool keep)
{
    // During a quick release the stop is stored to be replayed after the queued note starts.
    if (quickReleasePending)
    {
        pendingStopAllowTailOff = allowTailOff;
        pendingStopKeep = keep;
        pendingStopCount = 1;
        return;
    }

    // keep leaves the note and all envelopes running.
    if (keep)
        return;

    filterEnvRunning = true;

    // Filters read the filter envelope again so its release moves the cutoff even if it ended
    // earlier.
    for (auto& filter : filters)
        filter.connectEnvelope();

    modEnvelope.noteOff();
    filterEnvelope.noteOff();
    ampEnvelope.noteOff();
    setKeyDown (false);
}

void SynthVoice::startQuickRelease()
{
    // An idle voice renders nothing, so a start waiting on its fade would never come.
    if (! isActive())
        return;

    quickReleasePending = true;
    ampEnvelope.quickRelease();
}

void SynthVoice::quickReleaseEnvelope()
{
    // Fast fade without queueing anything; followAmplifier ends the note when it falls silent with
    // the key up.
    ampEnvelope.quickRelease();
}

void SynthVoice::setRandomSeed (std::uint32_t seed) noexcept
{
    noise.setSeed (seed);
    // Mixed with a constant so the LFO's seed differs from the noise's.
    voiceLfo.setSeed (seed ^ 0x5bd1e995u);
}

void SynthVoice::endNote()
{
    // Glides are finished so the next note's glide starts from this note's pitch.
    if (portamentoOn)
        for (auto& oscillator : oscillators)
            oscillator->completeGlide();

    setActive (false);
    quickReleasePending = false;
    ampEnvelope.resetReleaseCurve();
    note = -1;
    sound = nullptr;
}

void SynthVoice::clearCurrentNote()
{
    endNote();
    setKeyDown (false);
    // Unlike endNote, queued stops and retriggers are dropped too.
    pendingStopCount = 0;
    retriggerQueued = false;
}

void SynthVoice::startPendingNote()
{
    quickReleasePending = false;
    ampEnvelope.resetReleaseCurve();

    // The local copy keeps the sound while the stored start is cleared, so a later quick release
    // does not replay it.
    auto waiting = pendingStart;
    pendingStart.sound = nullptr;
    startVoiceNote (waiting.velocity, waiting.note, waiting.sound.get(), 0, waiting.legato);
}

//==============================================================================
void SynthVoice::addCopySample (float* left, float* right, int copy, int i, float x) noexcept
{
    // Mono copies get a fixed gain; stereo copies use their pan gains from updatePan.
    if (outputChannels == 1)
    {
        left[i] += (float) ((double) x * kMonoCopyGain);
    }
    else
    {
        left[i] += copyPanLeft[copy] * x;
        right[i] += copyPanRight[copy] * x;
    }
}

void SynthVoice::renderBlock (float* buffer, int n)
{
    // The buffer holds two halves of kMaxBlock floats each, left then right, so n may never exceed
    // kMaxBlock.
    n = std::clamp (n, 0, kMaxBlock);

    // An idle voice writes nothing and its buffer is left untouched.
    if (! renderSource (buffer, n))
        return;

    filterSource (buffer, n);
    finishBlock (buffer, n);
}

bool SynthVoice::renderSource (float* buffer, int n)
{
    n = std::clamp (n, 0, kMaxBlock);
    const bool voiceLfoRuns = lfoMode == 1 && lfoConnected;

    if (! isActive())
    {
        // An idle per-voice LFO still advances so a free-running phase keeps time.
        if (voiceLfoRuns)
            voiceLfo.advancePhase (n);
        return false;
    }

    // Both halves are cleared because copies and noise add into them.
    std::fill (buffer, buffer + 2 * kMaxBlock, 0.0f);

    if (voiceLfoRuns)
        voiceLfo.renderBlock (voiceLfoBuffer, n);

    bool modEnvEnded = false;

    if (modEnvRunning && ! modEnvelope.render (modEnvBuffer, n))
    {
        modEnvRunning = false;
        modEnvEnded = true;
    }

    float* left = buffer;
    float* right = buffer + kMaxBlock;

    SynthOscillator::CopyPlan plan;
    plan.osc1On = osc1On;
    // Oscillator 1 renders when heard or when sync or ring needs it; oscillator 2 when heard or as
    // FM source, for the FM switch or a modulation envelope aimed at FM.
    plan.renderOsc1 = osc1Sounding || syncOn || ringOn;
    plan.osc2On = osc2On;
    plan.renderOsc2 = osc2Sounding || fmOn || modEnvFm;
    plan.subSounding = subSounding;

    // Four alike copies run side by side when they can; the copies' sums then sit interleaved.
    float laneOutput[OscillatorLanes::kLanes * kMaxBlock];
    bool inLanes = false;

    // Lanes are tried only at exactly kLanes copies; if render returns false, each copy renders
    // alone below.
    if (unisonCopies == OscillatorLanes::kLanes)
    {
        SynthOscillator* osc1s[OscillatorLanes::kLanes];
        SynthOscillator* osc2s[OscillatorLanes::kLanes];
        SynthOscillator* subs[OscillatorLanes::kLanes];

        for (int copy = 0; copy < OscillatorLanes::kLanes; ++copy)
        {
            osc1s[copy] = &osc (copy, SynthOscillator::oscillator1);
            osc2s[copy] = &osc (copy, SynthOscillator::oscillator2);
            subs[copy] = &osc (copy, SynthOscillator::subOscillator);
        }

        inLanes = OscillatorLanes::render (osc1s, osc2s, subs, plan, laneOutput, n);
    }

    for (int copy = 0; copy < unisonCopies; ++copy)
    {
        float copyOutput[kMaxBlock];

        if (inLanes)
        {
            for (int i = 0; i < n; ++i)
                copyOutput[i] = laneOutput[OscillatorLanes::kLanes * i + copy];
        }
        else
        {
            SynthOscillator::renderCopy (osc (copy, SynthOscillator::oscillator1), osc (copy, SynthOscillator::oscillator2),
                                         osc (copy, SynthOscillator::subOscillator), plan, copyOutput, n);
        }

        if (spreadRamping)
        {
            // The spread ramp moves on once per copy and sample, as it always has.
            for (int i = 0; i < n; ++i)
            {
                // The ramp may end part way through a copy; later samples then use the final pan.
                if (spreadRamping)
                {
                    unisonSpread += spreadRamp.rampStep;

                    if (--spreadRamp.rampRemaining <= 0)
                    {
                        unisonSpread = spreadRamp.target;
                        spreadRamping = false;
                    }

                    updatePan();
                }

                addCopySample (left, right, copy, i, copyOutput[i]);
            }
        }
        else if (outputChannels == 1)
        {
            // The mono path skips the right half, which stays zero.
            for (int i = 0; i < n; ++i)
                left[i] += (float) ((double) copyOutput[i] * kMonoCopyGain);
        }
        else
        {
            const float panLeft = copyPanLeft[copy], panRight = copyPanRight[copy];

            for (int i = 0; i < n; ++i)
            {
                left[i] += panLeft * copyOutput[i];
                right[i] += panRight * copyOutput[i];
            }
        }
    }

    // The envelope stopped this block, so every copy stops reading it.
    if (modEnvEnded)
    {
        for (auto& oscillator : oscillators)
        {
            oscillator->setModEnvPitchOn (false);
            oscillator->setModEnvFmOn (false);
        }

        // Flags switched on again later must not read this block's leftover values.
        std::fill (std::begin (modEnvBuffer), std::end (modEnvBuffer), 0.0f);
    }

    // Noise is added after the oscillators, into the same unfiltered buffer.
    noise.render (buffer, n);

    // Reset each block so finishBlock only freezes the filter envelope buffer in the block it
    // ends.
    filterEnvEnded = false;

    if (filterEnvRunning && ! filterEnvelope.render (filterEnvBuffer, n))
    {
        filterEnvRunning = false;
        filterEnvEnded = true;

        // The filters are told the envelope ended so they stop following its buffer.
        for (auto& filter : filters)
            filter.endEnvelope();
    }

    return true;
}

void SynthVoice::filterSource (float* buffer, int n)
{
    if (filterStages == 2)
        SynthFilter::processInSeries (filters[0], filters[1], buffer, n);
    else
        filters[0].process (buffer, n);
}

bool SynthVoice::getFilterSeries (float* buffer, SynthFilter::Series& series) noexcept
{
    // Single stage: returns false and leaves series untouched; the caller then runs the one filter
    // itself.
    if (filterStages != 2)
        return false;

    series = { &filters[0], &filters[1], buffer };
    return true;
}

void SynthVoice::finishBlock (float* buffer, int n)
{
    n = std::clamp (n, 0, kMaxBlock);

    // A filter reconnected to the envelope later (an envelope-amount change) must
    // read the level it holds, not this block's decay.
    if (filterEnvEnded)
        std::fill (std::begin (filterEnvBuffer), std::end (filterEnvBuffer), (float) filterEnvelope.getLastValue());

    // Always rendered, also under a quick release, so followAmplifier can test each sample.
    ampEnvelope.render (ampEnvBuffer, n);

    if (! (velocityToVolume || globalLfoToVolume || voiceLfoToVolume))
    {
        // Only the channels in use are scaled; in mono the right half stays zero.
        for (int channel = 0; channel < outputChannels; ++channel)
            for (int i = 0; i < n; ++i)
                buffer[channel * kMaxBlock + i] *= ampEnvBuffer[i];
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            float gain = ampEnvBuffer[i];

            if (velocityToVolume)
                gain *= velocityGain;
            if (globalLfoToVolume)
                gain *= std::max (0.0f, globalLfoBuffer[i] + 1.0f);
            if (voiceLfoToVolume)
                gain *= std::max (0.0f, voiceLfoBuffer[i] + 1.0f);

            for (int channel = 0; channel < outputChannels; ++channel)
                buffer[channel * kMaxBlock + i] *= gain;
        }
    }

    // A held note with nothing waiting changes nothing here; otherwise the amplifier's values
    // decide, sample by sample, when the note ends, the waiting note starts or a stop is served.
    if (isActive() && (quickReleasePending || ! isKeyDown() || pendingStopCount > 1))
        followAmplifier (n);
}

void SynthVoice::followAmplifier (int n)
{
    for (int i = 0; i < n; ++i)
    {
        const float envelope = ampEnvBuffer[i];

        // Tested per sample because endNote part way through the block deactivates the voice; the
        // remaining samples then do nothing.
        if (! isActive())
            continue;

        if (quickReleasePending)
        {
            // The queued note starts at the first sample below the silence level, part way through
            // the block.
            if (envelope < kSilenceLevel)
                startPendingNote();
        }
        else if (! isKeyDown() && envelope < kSilenceLevel)
        {
            endNote();
        }
        else if (pendingStopCount > 1 && ampEnvelope.hasStarted())
        {
            pendingStopCount = 0;
            stopVoiceNote (pendingStopAllowTailOff, pendingStopKeep);
        }
    }
}
