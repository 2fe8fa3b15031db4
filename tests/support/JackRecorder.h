#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

/*  A JACK client whose input ports take the program's output: tests play through
    the output device it offers (named like the client) and check what arrived.
    It records every input port (a channel each; the first is the left one)
    into fixed buffers, from restart() until stop() or until they are full. Each recorder takes a
    name of its own, as tests run in parallel processes. Needs the JACK server
    that scripts/test starts; isReady() says whether it was reached.
*/
class JackRecorder
{
public:
    static constexpr int kMaximumInputPorts = 2;

    /** `inputPorts` (1 or 2) is the number of output channels the device offers. */
    explicit JackRecorder (int capacitySamples, int inputPorts = 1);
    ~JackRecorder();

    /** The client's name, which is also the name of the output device it offers. */
    juce::String getClientName() const { return clientName; }

    bool isReady() const { return client != nullptr && active; }

    /** Forgets what was recorded and records from now on. */
    void restart();
    void stop() { recording.store (false); }
    int getLength() const { return written.load(); }
    /** The recorded samples of one channel (0: the first port). */
    const float* getData (int channel = 0) const { return samples[(size_t) channel].data(); }
    int getNumChannels() const { return numPorts; }
    /** Every recorded channel, as the loudness measures take them. */
    std::vector<const float*> getChannels() const;
    double getSampleRate() const { return sampleRate; }

    /** The full names ("client:port") of the ports that play into the first input. */
    juce::StringArray getConnectedPorts() const;

private:
    static int process (unsigned int frames, void* arg);

    juce::String clientName;
    void* client = nullptr;
    void* ports[kMaximumInputPorts] = {};
    int numPorts = 0;
    bool active = false;
    double sampleRate = 0.0;
    std::vector<std::vector<float>> samples;
    std::atomic<bool> recording { false };
    std::atomic<int> written { 0 };

    JUCE_DECLARE_NON_COPYABLE (JackRecorder)
};
