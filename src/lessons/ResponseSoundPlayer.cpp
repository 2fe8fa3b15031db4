/*
 * Decodes every file into memory at construction and keeps one slot per file, with null where
 * decoding failed, so indices follow soundFiles. play and stop publish a request by bumping
 * requestCount. The audio thread compares that count with the last one it served at the start of
 * each block. On a change it takes the sound and gain and restarts from sample 0. When a sound
 * runs out inside a block, the audio thread records that request as finished, which is what
 * isPlaying reads.
 */
#include "lessons/ResponseSoundPlayer.h"

ResponseSoundPlayer::ResponseSoundPlayer (juce::MixerAudioSource& mixerToJoin, const juce::Array<juce::File>& soundFiles)
    : mixer (mixerToJoin)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const auto& file : soundFiles)
        sounds.push_back (decode (formats, file));

    // False: the mixer does not delete this player.
    mixer.addInputSource (this, false);
}

ResponseSoundPlayer::~ResponseSoundPlayer()
{
    // Once the mixer has let go (under its own lock) the audio thread no longer reads us.
    mixer.removeInputSource (this);
}

std::unique_ptr<ResponseSoundPlayer::Sound> ResponseSoundPlayer::decode (juce::AudioFormatManager& formats,
                                                                         const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->numChannels == 0 || reader->lengthInSamples <= 0)
        return nullptr;

    // The length is capped at the rate times 30 s, e.g. 48000 Hz gives at most 1,440,000 samples.
    const auto length = (int) juce::jmin (reader->lengthInSamples,
                                          (juce::int64) (reader->sampleRate * kMaximumSoundSeconds));
    auto sound = std::make_unique<Sound>();
    sound->sampleRate = reader->sampleRate;
    // At most two channels are kept; the reader is asked for the left and the right.
    sound->samples.setSize ((int) juce::jmin (2u, reader->numChannels), length);

    if (! reader->read (&sound->samples, 0, length, 0, true, true))
        return nullptr;

    return sound;
}

bool ResponseSoundPlayer::isLoaded (int index) const
{
    return juce::isPositiveAndBelow (index, (int) sounds.size()) && sounds[(size_t) index] != nullptr;
}

bool ResponseSoundPlayer::play (int index, float gain)
{
    if (! isLoaded (index))
    {
        stop();
        return false;
    }

    // Gain and sound are stored before the count is bumped, so a block that sees the new count
    // also reads the new values.
    requestedGain.store (gain);
    requestedSound.store (index);
    requestCount.fetch_add (1);
    return true;
}

void ResponseSoundPlayer::stop()
{
    requestedSound.store (-1);
    requestCount.fetch_add (1);
}

bool ResponseSoundPlayer::isPlaying() const noexcept
{
    // False once stop has stored -1, or once the audio thread has marked the latest request
    // finished.
    return requestedSound.load() >= 0 && finishedRequest.load() != requestCount.load();
}

void ResponseSoundPlayer::prepareToPlay (int, double sampleRate)
{
    if (sampleRate > 0.0)
        deviceRate.store (sampleRate);
}

void ResponseSoundPlayer::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Cleared first, so a block without a sound, or the tail after a sound ends, is silence.
    info.clearActiveBufferRegion();

    const auto request = requestCount.load();
    if (request != servedRequest)
    {
        servedRequest = request;
        playingSound = requestedSound.load();
        playingGain = requestedGain.load();
        readPosition = 0.0;
    }

    if (playingSound < 0)
        return;

    // playingSound is only ever -1 or an index that play found loaded.
    const auto& sound = *sounds[(size_t) playingSound];
    const int length = sound.samples.getNumSamples();
    // E.g. a 44100 Hz sound on a 48000 Hz device steps 0.91875 source samples per output sample.
    const double step = sound.sampleRate / deviceRate.load();
    const int sourceChannels = sound.samples.getNumChannels();

    int written = 0;
    for (; written < info.numSamples; ++written)
    {
        const auto index = (int) readPosition;
        if (index >= length)
            break;

        const auto fraction = (float) (readPosition - index);
        for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
        {
            // Output channels past the source's channels reuse its last channel, so a mono sound
            // feeds both sides.
            const auto* source = sound.samples.getReadPointer (juce::jmin (channel, sourceChannels - 1));
            // Past the last sample the interpolation runs toward silence.
            const float next = index + 1 < length ? source[index + 1] : 0.0f;
            const float sample = source[index] + (next - source[index]) * fraction;
            info.buffer->setSample (channel, info.startSample + written, sample * playingGain);
        }

        readPosition += step;
    }

    // A short block means the end was reached: the sound stops and its request is marked finished.
    if (written < info.numSamples)
    {
        playingSound = -1;
        finishedRequest.store (servedRequest);
    }
}
