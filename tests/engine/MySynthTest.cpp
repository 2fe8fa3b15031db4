/*
 * Tests the synth engine inside a 48 kHz SourceRig. MySynth::renderNextBlock is driven directly,
 * with MIDI placed at chosen sample positions, and the left channel is read back. The MySynthTest
 * fixture wraps each action in one 64-sample render, so the engine has handled it before the next
 * check, and it finds voices by the note they hold. MonoTest and LegatoTest build a patch with
 * poly off and one mode switched on. HeldChordChangeTest holds a four-note sine chord and checks
 * that each kind of patch change makes no step beyond the chord's own steady steps.
 */
#include "engine/EngineTestSupport.h"
#include "engine/SynthVoice.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
    using juce::MidiMessage;

    /** The largest sample-to-sample step of a signal from `from` on. */
    float getLargestStep (const std::vector<float>& signal, size_t from = 0)
    {
        float step = 0.0f;

        // Starting at max(from, 1) keeps i - 1 at zero or above; an empty or one-sample signal
        // returns 0.
        for (size_t i = std::max<size_t> (from, 1); i < signal.size(); ++i)
            step = std::max (step, std::abs (signal[i] - signal[i - 1]));

        return step;
    }

    /** The engine of a source rig, driven directly with MIDI at chosen sample positions. */
    class MySynthTest : public ::testing::Test
    {
    protected:
        // Uses the standard test patch unless a subclass passes its own.
        explicit MySynthTest (PresetValues patch = makeTestPatch()) : rig (48000.0, patch) {}

        MySynth& synth() { return rig.source->getSynth(); }

        /** Renders n samples with the given events; returns the left channel. */
        std::vector<float> render (int n, const std::vector<std::pair<int, MidiMessage>>& events = {})
        {
            juce::MidiBuffer midi;
            // Events at position n or later fall outside the block; the first test shows that such
            // an event is not handled.
            for (const auto& [position, message] : events)
                midi.addEvent (message, position);

            juce::AudioBuffer<float> buffer (2, n);
            buffer.clear();
            synth().renderNextBlock (buffer, midi, 0, n);
            // Copies only the left channel out of the buffer.
            return { buffer.getReadPointer (0), buffer.getReadPointer (0) + n };
        }

        // Each action renders a 64-sample block with its event at sample 0, so the engine has
        // handled it before the test looks.
        void play (int note, int velocity = 100, int channel = 1) { render (64, { { 0, MidiMessage::noteOn (channel, note, (juce::uint8) velocity) } }); }
        void release (int note, int channel = 1) { render (64, { { 0, MidiMessage::noteOff (channel, note) } }); }
        void controller (int number, int value, int channel = 1) { render (64, { { 0, MidiMessage::controllerEvent (channel, number, value) } }); }

        void set (int index, float panelValue)
        {
            // MySynth takes the value before the index, the reverse of
            // SynthAudioSource::setParameter.
            synth().setParameter (panelValue, index);
            render (64);
        }

        // The voice at the end of the voice list.
        SynthVoice* lastVoice() { return synth().getVoiceInList (synth().getVoiceListSize() - 1); }

        SynthVoice* voicePlaying (int note)
        {
            // Returns the first voice whose note matches, or nullptr when none does.
            for (int i = 0; i < synth().getVoiceListSize(); ++i)
                if (synth().getVoiceInList (i)->getNote() == note)
                    return synth().getVoiceInList (i);
            return nullptr;
        }

        int countActive()
        {
            int count = 0;
            for (int i = 0; i < synth().getVoiceListSize(); ++i)
                count += synth().getVoiceInList (i)->isActive() ? 1 : 0;
            return count;
        }

        SourceRig rig;
    };

    PresetValues makeModePatch (int modeIndex)
    {
        auto patch = makeTestPatch (4);
        // Turns poly off and sets the chosen mode switch, named by its parameter index, to 1.
        patch[SynthParameter::poly] = 0.0f;
        patch[(size_t) modeIndex] = 1.0f;
        patch[SynthParameter::rAmpEnv] = 200.0f;
        return patch;
    }

    class MonoTest : public MySynthTest { protected: MonoTest() : MySynthTest (makeModePatch (SynthParameter::mono)) {} };
    class LegatoTest : public MySynthTest { protected: LegatoTest() : MySynthTest (makeModePatch (SynthParameter::legato)) {} };
}

TEST_F (MySynthTest, NoteOnAtAPositionSoundsFromThatSampleAndLateEventsAreDropped)
{
    // Two note-ons in a 100-sample block: one at sample 37 and one at sample 100, just past the
    // end.
    const auto out = render (100, { { 37, MidiMessage::noteOn (1, 69, (juce::uint8) 100) },
                                    { 100, MidiMessage::noteOn (1, 72, (juce::uint8) 100) } });

    // Silence up to sample 36 shows that the note starts exactly at its position.
    for (int i = 0; i < 37; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << i;

    EXPECT_GT (getPeak (out.data() + 37, 63), 0.001f);
    EXPECT_EQ (synth().getHeldKeyCount(), 1) << "the event at the block's end is not handled";
    EXPECT_EQ (voicePlaying (72), nullptr);
}

TEST_F (MySynthTest, MasterVolumeAndFixedOutputGain)
{
    render (64);
    EXPECT_NEAR (synth().getMasterGain(), 0.35481f, 1.0e-5f) << "-2 dB less 7 dB";
    set (SynthParameter::mainVol, 6.0f);
    EXPECT_FLOAT_EQ (synth().getMasterGain(), 0.8912509f) << "the top of the range, 6 dB less 7 dB";
    // With centred pan, each side gets cos(pi/4) = 0.7071.
    EXPECT_FLOAT_EQ (synth().getGlobalPanLeft(), 0.70710677f);
}

TEST_F (MySynthTest, TempoDependentConversions)
{
    struct Case { int index; float item; double bpm; float expected; };
    const Case cases[] = {
        { SynthParameter::lfoRate, 2.0f, 120.0, 2.0f },   { SynthParameter::lfoRate, 5.0f, 120.0, 16.0f },
        { SynthParameter::delayTime, 0.0f, 120.0, 2.0f }, { SynthParameter::delayTime, 5.0f, 120.0, 0.0625f },
        { SynthParameter::delayTime, 2.0f, 90.0, 0.6667f },
    };

    for (const auto& c : cases)
    {
        // Loading a clip at c.bpm gives the engine that tempo before the value is converted.
        rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 1.0 } }, c.bpm));
        EXPECT_NEAR (synth().convertToEngineValue (c.item, c.index), c.expected, 1.0e-4f) << c.index << " " << c.item;
    }

    // Converting an LFO rate also stores a multiplier on the source. Item 2 leaves it at 1 and
    // item 5 sets it to 8, in step with the 2 and 16 above.
    synth().convertToEngineValue (2.0f, SynthParameter::lfoRate);
    EXPECT_FLOAT_EQ (rig.source->getLfoRateMultiplier(), 1.0f);
    synth().convertToEngineValue (5.0f, SynthParameter::lfoRate);
    EXPECT_FLOAT_EQ (rig.source->getLfoRateMultiplier(), 8.0f);
}

TEST_F (MySynthTest, SmoothedParametersRampOnlyWhileAKeyIsHeld)
{
    set (SynthParameter::cutoff, 0.5f);
    EXPECT_FALSE (synth().getSlot (SynthParameter::cutoff).ramping) << "no key held: the change jumps";

    // With a key down, the same kind of change now ramps.
    play (60);
    set (SynthParameter::cutoff, 0.3f);
    EXPECT_TRUE (synth().getSlot (SynthParameter::cutoff).ramping);

    set (SynthParameter::reverbMix, 0.5f);
    EXPECT_FALSE (synth().getSlot (SynthParameter::reverbMix).ramping) << "reverbMix is not smoothable";

    release (60);
    // Setting delayMix first switches the delay on before its time changes.
    set (SynthParameter::delayMix, 0.5f);
    set (SynthParameter::delayTime, 3.0f);
    EXPECT_TRUE (synth().isDelayOn());
    EXPECT_TRUE (synth().getSlot (SynthParameter::delayTime).ramping) << "with the delay on, delay time glides";
}

TEST_F (MySynthTest, EffectSwitchesFollowTheirMixes)
{
    // Each effect is switched on by its own mix or amount being above zero.
    set (SynthParameter::phaserMix, 1.0f);
    set (SynthParameter::chorusMix, 0.4f);
    set (SynthParameter::distAmt, 10.0f);
    set (SynthParameter::reverbMix, 0.3f);
    set (SynthParameter::delayMix, 0.2f);
    EXPECT_TRUE (synth().isPhaserOn());
    EXPECT_TRUE (synth().isChorusOn());
    EXPECT_TRUE (synth().isDistortionOn());
    EXPECT_TRUE (synth().isReverbOn());
    EXPECT_TRUE (synth().isDelayOn());

    // Setting each of them back to zero switches every effect off.
    for (int index : { (int) SynthParameter::phaserMix, (int) SynthParameter::chorusMix, (int) SynthParameter::distAmt,
                       (int) SynthParameter::reverbMix, (int) SynthParameter::delayMix })
        set (index, 0.0f);

    EXPECT_FALSE (synth().isPhaserOn() || synth().isChorusOn() || synth().isDistortionOn() || synth().isReverbOn()
                  || synth().isDelayOn());
}

TEST_F (MySynthTest, LeavingPanDestinationRecentresTheOutput)
{
    // With lfoDest 10 the pan mode reads 0 and the LFO moves the pan. lfoDest 2 below gives mode 2
    // and centres the pan again.
    set (SynthParameter::lfoMono, 1.0f);
    set (SynthParameter::lfoRate, 5.0f);
    set (SynthParameter::lfoDest, 10.0f);
    play (60);
    // 3000 samples give the LFO time to swing the pan away from centre.
    render (3000);
    EXPECT_EQ (synth().getPanMode(), 0);
    EXPECT_NE (synth().getGlobalPanLeft(), synth().getGlobalPanRight()) << "the LFO pans the output";

    set (SynthParameter::lfoDest, 2.0f);
    EXPECT_EQ (synth().getPanMode(), 2);
    EXPECT_FLOAT_EQ (synth().getGlobalPanLeft(), 0.70710677f);
    EXPECT_FLOAT_EQ (synth().getGlobalPanRight(), 0.70710677f);
}

TEST_F (MySynthTest, FirstOscillatorHasNoSemitoneOffset)
{
    // If it applied, an offset of 12 would raise note 69 an octave to 880 Hz; the check expects it
    // to stay at 440.
    set (SynthParameter::osc1Semi, 12.0f);
    play (69);
    const auto shifted = render (4800);
    // The first 1000 samples are left out as the attack.
    EXPECT_NEAR (estimateFrequency (shifted.data() + 1000, 3800, 48000.0), 440.0, 1.0);
}

TEST_F (MySynthTest, PolyStealsTheOldestNoteAfterItsQuickRelease)
{
    // Four notes fill every voice, as countActive confirms.
    for (int note : { 60, 62, 64, 65 })
        play (note);

    ASSERT_EQ (countActive(), 4);
    auto* oldest = voicePlaying (60);
    ASSERT_NE (oldest, nullptr);

    play (67);
    EXPECT_TRUE (oldest->isQuickReleasePending()) << "the oldest note fades first";
    EXPECT_EQ (voicePlaying (62) != nullptr && voicePlaying (64) != nullptr && voicePlaying (65) != nullptr, true);

    // Rendering past the fade lets the stolen voice pick up note 67.
    render (800);
    EXPECT_EQ (oldest->getNote(), 67) << "the new note starts on the freed voice after 700 samples";
}

TEST_F (MySynthTest, SustainPedalHoldsReleasedKeysUntilItLifts)
{
    play (60);
    play (64);
    // Controller 64 at 127 presses the sustain pedal.
    controller (64, 127);
    release (60);

    auto* held = voicePlaying (60);
    ASSERT_NE (held, nullptr);
    EXPECT_FALSE (held->isKeyDown());
    // A full second at 48 kHz, well past the release the key would otherwise have had.
    render (48000);
    EXPECT_TRUE (held->isActive()) << "the pedal keeps the released key sounding";

    // Lifting the pedal, then giving 4800 samples (0.1 s) for the release to finish.
    controller (64, 0);
    render (4800);
    EXPECT_FALSE (held->isActive()) << "lifting the pedal releases keys that are up";
    auto* stillHeld = voicePlaying (64);
    ASSERT_NE (stillHeld, nullptr);
    EXPECT_TRUE (stillHeld->isActive()) << "a key still down keeps sounding";
}

TEST_F (MySynthTest, AllNotesOffAndStrayNoteOffsResetTheKeyCount)
{
    play (60);
    play (62);
    EXPECT_EQ (synth().getHeldKeyCount(), 2);

    // Controller 123 empties both key counts at once.
    controller (123, 0);
    EXPECT_EQ (synth().getHeldKeyCount(), 0);
    EXPECT_EQ (synth().getPreviousHeldKeyCount(), 0);
    render (4800);
    EXPECT_EQ (countActive(), 0) << "every voice goes through its normal release";

    // A note-off for a key that was never pressed leaves the held count at 0.
    release (70);
    EXPECT_EQ (synth().getHeldKeyCount(), 0);
    EXPECT_EQ (synth().getPreviousHeldKeyCount(), 1);

    play (60);
    // Controller 120 empties the held count as well.
    controller (120, 0);
    EXPECT_EQ (synth().getHeldKeyCount(), 0);
}

TEST_F (MySynthTest, LoweringTheVoiceCountFadesSurplusNotesInsteadOfCuttingThem)
{
    set (SynthParameter::osc1Wave, 5.0f); // sine: any step in the output is a click
    // Six voices, more than the two notes played below.
    set (SynthParameter::voiceCount, 6.0f);
    EXPECT_EQ (synth().getVoiceListSize(), 6);

    play (60);
    play (64);
    auto output = render (4800);
    // The largest step of the steady two-note sine is the baseline for spotting a click.
    const float steadyStep = getLargestStep (output);
    ASSERT_GT (steadyStep, 0.0f);

    // Idle voices go first; of the two sounding ones, the one beyond the count fades out.
    synth().setParameter (1.0f, SynthParameter::voiceCount);
    const size_t changeAt = output.size();
    const auto afterChange = render (64);
    output.insert (output.end(), afterChange.begin(), afterChange.end());
    EXPECT_EQ (synth().getVoiceListSize(), 2);
    // Straight after the change both notes are still sounding: the voice beyond the count is
    // fading out, not cut off.
    EXPECT_EQ (countActive(), 2);

    const auto fade = render (1000);
    output.insert (output.end(), fade.begin(), fade.end());
    // Measuring from one sample before the change counts the jump into the first changed sample;
    // the 1.2 margin allows for the fade's own slope.
    EXPECT_LT (getLargestStep (output, changeAt - 1), 1.2f * steadyStep);
    // Once its fade ends, the surplus voice leaves the list.
    EXPECT_EQ (synth().getVoiceListSize(), 1);
    EXPECT_EQ (countActive(), 1);

    // A voice that fades out takes no new note; raising the count again brings voices back.
    set (SynthParameter::voiceCount, 3.0f);
    EXPECT_EQ (synth().getVoiceListSize(), 3);

    release (60);
    release (64);
    render (4800);
    // With nothing sounding, lowering the count to 1 shortens the list within that one block.
    set (SynthParameter::voiceCount, 1.0f);
    EXPECT_EQ (synth().getVoiceListSize(), 1);
}

TEST_F (MySynthTest, ValuesOutsideTheCatalogueAreMadeFiniteAndClampedForEveryCaller)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case { int index; float panelValue; float expectedTarget; };
    // Each value goes through the source's own setParameter. Out-of-range values clamp to the
    // parameter's bounds. NaN lands on 0 for res and on -82 dB, less the fixed 7 dB, for main
    // volume.
    const Case cases[] = {
        { SynthParameter::reverbMix, 5.0f, 1.0f },
        { SynthParameter::cutoff, -inf, 0.0f },
        { SynthParameter::fm, inf, 1700.0f },
        { SynthParameter::res, nan, 0.0f },
        { SynthParameter::mainVol, nan, (float) std::pow (10.0, (-82.0 - 7.0) / 20.0) },
        { SynthParameter::delaySpread, 1.0e9f, 0.1f },
    };

    for (const auto& c : cases)
    {
        rig.source->setParameter (c.index, c.panelValue); // the owner's entry, as the panel calls it
        EXPECT_NEAR (synth().getSlot (c.index).getTarget(), c.expectedTarget, 1.0e-6f) << kParameterIds[(size_t) c.index];
    }

    // A whole patch, including the values it hands over unconverted.
    auto patch = makeTestPatch();
    patch[SynthParameter::voiceCount] = nan;
    patch[SynthParameter::poly] = inf;
    patch[SynthParameter::osc1Fine] = -1.0e30f;
    // A whole patch goes through applyPresetValues, the path a preset load takes.
    rig.source->applyPresetValues (patch);
    // A NaN voice count gives 1, an infinite poly gives 1, and -1e30 for the fine tune clamps to
    // -0.3.
    EXPECT_EQ (synth().getSlot (SynthParameter::voiceCount).getTarget(), 1.0f);
    EXPECT_EQ (synth().getSlot (SynthParameter::poly).getTarget(), 1.0f);
    EXPECT_NEAR (synth().getSlot (SynthParameter::osc1Fine).getTarget(), -0.3f, 1.0e-6f);

    // A NaN main volume used to turn every sample into NaN.
    rig.source->setParameter (SynthParameter::mainVol, nan);
    play (60);
    const auto out = render (2048);

    // Every sample stays finite even though the main volume was NaN.
    for (float sample : out)
        ASSERT_TRUE (std::isfinite (sample));
}

TEST_F (MySynthTest, PitchWheelBendsEveryVoiceWhateverItsChannel)
{
    // The expected pitch, 440 * 2^(2/12), about 493.9 Hz, is two semitones up at full wheel.
    set (SynthParameter::pbRange, 3.0f);
    play (69, 100, 1);
    // The wheel arrives on channel 2 while the note plays on channel 1; 16383 is the top of its
    // 14-bit range.
    render (64, { { 0, MidiMessage::pitchWheel (2, 16383) } });
    const auto bent = render (9600);
    // Only the second half is measured, after the bend has taken effect.
    EXPECT_NEAR (estimateFrequency (bent.data() + 4800, 4800, 48000.0), 440.0 * std::pow (2.0, 2.0 / 12.0), 2.0);

    // pumpMessagesUntil runs the message loop until the host has seen the wheel move posted from
    // the audio side.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return rig.host.wheelMoves.contains ("pbSlider=16383"); }))
        << "the on-screen wheel follows on the message thread";
}

TEST_F (MySynthTest, MidiGateIgnoresEverything)
{
    // With MIDI off, a note-on neither counts a key nor starts a voice.
    synth().midiEnabled = false;
    play (60);
    EXPECT_EQ (synth().getHeldKeyCount(), 0);
    EXPECT_EQ (countActive(), 0);
    synth().midiEnabled = true;
    play (60);
    EXPECT_EQ (countActive(), 1);
}

TEST_F (MySynthTest, ScreenResetsAreServedAtTheNextBlock)
{
    play (60);
    play (62);
    // The request is only recorded; the keys are reset at the start of the next rendered block.
    synth().requestHeldKeyReset();
    EXPECT_EQ (synth().getHeldKeyCount(), 2);
    render (64);
    EXPECT_EQ (synth().getHeldKeyCount(), 0);

    synth().stopAllVoicesQuickly();
    const auto fading = render (1000);
    // The first 100 samples are still clearly sounding.
    EXPECT_GT (getPeak (fading.data(), 100), 0.01f);
    EXPECT_LT (getPeak (fading.data() + 701, 299), 1.0e-4f) << "the quick release lasts 700 samples";
}

TEST_F (MonoTest, SecondKeyRetriggersAndReleaseReturnsToTheFirst)
{
    play (60, 100);
    // Mono plays on the last voice in the list, and this test follows that voice.
    auto* voice = lastVoice();
    play (64, 50);
    EXPECT_TRUE (voice->isQuickReleasePending()) << "mono retriggers";
    // 800 samples get past the 700-sample quick release.
    render (800);
    EXPECT_EQ (voice->getNote(), 64);

    // Releasing the second key returns the same voice to note 60, which is still held.
    release (64);
    render (800);
    EXPECT_EQ (voice->getNote(), 60) << "back to the key still held";
    EXPECT_TRUE (voice->isActive());

    release (60);
    // A full second gives the long release time to end.
    render (48000);
    EXPECT_FALSE (voice->isActive());
}

TEST_F (LegatoTest, HeldKeysGlideWithoutRetrigger)
{
    play (60);
    auto* voice = lastVoice();
    // In legato the note changes at once on the same voice, without a fade.
    play (64);
    EXPECT_FALSE (voice->isQuickReleasePending()) << "legato continues the note";
    EXPECT_EQ (voice->getNote(), 64);

    release (64);
    EXPECT_EQ (voice->getNote(), 60);
    release (60);

    play (67);
    // Either the fade has started or the note has already switched, depending on timing within the
    // block.
    EXPECT_TRUE (voice->isQuickReleasePending() || voice->getNote() == 67);
    render (800);
    EXPECT_EQ (voice->getNote(), 67) << "a key after all were released starts the note again";
}

namespace
{
    // A named change to apply while the chord holds; the patch is passed by value, so each change
    // alters its own copy.
    struct HeldChordChange
    {
        const char* name;
        std::function<void (SynthAudioSource&, PresetValues)> change;
    };

    // Lets googletest print a parameter by its name instead of its bytes.
    void PrintTo (const HeldChordChange& c, std::ostream* stream) { *stream << c.name; }

    /** Four sine voices: any step in their sum beyond its own steady steps is a click. */
    PresetValues makeSinePatch()
    {
        auto patch = makeTestPatch (4);
        patch[SynthParameter::osc1Wave] = 5.0f;
        return patch;
    }

    class HeldChordChangeTest : public ::testing::TestWithParam<HeldChordChange>
    {
    };
}

TEST_P (HeldChordChangeTest, MakesNoStepLargerThanTheChordsOwn)
{
    const auto patch = makeSinePatch();
    // Each parameter gets a fresh rig built from the sine patch.
    SourceRig rig (48000.0, patch);

    // The chord is held through the rig's keyboard state at velocity 0.8.
    for (int note : { 48, 55, 60, 64 })
        rig.keyboardState.noteOn (1, note, 0.8f);

    // A second of the held chord past its attack gives the steady signal's largest step.
    rig.render (24000);
    // Throws away the attack that was captured, so only the steady chord sets the baseline.
    rig.clear();
    rig.render (48000);
    const float steadyStep = getLargestStep (rig.left);
    ASSERT_GT (steadyStep, 1.0e-4f);

    // The change is applied between renders, while all four notes are sounding.
    GetParam().change (*rig.source, patch);
    const size_t changeAt = rig.left.size();
    rig.render (4800, { 512, 100, 37 });

    // Measuring from one sample before the change counts the first step into the changed signal;
    // 1.02 leaves only a small margin.
    EXPECT_LE (getLargestStep (rig.left, changeAt - 1), 1.02f * steadyStep) << GetParam().name;
    EXPECT_LE (getLargestStep (rig.right, changeAt - 1), 1.02f * steadyStep) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P (
    WhileNotesSound, HeldChordChangeTest,
    ::testing::Values (
        HeldChordChange { "samePatchAgain", [] (SynthAudioSource& source, PresetValues patch) { source.applyPresetValues (patch); } },
        HeldChordChange { "samePatchAfterAQuickRelease",
                          [] (SynthAudioSource& source, PresetValues patch)
                          {
                              // A quick release first, then the same patch again.
                              source.stopAllVoicesQuickly();
                              source.applyPresetValues (patch);
                          } },
        HeldChordChange { "samePatchWithMoreVoices",
                          [] (SynthAudioSource& source, PresetValues patch)
                          {
                              // Only the voice count changes, to 6.
                              patch[SynthParameter::voiceCount] = 6.0f;
                              source.applyPresetValues (patch);
                          } },
        HeldChordChange { "moreVoices", [] (SynthAudioSource& source, PresetValues) { source.setParameter (SynthParameter::voiceCount, 6.0f); } },
        HeldChordChange { "quieterPatch",
                          [] (SynthAudioSource& source, PresetValues patch)
                          {
                              // The same patch with main volume lowered by 6.
                              patch[SynthParameter::mainVol] -= 6.0f;
                              source.applyPresetValues (patch);
                          } }),
    [] (const ::testing::TestParamInfo<HeldChordChange>& param) { return std::string (param.param.name); });
