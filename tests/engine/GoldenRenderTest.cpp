#include "../../benchmarks/ComparisonWorkloads.h"
#include "engine/EngineTestSupport.h"
#include "engine/MySynth.h"
#include "engine/SynthAudioSource.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/*  Null tests: each patch is rendered as the fixture under tests/fixtures/golden-renders
    was rendered before the engine was made faster, and the difference must stay far below
    the signal. Set VORNIX_WRITE_GOLDEN_RENDERS=1 to write the fixtures anew (only ever from
    an engine whose sound is known to be right).
*/
namespace
{
using P = SynthParameter;

constexpr double kRate = 48000.0;
constexpr int kFrames = 2048;
constexpr int kWarmUp = 64;
constexpr std::uint32_t kSeed = 20261212u;

// Where the arithmetic is the same as when the fixtures were rendered, only rounding may differ.
constexpr double kExactLimitDb = -100.0;
// A modulated cutoff computes its coefficient every few samples and interpolates in between.
constexpr double kInterpolatedCutoffLimitDb = -80.0;
// Noise at its lowest setting (-82 dB) used to be rendered and is silent now: the difference is
// that noise, about -86 to -90 dB below these patches.
constexpr double kSilencedNoiseLimitDb = -85.0;
// ... and more where the delay and reverb carry it on (-81.8 dB measured) or a band-pass leaves
// little of the oscillators (-72.8 dB measured).
constexpr double kSilencedNoiseEffectsLimitDb = -80.0;
constexpr double kSilencedNoiseBandPassLimitDb = -70.0;

struct NoteEvent
{
    int sample;
    int note;
    bool on;
};

struct GoldenCase
{
    const char* name;
    PresetValues patch;
    std::vector<NoteEvent> score;
    /** The largest difference allowed, in dB relative to the signal. */
    double limitDb = kExactLimitDb;
};

PresetValues makePatch (const PresetValues& base, std::initializer_list<std::pair<int, float>> changes)
{
    auto patch = base;

    for (const auto& [index, value] : changes)
        patch[(size_t) index] = value;

    return patch;
}

/** Oscillator 1 on, poly mode, two voices, a short amplifier release: the base of the small cases. */
PresetValues basePatch()
{
    return makePatch (makeDefaultPresetValues(), { { P::osc1On, 1 }, { P::poly, 1 }, { P::voiceCount, 2 },
                                                   { P::mainVol, -2 }, { P::rAmpEnv, 10 }, { P::start, 1 } });
}

std::vector<NoteEvent> chordScore (const std::vector<int>& notes, int offSample = 1600)
{
    std::vector<NoteEvent> score;

    for (int note : notes)
        score.push_back ({ 0, note, true });
    for (int note : notes)
        score.push_back ({ offSample, note, false });

    return score;
}

std::vector<GoldenCase> makeCases()
{
    const auto base = basePatch();
    const std::vector<NoteEvent> twoNotes = chordScore ({ 45, 57 });
    const std::vector<NoteEvent> glide = { { 0, 48, true }, { 700, 55, true }, { 1300, 55, false }, { 1600, 48, false } };

    const auto unisonCoupled = makePatch (base, { { P::osc2On, 1 }, { P::osc1Wave, 2 }, { P::osc1PW, 0.3f },
                                                  { P::osc2Wave, 1 }, { P::osc2Semi, 7 }, { P::oscMix, 0.5f },
                                                  { P::fm, 120 }, { P::sync, 1 }, { P::ring, 1 }, { P::subWave, 4 },
                                                  { P::subVol, -6 }, { P::noise, -30 }, { P::unisonOn, 1 },
                                                  { P::unisonVoice, 2 }, { P::unisonDetune, 0.25f },
                                                  { P::unisonSpread, 0.6f } });
    const auto heavy = ComparisonWorkload::heavy();
    const auto typical = ComparisonWorkload::typical();

    return {
        { "typical", typical.patch, chordScore (typical.chord) },
        { "heavy", heavy.patch, chordScore (heavy.chord), kInterpolatedCutoffLimitDb },
        { "saw_and_pulse_with_pulse_lfo", makePatch (base, { { P::osc2On, 1 }, { P::osc2Wave, 2 }, { P::osc2PW, 0.2f },
                                            { P::oscMix, 0.4f }, { P::osc2Semi, 12 }, { P::osc2Fine, 7 }, { P::lfoWave, 3 },
                                            { P::lfoRate, 4 }, { P::lfoDest, 5 }, { P::lfoAmt, 0.6f } }), twoNotes, kSilencedNoiseLimitDb },
        { "triangle_sine_and_pulse_sub", makePatch (base, { { P::osc1Wave, 4 }, { P::osc2On, 1 }, { P::osc2Wave, 5 },
                                            { P::oscMix, 0.5f }, { P::osc2Semi, 19 }, { P::subWave, 2 }, { P::subVol, -3 },
                                            { P::noise, -20 } }), twoNotes },
        { "sync_with_mod_envelope", makePatch (base, { { P::osc2On, 1 }, { P::oscMix, 1 }, { P::sync, 1 }, { P::osc2Semi, 5 },
                                            { P::mEnvDest, 3 }, { P::mEnvAmt, 0.4f }, { P::dModEnv, 30 } }), twoNotes, kSilencedNoiseLimitDb },
        { "fm_with_mod_envelope", makePatch (base, { { P::osc1Wave, 5 }, { P::osc2On, 1 }, { P::osc2Wave, 5 }, { P::oscMix, 0 },
                                            { P::osc2Semi, 7 }, { P::fm, 400 }, { P::mEnvDest, 5 }, { P::mEnvAmt, 0.3f },
                                            { P::dModEnv, 25 } }), twoNotes, kSilencedNoiseLimitDb },
        { "ring_with_triangle_sub", makePatch (base, { { P::osc1Wave, 2 }, { P::osc1PW, 0.3f }, { P::osc2On, 1 },
                                            { P::oscMix, 0.7f }, { P::ring, 1 }, { P::osc2Semi, 4 }, { P::subWave, 4 },
                                            { P::subVol, 0 } }), twoNotes, kSilencedNoiseLimitDb },
        { "low_pass_with_envelope_and_sample_and_hold", makePatch (base, { { P::filterType, 1 }, { P::cutoff, 0.3f },
                                            { P::res, 0.7f }, { P::fEnvAmt, 0.5f }, { P::dFilEnv, 30 }, { P::sFilEnv, 0.2f },
                                            { P::lfoPoly, 1 }, { P::lfoWave, 6 }, { P::lfoRate, 5 }, { P::lfoDest, 9 },
                                            { P::lfoAmt, 0.3f }, { P::key, 0.5f }, { P::noise, -12 } }), twoNotes, kInterpolatedCutoffLimitDb },
        { "single_low_pass_with_global_lfo", makePatch (base, { { P::filterType, 2 }, { P::cutoff, 0.4f }, { P::res, 0.5f },
                                            { P::lfoMono, 1 }, { P::lfoWave, 2 }, { P::lfoRate, 5 }, { P::lfoDest, 9 },
                                            { P::lfoAmt, 0.5f } }), twoNotes, kInterpolatedCutoffLimitDb },
        { "high_pass_with_envelope", makePatch (base, { { P::filterType, 3 }, { P::cutoff, 0.2f }, { P::res, 0.8f },
                                            { P::fEnvAmt, 0.6f }, { P::dFilEnv, 20 }, { P::sFilEnv, 0 } }), twoNotes, kInterpolatedCutoffLimitDb },
        { "band_pass_with_lfo", makePatch (base, { { P::filterType, 4 }, { P::cutoff, 0.5f }, { P::res, 0.6f },
                                            { P::lfoPoly, 1 }, { P::lfoWave, 4 }, { P::lfoRate, 5 }, { P::lfoDest, 9 },
                                            { P::lfoAmt, 0.4f }, { P::velDest, 3 }, { P::velAmt, 0.5f } }), twoNotes, kSilencedNoiseBandPassLimitDb },
        { "mono_glide", makePatch (base, { { P::poly, 0 }, { P::mono, 1 }, { P::voiceCount, 1 }, { P::porta, 12 },
                                            { P::osc2On, 1 }, { P::oscMix, 0.5f }, { P::osc2Fine, -12 } }), glide, kSilencedNoiseLimitDb },
        { "legato_unison_with_noise", makePatch (base, { { P::poly, 0 }, { P::legato, 1 }, { P::voiceCount, 1 },
                                            { P::porta, 8 }, { P::unisonOn, 1 }, { P::unisonVoice, 2 },
                                            { P::unisonDetune, 0.2f }, { P::unisonSpread, 0.9f }, { P::noise, -15 },
                                            { P::osc2On, 1 }, { P::osc2Wave, 2 }, { P::oscMix, 0.3f },
                                            { P::lfoPoly, 1 }, { P::lfoDest, 10 }, { P::lfoRate, 4 } }), glide },
        // Four alike unison copies (they render side by side), steady and under a pitch envelope.
        { "unison_coupled", unisonCoupled, twoNotes },
        { "unison_coupled_with_pitch_envelope", makePatch (unisonCoupled, { { P::mEnvDest, 4 }, { P::mEnvAmt, 0.2f },
                                            { P::aModEnv, 2 }, { P::dModEnv, 200 } }), twoNotes },
        { "every_effect", makePatch (base, { { P::unisonOn, 1 }, { P::unisonVoice, 1 }, { P::unisonSpread, 0.5f },
                                            { P::distAmt, 8 }, { P::phaserFeed, 0.6f }, { P::phaserMix, 0.8f },
                                            { P::chorusRate, 4 }, { P::chorusMix, 0.6f }, { P::delayTime, 5 },
                                            { P::delayFeed, 0.6f }, { P::delaySpread, 5 }, { P::delayMix, 0.5f },
                                            { P::reverbSize, 0.7f }, { P::reverbMix, 0.4f }, { P::lfoMono, 1 },
                                            { P::lfoDest, 8 }, { P::lfoRate, 4 } }), twoNotes, kSilencedNoiseEffectsLimitDb },
    };
}

void PrintTo (const GoldenCase& c, std::ostream* stream)
{
    *stream << c.name;
}

/** kFrames of stereo output, interleaved, after a short silent stretch that lets the patch settle. */
std::vector<float> render (const GoldenCase& c)
{
    juce::MidiKeyboardState keyboard;
    SynthAudioSource source (nullptr, &keyboard, kRate);
    source.prepareToPlay (512, kRate);
    source.applyPresetValues (c.patch);
    source.getSynth().setRandomSeed (kSeed);

    juce::AudioBuffer<float> buffer (2, kFrames);
    juce::MidiBuffer midi;
    source.getSynth().renderNextBlock (buffer, midi, 0, kWarmUp);
    buffer.clear();

    for (const auto& e : c.score)
        midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, e.note),
                       e.sample);

    source.getSynth().renderNextBlock (buffer, midi, 0, kFrames);

    std::vector<float> interleaved ((size_t) kFrames * 2);

    for (int i = 0; i < kFrames; ++i)
    {
        interleaved[(size_t) (2 * i)] = buffer.getSample (0, i);
        interleaved[(size_t) (2 * i + 1)] = buffer.getSample (1, i);
    }

    return interleaved;
}

juce::File getGoldenFile (const char* name)
{
    return getFixturesFolder().getChildFile ("golden-renders").getChildFile (juce::String (name) + ".f32");
}

bool readGolden (const juce::File& file, std::vector<float>& samples)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.getSize() != samples.size() * sizeof (float))
        return false;

    juce::MemoryInputStream stream (data, false);

    for (auto& sample : samples)
        sample = stream.readFloat(); // little-endian

    return true;
}

void writeGolden (const juce::File& file, const std::vector<float>& samples)
{
    file.getParentDirectory().createDirectory();
    juce::MemoryOutputStream stream;

    for (float sample : samples)
        stream.writeFloat (sample); // little-endian

    ASSERT_TRUE (file.replaceWithData (stream.getData(), stream.getDataSize()));
}

/** The energy of the difference relative to the energy of the reference, in dB. */
double getDifferenceDb (const std::vector<float>& reference, const std::vector<float>& candidate)
{
    double signal = 0.0, difference = 0.0;

    for (size_t i = 0; i < reference.size(); ++i)
    {
        signal += (double) reference[i] * reference[i];
        const double d = (double) candidate[i] - (double) reference[i];
        difference += d * d;
    }

    if (difference == 0.0)
        return -400.0;

    return 10.0 * std::log10 (difference / signal);
}
} // namespace

class GoldenRender : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P (GoldenRender, SoundsAsBeforeTheEngineWasMadeFaster)
{
    const auto& c = GetParam();
    const auto rendered = render (c);
    const auto file = getGoldenFile (c.name);

    if (juce::SystemStats::getEnvironmentVariable ("VORNIX_WRITE_GOLDEN_RENDERS", {}) == "1")
        writeGolden (file, rendered);

    std::vector<float> golden (rendered.size());
    ASSERT_TRUE (readGolden (file, golden)) << file.getFullPathName();

    // A silent fixture would make the comparison meaningless.
    ASSERT_GT (getRms (golden.data(), (int) golden.size()), 1.0e-3) << c.name;

    for (float sample : rendered)
        ASSERT_TRUE (std::isfinite (sample));

    EXPECT_LT (getDifferenceDb (golden, rendered), c.limitDb) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Patches, GoldenRender, ::testing::ValuesIn (makeCases()),
                          [] (const ::testing::TestParamInfo<GoldenCase>& param) { return std::string (param.param.name); });
