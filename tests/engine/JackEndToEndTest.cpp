#include "engine/EngineTestSupport.h"
#include "support/TestSupport.h"

#include <jack/jack.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace
{
    /** A JACK client with two input ports that records what arrives into a fixed buffer. */
    class JackRecorder
    {
    public:
        static constexpr const char* kClientName = "vornix-recorder";

        explicit JackRecorder (int capacity) : recording ((size_t) capacity, 0.0f)
        {
            jack_status_t status {};
            client = jack_client_open (kClientName, JackNoStartServer, &status);

            if (client == nullptr)
                return;

            ports[0] = jack_port_register (client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
            ports[1] = jack_port_register (client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
            jack_set_process_callback (client, &JackRecorder::process, this);
            sampleRate = (double) jack_get_sample_rate (client);
            active = jack_activate (client) == 0;
        }

        ~JackRecorder()
        {
            if (client != nullptr)
            {
                jack_deactivate (client);
                jack_client_close (client);
            }
        }

        bool isReady() const { return client != nullptr && active; }
        void start() { recordingOn = true; }
        void stop() { recordingOn = false; }
        int getLength() const { return written.load(); }
        const float* getData() const { return recording.data(); }

        double sampleRate = 0.0;

    private:
        static int process (jack_nframes_t frames, void* arg)
        {
            auto& self = *static_cast<JackRecorder*> (arg);
            const auto* left = static_cast<const float*> (jack_port_get_buffer (self.ports[0], frames));

            if (! self.recordingOn.load())
                return 0;

            int position = self.written.load();
            const int count = std::min ((int) frames, (int) self.recording.size() - position);

            for (int i = 0; i < count; ++i)
                self.recording[(size_t) (position + i)] = left[i];

            self.written.store (position + count);
            return 0;
        }

        jack_client_t* client = nullptr;
        jack_port_t* ports[2] = {};
        bool active = false;
        std::vector<float> recording;
        std::atomic<bool> recordingOn { false };
        std::atomic<int> written { 0 };
    };
}

TEST (JackEndToEnd, ClipPlaysThroughTheDeviceAtItsPitch)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    JackRecorder recorder (3 * 48000);
    ASSERT_TRUE (recorder.isReady()) << "the JACK server named by JACK_DEFAULT_SERVER is not running";

    juce::AudioDeviceManager manager;
    manager.getAvailableDeviceTypes();
    manager.setCurrentAudioDeviceType ("JACK", true);
    auto* jack = manager.getCurrentDeviceTypeObject();
    ASSERT_NE (jack, nullptr);
    jack->scanForDevices();
    ASSERT_TRUE (jack->getDeviceNames (false).contains (JackRecorder::kClientName));

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = JackRecorder::kClientName;
    setup.useDefaultOutputChannels = true;
    setup.useDefaultInputChannels = false;
    ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    const double rate = manager.getCurrentAudioDevice()->getCurrentSampleRate();

    RecordingHost host;
    juce::MidiKeyboardState keyboard;
    SynthAudioSource source (&host, &keyboard, rate);
    source.applyPresetValues (makeTestPatch());
    source.synthEnabled = true;
    source.loadMidiSequence (makeClip ({ { 69, 0.0, 2.0 } }, 120.0));

    juce::MixerAudioSource mixer;
    juce::AudioSourcePlayer player;
    mixer.addInputSource (&source, false);
    player.setSource (&mixer);
    manager.addAudioCallback (&player);

    recorder.start();
    source.togglePlayback (true, true);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! source.playing.load() && host.buttonCalls.contains ("stopped"); }, 5000))
        << "the clip ends and the play buttons hear of it";
    pumpMessagesFor (300);
    recorder.stop();

    manager.removeAudioCallback (&player);
    player.setSource (nullptr);
    mixer.removeAllInputs();
    manager.closeAudioDevice();

    const int length = recorder.getLength();
    ASSERT_GT (length, (int) rate);
    const auto onsets = findOnsets (std::vector<float> (recorder.getData(), recorder.getData() + length), 1.0e-3f, 1000);
    ASSERT_FALSE (onsets.empty()) << "the device carried no sound";

    const int start = onsets.front() + (int) (0.1 * rate);
    EXPECT_GT (getRms (recorder.getData() + start, (int) (0.5 * rate)), 0.01);
    EXPECT_NEAR (estimateFrequency (recorder.getData() + start, (int) (0.2 * rate), rate), 440.0, 1.0);
    EXPECT_LT (getRms (recorder.getData() + length - (int) (0.1 * rate), (int) (0.1 * rate)), 1.0e-4)
        << "silence after the clip";
}
