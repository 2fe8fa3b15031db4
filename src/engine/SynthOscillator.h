#pragma once

#include "engine/ParameterSlot.h"

class WavetableBank;

/*  One band-limited table oscillator of a voice: oscillator 1, oscillator 2 or
    the sub of one unison copy. Reads the two key tables nearest its pitch and
    crossfades between them; pulse = saw + shifted reversed saw. Oscillators 1
    and 2 of a copy are partners for FM (2 modulates 1), ring modulation and
    hard sync (1 resets 2). Pitches whose increment exceeds 200 table steps per
    sample fall silent instead of aliasing. Audio thread only.
*/
class SynthOscillator
{
public:
    enum Kind
    {
        oscillator1 = 0,
        oscillator2 = 1,
        subOscillator = 2
    };

    enum Wave
    {
        noWave = 0,
        sawWave = 1,
        pulseWave = 2,
        triangleWave = 4,
        sineWave = 5
    };

    static constexpr int kTableSize = 1024;
    static constexpr int kTableLength = kTableSize + 1;
    static constexpr int kRampSamples = 1000;
    static constexpr float kMaximumIncrement = 200.0f;
    static constexpr int kSyncFadeSamples = 4;
    static constexpr float kModEnvPitchRange = 36.0f;  // semitones at full depth
    static constexpr float kModEnvFmRange = 1700.0f;   // hertz at full depth
    static constexpr float kLfoPitchRange = 7.0f;      // semitones per LFO unit

    SynthOscillator (double sampleRate, int copyIndex, int kind, const WavetableBank* bank);

    void setPartner (SynthOscillator* other) noexcept { partner = other; }
    /** The voice's modulation-envelope, global LFO and voice LFO buffers. */
    void setInputs (const float* modEnvelope, const float* globalLfo, const float* voiceLfo) noexcept;

    /** What a unison copy's three oscillators do in a block: whether oscillators 1 and 2 are
        on, whether each is formed (heard, or needed by its partner) or only moves its phase,
        and whether the sub is heard. */
    struct CopyPlan
    {
        bool osc1On = true, renderOsc1 = true;
        bool osc2On = false, renderOsc2 = false;
        bool subSounding = false;
    };

    /** What reading the wave needs, gathered once per block (or per sample while the
        pitch moves). */
    struct WaveReader
    {
        const float* base = nullptr;
        const float* table = nullptr;
        const float* next = nullptr;
        const float* reversed = nullptr;
        const float* reversedNext = nullptr;
        float pulsePosition = 0.0f;
        float keyFraction = 0.0f;
        bool crossfade = false;
    };

    /** Renders one unison copy for n samples: out[i] = oscillator 1 + oscillator 2 + sub, each
        times its level. Oscillators that neither couple nor change their controls during the
        block run in a loop of their own with their wave chosen once. */
    static void renderCopy (SynthOscillator& osc1, SynthOscillator& osc2, SynthOscillator& sub,
                            const CopyPlan& plan, float* out, int n) noexcept;

    /** Forms the sample at block position i, adds it (times the level) to *accumulator. */
    void render (float* accumulator, int i) noexcept;
    /** Only moves the phase on by one sample (an oscillator that is on but not heard). */
    void advancePhase() noexcept;

    void setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept;
    void setPitch() noexcept;
    void glideTo (int targetNoteIndex, int fromNoteIndex) noexcept;
    /** Ends a running glide at its target at once. */
    void completeGlide() noexcept;
    void startBendGlide (float targetSemitones) noexcept;
    void setUnisonDetune() noexcept;
    void setUnisonOn (bool on) noexcept;
    void setSampleRate (double newRate) noexcept;
    /** The note being played, in semitones above A0; retunes. */
    void setNoteIndex (float newNoteIndex) noexcept;
    void setPhase (float newPhase) noexcept { phase = newPhase; }

    void setModEnvPitchOn (bool on) noexcept;
    void setModEnvFmOn (bool on) noexcept;
    void setLfoPitchOn (bool voiceLfo, bool on) noexcept;
    void setLfoPulseOn (bool voiceLfo, bool on) noexcept;
    /** Sets an LFO pitch offset back to 0 and retunes. */
    void clearLfoPitch (bool voiceLfo) noexcept;
    /** Puts the pulse position back to the unmodulated width. */
    void clearLfoPulse() noexcept;

    float getPhase() const noexcept        { return phase; }
    float getIncrement() const noexcept    { return increment; }
    float getLevel() const noexcept        { return level; }
    float getLastOutput() const noexcept   { return lastOutput; }
    float getPitch() const noexcept        { return pitch; }
    float getDetune() const noexcept       { return detune; }
    float getBend() const noexcept         { return bend; }
    float getNoteIndex() const noexcept    { return noteIndex; }
    int getKeyIndex() const noexcept       { return keyIndex; }
    float getKeyFraction() const noexcept  { return keyFraction; }
    float getPulsePosition() const noexcept { return pulsePosition; }
    int getWave() const noexcept           { return wave; }
    bool isGliding() const noexcept        { return glideActive; }
    int getKind() const noexcept           { return kind; }

private:
    friend class OscillatorLanes;

    WaveReader getReader() const noexcept;
    float readWave (float atPhase) const noexcept;
    template <int Wave, bool Crossfade>
    static float readWaveAs (const WaveReader& reader, float atPhase) noexcept;
    template <int Wave>
    static float readWaveWithFade (const WaveReader& reader, float atPhase) noexcept;
    /** Glide, bend, modulation inputs, pitch, pulse position and level for block position i. */
    void stepControls (int i) noexcept;
    /** The audio step: forms the sample, moves the phase, couples; returns level x sample. */
    float produceSample() noexcept;
    /** Nothing but the phase moves during a block: no glide, bend, modulation or ramp. */
    bool hasSteadyControls() const noexcept;
    bool isCoupled() const noexcept { return fmStep || ringStep || syncResetStep || syncFadeStep; }
    /** Adds n samples of an oscillator that does not couple with its partner. */
    void renderAlone (float* out, int n) noexcept;
    template <int Wave, bool Crossfade>
    void renderSteady (float* out, int n) noexcept;
    /** Oscillators 1 and 2 coupled, both heard; false when the pair couples in a way only the
        general per-sample path follows. */
    static bool renderCoupledPair (SynthOscillator& osc1, SynthOscillator& osc2, float* out, int n) noexcept;
    template <bool Modulated>
    static bool renderCoupledWaves (SynthOscillator& osc1, SynthOscillator& osc2, float* out, int n) noexcept;
    template <int Wave1, int Wave2, bool Modulated>
    static void renderCoupled (SynthOscillator& osc1, SynthOscillator& osc2, float* out, int n) noexcept;
    static void renderCoupledPerSample (SynthOscillator& osc1, SynthOscillator& osc2, const CopyPlan& plan,
                                        float* out, int n) noexcept;
    template <int Wave>
    void renderModulated (float* out, int n) noexcept;
    /** Moves the phase on by n samples in one step (an oscillator nobody hears). */
    void skipSamples (int n) noexcept;
    void updateCouplingSteps() noexcept;
    void applyFm() noexcept;
    void applySyncReset() noexcept;
    void applySyncFade() noexcept;
    void applyRing() noexcept;
    static float wrapPhase (float p) noexcept;
    bool hasPitchModulation() const noexcept;

    const WavetableBank* bank = nullptr;
    int copyIndex = 0;
    int kind = oscillator1;

    // Pitch (semitones above A0).
    int semitones = 0;
    float noteIndex = 0.0f;
    float fine = 0.0f;
    float modEnvPitch = 0.0f;
    float detune = 0.0f;
    float lfoPitchGlobal = 0.0f, lfoPitchVoice = 0.0f;
    float glideOffset = 0.0f, glideStep = 0.0f;
    int glideTarget = 0, glideRemaining = 0;
    float glideTime = 0.0f, glideSamples = 0.0f;
    float bend = 0.0f, bendStep = 0.0f, bendTarget = 0.0f;
    int bendRemaining = 0;
    float pitch = 0.0f;

    // Table choice.
    int keyIndex = 0, tableOffset = 0, nextTableOffset = kTableLength;
    float keyFraction = 0.0f;
    bool crossfade = false;

    // Phase.
    float phase = 0.0f;
    float increment = 0.0f;
    float incrementFactor = 0.0f;
    double sampleRate = 0.0;
    bool wrapped = false;

    // Wave.
    int wave = noWave;
    const float* table = nullptr;
    const float* secondTable = nullptr;

    // Pulse.
    float pulseWidth = 0.0f, pulseOffset = 0.0f, pulsePosition = 0.0f;
    int halfTable = kTableSize / 2;

    float level = 0.0f;

    // Coupling.
    SynthOscillator* partner = nullptr;
    bool partnerOn = true;
    float fmDepth = 0.0f, modEnvFmDepth = 0.0f;
    bool syncOn = false, ringOn = false;
    bool fmStep = false, ringStep = false, syncResetStep = false, syncFadeStep = false;
    int syncFadeCount = 0;
    float syncOldPhase = 0.0f;

    float sample = 0.0f, lastOutput = 0.0f;
    float modEnvDepth = 0.0f;
    float unisonDetune = 0.01f;
    bool unisonOn = false;

    bool modEnvPitchOn = false, modEnvFmOn = false;
    bool lfoPitchGlobalOn = false, lfoPitchVoiceOn = false;
    bool lfoPulseGlobalOn = false, lfoPulseVoiceOn = false;
    bool glideActive = false, bendGliding = false;
    bool pitchDirty = false, rampEnded = false;

    bool levelRamping = false, pulseRamping = false;
    ParameterSlot::Snapshot levelRamp, pulseRamp;

    const float* modEnvelopeInput = nullptr;
    const float* globalLfoInput = nullptr;
    const float* voiceLfoInput = nullptr;
};

//==============================================================================
// Reading a wave: inline, as every oscillator loop reads through them once or twice per sample.
template <int Wave, bool Crossfade>
inline float SynthOscillator::readWaveAs (const WaveReader& r, float atPhase) noexcept
{
    const int i = (int) atPhase;
    const float u = atPhase - (float) i;

    if constexpr (Wave == SynthOscillator::sineWave)
    {
        const float* t = r.base;
        return t[i] + (t[i + 1] - t[i]) * u;
    }
    else if constexpr (Wave == SynthOscillator::pulseWave)
    {
        int i2 = (int) (r.pulsePosition + (float) i);

        if (i2 >= SynthOscillator::kTableSize) // at exactly 1024 too: index 1025 does not exist
            i2 -= SynthOscillator::kTableSize;

        const float* s = r.table;
        const float* q = r.reversed;
        const float a = s[i] + q[i2];
        const float v = a + ((s[i + 1] + q[i2 + 1]) - a) * u;

        if constexpr (! Crossfade)
        {
            return v;
        }
        else
        {
            const float* sn = r.next;
            const float* qn = r.reversedNext;
            const float an = sn[i] + qn[i2];
            const float w = an + ((sn[i + 1] + qn[i2 + 1]) - an) * u;
            return w * r.keyFraction + (1.0f - r.keyFraction) * v;
        }
    }
    else // saw and triangle: one table set
    {
        const float* t = r.table;
        const float v = t[i] + (t[i + 1] - t[i]) * u;

        if constexpr (! Crossfade)
        {
            return v;
        }
        else
        {
            const float* nt = r.next;
            const float w = nt[i] + (nt[i + 1] - nt[i]) * u;
            return w * r.keyFraction + (1.0f - r.keyFraction) * v;
        }
    }
}

template <int Wave>
inline float SynthOscillator::readWaveWithFade (const WaveReader& r, float atPhase) noexcept
{
    return r.crossfade ? readWaveAs<Wave, true> (r, atPhase) : readWaveAs<Wave, false> (r, atPhase);
}
