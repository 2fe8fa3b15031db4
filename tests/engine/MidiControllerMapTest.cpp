/*
 * Tests the controller map's learn handshake. startLearn arms a learn for a parameter.
 * completeLearn, called on the audio side, takes the first controller in 0..127 and reports that
 * parameter. serviceCompletedLearn, on the message side, passes the pair to the registered
 * handler. Until the learn is serviced, the controller shows through getBoundParameter but not
 * through getParameter. The second test shows that a handler re-entering the service finds nothing
 * pending, and that removing some other handler keeps the current one.
 */
#include "engine/MidiControllerMap.h"
#include "engine/ProgramMidiControllerMap.h"
#include "engine/SynthParameters.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>

namespace
{
/** Binds each learn it is handed in the map and records it; `whileApplying` runs inside. */
class RecordingHandler : public MidiControllerMap::LearnCompletionHandler
{
public:
    explicit RecordingHandler (MidiControllerMap& mapToBind) : map (mapToBind) {}

    // Records each pair as "controller:parameter", binds it, then runs whileApplying so a test can
    // re-enter the map mid-service.
    void applyLearnedController (int controllerNumber, int parameterIndex) override
    {
        served.add (juce::String (controllerNumber) + ":" + juce::String (parameterIndex));
        map.setParameter (controllerNumber, parameterIndex);

        // whileApplying is empty unless a test sets it.
        if (whileApplying)
            whileApplying();
    }

    MidiControllerMap& map;
    std::function<void()> whileApplying;
    juce::StringArray served;
};
} // namespace

TEST (MidiControllerMap, AudioThreadLearnCountsAsBoundUntilServed)
{
    MidiControllerMap map;
    // Unbound controllers and out-of-range numbers such as 128 and -1 all read -1.
    EXPECT_EQ (map.getParameter (74), -1);
    EXPECT_EQ (map.getParameter (128), -1);
    EXPECT_EQ (map.getParameter (-1), -1);

    EXPECT_EQ (map.completeLearn (74), -1) << "no learn pending";

    map.startLearn (SynthParameter::cutoff);
    // startLearn raises this global flag, and a completed learn lowers it again.
    EXPECT_TRUE (gMidiLearnActive.load());
    EXPECT_EQ (map.completeLearn (200), -1) << "numbers outside 0..127 never complete a learn";
    EXPECT_EQ (map.completeLearn (74), SynthParameter::cutoff);
    EXPECT_FALSE (gMidiLearnActive.load());
    // Once one controller has completed the learn, later numbers find nothing armed.
    EXPECT_EQ (map.completeLearn (75), -1) << "one controller per learn";

    EXPECT_EQ (map.getParameter (74), -1) << "the map itself changes on the message thread";
    EXPECT_EQ (map.getBoundParameter (74), SynthParameter::cutoff);

    RecordingHandler handler (map);
    map.setLearnCompletionHandler (&handler);
    // Returns true because a completed learn was waiting; the handler then binds it.
    EXPECT_TRUE (map.serviceCompletedLearn());
    EXPECT_EQ (handler.served, juce::StringArray ("74:" + juce::String (SynthParameter::cutoff)));
    EXPECT_EQ (map.getParameter (74), SynthParameter::cutoff);
    // Each completed learn is served only once.
    EXPECT_FALSE (map.serviceCompletedLearn());
    map.removeLearnCompletionHandler (&handler);

    map.setParameter (3, SynthParameter::cutoff);
    EXPECT_EQ (map.findLowestController (SynthParameter::cutoff), 3);
    // clear removes every binding, so the lookup falls back to -1.
    map.clear();
    EXPECT_EQ (map.findLowestController (SynthParameter::cutoff), -1);
}

// A handler that runs the message loop (a dialog telling that the learn could not be saved) lets the
// timer that serves learns fire again: the learn being applied is not applied a second time.
TEST (MidiControllerMap, ALearnIsAppliedOnceWhenItsHandlerLetsTheServiceRunAgain)
{
    MidiControllerMap map;
    RecordingHandler handler (map);
    map.setLearnCompletionHandler (&handler);

    bool servedAgain = true, nested = false;
    handler.whileApplying = [&]
    {
        // std::exchange sets nested and returns its old value, so the service is re-entered only
        // once even if it calls the handler again.
        if (! std::exchange (nested, true))
            servedAgain = map.serviceCompletedLearn();
    };

    map.startLearn (SynthParameter::res);
    ASSERT_EQ (map.completeLearn (21), SynthParameter::res);
    EXPECT_TRUE (map.serviceCompletedLearn());

    // The nested call found nothing pending, because the learn being applied already counts as
    // served.
    EXPECT_FALSE (servedAgain);
    EXPECT_EQ (handler.served, juce::StringArray ("21:" + juce::String (SynthParameter::res)));
    EXPECT_FALSE (map.serviceCompletedLearn()) << "served";

    // A handler that is gone is never called; another's removal leaves the current one.
    RecordingHandler other (map);
    // Removing a handler that was never registered does not unregister the current one.
    map.removeLearnCompletionHandler (&other);
    map.startLearn (SynthParameter::cutoff);
    ASSERT_EQ (map.completeLearn (74), SynthParameter::cutoff);
    EXPECT_TRUE (map.serviceCompletedLearn());
    EXPECT_EQ (handler.served.size(), 2);

    // With no handler registered, the service still completes the learn, but nothing is recorded.
    map.removeLearnCompletionHandler (&handler);
    map.startLearn (SynthParameter::fm);
    ASSERT_EQ (map.completeLearn (75), SynthParameter::fm);
    EXPECT_TRUE (map.serviceCompletedLearn());
    EXPECT_EQ (handler.served.size(), 2);
    EXPECT_EQ (map.getParameter (75), SynthParameter::fm) << "bound in the map alone";
}
