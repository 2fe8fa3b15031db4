#pragma once

#include "engine/ParameterSlot.h"

/*  The voice's resonant filter: a state-variable filter with a cubic soft clip
    of its band state, run twice per sample, on one or two channels of 64
    floats. The cutoff is a control value 0..0.96 mapped to the integrator
    coefficient by a fixed curve; envelope, LFOs, velocity and mod wheel add to
    that control value. Audio thread only.
*/
class SynthFilter
{
public:
    static constexpr int kMaxBlock = 64;
    static constexpr float kMaximumControl = 0.96f;
    static constexpr float kMinimumCoefficient = 0.00176871f;
    static constexpr float kLowPassCeiling = 0.8407226f;
    static constexpr float kHighPassCeiling = 0.3464f;
    static constexpr float kBandPassCeiling = 0.4f;
    static constexpr float kMaximumResonance = 0.954f;
    static constexpr int kRampSamplesForWheel = 1000;
    static constexpr float kStateFloor = 1.0e-20f;
    /** Under modulation the coefficient is computed every this many samples and interpolated
        linearly in between; a control value moving by more than kControlJump in one sample is
        computed exactly on both sides of the jump. */
    static constexpr int kCoefficientInterval = 4;
    static constexpr float kControlJump = 0.0005f;

    enum Type
    {
        lowPass = 1,
        lowPassAlt = 2,
        highPass = 3,
        bandPass = 4
    };

    SynthFilter() noexcept;

    void setSampleRate (double rate) noexcept;
    /** The filter-envelope, global LFO and voice LFO buffers (64 floats each). */
    void setInputs (const float* envelope, const float* globalLfo, const float* voiceLfo) noexcept;

    /** Filters n samples in place on `channels` channels laid out 64 floats apart. */
    void process (float* buffer, int n) noexcept;

    /** A voice's two stages and the buffer they filter one after the other. */
    struct Series
    {
        SynthFilter* first;
        SynthFilter* second;
        float* buffer;
    };

    /** first.process, then second.process, on the same buffer: the same result, with the two
        stages overlapping where they can. */
    static void processInSeries (SynthFilter& first, SynthFilter& second, float* buffer, int n) noexcept;
    /** processInSeries on each of `count` series (voices), several of them in one pass so that
        their recursions overlap too; the same result. */
    static void processInSeries (const Series* series, int count, int n) noexcept;

    /** filterType (18), key (19), cutoff (20, may ramp), res (21), the held sustain
        value (24), fEnvAmt (26, may ramp). */
    void setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept;

    void reset() noexcept;
    void setChannels (int count) noexcept;
    /** Changes the channel count but keeps the states (the unison spread moving off or onto 0). */
    void setChannelCountKeepingState (int count) noexcept { channels = count == 2 ? 2 : 1; }
    void updateCoefficient() noexcept;
    void updateResonance() noexcept;

    void setLfoConnected (bool voiceLfo, bool on) noexcept;
    void clearLfoInput (bool voiceLfo) noexcept;

    void setKeyFactor (float factor) noexcept;
    void setKeyTracking (bool on) noexcept;
    void setVelocityCutoffOffset (float offset) noexcept;
    void setVelocityEnvOffset (float offset) noexcept;
    void setWheelCutoffOffset (float offset, bool ramp) noexcept;
    void setWheelResonanceOffset (float offset, bool ramp) noexcept;

    /** A note start or stop: the envelope offset follows the envelope buffer again. */
    void connectEnvelope() noexcept;
    /** The filter envelope stopped: hold its last value from the end of this block. */
    void endEnvelope() noexcept { envEnded = true; }
    /** Takes another filter's envelope offset (the second low-pass stage joining in). */
    void setEnvOffset (float offset) noexcept { envOffset = offset; }

    float getCoefficient() const noexcept      { return g; }
    float getDamping() const noexcept          { return damping; }
    float getInputGain() const noexcept        { return inputGain; }
    float getEnvOffset() const noexcept        { return envOffset; }
    float getEffectiveEnvAmount() const noexcept { return effectiveEnvAmount; }
    float getCutoff() const noexcept           { return cutoff; }
    int getType() const noexcept               { return type; }
    int getChannels() const noexcept           { return channels; }
    bool isEnvelopeConnected() const noexcept  { return envConnected; }

private:
    enum class ControlStep
    {
        steady,  // the coefficient stays
        moving,  // the coefficient follows the control value
        rampEnd  // it does so for the last time: a ramp has ended
    };

    /** Ramps, envelope and LFO inputs for block position i; says whether the coefficient moves. */
    ControlStep stepControls (int i) noexcept;
    /** The control values of a block in which only the envelope and LFO inputs move; returns n. */
    int fillControls (float* controls, int n) noexcept;
    /** The envelope offset and the LFO values at block position i. */
    void takeInputsAt (int i) noexcept;
    /** A block's control values along the run of samples in which the coefficient moves, and
        the samples at which it is computed exactly (in between it is interpolated). */
    struct ControlRun
    {
        float controls[kMaxBlock];
        bool exact[kMaxBlock];
        int length = 0;

        bool operator== (const ControlRun& other) const noexcept;
    };

    bool controlsMove() const noexcept;
    /** Steps the controls through a block whose cutoff is modulated, noting their run. */
    void stepControlRun (ControlRun& run, int n) noexcept;
    /** The block's coefficients along the run, then the last one held. */
    void computeCoefficients (const ControlRun& run, float* coefficients, int n) noexcept;
    /** Whether the same control values give the same coefficients in both filters. */
    bool mapsControlsLike (const SynthFilter& other) const noexcept;
    float getControlValue() const noexcept;
    float coefficientFor (float controlValue) const noexcept;
    /** coefficientFor at controls[points[k]] into values[k], two at a time where it can. */
    void coefficientsFor (const float* controls, const int* points, int count, float* values) const noexcept;
    /** The curve's power scaled for the sample rate and key, within the type's limits. */
    float scaleCoefficient (double power) const noexcept;
    /** The block's coefficients: computed while the cutoff moves, the present one otherwise. */
    void prepareCoefficients (float* coefficients, int n) noexcept;
    /** prepareCoefficients for two stages in series. */
    static void prepareCoefficients (SynthFilter& first, SynthFilter& second, float* firstCoefficients,
                                     float* secondCoefficients, int n) noexcept;
    /** The end of a block: denormal and non-finite states cleared, an ended envelope held. */
    void finishBlock (int n) noexcept;
    static bool canRunInSeries (const Series& series) noexcept;
    struct SeriesLanes;
    /** Lane sets (two stereo or mono channels each) run in one pass: enough to keep the
        recursions overlapping, few enough for their states to stay in registers. */
    static constexpr int kLaneSetsTogether = 3;
    template <int Count>
    static void runSeries (SeriesLanes* sets, int n) noexcept;
    /** n samples of every channel, sample i with coefficients[i]. */
    void filterBlock (float* buffer, int n, const float* coefficients) noexcept;
    /** n samples of one channel, sample i with coefficients[i]. */
    void filterSamples (float* samples, int n, const float* coefficients, int channel) noexcept;
    void updateEffectiveEnvAmount() noexcept;
    bool computeDirty (bool includeEnvelope) const noexcept;

    bool cutoffRamping = false;
    bool envConnected = false;
    bool envAmountRamping = false;
    bool lfoGlobalOn = false, lfoVoiceOn = false;
    bool keyTrackingOn = false;
    bool wheelCutoffRamping = false, wheelResonanceRamping = false;
    bool dirty = false;
    bool rampEnded = false;
    bool envEnded = false;
    int type = lowPass;
    int wheelRampRemaining = 0;
    int channels = 1;
    float g = 0.092f;
    float cutoff = 0.0f;
    float resonance = 0.0f;
    float damping = 1.414214f;
    float inputGain = 1.19759f;
    float envAmount = 0.0f;
    float effectiveEnvAmount = 0.0f;
    float envOffset = 0.0f;
    float keyFactor = 0.0f;
    float velocityCutoffOffset = 0.0f, velocityEnvOffset = 0.0f;
    float wheelCutoffOffset = 0.0f, wheelResonanceOffset = 0.0f;
    float wheelRampStep = 0.0f;
    float lfoGlobalValue = 0.0f, lfoVoiceValue = 0.0f;
    float frozenEnvValue = 0.0f;
    double rateFactor = 1.0;
    float low[2] {}, high[2] {}, band[2] {};
    const float* envelopeInput = nullptr;
    const float* globalLfoInput = nullptr;
    const float* voiceLfoInput = nullptr;
    ParameterSlot::Snapshot envAmountRamp, cutoffRamp;
};
