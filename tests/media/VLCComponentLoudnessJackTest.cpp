#include "lessons/LessonTestSupport.h"
#include "media/MyVideoComponent.h"
#include "support/JackRecorder.h"
#include "support/Loudness.h"

#include <gtest/gtest.h>

#include <cstdlib>

/*  A lesson's demonstration, as the program plays it on the synthesizer's JACK
    output, is about as loud as the lesson's own patches played there by the
    challenge: a student who goes from the video to the challenge does not
    reach for the volume. Both are measured as a loudness meter would (EBU R128,
    both channels) from what arrived at the output.
*/

namespace
{
constexpr int kRecorderSeconds = 100;        // the longest demonstration of the course and its start
constexpr double kLoudnessToleranceLu = 2.0;
constexpr double kPeakCeilingDbfs = -6.0;
constexpr double kSilence = 1.0e-4;

/** The recorder's channels from sample `from` on, appended to `recorded`. */
void appendRecording (const JackRecorder& recorder, int from, std::vector<std::vector<float>>& recorded)
{
    recorded.resize ((size_t) recorder.getNumChannels());
    for (int channel = 0; channel < recorder.getNumChannels(); ++channel)
        recorded[(size_t) channel].insert (recorded[(size_t) channel].end(), recorder.getData (channel) + from,
                                           recorder.getData (channel) + recorder.getLength());
}

std::vector<const float*> channelsOf (const std::vector<std::vector<float>>& recorded)
{
    std::vector<const float*> channels;
    for (const auto& channel : recorded)
        channels.push_back (channel.data());
    return channels;
}

/** Restarts the recorder once the output has been quiet for a quarter of a second (a response
    sound of the challenge may still ring). */
bool restartWhenQuiet (JackRecorder& recorder)
{
    const int quarterSecond = (int) (recorder.getSampleRate() / 4);
    return pumpMessagesUntil (
        [&] {
            if (recorder.getLength() < quarterSecond)
                return false;
            const bool quiet = Loudness::samplePeakDbfs (recorder.getChannels(), recorder.getLength())
                               < juce::Decibels::gainToDecibels (kSilence);
            recorder.restart();
            return quiet;
        },
        10000);
}
} // namespace

TEST (VideoLoudnessOnJack, TheDemonstrationSoundsAsLoudAsItsLessonsPatches)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    JackRecorder recorder (kRecorderSeconds * 48000, 2);
    ASSERT_TRUE (recorder.isReady());
    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, addBrimvaleLevels, recorder.getClientName()));
    auto& top = shell.top();

    // The demonstration, from the lesson's start to the end of the video.
    recorder.restart();
    ASSERT_TRUE (shell.launch ("Meet the Oscillator"));
    auto* player = dynamic_cast<MyVideoComponent*> (&shell.lesson()->getDemonstrationPlayer());
    ASSERT_NE (player, nullptr);
    auto& surface = player->getSurface();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return surface.isPlaying(); }, 10000)) << top.getStatusText();
    // The player reports the end about a second before it and stops there.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getStatusText() == "End Of Demonstration" && ! surface.isPlaying(); },
                                    (kRecorderSeconds - 10) * 1000))
        << "at " << surface.getPosition() << ", " << top.getStatusText();
    recorder.stop();
    ASSERT_LT (recorder.getLength(), kRecorderSeconds * 48000) << "the recording ran out before the video's end";

    std::vector<std::vector<float>> demonstration;
    appendRecording (recorder, 0, demonstration);
    const auto demonstrationLufs = Loudness::integratedLufs (channelsOf (demonstration), recorder.getLength(),
                                                             recorder.getSampleRate());
    const auto demonstrationPeak = Loudness::samplePeakDbfs (channelsOf (demonstration), recorder.getLength());

    // Each hidden patch as the challenge's play button sounds it, with the release's ring.
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (shell.clickNextAndWait());
    auto& challenge = shell.challenge();
    auto* source = challenge.getSynthHost().getSynthAudioSource();
    ASSERT_NE (source, nullptr);
    const int patches = challenge.getBestStars().size();
    std::vector<std::vector<float>> patchSounds;

    for (int patch = 0; patch < patches; ++patch)
    {
        SCOPED_TRACE (challenge.getCurrentPatchFile());
        ASSERT_TRUE (restartWhenQuiet (recorder));
        LessonShell::click (challenge.findButton ("playButton"));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return source->playing.load(); }, 3000));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! source->playing.load(); }, 30000));
        const int clipEnd = recorder.getLength();
        const int ring = (int) recorder.getSampleRate();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return recorder.getLength() >= clipEnd + ring; }, 5000));
        recorder.stop();
        appendRecording (recorder, 0, patchSounds);

        if (patch + 1 < patches)
        {
            shell.submitAnswer (true);
            ASSERT_TRUE (shell.clickNextAndWait());
        }
    }

    const int patchesLength = (int) patchSounds[0].size();
    const auto patchesLufs = Loudness::integratedLufs (channelsOf (patchSounds), patchesLength, recorder.getSampleRate());
    std::printf ("Meet the Oscillator on JACK: demonstration %.1f LUFS (peak %.1f dBFS), its %d patches %.1f LUFS\n",
                 demonstrationLufs, demonstrationPeak, patches, patchesLufs);
    RecordProperty ("demonstrationLufs", juce::String (demonstrationLufs, 1).toStdString());
    RecordProperty ("patchesLufs", juce::String (patchesLufs, 1).toStdString());

    EXPECT_GT (patchesLufs, -40.0) << "the patches were heard";
    EXPECT_NEAR (demonstrationLufs, patchesLufs, kLoudnessToleranceLu);
    EXPECT_LE (demonstrationPeak, kPeakCeilingDbfs);
}
