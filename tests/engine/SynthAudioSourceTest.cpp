/*
 * Drives SynthAudioSource through SourceRig, which renders stereo audio into left and right
 * buffers. It feeds notes and controllers through the collector, the on-screen keyboard state and
 * loaded MIDI clips. Playback is controlled through togglePlayback, loopPlayback, stopRequested
 * and synthEnabled. The tests check which button calls and wheel moves reach the host, and where
 * note onsets land in the rendered buffers. They also check how clips are measured, clamped and
 * refused on load, and how learned controllers reach parameters and the settings file.
 */
#include "engine/EngineTestSupport.h"
#include "engine/ProgramMidiControllerMap.h"
#include "shell/MidiAssignments.h"
#include "shell/SettingsFile.h"
#include "support/TestSupport.h"
#include "users/RecordingProblemReportHost.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // Block sizes handed to the rig's render so that rendering happens in uneven blocks, one of
    // which is not a power of two.
    const std::vector<int> kOddBlocks { 64, 256, 1000, 512 };
    constexpr double kRate = 48000.0;

    /** Samples per beat at 120 bpm and 48000 Hz. */
    constexpr int kBeat = 24000;

    /** Onsets found in a signal, moved so that the first falls on `first`: a note or click
        may start at a zero crossing, one sample before it becomes audible. */
    std::vector<int> alignedOnsets (const std::vector<float>& signal, int first)
    {
        auto onsets = findOnsets (signal, 1.0e-3f, 2000);
        // Onsets are moved only when the first one falls between first and first + 2. For example,
        // with first = 6000 and a first onset of 6001, every onset moves down by one. Any larger
        // offset is left in place, so the test still fails.
        if (! onsets.empty() && onsets.front() - first <= 2 && onsets.front() >= first)
        {
            const int shift = onsets.front() - first;
            for (auto& onset : onsets)
                onset -= shift;
        }
        return onsets;
    }

    /** A rig whose patch starts each note at full level and ends it within a few milliseconds. */
    PresetValues makeShortNotePatch()
    {
        auto patch = makeTestPatch (4);
        patch[SynthParameter::rAmpEnv] = 5.0f;
        patch[SynthParameter::start] = 1.0f;
        return patch;
    }
}

TEST (SynthAudioSource, CollectorAndOnScreenKeyboardNotesSoundAtTheirPitch)
{
    struct Case { const char* source; int note; double frequency; };
    const Case cases[] = { { "collector", 69, 440.0 }, { "keyboard", 57, 220.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        SourceRig rig;
        rig.render (512);

        if (juce::String (c.source) == "collector")
            rig.sendToCollector (juce::MidiMessage::noteOn (1, c.note, (juce::uint8) 100));
        else
            rig.keyboardState.noteOn (1, c.note, 0.8f);

        // The note is measured from sample 4800 on, past the onset, so the pitch and level come
        // from a settled tone.
        rig.render (24000, kOddBlocks);
        EXPECT_GT (getRms (rig.left.data() + 4800, 19000), 0.01);
        EXPECT_NEAR (estimateFrequency (rig.left.data() + 4800, 9600, kRate), c.frequency, 0.5);
        EXPECT_EQ (rig.left, rig.right) << "a centred voice is the same on both sides";
    }
}

TEST (SynthAudioSource, DisabledSynthConsumesMidiAndStaysSilent)
{
    SourceRig rig;
    rig.source->synthEnabled = false;
    rig.sendToCollector (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100));
    rig.render (4800, kOddBlocks);
    rig.source->synthEnabled = true;
    rig.render (4800, kOddBlocks);
    EXPECT_EQ (getPeak (rig.left.data(), (int) rig.left.size()), 0.0f) << "the note was consumed while disabled";
}

TEST (SynthAudioSource, ClipPlaysOnceThenTellsThePlayButtons)
{
    SourceRig rig (kRate, makeShortNotePatch());
    rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 0.5 }, { 64, 1.0, 0.5 }, { 67, 2.0, 0.5 } }, 120.0));
    rig.source->togglePlayback (true, true);
    // Starting playback reports "playing" and then "show stop" to the host in that order, with no
    // audio rendered yet.
    EXPECT_EQ (rig.host.buttonCalls, juce::StringArray ({ "playing", "show stop" }));

    rig.render (4 * kBeat, kOddBlocks);

    // The clip's three notes start at beats 0, 1 and 2, so their onsets are 0, 24000 and 48000
    // samples.
    EXPECT_EQ (alignedOnsets (rig.left, 0), (std::vector<int> { 0, kBeat, 2 * kBeat }));
    EXPECT_FALSE (rig.source->playing.load()) << "a clip that does not loop ends";

    rig.host.buttonCalls.clear();
    // The buttons reset after the clip ends, but that report reaches the host later, so the test
    // pumps messages until both calls arrive.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return rig.host.buttonCalls.size() == 2; }));
    EXPECT_EQ (rig.host.buttonCalls, juce::StringArray ({ "show play", "stopped" }));

    // It plays again from the start.
    rig.clear();
    rig.source->togglePlayback (false, false);
    rig.render (kBeat / 2, kOddBlocks);
    EXPECT_EQ (alignedOnsets (rig.left, 0), (std::vector<int> { 0 }));
}

TEST (SynthAudioSource, LoopRepeatsExactlyOneLoopLaterWithClicksOnTheBeat)
{
    SourceRig rig (kRate, makeShortNotePatch());
    rig.source->loadMidiSequence (makeClip ({ { 60, 0.25, 0.5 }, { 64, 2.0, 0.5 } }, 120.0));
    rig.source->loopPlayback = true;
    rig.source->togglePlayback (false, false);

    rig.render (9 * kBeat, kOddBlocks);
    // The last note ends at beat 2.5.
    EXPECT_EQ (rig.source->getLoopLengthSamples(), 4 * kBeat) << "three beats round up to a loop of four";

    const int first = kBeat / 4;
    // Onsets repeat every 4 × 24000 = 96000 samples: 6000 and 48000, then 102000 and 144000, then
    // 198000. The nine beats rendered, 216000 samples, end before the next repeat at 240000.
    EXPECT_EQ (alignedOnsets (rig.left, first),
               (std::vector<int> { first, 2 * kBeat, first + 4 * kBeat, 6 * kBeat, first + 8 * kBeat }));
    EXPECT_TRUE (rig.source->playing.load());

    // The clicks alone: the synthesizer off, the metronome on.
    rig.source->stopRequested = true;
    rig.source->synthEnabled = false;
    rig.source->getMetronome().clickEnabled = true;
    // One block is rendered to handle the stop request before the buffer is cleared, so the clicks
    // counted below start from a rewound position.
    rig.render (512);
    rig.clear();
    rig.render (5 * kBeat, kOddBlocks);

    std::vector<int> expectedClicks;
    for (int beat = 0; beat < 5; ++beat)
        expectedClicks.push_back (beat * kBeat);
    // With the synthesizer off, the only sound is one click per beat: five beats give onsets at 0,
    // 24000, 48000, 72000 and 96000.
    EXPECT_EQ (alignedOnsets (rig.left, 0), expectedClicks);
}

TEST (SynthAudioSource, StopRequestSilencesRewindsAndKeepsPlaying)
{
    SourceRig rig (kRate, makeShortNotePatch());
    rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 3.0 } }, 120.0));
    rig.source->togglePlayback (false, false);
    rig.render (kBeat, kOddBlocks);
    EXPECT_TRUE (rig.keyboardState.isNoteOn (1, 60)) << "clip notes show on the on-screen keyboard";

    rig.source->stopRequested = true;
    rig.render (512);
    // The request is a one-shot flag that the render clears once it has been handled.
    EXPECT_FALSE (rig.source->stopRequested.load());
    EXPECT_TRUE (rig.source->playing.load()) << "a stop request does not stop the player";
    // Besides silencing and rewinding, a handled stop request asks the metronome to restart the
    // LFO on its next click.
    EXPECT_TRUE (rig.source->getMetronome().resetLfoOnNextClick.load());
    EXPECT_FALSE (rig.keyboardState.isNoteOn (1, 60)) << "all notes off on every channel";

    // Rewound: the clip's first note starts again in the next block.
    rig.clear();
    rig.render (512);
    EXPECT_TRUE (rig.keyboardState.isNoteOn (1, 60));
    EXPECT_GT (getPeak (rig.left.data(), 512), 1.0e-3f);
}

TEST (SynthAudioSource, TogglingStopsWithQuickReleaseAllNotesOffAndRecentredWheels)
{
    SourceRig rig (kRate, makeShortNotePatch());
    rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 3.0 } }, 120.0));
    rig.source->togglePlayback (true, true);
    rig.render (kBeat, kOddBlocks);

    rig.host.buttonCalls.clear();
    rig.source->togglePlayback (true, true);
    // Stopping reports in the opposite order from starting, "stopped" before "show play", and asks
    // the host to recentre its wheels once.
    EXPECT_EQ (rig.host.buttonCalls, juce::StringArray ({ "stopped", "show play" }));
    EXPECT_EQ (rig.host.recentreCount, 1);
    // All notes off is left pending for the audio side to carry out on its next render.
    EXPECT_TRUE (rig.source->allNotesOffPending.load());

    rig.clear();
    rig.render (2000, kOddBlocks);
    EXPECT_FALSE (rig.source->allNotesOffPending.load());
    EXPECT_FALSE (rig.keyboardState.isNoteOn (1, 60));
    // After the quick release the second 1000 samples must be silent, while the first 1000 are
    // left for the fade.
    EXPECT_LT (getPeak (rig.left.data() + 1000, 1000), 1.0e-4f);

    // Without a loaded clip the buttons do nothing.
    rig.source->sequenceLoaded = false;
    rig.source->togglePlayback (true, true);
    EXPECT_FALSE (rig.source->playing.load());
}

TEST (SynthAudioSource, StartingRestartsTheGlobalLfoWhateverTheSync)
{
    SourceRig rig;
    rig.source->setParameter (SynthParameter::lfoSync, 0.0f);
    rig.source->setParameter (SynthParameter::lfoRate, 5.0f);
    rig.render (5000);
    // 5000 samples at 5 Hz give the free-running LFO a phase well past 10, so the reset below is
    // plain to see.
    ASSERT_GT (rig.source->getSynth().getGlobalLfo().getPhase(), 10.0f);

    rig.source->togglePlayback (false, false);
    rig.render (1);
    const auto& lfo = rig.source->getSynth().getGlobalLfo();
    // Starting playback resets the phase, so after one rendered sample the phase equals a single
    // increment. This holds with lfoSync at 0.
    EXPECT_NEAR (lfo.getPhase(), lfo.getIncrement(), 1.0e-4f);
}

TEST (SynthAudioSource, LoopLengths)
{
    struct Case { double lastBeat; double rate; int loopLength; int beatLength; };
    // At 120 bpm a beat is 22050 samples at 44100 Hz. A last beat of 3 gives a loop of 4 beats
    // (88200), 17 or 24 gives 24 beats, and 24.5 gives 32 beats. A last beat of 0 at 48000 Hz
    // gives 4 beats (96000).
    const Case cases[] = {
        { 3.0, 44100.0, 88200, 22050 },   { 17.0, 44100.0, 24 * 22050, 22050 }, { 24.0, 44100.0, 24 * 22050, 22050 },
        { 24.5, 44100.0, 32 * 22050, 22050 }, { 40.25, 44100.0, 887512, 22049 }, { 0.0, 48000.0, 96000, 24000 },
    };

    for (const auto& c : cases)
    {
        juce::int64 loopLength = 0, beatLength = 0;
        // The first argument is in seconds: at 120 bpm each beat lasts half a second.
        SynthAudioSource::computeLoopLength (c.lastBeat * 0.5, 120.0, c.rate, loopLength, beatLength);
        EXPECT_EQ (loopLength, c.loopLength) << c.lastBeat;
        EXPECT_EQ (beatLength, c.beatLength) << c.lastBeat;
    }
}

TEST (SynthAudioSource, ClipTempoAndOddFiles)
{
    SourceRig rig;
    EXPECT_EQ (rig.source->getTempo(), 120.0);

    rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 1.0 } }, 90.0));
    EXPECT_NEAR (rig.source->getTempo(), 90.0, 0.01);

    rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 1.0 } }, 0.0));
    // A clip written with tempo 0 has no tempo event, and the player falls back to 120 bpm.
    EXPECT_EQ (rig.source->getTempo(), 120.0) << "no tempo event: 120 bpm";

    rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 1.0 } }, 6000.0));
    // 6000 bpm is clamped to kMaximumTempo.
    EXPECT_EQ (rig.source->getTempo(), SynthAudioSource::kMaximumTempo);

    rig.source->loadMidiSequence (juce::MidiFile());
    // The tempo stays at the maximum set by the previous clip.
    EXPECT_EQ (rig.source->getTempo(), SynthAudioSource::kMaximumTempo) << "a file without tracks changes nothing";

    // An empty track plays nothing: once it ends at once, looped only its clicks run.
    juce::MidiFile empty;
    empty.addTrack (juce::MidiMessageSequence());
    rig.source->loadMidiSequence (empty);
    rig.source->togglePlayback (false, false);
    // Played once, an empty track ends within the first 2048 samples.
    rig.render (2048, kOddBlocks);
    EXPECT_FALSE (rig.source->playing.load());

    rig.source->loopPlayback = true;
    rig.source->togglePlayback (false, false);
    rig.render (4 * kBeat, kOddBlocks);
    // Looped, the empty track keeps playing, yet the buffer stays at exactly zero because it holds
    // no notes and the metronome is not switched on here.
    EXPECT_TRUE (rig.source->playing.load());
    EXPECT_EQ (getPeak (rig.left.data(), (int) rig.left.size()), 0.0f);
}

TEST (SynthAudioSource, ABurstOfSimultaneousClipEventsIsSpreadOverBlocks)
{
    // 2,000 different notes struck at one instant once took a 16 ms block for a 10.7 ms period.
    SourceRig rig;
    juce::MidiMessageSequence track;
    constexpr int kNotes = 2000;

    // Notes 0–124 on channels 1–16 (i / 125 runs 0 to 15) give 2000 distinct keys, so none
    // replaces another.
    for (int i = 0; i < kNotes; ++i)
        track.addEvent (juce::MidiMessage::noteOn (1 + i / 125, i % 125, (juce::uint8) 100), 0.0);

    track.addEvent (juce::MidiMessage::allNotesOff (1), 2.0);
    juce::MidiFile file;
    file.addTrack (track);

    ASSERT_TRUE (rig.source->loadMidiSequence (file));
    rig.source->togglePlayback (false, false);
    const auto& synth = rig.source->getSynth();

    rig.renderBlock (512);
    // The first block starts only kMaximumClipEventsPerBlock of the simultaneous note-ons and
    // leaves the rest for later blocks.
    EXPECT_EQ (synth.getHeldKeyCount(), SynthAudioSource::kMaximumClipEventsPerBlock);

    // The rest follow, none lost.
    const int blocksNeeded = kNotes / SynthAudioSource::kMaximumClipEventsPerBlock + 1;
    rig.render (512 * blocksNeeded);
    EXPECT_EQ (synth.getHeldKeyCount(), kNotes);
    // The all-notes-off event sits at 2.0, after the blocks rendered here, so every key is still
    // held and the clip still plays.
    EXPECT_TRUE (rig.source->playing.load());
}

TEST (SynthAudioSource, AClipTooLongForThePlayerIsRefusedLikeAMissingOne)
{
    SourceRig rig;

    EXPECT_TRUE (rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 1.0 } }, 120.0)));
    rig.renderBlock (64);
    const juce::int64 shortLoop = rig.source->getLoopLengthSamples();

    // Two hours at 120 bpm: its length in samples would not fit the loop length.
    EXPECT_FALSE (rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 14400.0 } }, 120.0)));
    EXPECT_FALSE (rig.source->sequenceLoaded.load());

    rig.renderBlock (64);
    // Once the long clip is refused, the loop length is still at least one sample and no longer
    // than the short clip's loop.
    EXPECT_GE (rig.source->getLoopLengthSamples(), (juce::int64) 1);
    EXPECT_LE (rig.source->getLoopLengthSamples(), shortLoop);

    rig.source->togglePlayback (false, false);
    EXPECT_FALSE (rig.source->playing.load()) << "a refused clip cannot be started";

    // A caller that starts it anyway plays nothing.
    rig.source->sequenceLoaded.store (true);
    rig.source->togglePlayback (false, false);
    rig.render (4800);
    EXPECT_LT (getPeak (rig.left.data() + rig.left.size() - 4800, 4800), 1.0e-6f);
}

TEST (SynthAudioSource, PresetVoiceModesAndCountArriveRaw)
{
    SourceRig rig;
    auto patch = makeTestPatch (3);
    patch[SynthParameter::mono] = 1.0f;
    patch[SynthParameter::poly] = 0.0f;
    patch[SynthParameter::mainVol] = 6.0f;
    rig.source->applyPresetValues (patch);

    const auto& synth = rig.source->getSynth();
    // mono, poly and voiceCount pass through as they are in the preset, while mainVol is converted
    // before it reaches its slot.
    EXPECT_EQ (synth.getSlot (SynthParameter::mono).getTarget(), 1.0f);
    EXPECT_EQ (synth.getSlot (SynthParameter::poly).getTarget(), 0.0f);
    EXPECT_EQ (synth.getSlot (SynthParameter::voiceCount).getTarget(), 3.0f);
    EXPECT_FLOAT_EQ (synth.getSlot (SynthParameter::mainVol).getTarget(), 0.8912509f) << "other values are converted";

    rig.render (64);
    // After a render the slot targets take effect: mono gives voice mode 0, and voiceCount 3 gives
    // a voice list of three.
    EXPECT_EQ (synth.getVoiceMode(), 0);
    EXPECT_EQ (synth.getVoiceListSize(), 3);
}

TEST (SynthAudioSource, LearnedControllerMovesItsParameterAndIsSaved)
{
    // The settings live under a temporary home, and the global controller map is cleared first, so
    // a learn from an earlier run cannot leak into this test.
    ScopedTemporaryHome home;
    SettingsHolder settings (getDefaultSettingsFile());
    ensureSettingsDocument();
    gMidiControllerMap.clear();
    RecordingProblemReportHost problems;
    SettingsFile settingsFile { problems };
    MidiAssignments assignments { settingsFile };
    assignments.loadMidiAssignments();

    SourceRig rig;
    // While learn is active, the next controller moved becomes bound to cutoff.
    gMidiControllerMap.startLearn (SynthParameter::cutoff);
    rig.render (512);
    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 74, 64));
    rig.render (1000, kOddBlocks);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return rig.host.controllerMoves.contains ("74:20=64"); }))
        << "the first value after a learn also moves the control";
    rig.render (512);
    // The learned value 64 of 127 sets cutoff to 0.96 × 64 / 127 ≈ 0.4838.
    EXPECT_NEAR (rig.source->getSynth().getSlot (SynthParameter::cutoff).value, 0.96f * 64.0f / 127.0f, 1.0e-4f);

    auto saved = juce::parseXML (gSettingsFile);
    ASSERT_NE (saved, nullptr);
    ASSERT_NE (saved->getChildByName ("midiAssignments"), nullptr);
    // The binding is saved under midiAssignments, with the parameter name as the attribute and the
    // controller number as its value.
    EXPECT_EQ (saved->getChildByName ("midiAssignments")->getStringAttribute ("cutoff"), "74");

    // The mod wheel and the pedal never complete a learn; an unbound controller moves nothing.
    gMidiControllerMap.startLearn (SynthParameter::res);
    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 1, 90));
    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 64, 127));
    // Controllers 1 (mod wheel) and 64 (pedal) keep their usual jobs during a learn, so controller
    // 75 is the one that binds res.
    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 75, 10));
    rig.render (1000, kOddBlocks);
    pumpMessagesFor (50);
    EXPECT_FALSE (gMidiLearnActive.load()) << "controller 75 completed it";
    EXPECT_EQ (gMidiControllerMap.getParameter (75), SynthParameter::res);
    // The mod wheel still reaches the host's wheel while a learn is running.
    EXPECT_TRUE (rig.host.wheelMoves.contains ("mwSlider=90"));

    gMidiLearnActive = false;
    rig.host.controllerMoves.clear();
    // Controller 90 is not bound to anything, so after a render and a message pump no controller
    // move reaches the host.
    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 90, 10));
    rig.render (512);
    pumpMessagesFor (50);
    EXPECT_TRUE (rig.host.controllerMoves.isEmpty());
    gMidiControllerMap.clear();
}

TEST (SynthAudioSource, SustainPedalAndMonoModeFromTheInputs)
{
    SourceRig rig (kRate, makeShortNotePatch());
    rig.render (512);
    rig.keyboardState.noteOn (1, 69, 0.8f);
    // The pedal goes down before the key is released, so the note is held past its noteOff.
    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 64, 127));
    rig.render (4800, kOddBlocks);
    rig.keyboardState.noteOff (1, 69, 0.0f);
    rig.clear();
    rig.render (24000, kOddBlocks);
    // 19200 samples after the key was released, the voice still sounds.
    EXPECT_GT (getRms (rig.left.data() + 19200, 4800), 0.01) << "held by the pedal";

    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 64, 0));
    rig.clear();
    rig.render (9600, kOddBlocks);
    // Once the pedal lifts, the held note releases with the patch's short release and is silent by
    // sample 4800.
    EXPECT_LT (getPeak (rig.left.data() + 4800, 4800), 1.0e-4f) << "released when the pedal lifts";

    // Mono: the second key takes over, its release returns to the first key's pitch.
    rig.source->setParameter (SynthParameter::mono, 1.0f);
    rig.keyboardState.noteOn (1, 57, 0.8f);
    rig.render (4800, kOddBlocks);
    rig.keyboardState.noteOn (1, 69, 0.8f);
    rig.clear();
    rig.render (9600, kOddBlocks);
    // In mono mode the second key takes over the single voice: 69 sounds at 440 Hz.
    EXPECT_NEAR (estimateFrequency (rig.left.data() + 4800, 4800, kRate), 440.0, 0.5);
    rig.keyboardState.noteOff (1, 69, 0.0f);
    rig.clear();
    rig.render (9600, kOddBlocks);
    // Releasing 69 while 57 is still held returns the voice to 220 Hz.
    EXPECT_NEAR (estimateFrequency (rig.left.data() + 4800, 4800, kRate), 220.0, 0.5);
}

TEST (SynthAudioSource, AClipWithAnEventAtATimeThePlayerCannotReachIsRefused)
{
    // A sequence sorts a NaN or negative time first, so the clip's end alone looks fine.
    struct Case { const char* name; double time; };
    // Each case adds one note-on at a time the player cannot reach, after a normal note that ends
    // at 0.5.
    const Case cases[] = { { "at no time", std::numeric_limits<double>::quiet_NaN() },
                           { "long before the start", -1.0e12 },
                           { "just before the start", -0.001 },
                           { "never", std::numeric_limits<double>::infinity() },
                           { "beyond the longest clip", SynthAudioSource::kMaximumClipSeconds + 1.0 } };
    SourceRig rig;

    for (const auto& c : cases)
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0);
        track.addEvent (juce::MidiMessage::noteOff (1, 60), 0.5);
        track.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), c.time);
        juce::MidiFile file;
        file.addTrack (track);

        // sequenceLoaded is set first, so each case checks that a refused load clears it.
        rig.source->sequenceLoaded.store (true);
        EXPECT_FALSE (rig.source->loadMidiSequence (file)) << c.name;
        EXPECT_FALSE (rig.source->sequenceLoaded.load()) << c.name;

        // A caller that starts it anyway plays nothing.
        rig.source->sequenceLoaded.store (true);
        rig.source->togglePlayback (false, false);
        rig.clear();
        rig.render (4800);
        EXPECT_LT (getPeak (rig.left.data(), (int) rig.left.size()), 1.0e-6f) << c.name;
        // The second toggle stops playback, and the render that follows lets the stop settle
        // before the next case.
        rig.source->togglePlayback (false, false);
        rig.render (512);
    }
}
