#pragma once

#include "engine/ParameterSlot.h"
#include "engine/SynthLfo.h"

/*  Stereo six-stage allpass phaser. Two slow sine LFOs, a quarter cycle apart,
    sweep each channel's notches between 300 and 5000 Hz; the last stage's output
    is fed back. Audio thread only, except setSampleRate.
*/
class PhaserEffect
{
public:
    static constexpr int kStages = 6;
    static constexpr int kMaximumBlockSamples = 64;
    static constexpr float kLfoRateHz = 0.35f;
    static constexpr double kLowestNotchHz = 300.0;
    static constexpr double kHighestNotchHz = 5000.0;

    /** A chain of first-order allpass stages sharing one coefficient. */
    struct AllpassChain
    {
        float coefficient = 0.0f;
        float states[kStages] = {};

        /** Sets the coefficient from a normalised frequency x: a = (1 - x) / (1 + x). */
        void setCoefficient (float x) noexcept { coefficient = (1.0f - x) / (1.0f + x); }
        float process (float input) noexcept;
        void clear() noexcept;
    };

    explicit PhaserEffect (const float* lfoTables);

    /** Processes `n` <= 64 samples in place: left at stereo[0..63], right at stereo[64..127]. */
    void process (float* stereo, int n) noexcept;

    /** phaserFeed (59) and phaserMix (60, already halved by the engine). */
    void setParameter (const ParameterSlot::Snapshot& slot) noexcept;
    void setFeedback (float newFeedback) noexcept { feedback = newFeedback; }
    void setMix (float halvedMix) noexcept { wet = halvedMix; dry = 1.0f - halvedMix; }

    void setSampleRate (double newSampleRate);

    /** Clears every allpass state and the feedback memory, so a note starts on a clean phaser. */
    void clear() noexcept;

    float getWet() const noexcept { return wet; }
    float getDry() const noexcept { return dry; }
    float getFeedback() const noexcept { return feedback; }

private:
    /** Both channels' chains over n samples, sample i of channel c swept by sweeps[c][i]. */
    void processChannelPair (float* stereo, const float (*sweeps)[kMaximumBlockSamples], int n) noexcept;

    double sampleRate = 44100.0;
    double minCoefficient = 0.0;
    double maxCoefficient = 0.0;
    float feedback = 0.7f;
    float wet = 0.0f;
    float dry = 1.0f;
    float lastOutput[2] = { 0.0f, 0.0f };
    AllpassChain allpassChains[2];
    SynthLfo lfos[2];
    float lfoBuffer[kMaximumBlockSamples] = {};
};
