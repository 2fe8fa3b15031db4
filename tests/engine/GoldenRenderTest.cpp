#include "../../benchmarks/ComparisonWorkloads.h"
#include "engine/EngineTestSupport.h"
#include "engine/MySynth.h"
#include "engine/SynthAudioSource.h"
#include "engine/VoiceTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

/*  Null tests: each patch is rendered as the fixture under tests/fixtures/golden-renders
    was rendered before the engine was made faster, and the difference must stay far below
    the signal. The raw fixtures hold the first 43 ms, sample for sample; a fingerprint of each
    patch's spectrum, window by window, holds three seconds that reach the release, the delay's
    echoes and a second strike of the notes while the first still fade. Set
    VORNIX_WRITE_GOLDEN_RENDERS=1 to write the fixtures anew (only ever from an engine whose
    sound is known to be right).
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

// The long renders: the short score stretched, so notes are held well past their attack and
// released, then played again from kRetriggerSample while the first release and echoes sound.
constexpr int kLongFrames = 144000;
constexpr int kScoreStretch = 24;
constexpr int kRetriggerSample = 67200;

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
        // Echoes a beat apart under a slow release and a filter envelope.
        { "slow_release_through_long_echoes", makePatch (base, { { P::aAmpEnv, 15 }, { P::dAmpEnv, 300 }, { P::sAmpEnv, 0.6f },
                                            { P::rAmpEnv, 600 }, { P::filterType, 1 }, { P::cutoff, 0.5f }, { P::res, 0.3f },
                                            { P::fEnvAmt, 0.3f }, { P::rFilEnv, 500 }, { P::delayTime, 2 },
                                            { P::delayFeed, 0.55f }, { P::delayMix, 0.45f } }), twoNotes },
    };
}

void PrintTo (const GoldenCase& c, std::ostream* stream)
{
    *stream << c.name;
}

/** `frames` of stereo output, interleaved, after a short silent stretch that lets the patch settle. */
std::vector<float> render (const PresetValues& patch, const std::vector<NoteEvent>& score, int frames)
{
    juce::MidiKeyboardState keyboard;
    SynthAudioSource source (nullptr, &keyboard, kRate);
    source.prepareToPlay (512, kRate);
    source.applyPresetValues (patch);
    source.getSynth().setRandomSeed (kSeed);

    juce::AudioBuffer<float> buffer (2, frames);
    juce::MidiBuffer midi;
    source.getSynth().renderNextBlock (buffer, midi, 0, kWarmUp);
    buffer.clear();

    for (const auto& e : score)
        midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, e.note),
                       e.sample);

    source.getSynth().renderNextBlock (buffer, midi, 0, frames);

    std::vector<float> interleaved ((size_t) frames * 2);

    for (int i = 0; i < frames; ++i)
    {
        interleaved[(size_t) (2 * i)] = buffer.getSample (0, i);
        interleaved[(size_t) (2 * i + 1)] = buffer.getSample (1, i);
    }

    return interleaved;
}

juce::File getGoldenFile (const char* name, const char* extension = ".f32")
{
    return getFixturesFolder().getChildFile ("golden-renders").getChildFile (juce::String (name) + extension);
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

std::vector<NoteEvent> makeLongScore (const std::vector<NoteEvent>& score)
{
    std::vector<NoteEvent> longScore;

    for (int start : { 0, kRetriggerSample })
        for (const auto& e : score)
            longScore.push_back ({ start + e.sample * kScoreStretch, e.note, e.on });

    return longScore;
}

/** Band levels of a stereo render, window by window: half-octave bands of a windowed spectrum,
    in hundredths of a decibel. Small enough to keep seconds of many patches in the repository,
    and a change of level, pitch, timbre or timing of a note, an echo or a tail moves it. */
struct Fingerprint
{
    static constexpr int kOrder = 10;
    static constexpr int kWindow = 1 << kOrder;
    static constexpr int kHop = kWindow / 2;
    static constexpr int kChannels = 2;
    static constexpr int kBandEdges[] = { 1, 2, 3, 4, 6, 8, 11, 16, 23, 32, 45, 64, 91, 128, 181, 256, 362, 513 };
    static constexpr int kBands = (int) std::size (kBandEdges) - 1;
    static constexpr double kFloorDb = -200.0;
    static constexpr double kStepDb = 0.01;

    int windows = 0;
    std::vector<std::int16_t> levels; // window, channel, band

    static Fingerprint of (const std::vector<float>& interleaved)
    {
        Fingerprint print;
        const int frames = (int) interleaved.size() / kChannels;
        print.windows = (frames - kWindow) / kHop + 1;

        for (int w = 0; w < print.windows; ++w)
        {
            for (int channel = 0; channel < kChannels; ++channel)
            {
                std::vector<float> window ((size_t) kWindow);

                for (int i = 0; i < kWindow; ++i)
                    window[(size_t) i] = interleaved[(size_t) ((w * kHop + i) * kChannels + channel)];

                const auto spectrum = getMagnitudeSpectrum (window, kOrder);

                for (int band = 0; band < kBands; ++band)
                {
                    double energy = 0.0;

                    for (int bin = kBandEdges[band]; bin < kBandEdges[band + 1]; ++bin)
                        energy += spectrum[(size_t) bin] * spectrum[(size_t) bin];

                    const double db = std::max (kFloorDb, 10.0 * std::log10 (energy + 1.0e-30));
                    print.levels.push_back ((std::int16_t) std::lround (db / kStepDb));
                }
            }
        }

        return print;
    }

    double getDb (int window, int channel, int band) const
    {
        return kStepDb * levels[(size_t) ((window * kChannels + channel) * kBands + band)];
    }

    bool write (const juce::File& file) const
    {
        juce::MemoryOutputStream data;
        {
            juce::GZIPCompressorOutputStream zipped (data, 9);
            zipped.writeInt (windows);

            for (auto level : levels)
                zipped.writeShort (level); // little-endian
        }

        file.getParentDirectory().createDirectory();
        return file.replaceWithData (data.getData(), data.getDataSize());
    }

    static bool read (const juce::File& file, Fingerprint& print)
    {
        juce::FileInputStream in (file);

        if (! in.openedOk())
            return false;

        juce::GZIPDecompressorInputStream unzipped (in);
        print.windows = unzipped.readInt();

        if (print.windows <= 0 || print.windows > 100000)
            return false;

        print.levels.resize ((size_t) (print.windows * kChannels * kBands));

        for (auto& level : print.levels)
        {
            if (unzipped.isExhausted())
                return false;

            level = unzipped.readShort();
        }

        return true;
    }
};

/** How far a render's fingerprint strays from the reference's: bands more than kRangeDb below
    the loudest band of their window (or below kQuietDb) count only as that low, so rounding in
    the engine's near-silent corners does not count as a change. */
struct FingerprintDifference
{
    static constexpr double kRangeDb = 40.0;
    static constexpr double kQuietDb = -60.0;

    double largestDb = 0.0;
    double meanDb = 0.0;
    juce::String where;

    static FingerprintDifference between (const Fingerprint& reference, const Fingerprint& candidate)
    {
        FingerprintDifference difference;
        double sum = 0.0;
        int count = 0;

        for (int w = 0; w < reference.windows; ++w)
        {
            for (int channel = 0; channel < Fingerprint::kChannels; ++channel)
            {
                double loudest = kQuietDb;

                for (int band = 0; band < Fingerprint::kBands; ++band)
                    loudest = std::max (loudest, reference.getDb (w, channel, band) - kRangeDb);

                for (int band = 0; band < Fingerprint::kBands; ++band)
                {
                    const double d = std::abs (std::max (loudest, reference.getDb (w, channel, band))
                                               - std::max (loudest, candidate.getDb (w, channel, band)));
                    sum += d;
                    ++count;

                    if (d > difference.largestDb)
                    {
                        difference.largestDb = d;
                        difference.where = "window " + juce::String (w) + " (" + juce::String ((double) (w * Fingerprint::kHop) / kRate, 3)
                                           + " s), channel " + juce::String (channel) + ", band " + juce::String (band);
                    }
                }
            }
        }

        difference.meanDb = count > 0 ? sum / count : 0.0;
        return difference;
    }
};

// Today's engine matches its fingerprints exactly; these leave room for a faster engine whose
// rounding differs far below the signal (as the null tests do), and none for a change one hears.
constexpr double kFingerprintLargestDb = 1.0;
constexpr double kFingerprintMeanDb = 0.05;

class GoldenRender : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P (GoldenRender, SoundsAsBeforeTheEngineWasMadeFaster)
{
    const auto& c = GetParam();
    const auto rendered = render (c.patch, c.score, kFrames);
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

TEST_P (GoldenRender, SecondsOfReleasesEchoesAndRetriggersSoundAsBefore)
{
    const auto& c = GetParam();
    const auto rendered = render (c.patch, makeLongScore (c.score), kLongFrames);
    const auto print = Fingerprint::of (rendered);
    const auto file = getGoldenFile (c.name, ".fingerprint");

    if (juce::SystemStats::getEnvironmentVariable ("VORNIX_WRITE_GOLDEN_RENDERS", {}) == "1")
    {
        ASSERT_TRUE (print.write (file));
    }

    Fingerprint golden;
    ASSERT_TRUE (Fingerprint::read (file, golden)) << file.getFullPathName();
    ASSERT_EQ (golden.windows, print.windows) << c.name;

    for (float sample : rendered)
        ASSERT_TRUE (std::isfinite (sample));

    const auto difference = FingerprintDifference::between (golden, print);
    EXPECT_LE (difference.largestDb, kFingerprintLargestDb) << c.name << ": at " << difference.where;
    EXPECT_LE (difference.meanDb, kFingerprintMeanDb) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Patches, GoldenRender, ::testing::ValuesIn (makeCases()),
                          [] (const ::testing::TestParamInfo<GoldenCase>& param) { return std::string (param.param.name); });
