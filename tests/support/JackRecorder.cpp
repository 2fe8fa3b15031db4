/*
 * Records the audio arriving at a JACK client's input ports into per-port buffers allocated up
 * front. The constructor opens the client without starting a server, registers the ports and the
 * process callback, and then activates; a failure leaves isReady() false rather than throwing. The
 * realtime process() callback and the test thread share the atomic recording flag, the atomic
 * written count and the buffers, which are never resized after construction.
 */
#include "support/JackRecorder.h"

#include <jack/jack.h>

#include <algorithm>

// numPorts is clamped to 1..2 before the buffers are sized, so 0 gives one channel and 3 gives
// two, each of capacitySamples zeros.
JackRecorder::JackRecorder (int capacitySamples, int inputPorts)
    : numPorts (juce::jlimit (1, kMaximumInputPorts, inputPorts)),
      samples ((size_t) numPorts, std::vector<float> ((size_t) capacitySamples, 0.0f))
{
    // Tests run in parallel processes: each recorder takes a name of its own.
    const auto wanted = "vornix-recorder-" + juce::String (juce::Random::getSystemRandom().nextInt (1000000));
    jack_status_t status {};
    auto* jackClient = jack_client_open (wanted.toRawUTF8(), JackNoStartServer, &status);
    if (jackClient == nullptr)
        return;

    // The server may give another name than the one asked for; the name it gave is kept, since
    // tests find the output device by it.
    clientName = jack_get_client_name (jackClient);
    client = jackClient;

    for (int i = 0; i < numPorts; ++i)
        ports[i] = jack_port_register (jackClient, ("in_" + juce::String (i + 1)).toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE,
                                       JackPortIsInput, 0);

    // The callback is set before jack_activate, because JACK takes no process callback on an
    // active client.
    jack_set_process_callback (jackClient, &JackRecorder::process, this);
    sampleRate = (double) jack_get_sample_rate (jackClient);
    active = jack_activate (jackClient) == 0;
}

JackRecorder::~JackRecorder()
{
    if (auto* jackClient = static_cast<jack_client_t*> (client))
    {
        // Deactivating before closing stops process() from running on this object.
        jack_deactivate (jackClient);
        jack_client_close (jackClient);
    }
}

juce::StringArray JackRecorder::getConnectedPorts() const
{
    juce::StringArray names;
    if (ports[0] == nullptr)
        return names;

    if (const char** connections = jack_port_get_all_connections (static_cast<jack_client_t*> (client),
                                                                  static_cast<jack_port_t*> (ports[0])))
    {
        for (auto** name = connections; *name != nullptr; ++name)
            names.add (*name);
        // JACK returns a null-terminated array that must be released with jack_free.
        jack_free (connections);
    }

    return names;
}

std::vector<const float*> JackRecorder::getChannels() const
{
    std::vector<const float*> channels;
    for (const auto& channel : samples)
        channels.push_back (channel.data());
    return channels;
}

void JackRecorder::restart()
{
    // Recording is switched off first, so a callback that checks the flag during the reset writes
    // nothing.
    recording.store (false);
    written.store (0);
    for (auto& channel : samples)
        std::fill (channel.begin(), channel.end(), 0.0f);
    recording.store (true);
}

int JackRecorder::process (unsigned int frames, void* arg)
{
    auto& self = *static_cast<JackRecorder*> (arg);

    if (! self.recording.load())
        return 0;

    const int position = self.written.load();
    // With a capacity of 48000, 47900 written and 256 frames, count is 100 and written becomes
    // 48000; later callbacks copy nothing.
    const int count = std::min ((int) frames, (int) self.samples[0].size() - position);

    for (int channel = 0; channel < self.numPorts; ++channel)
    {
        const auto* input = static_cast<const float*> (
            jack_port_get_buffer (static_cast<jack_port_t*> (self.ports[channel]), frames));
        std::copy (input, input + count, self.samples[(size_t) channel].begin() + position);
    }

    self.written.store (position + count);
    // JACK treats a nonzero return as an error.
    return 0;
}
