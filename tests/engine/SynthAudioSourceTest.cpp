#include "engine/EngineTestSupport.h"

#include <gtest/gtest.h>

TEST (SynthAudioSourceSmoke, CollectorNoteSoundsAtItsPitch)
{
    SourceRig rig;
    rig.render (512);
    rig.sendToCollector (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100));
    rig.render (48000, { 64, 256, 1000, 512 });

    const int start = 4800;
    juce::File ("/tmp/engine-smoke.raw").replaceWithData (rig.left.data(), rig.left.size() * sizeof (float));
    EXPECT_GT (getRms (rig.left.data() + start, 24000), 0.01);
    EXPECT_NEAR (estimateFrequency (rig.left.data() + start, 8192, 48000.0), 440.0, 1.0);
}
