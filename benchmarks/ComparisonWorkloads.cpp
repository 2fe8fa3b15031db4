/*
 * Builds the two benchmark patches by overriding entries of the default preset, and plays their
 * score through a SynthAudioSource block by block. The constructor prepares the source at the
 * fixed sample rate and applies the patch. Each render call clears the MIDI buffer, schedules
 * every note-on and note-off of the chord that falls inside the next n samples, and renders that
 * block into the stereo output. The position member counts the samples rendered so far and ties
 * each block to the repeating score, so blocks must be rendered one after another.
 */
#include "ComparisonWorkloads.h"

#include "engine/SynthAudioSource.h"

#include <cmath>

namespace
{
using P = SynthParameter;

// Starts from the defaults; a later pair with the same index overwrites an earlier one, and each
// index is used as given, so it must lie within the preset.
PresetValues makePatch (std::initializer_list<std::pair<int, float>> changes)
{
    auto patch = makeDefaultPresetValues();

    for (const auto& [index, value] : changes)
        patch[(size_t) index] = value;

    return patch;
}

// For example, a gain of 0.5 gives about -6.02 dB. The gain must be positive, because log10 of
// zero is minus infinity.
float toDecibels (double gain) { return (float) (20.0 * std::log10 (gain)); }
}

ComparisonWorkload ComparisonWorkload::heavy()
{
    // The sub and noise levels are written as gain ratios and converted to decibels; for example,
    // noise 0.12 / 0.75 = 0.16 gives about -15.9 dB. The six chord notes match voiceCount 6.
    return { "heavy",
             makePatch ({
                 { P::osc1On, 1 }, { P::osc2On, 1 }, { P::osc1Wave, 2 }, { P::osc2Wave, 1 }, { P::subWave, 4 },
                 { P::osc2Semi, 7 }, { P::osc1PW, 0.35f }, { P::oscMix, 0.5f }, { P::fm, 60 },
                 { P::subVol, toDecibels (0.5) }, { P::noise, toDecibels (0.12 / 0.75) }, { P::sync, 1 },
                 { P::ring, 1 }, { P::start, 1 },
                 { P::filterType, 1 }, { P::cutoff, 0.5f }, { P::res, 0.45f }, { P::fEnvAmt, 0.3f },
                 { P::aFilEnv, 10 }, { P::dFilEnv, 800 }, { P::sFilEnv, 0.25f }, { P::rFilEnv, 15 },
                 { P::aAmpEnv, 5 }, { P::dAmpEnv, 400 }, { P::sAmpEnv, 0.7f }, { P::rAmpEnv, 15 },
                 { P::aModEnv, 1 }, { P::dModEnv, 120 }, { P::mEnvAmt, 3.0f / 36.0f }, { P::mEnvDest, 4 },
                 { P::lfoPoly, 1 }, { P::lfoWave, 2 }, { P::lfoAmt, 0.4f }, { P::lfoRate, 5 }, { P::lfoDest, 9 },
                 { P::poly, 1 }, { P::unisonOn, 1 }, { P::unisonVoice, 2 }, { P::unisonDetune, 0.15f },
                 { P::unisonSpread, 0.8f }, { P::mainVol, -4 }, { P::voiceCount, 6 },
                 { P::distAmt, 3 }, { P::phaserFeed, 0.7f }, { P::phaserMix, 1 }, { P::chorusRate, 2 },
                 { P::chorusMix, 0.5f }, { P::delayTime, 3 }, { P::delayFeed, 0.5f }, { P::delaySpread, 20 },
                 { P::delayMix, 0.3f }, { P::reverbSize, 0.5f }, { P::reverbMix, 0.3f },
             }),
             { 48, 52, 55, 59, 62, 67 } };
}

ComparisonWorkload ComparisonWorkload::typical()
{
    // A single oscillator with the sub and noise turned down to -82 dB, and a four-note chord that
    // matches voiceCount 4.
    return { "typical",
             makePatch ({
                 { P::osc1On, 1 }, { P::osc2On, 0 }, { P::osc1Wave, 1 }, { P::subVol, -82 }, { P::noise, -82 },
                 { P::filterType, 1 }, { P::cutoff, 0.45f }, { P::res, 0.45f }, { P::fEnvAmt, 0 },
                 { P::aAmpEnv, 5 }, { P::dAmpEnv, 400 }, { P::sAmpEnv, 0.7f }, { P::rAmpEnv, 15 },
                 { P::poly, 1 }, { P::voiceCount, 4 }, { P::mainVol, -2 },
                 { P::reverbSize, 0.5f }, { P::reverbMix, 0.3f },
             }),
             { 48, 55, 60, 64 } };
}

// The output has two channels of maximumBlockSize samples, and that capacity is the limit that
// render clamps n to.
WorkloadPlayer::WorkloadPlayer (const ComparisonWorkload& workloadToPlay, int maximumBlockSize)
    : workload (workloadToPlay),
      output (2, maximumBlockSize)
{
    // keyboard is declared before source, so it already exists when its address is passed here and
    // is destroyed after the source.
    source = std::make_unique<SynthAudioSource> (nullptr, &keyboard, ComparisonWorkload::kSampleRate);
    source->prepareToPlay (maximumBlockSize, ComparisonWorkload::kSampleRate);
    source->applyPresetValues (workload.patch);
    // Reserves MIDI buffer space up front so that adding a block's events rarely has to grow the
    // buffer during render.
    midi.ensureSize (4096);
}

// Defined here rather than in the header because SynthAudioSource is only forward-declared there,
// and the unique_ptr needs the complete type to destroy it.
WorkloadPlayer::~WorkloadPlayer() = default;

void WorkloadPlayer::addScoreEvents (int n)
{
    // At 48 kHz the period is 2.0 × 48000 = 96000 samples, and held is 96000 − 720 = 95280, so
    // each note-off comes 720 samples before the next strike.
    const auto period = (long long) std::llround (ComparisonWorkload::kRetriggerSeconds * ComparisonWorkload::kSampleRate);
    const auto held = period - (long long) std::llround (ComparisonWorkload::kReleaseSeconds * ComparisonWorkload::kSampleRate);
    // 0.8 × 127 = 101.6, which rounds to 102.
    const auto velocity = (juce::uint8) juce::roundToInt (workload.velocity * 127.0f);

    // The first sample at or after `position` that lies `offset` into a period.
    const auto next = [this, period] (long long offset)
    {
        // The modulo is applied twice because C++ % keeps the sign of the dividend. For example,
        // position 100000 and offset 0 give (−100000 % 96000) = −4000, then +96000 = 92000, and
        // 92000 % 96000 = 92000, so the result is 192000.
        return position + (((offset - position) % period) + period) % period;
    };

    // Emits each strike time in [position, position + n) as an offset from the block start, with
    // the whole chord on the same sample.
    for (long long s = next (0); s < position + n; s += period)
        for (int note : workload.chord)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), (int) (s - position));

    // Note-offs are scheduled in the same way, but held samples into each period.
    for (long long s = next (held); s < position + n; s += period)
        for (int note : workload.chord)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), (int) (s - position));
}

void WorkloadPlayer::render (int n)
{
    // As in the audio callback: denormal numbers are flushed to zero.
    juce::ScopedNoDenormals noDenormals;
    // A negative n becomes zero, and an n above the output's capacity is cut to it.
    n = juce::jlimit (0, output.getNumSamples(), n);
    // The events are cleared first because the previous block's events carry offsets relative to
    // that block.
    midi.clear();
    addScoreEvents (n);

    // This buffer refers to the output's own channel memory for the first n samples and does not
    // copy it.
    juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, 0, n);
    block.clear();
    source->getSynth().renderNextBlock (block, midi, 0, n);
    // Advancing position after rendering makes the next call schedule its events relative to the
    // new block start.
    position += n;
}
