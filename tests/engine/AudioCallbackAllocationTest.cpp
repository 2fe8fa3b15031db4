// Counts every heap allocation and release made on the audio thread while the
// source renders. ThreadSanitizer replaces the allocator itself, so its build
// leaves this test out. AddressSanitizer's allocator must serve every block
// (a malloc of our own beside it hands its blocks to glibc's free and aborts
// inside system libraries), so there the counter uses its allocation hooks.
#if ! defined (__SANITIZE_THREAD__)

#include "engine/EngineTestSupport.h"
#include "engine/ProgramMidiControllerMap.h"
#include "lessons/MidiClip.h"
#include "support/MidiFileBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace
{
    // Volatile: the compiler knows malloc reads no flag of ours and could otherwise drop
    // the store around an allocation it sees inline.
    thread_local volatile bool countingOnThisThread = false;
    std::atomic<int> heapCalls { 0 };

    inline void noteHeapCall()
    {
        if (countingOnThisThread)
            heapCalls.fetch_add (1, std::memory_order_relaxed);
    }
}

#if defined (__SANITIZE_ADDRESS__)

// From the sanitizer runtime (its header is not installed with GCC here).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

namespace
{
    // The sanitizer calls these for every allocation and every release of a non-null block.
    void noteAllocation (const volatile void*, size_t) { noteHeapCall(); }
    void noteRelease (const volatile void*) { noteHeapCall(); }

    [[maybe_unused]] const int heapHooksInstalled = __sanitizer_install_malloc_and_free_hooks (noteAllocation, noteRelease);
}

#else

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)                 { noteHeapCall(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size)   { noteHeapCall(); return __libc_calloc (count, size); }
    void* realloc (void* block, size_t size)   { noteHeapCall(); return __libc_realloc (block, size); }
    void free (void* block)                    { if (block != nullptr) noteHeapCall(); __libc_free (block); }
}

#endif

namespace
{
    /** Renders blocks the way the audio thread does, counting heap calls made meanwhile. */
    int countHeapCallsWhileRendering (SourceRig& rig, int total)
    {
        heapCalls = 0;
        const std::vector<int> blocks { 64, 256, 1000, 512 };
        size_t next = 0;

        while (total > 0)
        {
            const int n = std::min (total, blocks[next++ % blocks.size()]);
            rig.block.clear();
            juce::AudioSourceChannelInfo info (&rig.block, 0, n);

            countingOnThisThread = true;
            rig.source->getNextAudioBlock (info);
            countingOnThisThread = false;

            total -= n;
        }

        return heapCalls.load();
    }

    PresetValues makeBusyPatch()
    {
        auto patch = makeTestPatch (4);
        patch[SynthParameter::osc2On] = 1.0f;
        patch[SynthParameter::unisonOn] = 1.0f;
        patch[SynthParameter::unisonVoice] = 2.0f;
        patch[SynthParameter::lfoDest] = 2.0f;
        patch[SynthParameter::distAmt] = 5.0f;
        patch[SynthParameter::phaserMix] = 0.5f;
        patch[SynthParameter::chorusMix] = 0.5f;
        patch[SynthParameter::delayMix] = 0.3f;
        patch[SynthParameter::reverbMix] = 0.3f;
        return patch;
    }
}

TEST (AudioCallbackAllocation, CounterSeesAnAllocation)
{
    heapCalls = 0;
    countingOnThisThread = true;
    void* volatile block = std::malloc (16); // volatile: else the pair is optimised away
    countingOnThisThread = false;
    std::free (block);
    EXPECT_EQ (heapCalls.load(), 1);

    // Allocations inside the framework and the C++ library count too.
    juce::MidiBuffer midi;
    heapCalls = 0;
    countingOnThisThread = true;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 0);
    auto text = std::make_unique<juce::String> ("not a short string at all");
    countingOnThisThread = false;
    EXPECT_GE (heapCalls.load(), 2);
}

TEST (AudioCallbackAllocation, NoneDuringPlayLoopStopLearnAndVoiceCountChanges)
{
    SourceRig rig (48000.0, makeBusyPatch());
    rig.source->loadMidiSequence (makeClip ({ { 60, 0.0, 1.0 }, { 64, 0.5, 1.0 }, { 67, 1.0, 2.0 } }, 240.0));
    rig.source->loopPlayback = true;
    rig.source->getMetronome().clickEnabled = true;
    rig.renderBlock (512);

    rig.source->togglePlayback (false, false);
    EXPECT_EQ (countHeapCallsWhileRendering (rig, 48000 * 3), 0) << "playing and wrapping the loop";

    rig.keyboardState.noteOn (1, 72, 0.9f);
    rig.sendToCollector (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 80));
    rig.sendToCollector (juce::MidiMessage::pitchWheel (1, 12000));
    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 1, 100));
    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 64, 127));
    EXPECT_EQ (countHeapCallsWhileRendering (rig, 4800), 0) << "notes, wheels and pedal from the inputs";

    gMidiControllerMap.startLearn (SynthParameter::cutoff);
    rig.sendToCollector (juce::MidiMessage::controllerEvent (1, 74, 30));
    EXPECT_EQ (countHeapCallsWhileRendering (rig, 4800), 0) << "completing a MIDI learn";
    EXPECT_FALSE (gMidiLearnActive.load());

    for (int count : { 6, 1, 3 })
    {
        rig.source->setParameter (SynthParameter::voiceCount, (float) count);
        rig.source->setParameter (SynthParameter::cutoff, 0.3f);
        rig.source->setParameter (SynthParameter::delayTime, 1.0f);
        EXPECT_EQ (countHeapCallsWhileRendering (rig, 4800), 0) << "voice count " << count;
    }

    rig.source->stopRequested = true;
    EXPECT_EQ (countHeapCallsWhileRendering (rig, 4800), 0) << "a stop request";

    rig.source->togglePlayback (false, false);
    rig.source->applyPresetValues (makeTestPatch (2));
    EXPECT_EQ (countHeapCallsWhileRendering (rig, 4800), 0) << "stopping and a new patch";

    rig.source->loopPlayback = false;
    rig.source->togglePlayback (false, false);
    EXPECT_EQ (countHeapCallsWhileRendering (rig, 48000 * 2), 0) << "a clip running to its end";
    EXPECT_FALSE (rig.source->playing.load());

    rig.source->loadMidiSequence (makeClip ({ { 62, 0.0, 1.0 } }, 100.0));
    rig.source->togglePlayback (false, false);
    EXPECT_EQ (countHeapCallsWhileRendering (rig, 4800), 0) << "taking over a new clip";

    gMidiControllerMap.clear();
}

// A file from a sequencer: its tracks merged, with their names, texts and a system-exclusive
// reset, messages too long for the framework to hold without the heap.
TEST (AudioCallbackAllocation, NoneWhilePlayingAFileOfSeveralTracksWithTextsAndSystemExclusive)
{
    namespace Bytes = MidiFileBytes;
    const Bytes::Bytes resetToGeneralSound { 0xf0, 0x0a, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7f, 0x00, 0x41, 0xf7 };
    const Bytes::Bytes copyright { 0xff, 0x02, 0x10, 'C', 'o', 'p', 'y', 'r', 'i', 'g',
                                   'h',  't',  ' ',  'n', 'o', 't', 'i', 'c', 'e' };

    const juce::TemporaryFile file (".mid");
    ASSERT_TRUE (Bytes::write (
        file.getFile(),
        Bytes::join ({ Bytes::header (1, 3, 480),
                       Bytes::track ({ { 0, Bytes::trackName ("A song with a long name") }, { 0, copyright },
                                       { 0, Bytes::tempo (250000) }, { 0, resetToGeneralSound } }),
                       Bytes::track ({ { 0, Bytes::trackName ("Lead synthesizer") }, { 0, Bytes::noteOn (1, 60) },
                                       { 480, Bytes::noteOff (1, 60) }, { 480, Bytes::trackName ("Verse two") },
                                       { 480, Bytes::noteOn (1, 64) }, { 960, Bytes::noteOff (1, 64) } }),
                       Bytes::track ({ { 0, Bytes::trackName ("Bass synthesizer") }, { 240, Bytes::noteOn (2, 36) },
                                       { 720, Bytes::noteOff (2, 36) } }) })));

    juce::MidiFile midi;
    ASSERT_TRUE (readMidiFile (file.getFile(), midi));

    SourceRig rig (48000.0, makeBusyPatch());
    ASSERT_TRUE (rig.source->loadMidiSequence (std::move (midi)));
    rig.source->loopPlayback = true;
    rig.renderBlock (512);

    rig.source->togglePlayback (false, false);
    EXPECT_EQ (countHeapCallsWhileRendering (rig, 48000 * 3), 0) << "playing and wrapping the loop";
}

#endif
