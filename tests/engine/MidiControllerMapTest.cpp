#include "engine/MidiControllerMap.h"
#include "engine/ProgramMidiControllerMap.h"
#include "engine/SynthParameters.h"

#include <gtest/gtest.h>

TEST (MidiControllerMap, AudioThreadLearnCountsAsBoundUntilServed)
{
    MidiControllerMap map;
    EXPECT_EQ (map.getParameter (74), -1);
    EXPECT_EQ (map.getParameter (128), -1);
    EXPECT_EQ (map.getParameter (-1), -1);

    EXPECT_EQ (map.completeLearn (74), -1) << "no learn pending";

    map.startLearn (SynthParameter::cutoff);
    EXPECT_TRUE (gMidiLearnActive.load());
    EXPECT_EQ (map.completeLearn (200), -1) << "numbers outside 0..127 never complete a learn";
    EXPECT_EQ (map.completeLearn (74), SynthParameter::cutoff);
    EXPECT_FALSE (gMidiLearnActive.load());
    EXPECT_EQ (map.completeLearn (75), -1) << "one controller per learn";

    EXPECT_EQ (map.getParameter (74), -1) << "the map itself changes on the message thread";
    EXPECT_EQ (map.getBoundParameter (74), SynthParameter::cutoff);

    int servedController = -1, servedParameter = -1;
    map.setLearnCompletionHandler ([&] (int c, int p) { servedController = c; servedParameter = p; map.setParameter (c, p); });
    EXPECT_TRUE (map.serviceCompletedLearn());
    EXPECT_EQ (servedController, 74);
    EXPECT_EQ (servedParameter, SynthParameter::cutoff);
    EXPECT_EQ (map.getParameter (74), SynthParameter::cutoff);
    EXPECT_FALSE (map.serviceCompletedLearn());

    map.setParameter (3, SynthParameter::cutoff);
    EXPECT_EQ (map.findLowestController (SynthParameter::cutoff), 3);
    map.clear();
    EXPECT_EQ (map.findLowestController (SynthParameter::cutoff), -1);
}
