/*
 * Runs the synthesizer engine on top of juce::Synthesiser, with its own voice list, note
 * allocation and effect chain. Panel values enter through setParameter or queueEngineValue, are
 * converted to engine units, and wait in per-parameter slots. renderNextBlock applies pending
 * slots before each stretch between MIDI events, then renders fixed-size sub-blocks: voices are
 * mixed with per-voice or global LFO pan, passed through distortion, phaser, chorus, delay and
 * reverb, and added to the output at master volume. Other threads raise requests as atomic flags,
 * served at the start of each block. The sounding voices are the first voiceListSize entries of
 * voiceList, while voicePool keeps each created voice at a fixed index.
 */
#include "engine/MySynth.h"

#include "engine/DistortionEffect.h"
#include "engine/SynthVoice.h"
#include "engine/WavetableBank.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // Built once, so handing a wheel name to the owner on the audio thread copies a
    // reference instead of allocating a string.
    const juce::String kPitchWheelName ("pbSlider");
    const juce::String kModWheelName ("mwSlider");

    // Controllers 1 and 64 are the MIDI mod wheel and sustain pedal.
    constexpr int kModWheelController = 1;
    constexpr int kSustainController = 64;
    constexpr int kAllSoundOffController = 120;
    constexpr int kAllNotesOffController = 123;
    // lfoDest values that select no target and pan; kModWheelToLfoAmount and kModWheelToLfoRate
    // are the mwDest values that steer the global LFO.
    constexpr int kLfoDestinationOff = 1;
    constexpr int kLfoDestinationPan = 10;
    constexpr int kModWheelToLfoAmount = 4;
    constexpr int kModWheelToLfoRate = 5;
    // The sine-table index that setPanGains produces for pan 0.
    constexpr int kPanTableCentre = 128;
    // About 1/127, so velocity 127 becomes 1.0 and velocity 100 about 0.787.
    constexpr float kVelocityScale = 0.007874016f;

    // Both tables are indexed by toTableItem of the panel value. For lfoRate, item 2 at 120 BPM
    // gives 1 * 120 / 60 = 2 Hz. For delayTime, item 2 gives 1 * 60 / 120 = 0.5 s.
    constexpr float kLfoCyclesPerBeat[] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f };
    constexpr float kDelayBeats[] = { 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f };

    int toTableItem (float value)
    {
        // Rounds and clamps, so any value picks one of the six entries: 2.6 gives item 3 and -1
        // gives item 0.
        return juce::jlimit (0, 5, juce::roundToInt (value));
    }

    bool isVoiceModeButton (int index)
    {
        return index == SynthParameter::mono || index == SynthParameter::legato || index == SynthParameter::poly;
    }
}

std::vector<float> MySynth::makeLfoTables()
{
    // The global LFO, chorus, phaser and every voice keep this vector's data() pointer, so it must
    // never be resized after construction.
    std::vector<float> tables ((size_t) (SynthLfo::kTableCount * SynthLfo::kTableLength), 0.0f);
    SynthLfo::buildTables (tables.data());
    return tables;
}

MySynth::MySynth (SynthOwner* ownerToUse, WavetableBank* bank)
    : owner (ownerToUse),
      wavetables (bank),
      sineTable (bank != nullptr ? bank->getTables (WavetableBank::sineKind) : nullptr),
      lfoTables (makeLfoTables()),
      globalLfo (0, lfoTables.data()),
      chorus (lfoTables.data()),
      phaser (lfoTables.data())
{
    for (int i = 0; i < kParameterCount; ++i)
    {
        // Each slot knows its own index and whether it may ramp while keys are held.
        parameterSlots[(size_t) i].index = i;
        parameterSlots[(size_t) i].smoothable = isSmoothableParameter (i);
    }

    // The reverb keeps the framework's settings until the first reverb parameter arrives.
    reverbParameters.roomSize = 0.5f;
    reverbParameters.damping = 0.5f;
    reverbParameters.wetLevel = 0.0f;
    reverbParameters.dryLevel = 1.0f;
    reverbParameters.width = 1.0f;
    reverbParameters.freezeMode = 0.0f;
}

MySynth::~MySynth() = default;

void MySynth::createVoices (int count, double voiceSampleRate)
{
    // Fills every empty pool slot up to kMaximumVoiceCount whatever count is. A repeated call
    // creates nothing new, and addVoice hands each voice to juce::Synthesiser to own.
    for (int i = 0; i < kMaximumVoiceCount; ++i)
    {
        if (voicePool[(size_t) i] != nullptr)
            continue;

        auto* voice = new SynthVoice (lfoTables.data(), wavetables, globalLfoBuffer, &globalLfo, voiceSampleRate);
        voicePool[(size_t) i] = voice;
        voiceList[(size_t) i] = voice;
        addVoice (voice);
    }

    const juce::ScopedLock sl (lock);
    // Only the first count voices take part; 0 becomes 1 and anything above the pool size becomes
    // the pool size.
    voiceListSize = juce::jlimit (1, kMaximumVoiceCount, count);
}

void MySynth::setRandomSeed (std::uint32_t seed) noexcept
{
    const juce::ScopedLock sl (lock);
    globalLfo.setSeed (seed);

    // Each pool index gets its own seed (seed + 7919, seed + 15838, and so on), wrapping in
    // unsigned arithmetic.
    for (int i = 0; i < kMaximumVoiceCount; ++i)
        if (auto* voice = voicePool[(size_t) i])
            voice->setRandomSeed (seed + 7919u * (std::uint32_t) (i + 1));
}

//==============================================================================
float MySynth::toEngineUnits (float v, int index, double tempo)
{
    switch (index)
    {
        // Semitones round to the nearest whole: 2.4 gives 2 and -2.6 gives -3.
        case SynthParameter::osc1Semi:
        case SynthParameter::osc2Semi:
            return std::floor (v + 0.5f);

        case SynthParameter::osc1Fine:
        case SynthParameter::osc2Fine:
            return v / 100.0f;

        // Decibels to a linear factor: -6 dB gives about 0.501.
        case SynthParameter::subVol:
            return (float) std::pow (10.0, v / 20.0);

        case SynthParameter::noise:
            return 0.75f * (float) std::pow (10.0, v / 20.0);

        // Tempo-synced rate in Hz; see kLfoCyclesPerBeat.
        case SynthParameter::lfoRate:
            return (float) (kLfoCyclesPerBeat[toTableItem (v)] * tempo / 60.0);

        case SynthParameter::unisonVoice:
            return 2.0f * v;

        case SynthParameter::mainVol:
            // Offset by 7 dB, so panel 7 gives unity gain and panel 1 about 0.501.
            return (float) std::pow (10.0, (double) (v - 7.0f) / 20.0);

        case SynthParameter::phaserMix:
            return 0.5f * v;

        case SynthParameter::delayTime:
            // A delay in seconds that grows as the tempo falls.
            return (float) (kDelayBeats[toTableItem (v)] * 60.0 / tempo);

        case SynthParameter::delaySpread:
            return v / 1000.0f;

        default:
            return v;
    }
}

float MySynth::convertToEngineValue (float v, int index)
{
    double tempo = 120.0;

    // Only the two tempo-synced parameters report their beat choice to the owner and use its
    // tempo; without an owner they assume 120 BPM.
    if (owner != nullptr && (index == SynthParameter::lfoRate || index == SynthParameter::delayTime))
    {
        if (index == SynthParameter::lfoRate)
            owner->setLfoRateMultiplier (kLfoCyclesPerBeat[toTableItem (v)]);
        else
            owner->setDelayBeats (v);

        tempo = owner->getTempo();
    }

    return toEngineUnits (v, index, tempo);
}

float MySynth::clampToEngineRange (int index, float value)
{
    const auto& range = kParameterRanges[(size_t) index];
    // The engine bounds are the extremes of the conversion at both panel limits and both tempo
    // limits, because a synced delay is longest at the lowest tempo.
    float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();

    for (float panelValue : { range.minimum, range.maximum })
    {
        for (double tempo : { kLowestTempo, kHighestTempo })
        {
            const float engineValue = toEngineUnits (panelValue, index, tempo);
            lowest = std::min (lowest, engineValue);
            highest = std::max (highest, engineValue);
        }
    }

    // NaN and negative infinity map to the lowest bound, and positive infinity to the highest.
    if (! std::isfinite (value))
        return std::isinf (value) && value > 0.0f ? highest : lowest;

    return juce::jlimit (lowest, highest, value);
}

void MySynth::setParameter (float uiValue, int index)
{
    if (index < 0 || index >= kParameterCount)
        return;

    // Whoever calls, the engine only ever sees finite values inside the catalogue's range.
    const float value = clampToParameterRange (index, uiValue);
    // Values queued here pass the panel-range clamp and then the conversion, so the owner
    // callbacks in convertToEngineValue also run.
    parameterSlots[(size_t) index].queue (convertToEngineValue (value, index));
}

void MySynth::queueEngineValue (float value, int index)
{
    // This path is for values already in engine units; it skips conversion but still bounds them,
    // and out-of-range indices are ignored.
    if (index >= 0 && index < kParameterCount)
        parameterSlots[(size_t) index].queue (clampToEngineRange (index, value));
}

void MySynth::applyPresetValues (const float* values)
{
    // values must hold kParameterCount entries.
    for (int i = 0; i < kParameterCount; ++i)
        if (! isVoiceModeButton (i) && i != SynthParameter::voiceCount)
            setParameter (values[i], i);

    // The voice-mode buttons and the voice count are queued after everything else and go in as
    // engine values, skipping the panel-range clamp.
    for (int i : { (int) SynthParameter::mono, (int) SynthParameter::legato, (int) SynthParameter::poly,
                   (int) SynthParameter::voiceCount })
        queueEngineValue (values[i], i);
}

void MySynth::markAllParametersPending()
{
    // Voice-mode buttons are left unmarked, so re-dispatching every slot leaves voiceMode
    // unchanged.
    for (int i = 0; i < kParameterCount; ++i)
        if (! isVoiceModeButton (i))
            parameterSlots[(size_t) i].markPending();
}

bool MySynth::isAnyVoiceActive() const noexcept
{
    // Checks the whole pool, including parked voices and voices still fading out after the count
    // was lowered.
    for (int i = kMaximumVoiceCount; --i >= 0;)
        if (voicePool[(size_t) i] != nullptr && voicePool[(size_t) i]->isActive())
            return true;

    return false;
}

int MySynth::countActiveVoices() const noexcept
{
    int count = 0;

    // Counts only the voices in the list, which is what the distortion receives.
    for (int i = 0; i < voiceListSize; ++i)
        count += voiceList[(size_t) i]->isActive() ? 1 : 0;

    return count;
}

//==============================================================================
void MySynth::serveRequests() noexcept
{
    // Each flag is exchanged to false, so a request is served once however often it was raised, in
    // the order written here.
    if (quickReleaseRequested.exchange (false))
        for (int i = 0; i < voiceListSize; ++i)
            voiceList[(size_t) i]->quickReleaseEnvelope();

    if (heldKeyResetRequested.exchange (false))
        heldKeyCount = previousHeldKeyCount = 0;

    if (delayClearRequested.exchange (false))
        delay.clear();

    if (reverbResetRequested.exchange (false))
        reverb.reset();

    if (globalLfoRestartRequested.exchange (false))
        globalLfo.resetPhase();
}

void MySynth::applyPendingParameters()
{
    for (int i = 0; i < kParameterCount; ++i)
    {
        auto& slot = parameterSlots[(size_t) i];

        if (! slot.hasPendingChange())
            continue;

        // While keys are held, smoothable parameters ramp. With the delay on, its time, spread and
        // mix always ramp and other parameters jump unless already ramping. Otherwise the value
        // jumps and any ramp stops.
        if (heldKeyCount > 0 && slot.smoothable)
        {
            slot.ramping = true;
        }
        else if (delayOn)
        {
            if (i == SynthParameter::delayTime || i == SynthParameter::delaySpread || i == SynthParameter::delayMix)
                slot.ramping = true;
            else if (! slot.ramping)
                slot.value = slot.getTarget();
        }
        else
        {
            slot.ramping = false;
            slot.value = slot.getTarget();
        }

        dispatchParameter (i);
        // One queued change per slot is used per call, and renderNextBlock calls this before each
        // stretch between MIDI events.
        slot.consumeOneChange();
    }
}

void MySynth::dispatchParameter (int index)
{
    auto& slot = parameterSlots[(size_t) index];
    const auto setting = slot.snapshot();

    // Indices up to unisonSpread are per-voice parameters, sent to each voice in the list before
    // the engine-wide handling below.
    if (index <= SynthParameter::unisonSpread)
        for (int v = voiceListSize; --v >= 0;)
            voiceList[(size_t) v]->setParameter (setting);

    const bool anyVoiceActive = isAnyVoiceActive();
    // Ramps are only worth running while some voice sounds; otherwise values jump.
    const bool rampFlag = slot.ramping && anyVoiceActive;
    const float value = slot.value;

    switch (index)
    {
        case SynthParameter::lfoMono:
            if (value != 0.0f)
            {
                // lfoMono and lfoPoly exclude each other: switching one on zeroes the other's
                // target without queueing it, so the other is never dispatched.
                parameterSlots[SynthParameter::lfoPoly].setTargetWithoutQueueing (0.0f);
                lfoMode = 0;
                updateLfoMode();
            }
            break;

        case SynthParameter::lfoPoly:
            if (value != 0.0f)
            {
                parameterSlots[SynthParameter::lfoMono].setTargetWithoutQueueing (0.0f);
                lfoMode = 1;
                updateLfoMode();
            }
            break;

        case SynthParameter::lfoSync:
            lfoSync = value != 0.0f;
            break;

        case SynthParameter::lfoWave:
        case SynthParameter::lfoRate:
            globalLfo.setParameter (setting, false);
            break;

        case SynthParameter::lfoAmt:
            globalLfo.setParameter (setting, rampFlag);
            break;

        case SynthParameter::lfoDest:
        {
            // Destination 1 stops the global LFO, and any other destination restarts it only in
            // global mode (lfoMode 0). Choosing pan makes panMode follow lfoMode; leaving pan
            // recentres the global pan and fixes panMode at 2.
            const int destination = (int) value;

            if (destination == kLfoDestinationOff)
                globalLfoRuns = false;
            else if (lfoMode == 0)
                globalLfoRuns = true;

            if (destination == kLfoDestinationPan)
            {
                panMode = lfoMode;
            }
            else
            {
                if (lfoDestination == kLfoDestinationPan)
                    centreGlobalPan();

                panMode = 2;
            }

            lfoDestination = destination;
            break;
        }

        case SynthParameter::mono:
        case SynthParameter::legato:
        case SynthParameter::poly:
            // voiceMode is the offset from mono, giving mono 0, legato 1 and poly 2; the rest of
            // the file tests 1 for legato and 2 for poly.
            if (value != 0.0f)
                voiceMode = index - SynthParameter::mono;
            break;

        case SynthParameter::mwDest:
            // The old target's modulation is cleared before the destination changes, but only in
            // global mode.
            if (lfoMode == 0)
                clearGlobalModWheelTarget();

            // Recomputed from the last wheel position: wheel 64 with amount 0.5 gives 64 / 127 *
            // 0.5, about 0.252.
            modWheelModulation = (float) modWheelValue / 127.0f * modWheelAmount;
            modWheelDestination = (int) value;
            applyModWheelToGlobalLfo (anyVoiceActive);
            break;

        case SynthParameter::mwAmt:
        {
            const float newAmount = value;

            // Only threshold crossings and changes above the threshold touch the LFO. Falling
            // below clears the target, rising above applies it, and staying below does nothing.
            if (modWheelAmount >= kModWheelThreshold)
            {
                if (newAmount < kModWheelThreshold && lfoMode == 0)
                    clearGlobalModWheelTarget();

                modWheelModulation = (float) modWheelValue / 127.0f * newAmount;
                applyModWheelToGlobalLfo (anyVoiceActive);
            }
            else if (newAmount >= kModWheelThreshold)
            {
                modWheelModulation = (float) modWheelValue / 127.0f * newAmount;
                applyModWheelToGlobalLfo (anyVoiceActive);
            }

            modWheelAmount = newAmount;
            break;
        }

        case SynthParameter::mainVol:
            // A ramp is stepped per sample in renderSubBlock; without one the volume jumps to its
            // target.
            if (rampFlag)
            {
                masterRampActive = true;
                slot.startRamp();
            }
            else
            {
                masterRampActive = false;
                slot.value = slot.getTarget();
            }
            break;

        case SynthParameter::voiceCount:
            setVoiceCount();
            break;

        case SynthParameter::distAmt:
            distortionAmount = value;
            distortionOn = value > 0.0f;
            break;

        case SynthParameter::phaserFeed:
            phaser.setFeedback (value);
            break;

        case SynthParameter::phaserMix:
            phaser.setMix (value);
            phaserOn = value != 0.0f;
            break;

        case SynthParameter::chorusRate:
            chorus.setLfoParameter (setting);
            break;

        case SynthParameter::chorusMix:
            chorus.setParameter (setting, true);
            // The chorus switches on the target, not the current value, so it keeps running while
            // a ramp toward zero is under way.
            chorusOn = setting.target != 0.0f;
            break;

        case SynthParameter::delayTime:
        case SynthParameter::delaySpread:
            delay.setParameter (setting, delayOn);
            break;

        case SynthParameter::delayFeed:
            delay.setParameter (setting, false);
            break;

        case SynthParameter::delayMix:
            delay.setParameter (setting, true);

            if (setting.target != 0.0f)
            {
                delayOn = true;
            }
            else
            {
                delayOn = false;
                // Clearing at zero mix stops old echoes from returning when the delay is turned
                // back on.
                delay.clear();
            }
            break;

        case SynthParameter::reverbSize:
            reverbParameters.roomSize = value;
            reverb.setParameters (reverbParameters);
            break;

        case SynthParameter::reverbMix:
            // Wet and dry are each halved: mix 0.4 gives wet 0.2 and dry 0.3.
            reverbParameters.wetLevel = 0.5f * value;
            reverbParameters.dryLevel = 0.5f * (1.0f - value);
            reverb.setParameters (reverbParameters);
            reverbOn = value > 0.0f;

            // Reset at zero mix, so the tail does not return when the reverb is switched back on.
            if (! reverbOn)
                reverb.reset();
            break;

        default:
            break;
    }
}

void MySynth::updateLfoMode() noexcept
{
    // Per-voice mode (1) always stops the global LFO; global mode restarts it unless the
    // destination is off.
    if (lfoMode == 1)
        globalLfoRuns = false;
    else if (lfoDestination != kLfoDestinationOff)
        globalLfoRuns = true;

    if (lfoDestination == kLfoDestinationPan)
    {
        centreGlobalPan();
        panMode = lfoMode;
    }
}

void MySynth::setPanGains (float pan, float& left, float& right) const noexcept
{
    // Pan runs from -1 to 1. Pan 0 reads index 128 on both sides, pan 0.5 reads 64 on the left and
    // 192 on the right, and pan 1 reads 0 and 256, clamped to kTableSize.
    const int leftIndex = juce::jlimit (0, SynthLfo::kTableSize, (int) ((1.0f - pan) * 128.0f));
    const int rightIndex = juce::jlimit (0, SynthLfo::kTableSize, (int) ((1.0f + pan) * 128.0f));
    left = sineTable[leftIndex];
    right = sineTable[rightIndex];
}

void MySynth::updateGlobalPan() noexcept
{
    setPanGains (globalPanValue, globalPanLeft, globalPanRight);
}

void MySynth::centreGlobalPan() noexcept
{
    globalPanValue = 0.0f;
    // The same gains that setPanGains gives for pan 0.
    globalPanLeft = globalPanRight = sineTable[kPanTableCentre];
}

void MySynth::clearGlobalModWheelTarget() noexcept
{
    if (modWheelDestination == kModWheelToLfoAmount)
        globalLfo.clearAmountModulation();
    else if (modWheelDestination == kModWheelToLfoRate)
        globalLfo.clearRateModulation();
}

void MySynth::applyModWheelToGlobalLfo (bool ramp) noexcept
{
    if (modWheelDestination == kModWheelToLfoAmount)
        globalLfo.setAmountModulation (modWheelModulation, ramp);
    else if (modWheelDestination == kModWheelToLfoRate)
        globalLfo.setRateModulation (modWheelModulation, ramp);
}

void MySynth::resetLfoPhases() noexcept
{
    // The Metronome calls this on the first click after a stop, and it does nothing unless lfoSync
    // is on.
    if (! lfoSync)
        return;

    globalLfo.resetPhase();

    for (int v = voiceListSize; --v >= 0;)
        voiceList[(size_t) v]->getVoiceLfo().resetPhase();
}

//==============================================================================
void MySynth::setVoiceCount()
{
    // Reads the slot's current value; 0 becomes 1 and anything above the pool size is capped.
    const int wanted = juce::jlimit (1, kMaximumVoiceCount, (int) parameterSlots[SynthParameter::voiceCount].value);
    const juce::ScopedLock sl (lock);

    // A new count takes over from one still being reached: voices still fading simply end.
    retiringVoices = 0;

    if (voiceListSize < wanted)
    {
        // Growing reuses parked voices past the end of the list. Each one is cleared, given the
        // engine's rate, and then all per-voice parameters are marked pending so the next apply
        // sends it the current settings.
        while (voiceListSize < wanted)
        {
            auto* voice = voiceList[(size_t) voiceListSize];
            voice->clearCurrentNote();
            voice->setCurrentPlaybackSampleRate (getSampleRate());
            ++voiceListSize;
        }

        for (int i = 0; i <= SynthParameter::unisonSpread; ++i)
            parameterSlots[(size_t) i].markPending();
    }
    else if (voiceListSize > wanted)
    {
        // Idle voices go first, from the end of the list.
        for (int k = voiceListSize; --k >= 0 && voiceListSize > wanted;)
            if (! voiceList[(size_t) k]->isActive())
                parkVoice (k);

        // Sounding voices beyond the count fade out instead of stopping dead (a click); they
        // leave the list once silent (renderSubBlock).
        retiringVoices = voiceListSize - wanted;

        for (int k = wanted; k < voiceListSize; ++k)
            voiceList[(size_t) k]->quickReleaseEnvelope();
    }

    // Every remaining voice's LFO restarts together, so the voices start in step.
    for (int v = 0; v < voiceListSize; ++v)
        voiceList[(size_t) v]->getVoiceLfo().resetPhase();
}

void MySynth::parkSilentRetiringVoices() noexcept
{
    // Scans only the retiring tail, from the end. Parking lowers voiceListSize and retiringVoices
    // together, so the lower bound stays put, and the entries that shift down were already
    // checked.
    for (int k = voiceListSize; --k >= voiceListSize - retiringVoices && k >= 0;)
    {
        auto* voice = voiceList[(size_t) k];

        if (! voice->isActive() || voice->getAmpEnvelope().getLastValue() < SynthVoice::kSilenceLevel)
        {
            parkVoice (k);
            --retiringVoices;
        }
    }
}

// Moves the voice to just past the new end, keeping the order of the others, so a later increase
// of the count finds it there.
void MySynth::parkVoice (int listIndex) noexcept
{
    auto* voice = voiceList[(size_t) listIndex];
    voice->clearCurrentNote();

    for (int i = listIndex; i < voiceListSize - 1; ++i)
        voiceList[(size_t) i] = voiceList[(size_t) i + 1];

    voiceList[(size_t) voiceListSize - 1] = voice;
    --voiceListSize;
}

//==============================================================================
void MySynth::setCurrentPlaybackSampleRate (double rate)
{
    if (rate != sampleRate)
    {
        // A rate change cuts every note on channels 1 to 16 without tail-off before the voices
        // switch rates.
        const juce::ScopedLock sl (lock);

        for (int channel = 1; channel <= 16; ++channel)
            allNotesOff (channel, false);

        sampleRate = rate;

        if (getSampleRate() != rate)
            juce::Synthesiser::setCurrentPlaybackSampleRate (rate);

        for (auto* voice : voicePool)
            if (voice != nullptr)
                voice->setCurrentPlaybackSampleRate (rate);
    }

    // The effects are given the rate on every call, changed or not.
    delay.setSampleRate (rate);
    chorus.setSampleRate (rate);
    phaser.setSampleRate (rate);
    reverb.setSampleRate (sampleRate);
    globalLfo.setSampleRate (sampleRate);
}

//==============================================================================
void MySynth::renderNextBlock (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, int startSample, int numSamples)
{
    // The lock is held for the whole block, so note and controller calls from other threads wait
    // until it ends.
    const juce::ScopedLock sl (lock);

    serveRequests();

    auto event = midi.findNextSamplePosition (0);
    int position = 0;
    int remaining = numSamples;

    while (remaining > 0)
    {
        applyPendingParameters();

        // An event whose position is behind the current one gives a stretch of 0 and is handled at
        // once.
        const bool eventDue = event != midi.cend() && (*event).samplePosition < position + remaining;
        const int stretchLength = eventDue ? juce::jmax (0, (*event).samplePosition - position) : remaining;

        // The first sub-block takes the remainder so the rest are full. With sub-blocks of S
        // samples, a stretch of 2S + 6 renders 6, then S, then S.
        subBlockLength = stretchLength % kSubBlockSamples;

        if (subBlockLength == 0)
            subBlockLength = kSubBlockSamples;

        if (stretchLength > 0)
        {
            stretchStart = position;
            stretchRemaining = stretchLength;

            while (stretchRemaining > 0)
            {
                renderSubBlock (output, startSample + stretchStart, subBlockLength);
                stretchStart += subBlockLength;
                stretchRemaining -= subBlockLength;
                subBlockLength = kSubBlockSamples;
            }
        }

        if (eventDue)
        {
            handleMidiEvent ((*event).getMessage());
            ++event;
        }

        remaining -= stretchLength;
        position += stretchLength;
    }
}

void MySynth::renderVoiceBlocks (int n) noexcept
{
    // Each voice renders its block in three steps; between the first and the last, the filter
    // stages of several voices run together where they can (their recursions then overlap). A
    // voice's steps touch nothing another voice reads in the same block, so the sound is the same
    // as rendering the voices one after another.
    bool sounding[kMaximumVoiceCount] {};
    SynthFilter::Series series[kMaximumVoiceCount];
    int seriesCount = 0;

    for (int v = voiceListSize; --v >= 0;)
    {
        // Both halves of the scratch buffer are cleared, even when n is shorter than a full
        // sub-block.
        std::fill (voiceBuffers[v], voiceBuffers[v] + 2 * kSubBlockSamples, 0.0f);
        auto* voice = voiceList[(size_t) v];
        // renderSource reports whether the voice sounds; silent voices skip filtering and
        // finishing.
        sounding[v] = voice->renderSource (voiceBuffers[v], n);

        if (! sounding[v])
            continue;

        // Voices whose filter can be batched add a series for processInSeries; any other voice
        // filters on its own here.
        if (voice->getFilterSeries (voiceBuffers[v], series[seriesCount]))
            ++seriesCount;
        else
            voice->filterSource (voiceBuffers[v], n);
    }

    SynthFilter::processInSeries (series, seriesCount, n);

    for (int v = voiceListSize; --v >= 0;)
        if (sounding[v])
            voiceList[(size_t) v]->finishBlock (voiceBuffers[v], n);
}

void MySynth::renderSubBlock (juce::AudioBuffer<float>& output, int outputStart, int n) noexcept
{
    float* mixLeft = mix;
    float* mixRight = mix + kSubBlockSamples;
    std::fill (mixLeft, mixLeft + n, 0.0f);
    std::fill (mixRight, mixRight + n, 0.0f);

    // The phase still advances while the LFO output is unused, so it stays continuous when the LFO
    // resumes.
    if (globalLfoRuns)
        globalLfo.renderBlock (globalLfoBuffer, n);
    else
        globalLfo.advancePhase (n);

    renderVoiceBlocks (n);

    for (int v = voiceListSize; --v >= 0;)
    {
        auto* voice = voiceList[(size_t) v];
        const float* scratch = voiceBuffers[v];
        // Per-voice LFO pan applies only to active voices in pan mode 1; every other voice is
        // mixed at the centre gain.
        const bool panByVoiceLfo = panMode == 1 && voice->isActive();
        const float* voiceLfo = voice->getVoiceLfoBuffer();
        const float* left = scratch;
        // A mono voice feeds the same samples to both sides.
        const float* right = voice->getOutputChannels() > 1 ? scratch + kSubBlockSamples : scratch;

        if (panByVoiceLfo)
        {
            for (int i = 0; i < n; ++i)
            {
                float leftGain = kCentrePanGain, rightGain = kCentrePanGain;
                setPanGains (voiceLfo[i], leftGain, rightGain);
                mixLeft[i] += leftGain * left[i];
                mixRight[i] += rightGain * right[i];
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                mixLeft[i] += kCentrePanGain * left[i];
                mixRight[i] += kCentrePanGain * right[i];
            }
        }
    }

    // Parking comes after mixing, so this sub-block's tail of a fading voice is still heard.
    if (retiringVoices > 0)
        parkSilentRetiringVoices();

    if (distortionOn)
        DistortionEffect::process (mixLeft, mixRight, n, distortionAmount, countActiveVoices());

    if (phaserOn)
    {
        phaser.process (mix, n);

        // The phaser's state is cleared once nothing sounds.
        if (! isAnyVoiceActive())
            phaser.clear();
    }

    if (chorusOn)
        chorus.process (mix, n);

    if (delayOn)
        delay.process (mix, n);

    if (reverbOn)
        reverb.processStereo (mixLeft, mixRight, n);

    auto& master = parameterSlots[SynthParameter::mainVol];
    const int channelCount = juce::jmin (2, output.getNumChannels());
    float* outLeft = channelCount > 0 ? output.getWritePointer (0, outputStart) : nullptr;
    float* outRight = channelCount > 1 ? output.getWritePointer (1, outputStart) : nullptr;

    // Fast path: with no master ramp and the global pan not moving (panMode not 0), the gains stay
    // constant across the sub-block.
    if (! masterRampActive && panMode != 0 && outLeft != nullptr && outRight != nullptr)
    {
        // Nothing moves: the same products with the gains read once.
        const float volume = master.value, panLeft = globalPanLeft, panRight = globalPanRight;

        for (int i = 0; i < n; ++i)
        {
            outRight[i] += (float) ((double) (mixRight[i] * panRight * volume) * kOutputGain);
            outLeft[i] += (float) ((double) (mixLeft[i] * panLeft * volume) * kOutputGain);
        }

        return;
    }

    for (int i = 0; i < n; ++i)
    {
        if (masterRampActive)
        {
            // The ramp ends by setting the value to the target, so rounding in rampStep does not
            // accumulate.
            master.value += master.rampStep;

            if (--master.rampRemaining <= 0)
            {
                masterRampActive = false;
                master.ramping = false;
                master.value = master.getTarget();
            }
        }

        if (panMode == 0)
        {
            // In global-pan mode, each global LFO sample, clamped to -1..1, sets the pan for that
            // sample.
            globalPanValue = juce::jlimit (-1.0f, 1.0f, globalLfoBuffer[i]);
            updateGlobalPan();
        }

        if (outRight != nullptr)
            outRight[i] += (float) ((double) (mixRight[i] * globalPanRight * master.value) * kOutputGain);

        // With a single output channel only the left mix is written.
        if (outLeft != nullptr)
            outLeft[i] += (float) ((double) (mixLeft[i] * globalPanLeft * master.value) * kOutputGain);
    }
}

//==============================================================================
void MySynth::handleMidiEvent (const juce::MidiMessage& m)
{
    if (! midiEnabled.load (std::memory_order_relaxed))
        return;

    const int channel = m.getChannel();

    if (m.isNoteOn())
    {
        // The previous count lets startVoice tell a key pressed while another is held (legato)
        // from a fresh one.
        previousHeldKeyCount = heldKeyCount;
        ++heldKeyCount;
        appendHeldKey (m.getNoteNumber());
        lastNoteOnChannel = channel;
        // Kept so releaseVoice can restart the voice on a still-held key at this velocity.
        lastNoteOnVelocity = (float) m.getVelocity() * kVelocityScale;
        noteOn (channel, m.getNoteNumber(), m.getFloatVelocity());
    }
    else if (m.isNoteOff())
    {
        previousHeldKeyCount = heldKeyCount;

        // An extra note-off clamps the count to 0 and records 1 held key before it, as if one key
        // had been released.
        if (--heldKeyCount < 0)
        {
            heldKeyCount = 0;
            previousHeldKeyCount = 1;
        }

        lastReleasedNote = m.getNoteNumber();
        noteOff (channel, m.getNoteNumber());
    }
    else if (m.isAllNotesOff() || m.isAllSoundOff())
    {
        previousHeldKeyCount = heldKeyCount = 0;
        allNotesOff (channel, true);
    }
    else if (m.isPitchWheel())
    {
        if (channel >= 1 && channel <= 16)
            lastPitchWheelValues[channel - 1] = m.getPitchWheelValue();

        handlePitchWheel (channel, m.getPitchWheelValue());
    }
    else if (m.isController())
    {
        handleController (channel, m.getControllerNumber(), m.getControllerValue());
    }
}

void MySynth::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    for (int s = sounds.size(); --s >= 0;)
    {
        auto* sound = sounds.getUnchecked (s).get();

        // Each sound that accepts the note and channel starts its own voice.
        if (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
            startVoice (findVoiceForNote (sound, midiChannel, midiNoteNumber), sound, midiChannel, midiNoteNumber, velocity);
    }
}

SynthVoice* MySynth::findVoiceForNote (juce::SynthesiserSound* sound, int, int) noexcept
{
    // Voices fading out after the count was lowered take no new notes.
    const int usable = voiceListSize - retiringVoices;

    if (usable <= 0)
        return nullptr;

    if (voiceMode == 2)
    {
        // Poly mode first takes a voice with no note, searching down from the end of the usable
        // range.
        for (int v = usable; --v >= 0;)
        {
            auto* voice = voiceList[(size_t) v];

            if (voice->getNote() == -1 && voice->canPlaySound (sound))
                return voice;
        }

        if (! allowStealing)
            return nullptr;

        // When stealing is allowed and no voice is free, the voice with the smallest note stamp
        // (the oldest note) is quick-released and reused.
        SynthVoice* oldest = nullptr;

        for (int v = usable; --v >= 0;)
        {
            auto* voice = voiceList[(size_t) v];

            if (voice->canPlaySound (sound) && (oldest == nullptr || voice->getNoteStamp() < oldest->getNoteStamp()))
                oldest = voice;
        }

        if (oldest != nullptr)
            oldest->startQuickRelease();

        return oldest;
    }

    auto* last = voiceList[(size_t) usable - 1];

    // Mono and legato always use the last usable voice. Its current note is quick-released in
    // mono, and in legato only when at most one key is down; overlapping legato keys leave it
    // sounding.
    if (last->getNote() >= 0 && (voiceMode == 0 || heldKeyCount <= 1))
        last->startQuickRelease();

    return last;
}

void MySynth::startVoice (SynthVoice* voice, juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber, float velocity)
{
    if (voice == nullptr || sound == nullptr)
        return;

    // Legato applies only in legato mode, on a voice that has played before, when a key is pressed
    // while another one is already down.
    const bool legato = voiceMode == 1 && voice->getSound() != nullptr && heldKeyCount > 0 && previousHeldKeyCount > 0;
    // Channels outside 1 to 16 start at 8192, the pitch wheel's centre.
    const int wheel = midiChannel >= 1 && midiChannel <= 16 ? lastPitchWheelValues[midiChannel - 1] : 8192;

    voice->startVoiceNote (velocity, midiNoteNumber, sound, wheel, legato);
    voice->setNote (midiNoteNumber);
    // The increasing stamp orders notes for stealing the oldest.
    voice->setNoteStamp (++noteOnCounter);
    voice->setSound (sound);
    voice->setKeyDown (true);
    voice->setSostenutoPedalDown (false);
}

void MySynth::releaseVoice (SynthVoice* voice, bool allowTailOff)
{
    // heldKeyCount was already lowered by the note-off, so it counts the keys still down.
    // Releasing a key other than the newest only removes it from the list: with 60 and 64 held,
    // releasing 60 lets 64 play on.
    if (voiceMode != 2 && heldKeyCount > 0 && heldKeyListSize > 0)
    {
        if (heldKeys[(size_t) heldKeyListSize - 1] != lastReleasedNote)
        {
            removeHeldKeyEverywhere (lastReleasedNote);
            return;
        }

        --heldKeyListSize;

        // Releasing the newest key returns to the one below it: with 60 and 64 held, releasing 64
        // restarts the voice on 60, using the first sound and the last note-on's channel and
        // velocity.
        if (heldKeyListSize > 0)
        {
            const int next = heldKeys[(size_t) heldKeyListSize - 1];

            // Legato hands the restart to the voice without a quick release, while mono
            // quick-releases first.
            if (voiceMode == 1)
                voice->stopVoiceNote (allowTailOff, voice->getSound() != nullptr);
            else
                voice->startQuickRelease();

            startVoice (voice, sounds.isEmpty() ? nullptr : sounds.getUnchecked (0).get(), lastNoteOnChannel, next,
                        lastNoteOnVelocity);
            return;
        }

        voice->stopVoiceNote (allowTailOff, false);
        return;
    }

    // Poly mode, or no keys left down: the key leaves the list and the voice stops.
    removeReleasedKey();
    voice->stopVoiceNote (allowTailOff, false);
}

void MySynth::appendHeldKey (int note) noexcept
{
    // Duplicates from two sources are possible; the oldest key gives way when the list is full.
    if (heldKeyListSize == kMaximumHeldKeys)
    {
        std::move (heldKeys.begin() + 1, heldKeys.end(), heldKeys.begin());
        --heldKeyListSize;
    }

    heldKeys[(size_t) heldKeyListSize++] = note;
}

void MySynth::removeReleasedKey() noexcept
{
    if (heldKeyListSize > 0 && heldKeys[(size_t) heldKeyListSize - 1] == lastReleasedNote)
        --heldKeyListSize;
    else
        removeHeldKeyEverywhere (lastReleasedNote);
}

void MySynth::removeHeldKeyEverywhere (int note) noexcept
{
    // Removes every copy of the note, duplicates included.
    auto end = std::remove (heldKeys.begin(), heldKeys.begin() + heldKeyListSize, note);
    heldKeyListSize = (int) (end - heldKeys.begin());
}

bool MySynth::isChannelSustained (int midiChannel) const noexcept
{
    // Sustain is a bitmask with one bit per channel number 0 to 31.
    return midiChannel >= 0 && midiChannel < 32 && (sustainedChannels & (1u << midiChannel)) != 0;
}

void MySynth::noteOff (int midiChannel, int midiNoteNumber)
{
    const juce::ScopedLock sl (lock);

    for (int v = voiceListSize; --v >= 0;)
    {
        auto* voice = voiceList[(size_t) v];
        auto* sound = voice->getSound();

        // Poly mode releases only voices playing this note. Mono and legato release any sounding
        // voice on the channel, and releaseVoice decides whether it returns to a held key.
        if (voiceMode == 2)
        {
            if (voice->getNote() == midiNoteNumber && sound != nullptr && sound->appliesToNote (midiNoteNumber)
                && sound->appliesToChannel (midiChannel))
            {
                voice->setKeyDown (false);

                // A sustained or sostenuto-held voice only has its key marked up; the pedal
                // release stops it later.
                if (! (isChannelSustained (midiChannel) || voice->isSostenutoPedalDown()))
                    releaseVoice (voice, true);
            }
        }
        else if (voice->getNote() >= 0 && sound != nullptr && sound->appliesToChannel (midiChannel))
        {
            if (isChannelSustained (midiChannel))
                voice->setKeyDown (false);
            else
                releaseVoice (voice, true);
        }
    }
}

void MySynth::allNotesOff (int midiChannel, bool allowTailOff)
{
    heldKeyCount = 0;
    const juce::ScopedLock sl (lock);

    for (int v = voiceListSize; --v >= 0;)
    {
        auto* voice = voiceList[(size_t) v];

        // A channel of 0 or below stops every voice in the list.
        if (midiChannel <= 0 || voice->isPlayingChannel (midiChannel))
            voice->stopVoiceNote (allowTailOff, false);
    }

    // All sustain bits are dropped, whatever the channel.
    sustainedChannels = 0;
}

void MySynth::handlePitchWheel (int, int wheelValue)
{
    const juce::ScopedLock sl (lock);

    for (int v = voiceListSize; --v >= 0;)
        voiceList[(size_t) v]->pitchWheelMoved (wheelValue);

    // The prebuilt names mean the audio thread hands the owner a reference instead of building a
    // string.
    if (owner != nullptr)
        owner->wheelMoved (kPitchWheelName, wheelValue);
}

void MySynth::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    // Sustain is handled before the lock is taken, and values of 64 or more mean the pedal is
    // down.
    if (controllerNumber == kSustainController)
    {
        handleSustainPedal (midiChannel, controllerValue >= 64);
        return;
    }

    const juce::ScopedLock sl (lock);
    controllerMoved (controllerNumber, controllerValue);

    // Only the mod wheel also reaches the voices; other controllers go only to the owner, through
    // controllerMoved.
    if (controllerNumber == kModWheelController)
        for (int v = voiceListSize; --v >= 0;)
            voiceList[(size_t) v]->controllerMoved (controllerNumber, controllerValue);
}

void MySynth::controllerMoved (int controllerNumber, int value)
{
    if (controllerNumber != kModWheelController)
    {
        if (owner != nullptr)
            owner->controllerMoved (controllerNumber, value);

        return;
    }

    modWheelValue = value;
    // Example: amount 0.5 at wheel 127 gives 0.5.
    modWheelModulation = modWheelAmount * (float) value / 127.0f;
    applyModWheelToGlobalLfo (isAnyVoiceActive());

    if (owner != nullptr)
        owner->wheelMoved (kModWheelName, value);
}

// Does what a MIDI mod-wheel message does, without needing a message.
void MySynth::modWheelMoved (int value)
{
    const juce::ScopedLock sl (lock);
    controllerMoved (kModWheelController, value);

    for (int v = voiceListSize; --v >= 0;)
        voiceList[(size_t) v]->controllerMoved (kModWheelController, value);
}

void MySynth::pitchWheelMovedForAllVoices (int value)
{
    const juce::ScopedLock sl (lock);

    for (int v = voiceListSize; --v >= 0;)
        voiceList[(size_t) v]->pitchWheelMoved (value);
}

void MySynth::handleSustainPedal (int midiChannel, bool isDown)
{
    // Channels outside the 32-bit mask are ignored.
    if (midiChannel < 0 || midiChannel >= 32)
        return;

    const juce::ScopedLock sl (lock);

    if (isDown)
    {
        sustainedChannels |= (1u << midiChannel);
        return;
    }

    for (int v = voiceListSize; --v >= 0;)
    {
        auto* voice = voiceList[(size_t) v];

        // Releasing the pedal stops, without tail-off, the voices on the channel whose keys are
        // already up.
        if (voice->isPlayingChannel (midiChannel) && ! voice->isKeyDown())
            releaseVoice (voice, false);
    }

    sustainedChannels &= ~(1u << midiChannel);
}
