/*
 * Tests the stereo delay by feeding it known signals and checking where its output peaks and how
 * large it is. The covered behaviours are echo timing and spread, feedback decay, the dry/wet
 * split, clearing the line, ramped changes of time and mix, and clamping of lengths the line
 * cannot hold. Each test configures a fresh DelayEffect through settled parameter snapshots and
 * then pushes samples through the `run` helper.
 */
#include "engine/DelayEffect.h"
#include "engine/SynthParameters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Sets both how many samples `run` hands to each process call and the offset of the right
    // channel within the stereo scratch buffer.
    constexpr int kBlock = DelayEffect::kMaximumBlockSamples;


    /** Runs `input` (the same on both channels) through the delay; returns left and right outputs. */
    std::pair<std::vector<float>, std::vector<float>> run (DelayEffect& delay, const std::vector<float>& input)
    {
        std::vector<float> left, right;
        // Planar layout: left samples fill the first kBlock floats and right samples the next
        // kBlock, whatever the length of the current chunk.
        float stereo[2 * kBlock];

        for (size_t start = 0; start < input.size(); start += kBlock)
        {
            // The final chunk takes whatever remains, so inputs need not be a multiple of kBlock.
            const int n = (int) std::min<size_t> (kBlock, input.size() - start);

            for (int i = 0; i < n; ++i)
                stereo[i] = stereo[kBlock + i] = input[start + (size_t) i];

            delay.process (stereo, n);

            for (int i = 0; i < n; ++i)
            {
                left.push_back (stereo[i]);
                right.push_back (stereo[kBlock + i]);
            }
        }

        return { left, right };
    }

    std::vector<float> impulse (int length)
    {
        std::vector<float> signal ((size_t) length, 0.0f);
        signal[0] = 1.0f;
        return signal;
    }

    // Returns the earliest index of the largest magnitude in [from, to), since a later equal value
    // does not replace it; `from` must lie inside the signal.
    int findPeak (const std::vector<float>& signal, int from, int to)
    {
        int best = from;
        for (int i = from; i < to; ++i)
            if (std::abs (signal[(size_t) i]) > std::abs (signal[(size_t) best]))
                best = i;
        return best;
    }
}

TEST (DelayEffect, EchoesRepeatAtTimeAndSpreadAndHalveWithFeedback)
{
    // delayTime item 2 at 120 bpm is 0.5 s; a spread of 20 ms moves the right echoes to 0.52 s.
    constexpr double rate = 48000.0;
    DelayEffect delay;
    delay.setSampleRate (rate);
    // With false, each value applies at once; the ramp test below passes true to make a change
    // glide instead.
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayTime, 0.5f), false);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delaySpread, 0.02f), false);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayFeed, 0.5f), false);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayMix, 0.5f), false);

    // 1.6 s of input reaches past the second left echo at 1.0 s and the second right echo at 1.04
    // s.
    auto [left, right] = run (delay, impulse ((int) (1.6 * rate)));

    EXPECT_FLOAT_EQ (left[0], 0.5f) << "dry part of the impulse";
    // At 48 kHz the left echo lands at 24000 samples and the right echo at 24960.
    const int leftEcho = (int) (0.5 * rate);
    const int rightEcho = (int) (0.52 * rate);

    // Searching only up to 36000 samples stops before the second echo at 48000, so the first echo
    // is what gets found.
    EXPECT_EQ (findPeak (left, 1, (int) (0.75 * rate)), leftEcho);
    EXPECT_EQ (findPeak (right, 1, (int) (0.75 * rate)), rightEcho);
    EXPECT_FLOAT_EQ (left[(size_t) leftEcho], 1.0f * 0.5f * 0.5f) << "the wet level is half the mix";
    // The second echo is the first echo's 0.25 multiplied by the 0.5 feedback, which gives 0.125.
    EXPECT_FLOAT_EQ (left[(size_t) (2 * leftEcho)], 0.5f * 0.5f * 0.5f) << "each echo is half the previous one";
    EXPECT_FLOAT_EQ (right[(size_t) (2 * rightEcho)], 0.5f * 0.5f * 0.5f);
}

TEST (DelayEffect, FullMixHasNoDrySignal)
{
    DelayEffect delay;
    delay.setSampleRate (44100.0);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayTime, 0.01f), false);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayMix, 1.0f), false);
    auto [left, right] = run (delay, impulse (1000));
    EXPECT_EQ (left[0], 0.0f);
    // 0.01 s at 44.1 kHz is 441 samples; with no dry signal, only the half-level echo appears
    // there.
    EXPECT_FLOAT_EQ (left[441], 0.5f);
}

TEST (DelayEffect, ClearedLineGivesSilentFirstEcho)
{
    DelayEffect delay;
    delay.setSampleRate (44100.0);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayTime, 0.01f), false);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayMix, 1.0f), false);
    run (delay, impulse (100));
    // The 100-sample impulse has not yet emerged, because its echo is due at sample 441; the
    // silence that follows proves the line was emptied.
    delay.clear();
    auto [left, right] = run (delay, std::vector<float> (1000, 0.0f));
    for (float sample : left)
        ASSERT_EQ (sample, 0.0f);
}

TEST (DelayEffect, TimeRampsOverOneThousandSamples)
{
    DelayEffect delay;
    delay.setSampleRate (44100.0);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayTime, 0.1f), false);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayTime, 0.2f), true);

    // 500 samples is half the 1000-sample ramp, so the time sits midway between 0.1 and 0.2 s.
    run (delay, std::vector<float> (500, 0.0f));
    EXPECT_NEAR (delay.getTime(), 0.15f, 1.0e-4f);
    EXPECT_NEAR (delay.getDelaySamples (0), 0.15f * 44100.0f, 5.0f);
    run (delay, std::vector<float> (600, 0.0f));
    EXPECT_EQ (delay.getTime(), 0.2f);
    EXPECT_FLOAT_EQ (delay.getDelaySamples (0), (float) (0.2f * 44100.0));

    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayMix, 1.0f), true);
    // A ramped mix change starts at the current wet level and reaches full wet only after samples
    // are processed.
    EXPECT_EQ (delay.getWet(), 0.0f);
    run (delay, std::vector<float> (1000, 0.0f));
    EXPECT_EQ (delay.getWet(), 1.0f);
    EXPECT_EQ (delay.getDry(), 0.0f);
}

TEST (DelayEffect, LengthsBeyondTheLineStayInside)
{
    // The longest setting at 30 bpm asks for 8 s plus the spread: reads are clamped to the line.
    DelayEffect delay;
    // A low rate keeps the line short, and the impulse is 10 samples longer than the line, so the
    // requested echo would fall beyond it; the peak at the line's last sample shows the read was
    // clamped.
    delay.setSampleRate (8000.0);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayTime, 8.0f), false);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delaySpread, 0.1f), false);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayMix, 1.0f), false);
    delay.setParameter (ParameterSlot::Snapshot::settledAt (SynthParameter::delayFeed, 0.0f), false);

    auto [left, right] = run (delay, impulse (delay.getBufferLength() + 10));
    EXPECT_EQ (findPeak (left, 1, (int) left.size()), delay.getBufferLength() - 1);
    EXPECT_EQ (findPeak (right, 1, (int) right.size()), delay.getBufferLength() - 1);
}
