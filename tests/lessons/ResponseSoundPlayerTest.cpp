/*
 * Checks ResponseSoundPlayer against a MixerAudioSource prepared at 48 kHz with 512-sample blocks.
 * A 44.1 kHz sine written to a temporary WAV is played, and the mixer is pulled block by block as
 * an audio device would pull it. The rendered length, level and channel match are then measured.
 * The second test gives the player a missing path and a non-audio file and expects every index, in
 * range or not, to refuse to play and stay silent.
 */
#include "lessons/ResponseSoundPlayer.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kFileRate = 44100.0;
// Differs from the file's rate, so a player that skipped resampling would render 22050 samples
// instead of about 24000.
constexpr double kDeviceRate = 48000.0;
constexpr int kBlock = 512;

/** A half-second 441 Hz sine at 0.5 as a 44.1 kHz WAV. */
void writeSine (const juce::File& file)
{
    // 22050 samples. At 441 Hz each cycle is exactly 100 samples, so the file holds 50 whole
    // cycles and its RMS is 0.5 / √2.
    juce::AudioBuffer<float> audio (1, (int) (kFileRate / 2));
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * 441.0f * (float) i / (float) kFileRate));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), kFileRate, 1, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

struct Rendered
{
    double rms = 0.0;
    // One past the index of the last non-zero sample across all blocks, that is, the rendered
    // length.
    int soundingSamples = 0;
};

/** Pulls the mixer until the player stops (at most two seconds). */
Rendered render (juce::MixerAudioSource& mixer, ResponseSoundPlayer& player)
{
    Rendered result;
    double sumOfSquares = 0.0;
    juce::AudioBuffer<float> buffer (2, kBlock);

    // At most 2 * 48000 / 512 = 187 blocks (about 2 s); it stops earlier once the player reports
    // it has stopped.
    for (int block = 0; block < (int) (2 * kDeviceRate / kBlock) && player.isPlaying(); ++block)
    {
        mixer.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
        for (int i = 0; i < kBlock; ++i)
        {
            const auto left = buffer.getSample (0, i);
            EXPECT_EQ (left, buffer.getSample (1, i)) << "a mono sound plays on both channels";
            if (left != 0.0f)
                result.soundingSamples = block * kBlock + i + 1;
            sumOfSquares += (double) left * left;
        }
    }

    // RMS over the sounding length only, so trailing silence doesn't lower it; jmax avoids
    // dividing by zero when nothing sounded.
    result.rms = std::sqrt (sumOfSquares / juce::jmax (1, result.soundingSamples));
    return result;
}
} // namespace

// The response is resampled to the device's rate, scaled by the gain it was
// asked for (half the volume is 6 dB lower), and stops by itself.
TEST (ResponseSoundPlayer, PlaysDecodedSoundsAtTheDeviceRateAndTheGainAskedFor)
{
    juce::TemporaryFile sine (".wav");
    writeSine (sine.getFile());

    juce::MixerAudioSource mixer;
    mixer.prepareToPlay (kBlock, kDeviceRate);
    ResponseSoundPlayer player (mixer, { sine.getFile() });
    ASSERT_TRUE (player.isLoaded (0));

    ASSERT_TRUE (player.play (0, 0.4f));
    EXPECT_TRUE (player.isPlaying());
    const auto loud = render (mixer, player);
    EXPECT_FALSE (player.isPlaying());
    EXPECT_NEAR (loud.soundingSamples, kDeviceRate / 2, 2.0) << "half a second at the device's rate";
    // With gain 0.4 the expected RMS is 0.4 * 0.5 / √2 ≈ 0.141.
    EXPECT_NEAR (loud.rms, 0.4 * 0.5 / std::sqrt (2.0), 0.002);

    ASSERT_TRUE (player.play (0, 0.2f));
    const auto quiet = render (mixer, player);
    // 0.2 / 0.4 = 0.5, and 20·log10(0.5) ≈ -6.02 dB.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (quiet.rms / loud.rms), -6.02, 0.05);

    // stop() straight after play() must leave the very next mixer block silent.
    player.play (0, 0.4f);
    player.stop();
    EXPECT_FALSE (player.isPlaying());
    juce::AudioBuffer<float> buffer (2, kBlock);
    mixer.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
    EXPECT_EQ (buffer.getMagnitude (0, kBlock), 0.0f);
    mixer.releaseResources();
}

TEST (ResponseSoundPlayer, MissingAndUnreadableSoundsStaySilent)
{
    juce::TemporaryFile garbage (".mp3");
    ASSERT_TRUE (garbage.getFile().replaceWithText ("not a sound at all"));

    juce::MixerAudioSource mixer;
    mixer.prepareToPlay (kBlock, kDeviceRate);
    ResponseSoundPlayer player (mixer, { juce::File ("/nonexistent/Response0Stars.mp3"), garbage.getFile() });

    for (int index : { 0, 1, 2, -1 })
    {
        EXPECT_FALSE (player.isLoaded (index));
        EXPECT_FALSE (player.play (index, 0.4f));
        EXPECT_FALSE (player.isPlaying());
    }

    juce::AudioBuffer<float> buffer (2, kBlock);
    // Zeroes the buffer, so any non-zero sample afterwards could only come from the mixer.
    buffer.applyGain (0.0f);
    mixer.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
    EXPECT_EQ (buffer.getMagnitude (0, kBlock), 0.0f);
}
