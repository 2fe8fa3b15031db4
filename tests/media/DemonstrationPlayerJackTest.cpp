#include "media/MediaTestSupport.h"
#include "shell/ShellTestSupport.h"

#include "engine/EngineTestSupport.h"
#include "media/MyVideoComponent.h"
#include "media/VlcLibrary.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{

/** The energy of `signal` at one frequency (Goertzel), robust to the splices of time
    stretching that fool a period estimate. */
double powerAt (const float* signal, int length, double sampleRate, double frequency)
{
    const double coefficient = 2.0 * std::cos (juce::MathConstants<double>::twoPi * frequency / sampleRate);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double s0 = signal[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

/** The frequency among `candidates` with the most energy. */
double strongestOf (const float* signal, int length, double sampleRate, std::initializer_list<double> candidates)
{
    double best = 0.0, bestPower = -1.0;
    for (auto frequency : candidates)
    {
        const double power = powerAt (signal, length, sampleRate, frequency);
        if (power > bestPower)
        {
            bestPower = power;
            best = frequency;
        }
    }
    return best;
}

/** The countdown's peak as the video library decodes it, written by its file output, which
    applies no volume: the reference for what the player should make of it. */
double decodedFixturePeak()
{
    juce::SharedResourcePointer<VlcLibrary> library;
    const auto wav = juce::File::createTempFile (".wav");
    library->setExtraArguments ({ "--aout=afile", "--audiofile-file=" + wav.getFullPathName(),
                                  "--audiofile-format=float32", "--no-video" });
    {
        VLCComponent surface;
        surface.loadMedia (MediaTest::fixture ("countdown-5s.mp4").getFullPathName());
        surface.play();
        pumpMessagesUntil ([&] { return surface.hasStoppedForGood(); }, 10000);
    }
    library->setExtraArguments ({});

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (wav.createInputStream().release(), true));
    double peak = 0.0;
    if (reader != nullptr)
    {
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
        peak = buffer.getMagnitude (0, 0, buffer.getNumSamples());
    }
    wav.deleteFile();
    return peak;
}

/** A lesson screen's place in the main window, holding the demonstration player. */
struct DemonstrationHost
{
    explicit DemonstrationHost (TopComponent& top)
        : created (createDemonstrationPlayer (&top, 0)), player (dynamic_cast<MyVideoComponent&> (*created))
    {
        top.addAndMakeVisible (player);
        player.setBounds (8, 45, TopComponent::kScreenWidth, TopComponent::kScreenHeight);
    }

    std::unique_ptr<DemonstrationPlayer> created;
    MyVideoComponent& player;
};

/** Starts the shell for a returning user and waits for her home screen. */
bool startAtHome (ShellFixture& shell)
{
    shell.writeSettings (shell.writeUserFile ("Ada"), true);
    shell.start();
    return shell.waitForHome();
}

struct Heard
{
    double frequency = 0.0;
    double peakDb = -200.0;
};

/** What the recorder heard between `from` and `to` seconds after `anchor` (negative: before it). */
Heard hear (const JackRecorder& recorder, int anchor, double from, double to)
{
    const auto rate = recorder.getSampleRate();
    const int begin = juce::jmax (0, anchor + (int) (from * rate));
    const int end = juce::jmin (recorder.getLength(), anchor + (int) (to * rate));
    if (end <= begin)
        return {};

    return { strongestOf (recorder.getData() + begin, end - begin, rate, { 220.0, 330.0, 440.0, 660.0, 880.0, 1320.0 }),
             juce::Decibels::gainToDecibels ((double) getPeak (recorder.getData() + begin, end - begin), -200.0) };
}

/** The tones heard in consecutive fifth-of-a-second windows from sample `from` on. Windows
    where the output dropped part of the sound are left out: a loaded machine makes the
    library skip stretches to stay in time, and the splice would blur the tone. */
std::vector<Heard> hearTones (const JackRecorder& recorder, int from)
{
    const int window = (int) (recorder.getSampleRate() / 5);
    std::vector<Heard> tones;

    for (int begin = from; begin + window <= recorder.getLength(); begin += window)
    {
        const auto* samples = recorder.getData() + begin;
        const auto peak = getPeak (samples, window);
        double sumOfSquares = 0.0;
        for (int i = 0; i < window; ++i)
            sumOfSquares += (double) samples[i] * samples[i];

        const bool wholeSine = peak > 0.05f && std::sqrt (sumOfSquares / window) > 0.75 * peak / std::sqrt (2.0);
        if (wholeSine)
            tones.push_back (hear (recorder, begin, 0.0, 0.2));
    }

    return tones;
}

int findSoundStart (const JackRecorder& recorder)
{
    for (int i = 0; i < recorder.getLength(); ++i)
        if (std::abs (recorder.getData()[i]) > 0.05f)
            return i;
    return -1;
}

/** Polls `condition` without running the message loop, so that the test reacts within
    microseconds of what another thread does; false after `timeoutMs`. */
bool pollWithoutMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return condition();
        std::this_thread::yield();
    }

    return true;
}
} // namespace

TEST (DemonstrationPlayerOnJack, PlaysTheCountdownInItsRectangleHeardOnTheSynthesizersDevice)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    ShellFixture shell;
    JackRecorder recorder (12 * 48000, 2);
    ASSERT_TRUE (recorder.isReady());
    shell.writeSettings (shell.writeUserFile ("Ada"), true, recorder.getClientName());
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    auto& top = shell.top();
    const auto decodedPeak = decodedFixturePeak();
    ASSERT_GT (decodedPeak, 0.1);

    DemonstrationHost host (top);
    auto& player = host.player;
    auto& surface = player.getSurface();

    recorder.restart();
    const auto opened = juce::Time::getMillisecondCounterHiRes();
    player.loadVideoIfExists (MediaTest::fixture ("countdown-5s.mp4").getFullPathName(), true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getStatusText() == "Demonstration Playing"; }, 5000))
        << top.getStatusText();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return surface.isPlaying(); }, 3000));
    const auto openToPlayingMs = juce::Time::getMillisecondCounterHiRes() - opened;
    std::printf ("demonstration open to playing: %.0f ms\n", openToPlayingMs);

    // The picture fills the surface's rectangle, in the main window, and nothing beside it.
    auto screen = MediaTest::captureWhenPictureShown ([&] { return surface.getPictureScreenBounds().reduced (4); });
    ASSERT_TRUE (screen.isValid());
    saveScreenshot (screen, "media_demonstration_playing");
    const auto pictureArea = surface.getPictureScreenBounds();
    EXPECT_EQ (pictureArea, surface.getScreenBounds());
    EXPECT_EQ (pictureArea.getWidth(), MyVideoComponent::kVideoWidth);
    EXPECT_GT (MediaTest::videoShare (screen, pictureArea.reduced (4)), 0.8);
    EXPECT_LT (MediaTest::videoShare (screen, player.getPlayButton().getScreenBounds().withX (pictureArea.getX() + 20)), 0.2);

    // The picture follows the window when the window manager moves it.
    auto* peer = shell.window->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto before = shell.window->getScreenPosition();
    ASSERT_TRUE (MediaTest::moveWindow (peer->getNativeHandle(), before.x + 60, before.y + 40));
    pumpMessagesUntil ([&] { return shell.window->getScreenPosition() != before; }, 2000);
    screen = MediaTest::captureWhenPictureShown ([&] { return surface.getScreenBounds().reduced (4); });
    saveScreenshot (screen, "media_demonstration_moved");
    EXPECT_NE (surface.getScreenBounds(), pictureArea);
    EXPECT_GT (MediaTest::videoShare (screen, surface.getScreenBounds().reduced (4)), 0.8);

    // The end is reported about a second before the end of the file.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getStatusText() == "End Of Demonstration"; }, 8000))
        << top.getStatusText();
    recorder.stop();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! surface.isPlaying(); }, 2000));
    EXPECT_EQ (player.getWatchState(), VideoWatcher::WatchState::ended);

    // 440 Hz, then 660 Hz, at the file's own level. On a starved
    // machine the library drops up to a second of sound to stay in time, which can take all of
    // the second tone before the player pauses: the order and the level are what must hold.
    const int start = findSoundStart (recorder);
    ASSERT_GE (start, 0) << "the video was heard on the synthesizer's JACK device";
    const auto expectedDb = juce::Decibels::gainToDecibels (decodedPeak);
    const auto tones = hearTones (recorder, start);
    ASSERT_FALSE (tones.empty());
    EXPECT_EQ (tones.front().frequency, 440.0);
    EXPECT_TRUE (std::is_sorted (tones.begin(), tones.end(), [] (auto& a, auto& b) { return a.frequency < b.frequency; }))
        << "the first tone, then the second";
    // The file's peak lies in the encoder's overshoot where each tone starts; the steady tones
    // decode 2.1 dB under it (-14.1 dBFS for this -12 dBFS file), and play at that level.
    constexpr double kSteadyToneUnderPeakDb = 2.1;
    for (const auto& tone : tones)
        EXPECT_NEAR (tone.peakDb, expectedDb - kSteadyToneUnderPeakDb, 1.0) << tone.frequency << " Hz";

    // Play after the end rewinds, paused at the start; the next click plays from there.
    player.getPlayButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return surface.getPosition() < 0.05f; }, 2000)) << surface.getPosition();
    // Twice the time this player took from opening the file to playing it: a rewind that plays
    // would be playing by then, however loaded the machine.
    EXPECT_FALSE (pumpMessagesUntil ([&] { return surface.isPlaying(); }, juce::roundToInt (2.0 * openToPlayingMs)))
        << "playing after the rewind";

    // Play, the slider, "<<" and stop, each as the user clicks them.
    player.getPlayButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getStatusText() == "Demonstration Playing" && surface.isPlaying(); }, 3000));
    // The library reports the position asked for at once, then for a while where it was before
    // the seek, and its own only once it plays again. Seeking early in the file and clicking
    // "<<" as soon as the player is past the point asked for leaves more than a second before
    // the end is reported, however slow the machine: after the end, "<<" would rewind a paused
    // player, whose position stays at zero.
    player.getTimeSlider().setValue (0.3, juce::sendNotificationSync);
    EXPECT_TRUE (pumpMessagesUntil ([&] { const auto p = surface.getPosition(); return p > 0.3f && p < 0.6f; }, 6000))
        << surface.getPosition();
    EXPECT_TRUE (player.isWatcherRunning());
    player.getStartOverButton().triggerClick();
    // A position above zero and below where the slider sent it is the proof that it went back
    // to the start.
    EXPECT_TRUE (pumpMessagesUntil ([&] { const auto p = surface.getPosition(); return p > 0.0f && p < 0.25f; }, 6000))
        << surface.getPosition() << ", " << top.getStatusText();
    player.getPlayButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return top.getStatusText() == "Demonstration Stopped" && ! surface.isPlaying(); }, 2000))
        << top.getStatusText() << ", state " << surface.getState() << ", position " << surface.getPosition();
    // Paused, the slider settles on what the player reports, near the start.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return std::abs (player.getTimeSlider().getValue() - surface.getPosition()) < 0.01; }, 2000))
        << "slider " << player.getTimeSlider().getValue() << ", position " << surface.getPosition();
    EXPECT_LT (player.getTimeSlider().getValue(), 0.45);

    // A speed other than 1.00 warns once and is remembered in the user file.
    player.getSpeedBox().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (shell.script->alertTitles.size(), 1);
    EXPECT_TRUE (top.getUserProfile().isVideoSpeedWarningShown());
    EXPECT_TRUE (top.getUserProfile().getFile().loadFileAsString().contains ("videoSpeedWarning=\"true\""));

    // Two seconds of the video, timed by the player's own position once it moves on from the
    // pause: one second at twice the speed, two at the normal one. The start of playback and
    // the watcher's wakes are left out, as a loaded machine stretches both.
    recorder.restart();
    const auto moving = surface.getPosition() + 0.02f;
    player.getPlayButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getStatusText() == "Demonstration Playing"; }, 3000));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return surface.getPosition() > moving; }, 3000)) << surface.getPosition();
    const auto movedOn = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return surface.getPosition() > moving + 0.4f; }, 4000)) << surface.getPosition();
    const auto twoVideoSeconds = (juce::Time::getMillisecondCounterHiRes() - movedOn) / 1000.0;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getStatusText() == "End Of Demonstration"; }, 8000));
    recorder.stop();
    std::printf ("at 2.00 two seconds of the video played in %.2f s\n", twoVideoSeconds);
    EXPECT_LT (twoVideoSeconds, 1.5) << "one second at twice the speed";
    EXPECT_FLOAT_EQ (surface.getRate(), 2.0f);

    // Same pitch at twice the speed: the countdown's tones, not an octave up. The replay starts
    // where the pause left it, which may be past the first tone, and on a loaded machine the
    // library drops and splices stretches of it: the energy over the whole replay tells.
    const int fastStart = findSoundStart (recorder);
    ASSERT_GE (fastStart, 0);
    const auto* fast = recorder.getData() + fastStart;
    const int fastLength = recorder.getLength() - fastStart;
    const auto energyAt = [&] (double frequency) { return powerAt (fast, fastLength, recorder.getSampleRate(), frequency); };
    EXPECT_GT (energyAt (440.0) + energyAt (660.0), 10.0 * (energyAt (880.0) + energyAt (1320.0)));

    // Later choices apply without a second warning.
    player.getSpeedBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (shell.script->alertTitles.size(), 1);
    EXPECT_FLOAT_EQ (surface.getRate(), 1.25f);
}

/*  A demonstration the library cannot open leaves the player with nothing to start: its controls
    are off, so no click can claim that a demonstration plays. */
TEST (DemonstrationPlayerOnJack, ADemonstrationThatFailsToOpenTurnsItsControlsOff)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    ShellFixture shell;
    ASSERT_TRUE (startAtHome (shell));
    DemonstrationHost host (shell.top());

    // An argument the library refuses keeps it from starting, so the file cannot open.
    juce::SharedResourcePointer<VlcLibrary> library;
    library->setExtraArguments ({ "--no-such-option-anywhere" });
    host.player.loadVideoIfExists (MediaTest::fixture ("countdown-5s.mp4").getFullPathName(), true);
    library->setExtraArguments ({});

    EXPECT_FALSE (host.player.getSurface().isMediaLoaded());
    for (auto* control : std::initializer_list<juce::Component*> { &host.player.getPlayButton(), &host.player.getStartOverButton(),
                                                                  &host.player.getTimeSlider(), &host.player.getSpeedBox() })
        EXPECT_FALSE (control->isEnabled()) << control->getName();
}

/*  The end of a demonstration reported, the lesson screen starts its watcher again at once (as
    when the student goes back to the demonstration), and at the next end the student seeks back
    into it; round after round. Every start must be watched to an end of its own, reported as the
    video gets there. The test polls without running the message loop, so each start follows the
    end within microseconds, while the watcher's thread is still finishing. */
TEST (DemonstrationPlayerOnJack, EveryStartAndSeekAsTheDemonstrationEndsIsWatched)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    ShellFixture shell;
    ASSERT_TRUE (startAtHome (shell));
    DemonstrationHost host (shell.top());
    auto& player = host.player;
    auto& surface = player.getSurface();
    using WatchState = VideoWatcher::WatchState;

    player.loadVideoIfExists (MediaTest::fixture ("countdown-5s.mp4").getFullPathName(), true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return surface.isPlaying() && surface.getLength() > 0; }, 5000));

    // The end is reported once at most a second of the video is left. At half speed that second
    // takes two, in which a watch started at the end reaches an end of its own before the file's.
    player.getSpeedBox().setSelectedId (1, juce::sendNotificationSync);
    ASSERT_FLOAT_EQ (surface.getRate(), 0.5f);
    const auto endZone = 1.0f - 1000.0f / (float) surface.getLength();
    constexpr double kSeekBack = 0.7;

    // The player's answers to the wake-ups are dropped until the end comes: after a start, only a
    // wake-up of a watch that follows it reaches the player.
    const auto waitForTheEnd = [&] {
        return pollWithoutMessagesUntil ([&] {
            if (player.getWatchState() == WatchState::ended)
                return true;
            player.cancelPendingUpdate();
            return false;
        }, 10000);
    };
    const auto reportedAtTheEnd = [&] { return surface.getPosition() >= endZone || surface.hasStoppedForGood(); };

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        // A slider value of its own each round: the slider sends no change it already holds.
        player.getTimeSlider().setValue (kSeekBack + 0.001 * round, juce::sendNotificationSync);
        EXPECT_NEAR (surface.getPosition(), kSeekBack, 0.02);
        ASSERT_TRUE (waitForTheEnd()) << "the seek was never watched to its end; position " << surface.getPosition();

        player.restartWatcher();
        EXPECT_TRUE (reportedAtTheEnd()) << surface.getPosition();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return player.getWatchState() != WatchState::startOnWake; }, 5000))
            << "no wake-up after the start";
        ASSERT_TRUE (waitForTheEnd()) << "the start was never watched to its end; position " << surface.getPosition();
        EXPECT_TRUE (reportedAtTheEnd()) << surface.getPosition();
    }

    // The end reaches the student.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().getStatusText() == "End Of Demonstration"; }, 5000))
        << shell.top().getStatusText() << ", position " << surface.getPosition();
}
