/*
 * Plays challenges on the program's real audio output and records it through a JACK client, then
 * checks loudness and tone. The fixture starts the lesson shell with its output device set to the
 * recorder's client name. listen restarts the recorder, waits for enough samples, stops it and
 * reduces the recording to an RMS and a brightness ratio; energyOf gives the raw sum of squares
 * that the volume test compares.
 */
#include "lessons/LessonTestSupport.h"
#include "support/JackRecorder.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kRecorderSeconds = 6;

// Sum of squared samples over everything recorded since the last restart.
double energyOf (const JackRecorder& recorder)
{
    double sum = 0.0;
    for (int i = 0; i < recorder.getLength(); ++i)
        sum += (double) recorder.getData()[i] * recorder.getData()[i];
    return sum;
}

/** RMS, and brightness (RMS of the sample-to-sample difference over the RMS), of what the
    recorder hears over `seconds` from now. */
std::pair<double, double> listen (JackRecorder& recorder, double seconds)
{
    recorder.restart();
    // For example 0.8 s at 48000 samples a second waits for 38400 samples, with a timeout of 800 +
    // 3000 = 3800 ms.
    const int wanted = (int) (seconds * recorder.getSampleRate());
    pumpMessagesUntil ([&] { return recorder.getLength() >= wanted; }, (int) (seconds * 1000) + 3000);
    recorder.stop();

    const int length = recorder.getLength();
    const auto* data = recorder.getData();
    double differences = 0.0;
    for (int i = 1; i < length; ++i)
        differences += (double) (data[i] - data[i - 1]) * (data[i] - data[i - 1]);
    const double rms = length > 0 ? std::sqrt (energyOf (recorder) / length) : 0.0;
    // A darker, low-passed clip changes less from sample to sample, so its ratio is lower. A
    // silent or empty recording gives 0 rather than dividing by zero.
    return { rms, rms > 0.0 ? std::sqrt (differences / length) / rms : 0.0 };
}

class ChallengeAudioJack : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skips instead of failing where no JACK server is named in the environment.
        if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
            GTEST_SKIP() << "needs the JACK server that scripts/test starts";
        ASSERT_TRUE (recorder.isReady());
        ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, {}, recorder.getClientName()));
        // Confirms that the program's output really goes to the recorder, so what is heard is the
        // program's sound.
        ASSERT_EQ (shell.top().getAudioOutputDeviceName(), recorder.getClientName());
    }

    // Built with 6 × 48000 = 288000, enough for the longest listen.
    JackRecorder recorder { kRecorderSeconds * 48000 };
    LessonShell shell;
};
} // namespace

// On the program's real output: play sounds the hidden patch's clip; a switch
// to the user's patch while it plays starts the clip again with that patch.
TEST_F (ChallengeAudioJack, TheClipSoundsWithEitherPatchAndRestartsOnASwitch)
{
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches, 20000, 1)); // "Dark" first: cutoff 0.2
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (shell.clickNextAndWait());
    auto& challenge = shell.challenge();
    ASSERT_TRUE (challenge.getCurrentPatchFile().endsWith ("Dark.xml"));
    auto* source = challenge.getSynthHost().getSynthAudioSource();

    // Below 1e-4 RMS counts as silence.
    EXPECT_LT (listen (recorder, 0.3).first, 1.0e-4) << "silent until play";

    LessonShell::click (challenge.findButton ("playButton"));
    ASSERT_TRUE (source->playing.load());
    const auto hidden = listen (recorder, 0.8);
    EXPECT_GT (hidden.first, 0.01) << "the hidden patch's clip is heard";

    LessonShell::click (challenge.findButton ("myPatchButton"));
    // The switch ends asynchronously, so the messages are pumped until it is no longer pending.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! challenge.isSwitchPending(); }));
    EXPECT_TRUE (source->playing.load()) << "the clip goes on";
    EXPECT_FALSE (challenge.getSynthHost().getSynthComponent()->isShowingHiddenPatch());
    const auto own = listen (recorder, 0.8);
    EXPECT_GT (own.first, 0.01) << "now with the user's patch";
    std::printf ("hidden patch: rms %.4f, brightness %.4f; own patch: rms %.4f, brightness %.4f\n", hidden.first,
                 hidden.second, own.first, own.second);
    // A brightness ratio at least 1.5 times the hidden patch's shows that the user's patch really
    // plays, with its filter open.
    EXPECT_GT (own.second, hidden.second * 1.5) << "the open reset filter is brighter than the hidden patch's";

    LessonShell::click (challenge.findButton ("playButton"));
    pumpMessagesFor (300);
    // The looser bound of 1e-3 allows for a tail that is still fading once the clip is stopped.
    EXPECT_LT (listen (recorder, 0.3).first, 1.0e-3) << "play again stops the clip";
}

// The response to a check plays at the user's response volume: half the
// volume is 6 dB lower.
TEST_F (ChallengeAudioJack, TheResponseFollowsTheResponseVolume)
{
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (shell.clickNextAndWait());

    std::vector<double> energies;
    for (const double volume : { 0.4, 0.2 })
    {
        // Each pass sets the response volume in the user's properties before answering, so the
        // response that follows plays at that volume.
        shell.user().getProps()->setAttribute ("responseVolume", volume);
        shell.answerWithHiddenPatch();
        pumpMessagesFor (300);
        auto& responses = shell.challenge().getResponsePlayer();

        // Recording from before the click captures the whole response, however soon it starts.
        recorder.restart();
        LessonShell::click (shell.challenge().findButton ("nextButton"));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.challenge().getNextMode() == ChallengeComponent::nextOrFinishMode; }));
        ASSERT_TRUE (responses.isPlaying());
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! responses.isPlaying(); }));
        pumpMessagesFor (100);
        recorder.stop();
        // Answering with the hidden patch always gives three stars, so both passes play the same
        // response.
        EXPECT_EQ (shell.top().getStarCount(), 3);
        energies.push_back (energyOf (recorder));

        // Moves on to the next patch so that the second volume gets a fresh check.
        ASSERT_TRUE (shell.clickNextAndWait());
    }

    ASSERT_GT (energies[0], 0.0);
    // Halving the amplitude quarters the energy: 10 × log10(0.25) ≈ -6.02 dB, and the 0.3 dB
    // tolerance leaves room for small timing differences in the recording.
    const double levelDifference = 10.0 * std::log10 (energies[1] / energies[0]);
    std::printf ("response at 0.2 against 0.4: %.2f dB\n", levelDifference);
    EXPECT_NEAR (levelDifference, -6.02, 0.3);
}
