#pragma once

#include "engine/ParameterSlot.h"

#include <vector>

/*  Stereo feedback delay: the left channel repeats after `time`, the right after
    `time` + `spread`. Time, spread and mix can glide over 1000 samples so that
    changes while echoes sound pitch them briefly instead of clicking. Delay
    lengths are bounded by the 4-second lines. The lines are allocated only in
    setSampleRate; processing allocates nothing.
*/
class DelayEffect
{
public:
    static constexpr double kLineSeconds = 4.0;
    static constexpr int kMaximumBlockSamples = 64;

    DelayEffect() = default;
    virtual ~DelayEffect() = default;

    /** Processes `n` <= 64 samples in place: left at stereo[0..63], right at stereo[64..127]. */
    void process (float* stereo, int n) noexcept;

    /** chorusMix (62), delayTime (63), delayFeed (64), delaySpread (65) and delayMix (66). */
    void setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept;

    /** Rebuilds and clears the lines for the rate (not on the audio thread). */
    virtual void setSampleRate (double newSampleRate);

    /** Zeroes both lines. */
    void clear() noexcept;

    float getWet() const noexcept { return wet; }
    float getDry() const noexcept { return dry; }
    float getTime() const noexcept { return time; }
    float getSpread() const noexcept { return spread; }
    float getFeedback() const noexcept { return feedback; }
    float getDelaySamples (int channel) const noexcept { return delaySamples[channel]; }
    int getBufferLength() const noexcept { return bufferLength; }

protected:
    /** One sample of a linear ramp; false once it has ended (value then equals target). */
    static bool advanceRamp (ParameterSlot::Snapshot& ramp) noexcept;
    void startMixRamp (float target) noexcept;
    void advanceMixRamp() noexcept;
    void updateDelaySamples() noexcept;

    bool timeRamping = false;
    bool spreadRamping = false;
    bool mixRamping = false;
    int bufferLength = 0;
    float spread = 0.0f;
    float time = 0.0f;
    float feedback = 0.5f;
    float wet = 0.0f;
    float dry = 1.0f;
    double sampleRate = 44100.0;
    int writePosition[2] = { 0, 0 };
    float delaySamples[2] = { 0.0f, 0.0f };
    std::vector<float> lines[2];
    ParameterSlot::Snapshot timeRamp, spreadRamp, mixRamp;
};
