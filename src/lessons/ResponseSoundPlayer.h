#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>
#include <vector>

/*  Plays short response sounds (a challenge's star responses, a quiz's right
    and wrong) through the shell's mixer. Every sound is decoded into memory
    when the player is built, so the audio thread only reads ready samples: it
    resamples them to the device's rate by linear interpolation and applies the
    gain given with the request. The player joins the mixer in its constructor
    (not owned by the mixer) and leaves it in its destructor, so its owner
    decides its lifetime.

    Threads: play, stop and isPlaying on the message thread; the requests reach
    the audio thread as atomics served at the start of a block. No lock of its
    own, no allocation on the audio thread.
*/
class ResponseSoundPlayer : public juce::AudioSource
{
public:
    /** Longest sound decoded; a longer file is cut there. */
    static constexpr double kMaximumSoundSeconds = 30.0;

    ResponseSoundPlayer (juce::MixerAudioSource& mixer, const juce::Array<juce::File>& soundFiles);
    ~ResponseSoundPlayer() override;

    /** Whether the sound at `index` exists and could be decoded. */
    bool isLoaded (int index) const;

    /** Starts the sound at `index` from its beginning at `gain`, replacing any sound that plays.
        False, and silence, when that sound could not be loaded. */
    bool play (int index, float gain);
    void stop();
    bool isPlaying() const noexcept;

    // AudioSource (the mixer calls these)
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    struct Sound
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
    };

    static std::unique_ptr<Sound> decode (juce::AudioFormatManager& formats, const juce::File& file);

    juce::MixerAudioSource& mixer;
    std::vector<std::unique_ptr<Sound>> sounds;

    // Message thread -> audio thread.
    std::atomic<int> requestedSound { -1 };
    std::atomic<float> requestedGain { 0.0f };
    std::atomic<unsigned int> requestCount { 0 };
    std::atomic<double> deviceRate { 44100.0 };

    // Audio thread -> message thread: the request whose sound has run out.
    std::atomic<unsigned int> finishedRequest { 0 };

    // Audio thread only.
    unsigned int servedRequest = 0;
    int playingSound = -1;
    float playingGain = 0.0f;
    double readPosition = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResponseSoundPlayer)
};
