#include "platform/PlatformFolders.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

// Every sound the program plays from its Audio folder is there beside the
// executable and decodes with the formats the program registers (the response
// sounds are MP3 and AIFF, the metronome click WAV).
TEST (ResponseSounds, EveryShippedSoundDecodes)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto folder = getProgramResourcesFolder().getChildFile ("Audio");

    for (const char* name : { "Woodblock.wav", "Correct.aif", "Incorrect.mp3", "Response0Stars.mp3",
                              "Response1Star.mp3", "Response2Stars.mp3", "Response3Stars.mp3" })
    {
        SCOPED_TRACE (name);
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (folder.getChildFile (name)));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->sampleRate, 44100.0);
        EXPECT_GT (reader->lengthInSamples, 4410) << "at least a tenth of a second";

        juce::AudioBuffer<float> audio (1, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, false);
        const auto peak = audio.getMagnitude (0, audio.getNumSamples());
        EXPECT_GT (peak, 0.3f);
        EXPECT_LE (peak, 1.0f);
    }
}
