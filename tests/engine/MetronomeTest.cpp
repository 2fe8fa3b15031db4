/*
 * Checks the metronome's sampled click. writeWave writes a WAV file of constant channel levels.
 * ClickRig loads that file into a Metronome with one voice and one sound mapped to every note, and
 * click() renders a single full-velocity note-on from the start of a fresh block. The tests check
 * the level, how channels map, the pitch ratio against the device rate and the length cap. They
 * also check that a disabled click still clears its LFO-reset flag, and how the source handles its
 * default, missing and broken click files.
 */
#include "engine/EngineTestSupport.h"
#include "engine/MetronomeSound.h"
#include "engine/MetronomeVoice.h"

#include <gtest/gtest.h>

namespace
{
    /** Writes a WAV file of `seconds` at `rate` whose channels hold the given constant levels
        after a first sample of 0 (so interpolation and gains are easy to check). */
    juce::File writeWave (const juce::File& file, double rate, double seconds, std::vector<float> levels)
    {
        // The channel count comes from levels and the length from rate * seconds, so 44100 * 0.05
        // gives 2205 samples.
        juce::AudioBuffer<float> data ((int) levels.size(), (int) (rate * seconds));
        for (int c = 0; c < data.getNumChannels(); ++c)
        {
            juce::FloatVectorOperations::fill (data.getWritePointer (c), levels[(size_t) c], data.getNumSamples());
            data.setSample (c, 0, 0.0f);
        }

        // JUCE's FileOutputStream writes after any existing content, so an old file has to be
        // removed first.
        file.deleteFile();
        juce::WavAudioFormat wav;
        // The writer is given the new stream and writes 24-bit samples. It is destroyed on return,
        // which finishes the file before anything reads it.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned int) levels.size(), 24, {}, 0));
        writer->writeFromAudioSampleBuffer (data, 0, data.getNumSamples());
        return file;
    }

    /** A metronome as the source builds it, with the click from `file`. */
    struct ClickRig
    {
        ClickRig (const juce::File& file, double deviceRate)
        {
            // The voice and the sound are kept as raw pointers after they are handed over, so the
            // tests can inspect them.
            metronome.addVoice (voice = new MetronomeVoice());
            juce::AudioFormatManager formats;
            formats.registerBasicFormats();
            std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
            juce::BigInteger notes;
            // Sets notes 0 to 127, so any note triggers the click.
            notes.setRange (0, 128, true);
            // The last argument caps the sample's length: the stereo test shows a 12 s file cut to
            // 10 s.
            metronome.addSound (sound = new MetronomeSound ("woodblock", *reader, notes, 0.0, 0.0, 10.0));
            // The voice's pitch ratio comes from this device rate compared with the file's own
            // rate.
            metronome.setCurrentPlaybackSampleRate (deviceRate);
            metronome.clickEnabled = true;
        }

        juce::AudioBuffer<float> click (int channels, int length, int note = 74)
        {
            juce::AudioBuffer<float> out (channels, length);
            // The block starts silent, so every nonzero sample comes from the click.
            out.clear();
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), 0);
            metronome.renderNextBlock (out, midi, 0, length);
            return out;
        }

        Metronome metronome;
        MetronomeVoice* voice = nullptr;
        MetronomeSound* sound = nullptr;
    };

    juce::File tempFile (const char* name)
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    }
}

TEST (Metronome, ClickLevelPitchAndChannels)
{
    const auto mono = writeWave (tempFile ("vornix-click-mono.wav"), 44100.0, 0.05, { 0.5f });
    ClickRig rig (mono, 44100.0);
    // The voice gain is 0.4, the factor every expected level below is scaled by.
    EXPECT_EQ (rig.voice->getGain(), 0.4f);

    const auto stereoOut = rig.click (2, 1000);
    // Sample 10 is read because sample 0 of the file is zero.
    EXPECT_NEAR (stereoOut.getSample (0, 10), 0.4f * 0.5f, 1.0e-4f) << "velocity 127 at 0.4 of the sample";
    EXPECT_EQ (stereoOut.getSample (1, 10), stereoOut.getSample (0, 10)) << "a one-channel click on both sides";
    EXPECT_DOUBLE_EQ (rig.voice->getPitchRatio(), 1.0);

    const auto monoOut = rig.click (1, 1000);
    // With one source channel the average is that channel itself, so the level does not change.
    EXPECT_NEAR (monoOut.getSample (0, 10), 0.4f * 0.5f, 1.0e-4f) << "a one-channel output takes the average";

    rig.metronome.setClickLevel (0.1f);
    EXPECT_NEAR (rig.click (2, 100).getSample (0, 10), 0.1f * 0.5f, 1.0e-4f);

    ClickRig fast (mono, 48000.0);
    fast.click (2, 100);
    // The file's rate over the device's rate: 44100 / 48000 = 0.91875.
    EXPECT_NEAR (fast.voice->getPitchRatio(), 0.91875, 1.0e-9);

    // The click ends with its sample: 0.05 s of a 44100 Hz file.
    const auto whole = rig.click (2, 3000);
    // The file is 2205 samples long, so sample 2200 still sounds and sample 2300 is past its end.
    EXPECT_NE (whole.getSample (0, 2200), 0.0f);
    EXPECT_EQ (whole.getSample (0, 2300), 0.0f);
}

TEST (Metronome, StereoSampleAndLengthCap)
{
    const auto stereo = writeWave (tempFile ("vornix-click-stereo.wav"), 8000.0, 12.0, { 0.25f, -0.5f });
    ClickRig rig (stereo, 8000.0);
    // 12 s at 8000 Hz is 96000 samples, and the cap leaves 10 * 8000 = 80000.
    EXPECT_EQ (rig.sound->getLength(), 80000) << "cut to its first 10 s";
    EXPECT_EQ (rig.sound->getData().getNumChannels(), 2);

    const auto out = rig.click (2, 100);
    EXPECT_NEAR (out.getSample (0, 5), 0.4f * 0.25f, 1.0e-4f);
    EXPECT_NEAR (out.getSample (1, 5), 0.4f * -0.5f, 1.0e-4f);
    // A one-channel output takes the mean of both channels: 0.4 * (0.25 - 0.5) * 0.5 = -0.05.
    EXPECT_NEAR (rig.click (1, 100).getSample (0, 5), 0.4f * (0.25f - 0.5f) * 0.5f, 1.0e-4f);
}

TEST (Metronome, DisabledClickIsSilentButStillRestartsTheLfos)
{
    SourceRig rig;
    rig.source->setParameter (SynthParameter::lfoSync, 1.0f);
    rig.source->setParameter (SynthParameter::lfoRate, 5.0f);
    rig.source->synthEnabled = true;
    rig.render (5000);
    // The phase has to be well away from 0 so that a reset to 0 can be seen.
    ASSERT_GT (rig.source->getSynth().getGlobalLfo().getPhase(), 10.0f);

    auto& metronome = rig.source->getMetronome();
    metronome.clickEnabled = false;
    // This flag asks the next click to restart the global LFO.
    metronome.resetLfoOnNextClick = true;
    juce::AudioBuffer<float> out (2, 64);
    out.clear();
    juce::MidiBuffer click;
    click.addEvent (juce::MidiMessage::noteOn (1, 74, (juce::uint8) 127), 0);
    // The metronome is rendered directly, outside the source's own block.
    metronome.renderNextBlock (out, click, 0, 64);

    EXPECT_EQ (out.getMagnitude (0, 64), 0.0f);
    EXPECT_FALSE (metronome.resetLfoOnNextClick.load());
    EXPECT_EQ (rig.source->getSynth().getGlobalLfo().getPhase(), 0.0f);

    // With the sync off the flag is cleared all the same, and the phase left alone.
    rig.source->setParameter (SynthParameter::lfoSync, 0.0f);
    // Rendering again moves the phase past 10, so a phase that was left alone can be seen.
    rig.render (5000);
    metronome.resetLfoOnNextClick = true;
    metronome.renderNextBlock (out, click, 0, 64);
    EXPECT_FALSE (metronome.resetLfoOnNextClick.load());
    EXPECT_GT (rig.source->getSynth().getGlobalLfo().getPhase(), 10.0f);
}

TEST (Metronome, OurWoodblockLoadsAndMissingOrBrokenFilesStaySilent)
{
    // The source loads this bundled file when it is built, which gives the one sound checked
    // below.
    ASSERT_TRUE (SynthAudioSource::getDefaultClickFile().existsAsFile());

    SourceRig rig;
    auto& metronome = rig.source->getMetronome();
    EXPECT_EQ (metronome.getNumSounds(), 1);
    EXPECT_EQ (dynamic_cast<MetronomeSound*> (metronome.getSound (0).get())->getName(), "woodblock");

    // Loading a missing file leaves no sound at all rather than keeping the woodblock.
    rig.source->loadMetronomeSound (tempFile ("vornix-no-such-click.wav"));
    EXPECT_EQ (metronome.getNumSounds(), 0);

    const auto broken = tempFile ("vornix-broken-click.wav");
    // The file starts with the RIFF tag but holds no valid audio.
    broken.replaceWithText ("RIFF but not really audio");
    rig.source->loadMetronomeSound (broken);
    EXPECT_EQ (metronome.getNumSounds(), 0);
}
