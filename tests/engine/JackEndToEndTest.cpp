/*
 * Plays a one-note clip through a real JACK output and checks what arrives on the server. A
 * recording client is registered first, and JUCE's device manager then opens that client as its
 * output device. A synth source renders the clip through a mixer and an AudioSourcePlayer into the
 * device. Once playback has stopped and the device is closed, the captured samples are checked for
 * an onset, a level, a 440 Hz pitch and silence at the end. Teardown detaches the player and
 * closes the device in the reverse of the order they were set up.
 */
#include "engine/EngineTestSupport.h"
#include "support/JackRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST (JackEndToEnd, ClipPlaysThroughTheDeviceAtItsPitch)
{
    // Without this variable no server is known, so the test is skipped rather than failed.
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    // Sized for three seconds at 48 kHz, with two channels.
    JackRecorder recorder (3 * 48000, 2);
    ASSERT_TRUE (recorder.isReady()) << "the JACK server named by JACK_DEFAULT_SERVER is not running";

    juce::AudioDeviceManager manager;
    // Asking for the device types makes the manager create them, which has to happen before it can
    // switch to JACK.
    manager.getAvailableDeviceTypes();
    manager.setCurrentAudioDeviceType ("JACK", true);
    auto* jack = manager.getCurrentDeviceTypeObject();
    ASSERT_NE (jack, nullptr);
    // The recorder's client only appears among the device names after a fresh scan.
    jack->scanForDevices();
    ASSERT_TRUE (jack->getDeviceNames (false).contains (recorder.getClientName()));

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = recorder.getClientName();
    setup.useDefaultOutputChannels = true;
    setup.useDefaultInputChannels = false;
    // An empty error string means the device opened.
    ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    // The sample offsets and the synth below use the device's own rate, which need not be 48 kHz.
    const double rate = manager.getCurrentAudioDevice()->getCurrentSampleRate();

    RecordingHost host;
    juce::MidiKeyboardState keyboard;
    SynthAudioSource source (&host, &keyboard, rate);
    source.applyPresetValues (makeTestPatch());
    source.synthEnabled = true;
    // A single note 69, which the pitch check further down expects at 440 Hz.
    source.loadMidiSequence (makeClip ({ { 69, 0.0, 2.0 } }, 120.0));

    juce::MixerAudioSource mixer;
    juce::AudioSourcePlayer player;
    mixer.addInputSource (&source, false);
    player.setSource (&mixer);
    manager.addAudioCallback (&player);

    // Capture restarts just before playback, so the onset search sees the clip from its start.
    recorder.restart();
    source.togglePlayback (true, true);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! source.playing.load() && host.buttonCalls.contains ("stopped"); }, 5000))
        << "the clip ends and the play buttons hear of it";
    // A further 300 ms lets the release tail die away, so the last 0.1 s can be checked for
    // silence.
    pumpMessagesFor (300);
    recorder.stop();

    manager.removeAudioCallback (&player);
    player.setSource (nullptr);
    mixer.removeAllInputs();
    manager.closeAudioDevice();

    const int length = recorder.getLength();
    // More than one second of frames must have been captured.
    ASSERT_GT (length, (int) rate);
    const auto onsets = findOnsets (std::vector<float> (recorder.getData(), recorder.getData() + length), 1.0e-3f, 1000);
    ASSERT_FALSE (onsets.empty()) << "the device carried no sound";

    // The measurement starts 0.1 s after the first onset, past the attack.
    const int start = onsets.front() + (int) (0.1 * rate);
    EXPECT_GT (getRms (recorder.getData() + start, (int) (0.5 * rate)), 0.01);
    EXPECT_NEAR (estimateFrequency (recorder.getData() + start, (int) (0.2 * rate), rate), 440.0, 1.0);
    EXPECT_LT (getRms (recorder.getData() + length - (int) (0.1 * rate), (int) (0.1 * rate)), 1.0e-4)
        << "silence after the clip";
}
