#pragma once

#include "engine/DelayEffect.h"
#include "engine/SynthLfo.h"

/*  Stereo chorus: each channel is read from the delay line about 5.1 ms back,
    the read point swept by a triangle LFO (the two channels half a cycle apart).
    No feedback. Shares the delay's lines, mix and mix ramp.
*/
class ChorusEffect : public DelayEffect
{
public:
    /** 1/196 s: 225 samples at 44100 Hz. */
    static constexpr float kBaseDelaySeconds = 0.0051020407f;
    static constexpr float kLfoDepth = 0.14f;
    static constexpr float kInitialRateHz = 10.0f;

    explicit ChorusEffect (const float* lfoTables);

    void process (float* stereo, int n) noexcept;

    /** lfoWave, lfoAmt, lfoRate or chorusRate (61) for both LFOs; the engine sends only chorusRate. */
    void setLfoParameter (const ParameterSlot::Snapshot& slot) noexcept;

    void setSampleRate (double newSampleRate) override;

    int getBaseDelaySamples() const noexcept { return baseDelaySamples; }
    int getModulationDepth() const noexcept { return modulationDepth; }
    float getReadPosition (int channel) const noexcept { return readPosition[channel]; }

private:
    bool wrappedToStart = false;
    float readPosition[2] = { 0.0f, 0.0f };
    float baseDelay = kBaseDelaySeconds;
    int baseDelaySamples = 0;
    int modulationDepth = 0;
    SynthLfo lfos[2];
    float lfoBuffers[2][kMaximumBlockSamples] = {};
};
