/*
 * Drives one SynthVoice through VoiceRig and checks both its rendered output and its internal
 * state: pitch, unison layout, filter stages, envelopes, voice stealing, portamento, modulation
 * routes and numeric robustness. Most cases build a patch in engine units, start a note, render in
 * 64-sample blocks, then either measure the samples with the FFT helpers or read oscillator
 * pitches back from the voice. The expectations place oscillator pitch at the MIDI note minus 21,
 * so note 60 reads 39 and note 69 reads 48. Several cases repeat at 44.1 and 48 kHz to catch
 * timing that depends on the rate.
 */
#include "VoiceTestSupport.h"

#include "engine/SynthParameters.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
using P = SynthParameter;

// Largest absolute sample from index from to the end; callers pass 4096 to skip the attack so only
// the settled level counts.
float peakOf (const std::vector<float>& signal, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t i = from; i < signal.size(); ++i)
        peak = std::max (peak, std::abs (signal[i]));
    return peak;
}

// Equal-tempered frequency with MIDI 69 at 440 Hz; fractional notes are allowed, so 69.25 gives
// about 446.4 Hz.
double frequencyOfMidiNote (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

// The default patch with osc1Wave set to 5; the tests that measure a single spectral peak or a
// clean amplitude start from it.
VoicePatch sinePatch()
{
    auto patch = makeDefaultVoicePatch();
    patch[P::osc1Wave] = 5;
    return patch;
}
}

TEST (SynthVoice, MonoOutputIsChannelZeroAtMinusThreeDecibels)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        VoiceRig rig (rate, sinePatch());
        rig.set (P::noise, 0.0f);
        rig.noteOn (45); // 110 Hz, far below the open filter

        std::vector<float> left, right;
        // 8192 samples: the first half covers the attack, and only the second half is checked for
        // level.
        rig.render (8192, left, right);

        // In mono the right half of the voice buffer is never written, so the right channel must
        // stay exactly zero.
        EXPECT_EQ (peakOf (right), 0.0f);
        // 0.70711 per copy, times the two low-pass stages' gain at resonance 0 (1.0488 each).
        EXPECT_NEAR (peakOf (left, 4096), 0.70711 * 1.0488 * 1.0488, 0.01) << rate;
        // An order-13 FFT at 44.1 kHz has 5.38 Hz bins, so 110 Hz falls near bin 20.4 and the
        // interpolation in getPeakFrequency must land within 1 Hz.
        EXPECT_NEAR (getPeakFrequency (left, rate, 13), 110.0, 1.0) << rate;
    }
}

TEST (SynthVoice, PitchFollowsSemitonesFineAndThePitchWheel)
{
    // Expected pitch is note + osc2Semi + osc2Fine + bend, with wheel 8192 as centre and the ends
    // giving ±2 semitones: 12288 bends by +1, so 60 + 5 − 0.1 + 1 gives 65.9, and 57 + 12 + 0.25
    // gives 69.25.
    struct Case
    {
        int note;
        float osc2Semi, osc2Fine, wheel;
        double expectedMidi;
    };

    // Oscillator 2 alone (oscMix 1) with a two-semitone bend range.
    for (const auto& c : { Case { 57, 0, 0, 8192, 57 }, Case { 57, 7, 0, 8192, 64 }, Case { 57, 12, 0.25f, 8192, 69.25 },
                           Case { 60, 0, 0, 16383, 62 }, Case { 60, 0, 0, 0, 58 }, Case { 60, 5, -0.1f, 12288, 65.9 } })
    {
        for (double rate : { 44100.0, 48000.0 })
        {
            auto patch = sinePatch();
            patch[P::osc2Wave] = 5;
            patch[P::oscMix] = 1;
            patch[P::osc2Semi] = c.osc2Semi;
            patch[P::osc2Fine] = c.osc2Fine;
            VoiceRig rig (rate, patch);
            rig.set (P::noise, 0.0f);
            rig.voice->pitchWheelMoved ((int) c.wheel);
            rig.noteOn (c.note);
            rig.renderLeft (2048); // the bend glides in over 1000 samples

            const auto out = rig.renderLeft (1 << 15);
            const double expected = frequencyOfMidiNote (c.expectedMidi);
            // The tolerance is 0.1 % of the target, about 0.44 Hz at 440 Hz, well under one 1.35
            // Hz bin at order 15 and 44.1 kHz.
            EXPECT_NEAR (getPeakFrequency (out, rate, 15), expected, expected * 0.001) << c.note << " " << c.osc2Semi << " " << rate;
        }
    }
}

TEST (SynthVoice, Osc1SemiDoesNothing)
{
    VoiceRig rig (44100.0);
    rig.set (P::osc1Semi, 12.0f);
    rig.noteOn (69);
    // With osc1Semi at 12, oscillator 1 still reads 48, the unshifted index of MIDI 69.
    EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 0).getPitch(), 48.0f);
}

TEST (SynthVoice, UnisonCopiesAreDetunedAndSpreadAcrossTwoChannels)
{
    auto patch = sinePatch();
    patch[P::unisonOn] = 1;
    patch[P::unisonVoice] = 4;
    patch[P::unisonDetune] = 0.2f;
    patch[P::unisonSpread] = 1.0f;
    VoiceRig rig (48000.0, patch);
    rig.noteOn (69);

    EXPECT_EQ (rig.voice->getUnisonCopies(), 4);
    EXPECT_EQ (rig.voice->getOutputChannels(), 2);
    // Detune 0.2 places the copies in alternating pairs around 48: ±0.1 for copies 0 and 1, ±0.2
    // for copies 2 and 3.
    const float expected[4] = { 48.1f, 47.9f, 48.2f, 47.8f };
    for (int copy = 0; copy < 4; ++copy)
        EXPECT_NEAR (rig.voice->getOscillator (copy, 0).getPitch(), expected[copy], 1.0e-4f);

    std::vector<float> left, right;
    rig.render (1 << 15, left, right);
    EXPECT_GT (peakOf (right), 0.1f);

    // Full spread: copies 0 and 2 hard right, 1 and 3 hard left.
    const double leftPeak = getPeakFrequency (left, 48000.0, 15);
    const double rightPeak = getPeakFrequency (right, 48000.0, 15);
    // Copies 0 and 2 are sharp and copies 1 and 3 flat, so the right channel must peak above 440
    // Hz and the left below.
    EXPECT_LT (leftPeak, 440.0);
    EXPECT_GT (rightPeak, 440.0);

    // With spread at zero the voice drops back to one channel, and with unison off it has one copy
    // at the undetuned pitch, all without a new note.
    rig.set (P::unisonSpread, 0.0f);
    EXPECT_EQ (rig.voice->getOutputChannels(), 1);
    rig.set (P::unisonOn, 0.0f);
    EXPECT_EQ (rig.voice->getUnisonCopies(), 1);
    EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 0).getPitch(), 48.0f);
}

TEST (SynthVoice, SilentOscillatorsStillServeFmAndSync)
{
    // oscMix 1 silences oscillator 1, but it still drives sync: the output repeats at its period.
    auto syncPatch = makeDefaultVoicePatch();
    // Oscillator 2 sits 7.13 semitones above a 110 Hz oscillator 1; with sync on, the output must
    // repeat every 1/110 s even though oscillator 1 itself is muted.
    syncPatch[P::osc2Wave] = 1;
    syncPatch[P::oscMix] = 1;
    syncPatch[P::osc2Semi] = 7;
    syncPatch[P::osc2Fine] = 0.13f;
    syncPatch[P::sync] = 1;
    VoiceRig sync (44100.0, syncPatch);
    sync.set (P::noise, 0.0f);
    sync.noteOn (45);
    const auto synced = sync.renderLeft (1 << 15);
    // Any component further than eight bins from a multiple of 110 Hz, below 8 kHz, must lie at
    // least 35 dB under the fundamental.
    EXPECT_LT (getLoudestInharmonicDb (getMagnitudeSpectrum (synced, 15), 44100.0, 15, 110.0, 8000.0), -35.0);

    // oscMix 0 silences oscillator 2, but FM keeps it computed as the modulator.
    auto fmPatch = sinePatch();
    fmPatch[P::osc2Wave] = 5;
    fmPatch[P::osc2Semi] = 0;
    fmPatch[P::osc2Fine] = 0.37f;
    // plain is built before fm is set, so the two rigs differ only in the fm amount.
    VoiceRig plain (44100.0, fmPatch);
    fmPatch[P::fm] = 800;
    VoiceRig fm (44100.0, fmPatch);

    for (auto* rig : { &plain, &fm })
    {
        rig->set (P::noise, 0.0f);
        rig->noteOn (57);
    }
    const auto plainOut = plain.renderLeft (1 << 14);
    const auto fmOut = fm.renderLeft (1 << 14);
    float difference = 0.0f;
    for (size_t i = 0; i < plainOut.size(); ++i)
        difference = std::max (difference, std::abs (plainOut[i] - fmOut[i]));
    // The same note rendered with and without FM must differ by more than 0.3 at some sample,
    // showing that the muted oscillator 2 still modulates.
    EXPECT_GT (difference, 0.3f);
}

TEST (SynthVoice, FilterTypeChoosesOneOrTwoStages)
{
    VoiceRig rig (44100.0);
    // Type 1 uses two filter stages and types 2 to 4 use one; the count is read right after set,
    // with no render in between.
    for (auto [type, stages] : { std::pair { 1, 2 }, std::pair { 2, 1 }, std::pair { 3, 1 }, std::pair { 4, 1 } })
    {
        rig.set (P::filterType, (float) type);
        EXPECT_EQ (rig.voice->getFilterStages(), stages) << type;
    }
}

TEST (SynthVoice, NoteEndsAfterTheReleaseAndTheVoiceFallsIdle)
{
    VoiceRig rig (48000.0);
    rig.noteOn (60);
    rig.renderLeft (1000);
    EXPECT_TRUE (rig.voice->isVoiceActive());

    // The 15 ms release is 720 samples at 48 kHz; the extra 128 samples give two more blocks for
    // the voice to see that the envelope has ended.
    rig.noteOff();
    rig.renderLeft (48000 * 15 / 1000 + 128); // rAmpEnv 15 ms
    EXPECT_FALSE (rig.voice->isVoiceActive());
    // Once the release ends, the note reads −1 and the sound reference is dropped.
    EXPECT_EQ (rig.voice->getNote(), -1);
    EXPECT_EQ (rig.voice->getSound(), nullptr);

    // An idle voice leaves the buffer alone.
    float buffer[128];
    std::fill (std::begin (buffer), std::end (buffer), 0.5f);
    // Only 64 of the 128 floats are rendered into; buffer[0] keeping 0.5 shows an idle voice
    // neither writes to nor clears the buffer.
    rig.voice->renderBlock (buffer, 64);
    EXPECT_EQ (buffer[0], 0.5f);
}

TEST (SynthVoice, StolenVoiceFadesBeforeTheWaitingNoteAndAppliesAStopAfterIt)
{
    VoiceRig rig (44100.0);
    // A 2000 ms release keeps the voice sounding long after the stop, so the release stage can be
    // seen without the voice ending.
    rig.set (P::rAmpEnv, 2000.0f);
    rig.noteOn (60);
    rig.renderLeft (2000);

    // The quick release fades the current note, and a note-on that arrives during it is held as
    // pending instead of starting.
    rig.voice->startQuickRelease();
    rig.noteOn (64);
    EXPECT_TRUE (rig.voice->isQuickReleasePending());
    // Key-up and noteOff are both queued behind the pending note.
    rig.voice->setKeyDown (false);
    rig.noteOff(); // waits too

    rig.renderLeft (640);
    // After ten blocks (640 samples at 44.1 kHz) the fade is still running and oscillator 1 still
    // reads 39, the index of MIDI 60.
    EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 0).getPitch(), 39.0f) << "still fading the old note";

    rig.renderLeft (128);
    EXPECT_FALSE (rig.voice->isQuickReleasePending());
    // Two blocks later the fade is over and the waiting note 64 has started at index 43.
    EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 0).getPitch(), 43.0f);

    rig.renderLeft (128);
    // One more block and the queued stop has put the amp envelope into release; the 2 s release
    // keeps the voice active.
    EXPECT_EQ (rig.voice->getAmpEnvelope().getStage(), SynthEnvelope::releaseStage) << "the waiting stop applied";
    EXPECT_TRUE (rig.voice->isVoiceActive());
}

TEST (SynthVoice, PortamentoGlidesInMonoModeOnly)
{
    struct Case
    {
        double rate;
        int mono;
        float midway;
    };

    // porta 100 glides over rate / 10 samples; in mono the pitch is expected halfway from 39 to
    // 43, at 41, after half the glide, while in poly it is already at 43.
    for (const auto& c : { Case { 44100, 1, 41.0f }, Case { 48000, 1, 41.0f }, Case { 44100, 0, 43.0f } })
    {
        VoiceRig rig (c.rate);
        rig.set (P::porta, 100.0f);
        rig.set (c.mono ? P::mono : P::poly, 1.0f);
        rig.noteOn (60);
        EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 0).getPitch(), 39.0f) << "the first note has nothing to glide from";
        // A fifth of a second between notes so the second note-on finds the first one settled.
        rig.renderLeft ((int) c.rate / 5);
        rig.noteOn (64);

        const int glideSamples = (int) (c.rate / 10);
        rig.renderLeft (glideSamples / 2);
        EXPECT_NEAR (rig.voice->getOscillator (0, 0).getPitch(), c.midway, 0.02f) << c.rate << " mono " << c.mono;
        // One sample past the full glide, after which the pitch must sit exactly on 43.
        rig.renderLeft (glideSamples / 2 + 1);
        EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 0).getPitch(), 43.0f);
    }
}

TEST (SynthVoice, BendRangeChangeReaimsAHeldWheel)
{
    VoiceRig rig (44100.0);
    rig.set (P::subVol, 1.0f); // a silent sub would hold its bend until it is heard
    rig.noteOn (60);
    rig.voice->pitchWheelMoved (16383);
    rig.renderLeft (1024);
    // With pbRange 3, two semitones by the existing comment, a full wheel moves index 39 to 41.
    EXPECT_NEAR (rig.voice->getOscillator (0, 0).getPitch(), 41.0f, 1.0e-4f);

    rig.set (P::pbRange, 13.0f); // twelve semitones
    rig.renderLeft (1024);
    // The held wheel is re-aimed at the new range, 39 + 12 = 51, and the sub, an octave below at
    // 27, reaches 39.
    EXPECT_NEAR (rig.voice->getOscillator (0, 0).getPitch(), 51.0f, 1.0e-3f);
    EXPECT_NEAR (rig.voice->getOscillator (0, 2).getPitch(), 39.0f, 1.0e-3f) << "the sub bends along";
}

TEST (SynthVoice, VelocityToVolumeScalesTheOutput)
{
    auto patch = sinePatch();
    patch[P::velDest] = 2;
    patch[P::velAmt] = 1;
    VoiceRig full (44100.0, patch), half (44100.0, patch);
    full.noteOn (45, 1.0f);
    half.noteOn (45, 0.5f);
    // With velocity routed to volume at full amount, velocity 0.5 must give half the settled peak.
    const float fullPeak = peakOf (full.renderLeft (8192), 4096);
    const float halfPeak = peakOf (half.renderLeft (8192), 4096);
    EXPECT_NEAR (halfPeak / fullPeak, 0.5f, 0.01f);
}

TEST (SynthVoice, LfoTriggerRestartsTheSharedLfoOnEveryNote)
{
    VoiceRig rig (44100.0);
    rig.set (P::lfoDest, 2.0f);
    rig.set (P::lfoTrig, 1.0f);
    rig.set (P::lfoRate, 3.0f);
    // globalLfoRuns makes render advance the shared LFO each block before the voice reads it.
    rig.globalLfoRuns = true;
    rig.renderLeft (3000);
    rig.noteOn (60);
    // With lfoTrig on, a note-on resets the global LFO's phase to zero even after it ran for 3000
    // samples.
    EXPECT_EQ (rig.globalLfo.getPhase(), 0.0f);
}

TEST (SynthVoice, LfoToPitchAndVolumeModulateTheSound)
{
    VoiceRig rig (44100.0);
    rig.set (P::lfoDest, 2.0f); // PITCH, global LFO at full amount
    rig.set (P::lfoWave, 5.0f);
    rig.set (P::lfoRate, 2.0f);
    rig.globalLfoRuns = true;
    rig.noteOn (60);
    rig.renderLeft (64 * 40);
    const float pitch = rig.voice->getOscillator (0, 0).getPitch();
    EXPECT_NEAR (std::abs (pitch - 39.0f), 7.0f, 0.01f) << "a square LFO at full amount moves by 7 semitones";

    rig.set (P::lfoDest, 1.0f);
    // Turning the route off takes effect inside set itself: the pitch is read back with no render
    // in between.
    EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 0).getPitch(), 39.0f) << "switching the route off restores the pitch";
}

TEST (SynthVoice, ExtremeSettingsStayFiniteOverLongRenders)
{
    // Hard sync, FM, the modulation envelope at +36 semitones on every oscillator,
    // resonance at its top, noise, four spread unison copies, sample-and-hold on
    // the cutoff, velocity on the filter envelope.
    for (double rate : { 44100.0, 48000.0 })
    {
        auto patch = makeDefaultVoicePatch();
        patch[P::osc1Wave] = 2;
        patch[P::osc2Wave] = 1;
        patch[P::osc2Semi] = 36;
        patch[P::oscMix] = 0.5f;
        patch[P::fm] = 1700;
        patch[P::sync] = 1;
        patch[P::ring] = 1;
        patch[P::subVol] = 2.0f;
        patch[P::noise] = 1.5f;
        patch[P::res] = 0.951f;
        patch[P::cutoff] = 0.3f;
        patch[P::fEnvAmt] = 1.0f;
        patch[P::key] = 1.0f;
        patch[P::aModEnv] = 0;
        patch[P::dModEnv] = 3000;
        patch[P::mEnvAmt] = 1.0f;
        patch[P::mEnvDest] = 4;
        patch[P::lfoDest] = 9;
        patch[P::lfoWave] = 6;
        patch[P::lfoRate] = 16;
        patch[P::unisonOn] = 1;
        patch[P::unisonVoice] = 4;
        patch[P::unisonDetune] = 0.5f;
        patch[P::unisonSpread] = 1;
        patch[P::velDest] = 4;
        patch[P::velAmt] = 1;
        patch[P::mwDest] = 3;
        patch[P::mwAmt] = 1;
        VoiceRig rig (rate, patch);
        rig.globalLfoRuns = true;
        // Controller 1 at 127 sets the mod wheel to full, so the route chosen by mwDest runs at
        // full amount.
        rig.voice->controllerMoved (1, 127);

        float loudest = 0.0f;
        int subnormals = 0;

        // Ten notes per rate, MIDI 21 to 102 in steps of 9, each held for one second and followed
        // by half a second of release tail.
        for (int note = 21; note <= 108; note += 9)
        {
            rig.noteOn (note, 1.0f);
            std::vector<float> left, right;
            rig.render ((int) rate, left, right);
            rig.noteOff();
            std::vector<float> tailLeft, tailRight;
            rig.render ((int) rate / 2, tailLeft, tailRight);

            for (const auto* channel : { &left, &right, &tailLeft, &tailRight })
                for (float x : *channel)
                {
                    ASSERT_TRUE (std::isfinite (x)) << "note " << note;
                    loudest = std::max (loudest, std::abs (x));
                    // Subnormal floats can make audio code very slow, so none may appear in any
                    // channel.
                    subnormals += std::fpclassify (x) == FP_SUBNORMAL ? 1 : 0;
                }
        }

        EXPECT_GT (loudest, 0.05f);
        // Output must be audible yet stay under 50, a bound that catches runaway resonance or
        // feedback.
        EXPECT_LT (loudest, 50.0f);
        EXPECT_EQ (subnormals, 0);
    }
}

TEST (SynthVoice, OutOfRangeSelectorsAreBounded)
{
    VoiceRig rig (44100.0);
    for (int index : { (int) P::osc1Wave, (int) P::subWave, (int) P::filterType, (int) P::mEnvDest, (int) P::lfoWave,
                       (int) P::lfoDest, (int) P::mwDest, (int) P::velDest, (int) P::pbRange, (int) P::unisonVoice })
    {
        // Each selector is set to every value in turn, so it ends on NaN; the rig must still play
        // afterwards.
        for (float value : { -7.0f, 0.0f, 99.0f, 1.0e9f, std::numeric_limits<float>::quiet_NaN() })
            rig.set (index, value);
    }

    // Unison and a full bend are added so the bounded selectors are exercised by a sounding note.
    rig.set (P::unisonOn, 1.0f);
    rig.noteOn (60);
    rig.voice->pitchWheelMoved (16383);
    for (float x : rig.renderLeft (4096))
        ASSERT_TRUE (std::isfinite (x));
}

TEST (SynthVoice, ModulationEnvelopeRoutesToPitchUntilItEnds)
{
    struct Case
    {
        int destination;
        float osc1, osc2, sub; // semitones added at full envelope
    };

    // Destination 4 reaches all three oscillators, 3 only oscillator 2, 2 only oscillator 1, and 5
    // none of them.
    for (const auto& c : { Case { 4, 36, 36, 36 }, Case { 3, 0, 36, 0 }, Case { 2, 36, 0, 0 }, Case { 5, 0, 0, 0 } })
    {
        auto patch = makeDefaultVoicePatch();
        patch[P::oscMix] = 0.5f;
        patch[P::subVol] = 1.0f;
        patch[P::mEnvAmt] = 1.0f;
        patch[P::mEnvDest] = (float) c.destination;
        patch[P::dModEnv] = 100.0f;
        VoiceRig rig (44100.0, patch);
        rig.noteOn (48); // note index 27

        // The default patch leaves aModEnv at 0, so the envelope is at full level after one
        // sample.
        rig.renderLeft (1);
        EXPECT_NEAR (rig.voice->getOscillator (0, 0).getPitch(), 27.0f + c.osc1, 0.01f) << c.destination;
        EXPECT_NEAR (rig.voice->getOscillator (0, 1).getPitch(), 27.0f + c.osc2, 0.01f) << c.destination;
        // The sub reads 15, twelve below the oscillators' 27.
        EXPECT_NEAR (rig.voice->getOscillator (0, 2).getPitch(), 15.0f + c.sub, 0.01f) << c.destination;

        rig.renderLeft (4410 + 128); // the 100 ms decay ends: the routes switch off
        // Once the envelope ends, the routed offsets are removed exactly, not just decayed close
        // to zero.
        EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 0).getPitch(), 27.0f);
        EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 1).getPitch(), 27.0f);
        EXPECT_FLOAT_EQ (rig.voice->getOscillator (0, 2).getPitch(), 15.0f);
    }
}
