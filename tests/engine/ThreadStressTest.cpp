/*
 * Runs the audio source under concurrent load: one thread renders blocks of varying size, another
 * feeds random MIDI through the collector, and the main thread changes parameters, presets,
 * transport, keyboard notes and controller learning at random. Both random streams start from
 * fixed seeds, so the requests repeat from run to run, though their timing against rendering does
 * not. The test passes when enough blocks and turns ran and some sound came out; in a
 * ThreadSanitizer build a reported race also fails it.
 */
#include "engine/EngineTestSupport.h"
#include "engine/ProgramMidiControllerMap.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    /** A 15-bit generator, the same on every run. */
    struct Dice
    {
        unsigned int state = 12345;
        // A linear congruential step on an unsigned 32-bit state, which wraps by definition; bits
        // 16 to 30 give 0..32767 before the modulo, so range must be between 1 and 32768.
        int roll (int range) { state = state * 1103515245u + 12345u; return (int) ((state >> 16) & 0x7fff) % range; }
    };
}

// Knobs, patches, transport, keys and MIDI input move on the message thread and a MIDI
// thread while the audio thread renders; the ThreadSanitizer build of this test must stay quiet.
TEST (ThreadStress, KnobsAndTransportWhileRendering)
{
    SourceRig rig (48000.0, makeTestPatch (4));
    rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 0.5 }, { 67, 0.5, 0.5 }, { 72, 1.0, 1.0 } }, 300.0));
    rig.source->loopPlayback = true;
    rig.source->getMetronome().clickEnabled = true;

    std::atomic<bool> running { true };
    std::atomic<int> blocksRendered { 0 };
    std::atomic<double> loudest { 0.0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 1024);
        // Block sizes cycle through 64, 256, 1000 and 512, all within the buffer's 1024 samples.
        const int sizes[] = { 64, 256, 1000, 512 };
        int next = 0;

        while (running.load())
        {
            const int n = sizes[next++ % 4];
            juce::AudioSourceChannelInfo info (&buffer, 0, n);
            rig.source->getNextAudioBlock (info);
            // Only this thread writes loudest, so the separate load and store cannot lose an
            // update.
            loudest.store (std::max (loudest.load(), (double) buffer.getMagnitude (0, n)));
            blocksRendered.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    std::thread midiInput ([&] {
        Dice dice { 777 };
        while (running.load())
        {
            // Notes 48..71, velocities 1..127, controllers 70..79 and any wheel position, with
            // each note-on followed by its note-off.
            const int note = 48 + dice.roll (24);
            rig.sendToCollector (juce::MidiMessage::noteOn (1, note, (juce::uint8) (1 + dice.roll (127))));
            rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 70 + dice.roll (10), dice.roll (128)));
            rig.sendToCollector (juce::MidiMessage::pitchWheel (1, dice.roll (16384)));
            rig.sendToCollector (juce::MidiMessage::noteOff (1, note));
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    Dice dice;
    // At least three seconds and 300 blocks (sanitised builds render far more slowly).
    const auto started = juce::Time::getMillisecondCounter();
    int turns = 0;

    // Runs for at least 3000 ms, then keeps going until 300 blocks have rendered or 60 s have
    // passed.
    while (juce::Time::getMillisecondCounter() < started + 3000
           || (blocksRendered.load() < 300 && juce::Time::getMillisecondCounter() < started + 60000))
    {
        const int index = dice.roll (kParameterCount);
        const auto& range = kParameterRanges[(size_t) index];
        // Picks one of 1001 evenly spaced values across the parameter's range, ends included.
        rig.source->setParameter (index, range.minimum + (range.maximum - range.minimum) * (float) dice.roll (1001) / 1000.0f);

        // Twelve of the forty outcomes act; the rest leave only the parameter change for this
        // turn.
        switch (dice.roll (40))
        {
            case 0: rig.source->togglePlayback (true, true); break;
            case 1: rig.source->stopRequested = true; break;
            case 2: rig.source->applyPresetValues (makeTestPatch (1 + dice.roll (6))); break;
            case 3: rig.source->stopAllVoicesQuickly(); break;
            case 4: rig.keyboardState.noteOn (1, 60 + dice.roll (12), 0.7f); break;
            case 5: rig.source->releaseKeyboardNotes(); break;
            case 6: gMidiControllerMap.startLearn (dice.roll (kParameterCount)); break;
            case 7: rig.source->getSynth().requestDelayClear(); rig.source->getSynth().requestReverbReset(); break;
            case 8: rig.source->getSynth().midiEnabled = dice.roll (2) == 0; break;
            case 9: rig.source->getMetronome().setClickLevel ((float) dice.roll (100) / 100.0f); break;
            case 10: rig.source->loadMidiSequence (makeClip ({ { 60 + dice.roll (12), 0.0, 1.0 } }, 60.0 + dice.roll (200))); break;
            case 11: rig.source->getSynth().requestHeldKeyReset(); break;
            default: break;
        }

        rig.source->isAnyVoiceActive();
        ++turns;

        // Every 20 turns the message loop is pumped for 1 ms so work posted to the message thread
        // runs during the test.
        if (turns % 20 == 0)
            pumpMessagesFor (1);
    }

    running = false;
    audio.join();
    midiInput.join();
    // After both threads stop, pending messages are drained, then the global controller map and
    // learn flag are reset, since case 6 may have started learning.
    pumpMessagesFor (30);
    gMidiControllerMap.clear();
    gMidiLearnActive = false;

    EXPECT_GE (blocksRendered.load(), 300);
    EXPECT_GT (turns, 1000);
    EXPECT_GT (loudest.load(), 0.001) << "the synthesizer sounded meanwhile";
}
