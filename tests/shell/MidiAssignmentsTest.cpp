#include "controls/ControlTestSupport.h"
#include "controls/FixedSlider.h"
#include "engine/ProgramMidiControllerMap.h"
#include "engine/SynthAudioSource.h"
#include "engine/SynthParameters.h"
#include "lessons/StandaloneComponent.h"
#include "shell/MidiAssignments.h"
#include "shell/ModalDriver.h"
#include "shell/SettingsFile.h"
#include "shell/ShellTestSupport.h"
#include "support/JackRecorder.h"
#include "support/TestSupport.h"
#include "synthpanel/SynthComponent.h"
#include "synthpanel/SynthHostComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    class MidiAssignmentsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            gMidiControllerMap.clear();
            gMidiLearnActive = false;
            gMidiLearnParameter = -1;
            holder = std::make_unique<SettingsHolder> (getDefaultSettingsFile());
            ensureSettingsDocument();
        }

        void TearDown() override
        {
            holder.reset();
            gMidiControllerMap.clear();
            gMidiLearnActive = false;
        }

        /** The "midiAssignments" element as written to disk. */
        std::unique_ptr<juce::XmlElement> readAssignmentsFromDisk() const
        {
            auto root = juce::parseXML (gSettingsFile);
            if (root == nullptr || root->getChildByName ("midiAssignments") == nullptr)
                return nullptr;
            return std::make_unique<juce::XmlElement> (*root->getChildByName ("midiAssignments"));
        }

        /** A learn as the panel starts it and the audio thread completes it, then served on the message thread. */
        void learn (int parameter, int controller)
        {
            gMidiControllerMap.startLearn (parameter);
            ASSERT_EQ (gMidiControllerMap.completeLearn (controller), parameter);
            ASSERT_TRUE (gMidiControllerMap.serviceCompletedLearn());
        }

        ScopedTemporaryHome home;
        std::unique_ptr<SettingsHolder> holder;
    };
}

TEST_F (MidiAssignmentsTest, LearningWritesTheAssignmentAndMovesAControllerBetweenParameters)
{
    loadMidiAssignments();
    learn (SynthParameter::cutoff, 74);

    auto saved = readAssignmentsFromDisk();
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("cutoff"), "74");
    EXPECT_EQ (gMidiControllerMap.getParameter (74), SynthParameter::cutoff);

    learn (SynthParameter::res, 74);

    saved = readAssignmentsFromDisk();
    EXPECT_FALSE (saved->hasAttribute ("cutoff"));
    EXPECT_EQ (saved->getStringAttribute ("res"), "74");
    EXPECT_EQ (gMidiControllerMap.getParameter (74), SynthParameter::res);
    EXPECT_EQ (gMidiControllerMap.findLowestController (SynthParameter::cutoff), -1);
}

TEST_F (MidiAssignmentsTest, RemovalFreesTheControllerAndStaysRemovedAfterLoad)
{
    loadMidiAssignments();
    learn (SynthParameter::delayMix, 20);
    learn (SynthParameter::reverbMix, 21);

    removeMidiAssignment (SynthParameter::delayMix, true);

    EXPECT_EQ (gMidiControllerMap.getParameter (20), -1);
    EXPECT_FALSE (readAssignmentsFromDisk()->hasAttribute ("delayMix"));

    // A fresh start reads the file again.
    gMidiControllerMap.clear();
    holder.reset();
    holder = std::make_unique<SettingsHolder> (getDefaultSettingsFile());
    loadMidiAssignments();
    EXPECT_EQ (gMidiControllerMap.getParameter (20), -1);
    EXPECT_EQ (gMidiControllerMap.getParameter (21), SynthParameter::reverbMix);

    // Removing a parameter without a controller changes nothing.
    const auto before = gSettingsFile.loadFileAsString();
    removeMidiAssignment (SynthParameter::cutoff, true);
    EXPECT_EQ (gSettingsFile.loadFileAsString(), before);
}

TEST_F (MidiAssignmentsTest, LoadSkipsValuesAndNamesFromOutside)
{
    auto* element = gSettingsXml->createNewChildElement ("midiAssignments");
    element->setAttribute ("cutoff", "74");
    element->setAttribute ("res", "200");        // beyond the 128 controllers
    element->setAttribute ("fm", "-3");
    element->setAttribute ("noise", "abc");
    element->setAttribute ("ring", "12x");
    element->setAttribute ("notAParameter", "30");
    element->setAttribute ("reverbMix", "0");
    element->setAttribute ("delayMix", "127");
    gMidiLearnActive = true;

    loadMidiAssignments();

    int bound = 0;
    for (int c = 0; c < MidiControllerMap::kControllerCount; ++c)
        bound += gMidiControllerMap.getParameter (c) >= 0 ? 1 : 0;

    EXPECT_EQ (bound, 3);
    EXPECT_EQ (gMidiControllerMap.getParameter (74), SynthParameter::cutoff);
    EXPECT_EQ (gMidiControllerMap.getParameter (0), SynthParameter::reverbMix);
    EXPECT_EQ (gMidiControllerMap.getParameter (127), SynthParameter::delayMix);
    EXPECT_FALSE (gMidiLearnActive.load()) << "a load ends a pending learn";
}

TEST_F (MidiAssignmentsTest, LaterBindingOfAControllerInTheFileWins)
{
    auto* element = gSettingsXml->createNewChildElement ("midiAssignments");
    element->setAttribute ("cutoff", "74");
    element->setAttribute ("res", "74");

    loadMidiAssignments();

    EXPECT_EQ (gMidiControllerMap.getParameter (74), SynthParameter::res);
    EXPECT_EQ (gSettingsXml->getChildByName ("midiAssignments")->getStringAttribute ("cutoff"), "74")
        << "loading writes nothing";
}

TEST_F (MidiAssignmentsTest, WithoutSettingsDocumentNothingIsBound)
{
    freeSettings();
    loadMidiAssignments();
    saveMidiAssignment (SynthParameter::cutoff, 1);
    EXPECT_EQ (gMidiControllerMap.getParameter (1), -1);
}

// A student learns controllers on the standalone synthesizer, as at the real program: "MIDI Learn"
// from a knob's menu, then a controller from the MIDI input through the engine.
TEST (MidiAssignmentsOnJack, ALearnThatCannotBeSavedIsToldOnceAndWrittenWithTheNextSave)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());
    ShellFixture shell;
    auto* screen = openStandaloneScreen (shell, recorder);
    ASSERT_NE (screen, nullptr);
    auto* panel = screen->getSynthHost().getSynthComponent();
    auto* source = screen->getSynthHost().getSynthAudioSource();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (source, nullptr);

    ModalDriver driver;
    const auto learnFromInput = [&] (int parameter, int controller)
    {
        auto* knob = panel->findSliderForParameter (parameter);
        if (knob == nullptr)
            return false;

        ControlTestSupport::clickWithMouse (*knob, { 5.0f, 5.0f }, ControlTestSupport::rightButton());
        if (! pumpMessagesUntil ([] { return ControlTestSupport::findOpenMenuWindow() != nullptr; }, 2000))
            return false;

        auto* menu = ControlTestSupport::findOpenMenuWindow();
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        if (! pumpMessagesUntil ([] { return gMidiLearnActive.load(); }, 2000))
            return false;

        auto message = juce::MidiMessage::controllerEvent (1, controller, 100);
        message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
        source->midiCollector.addMessageToQueue (message);
        return pumpMessagesUntil ([=] { return gMidiControllerMap.getParameter (controller) == parameter
                                                && ! gMidiLearnActive.load(); })
               && deliverMessagesPostedSoFar();
    };
    const auto storedOnDisk = [] (const char* parameterId)
    {
        const auto root = juce::parseXML (gSettingsFile);
        const auto* assignments = root != nullptr ? root->getChildByName ("midiAssignments") : nullptr;
        return assignments != nullptr ? assignments->getStringAttribute (parameterId) : juce::String();
    };

    {
        ScopedReadOnlyFolder readOnly (gSettingsFile.getParentDirectory());
        ASSERT_TRUE (readOnly.isReadOnly());

        ASSERT_TRUE (learnFromInput (SynthParameter::cutoff, 74));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! driver.alertTitles.isEmpty(); }));
        ASSERT_TRUE (learnFromInput (SynthParameter::res, 75));

        EXPECT_EQ (driver.alertTitles, juce::StringArray ("Your settings could not be saved"))
            << "one report for a run of failed saves";
        EXPECT_EQ (storedOnDisk ("cutoff"), "");
    }

    // With the folder writable again the next learn writes what the failed ones kept.
    ASSERT_TRUE (learnFromInput (SynthParameter::reverbMix, 76));
    EXPECT_EQ (storedOnDisk ("cutoff"), "74");
    EXPECT_EQ (storedOnDisk ("res"), "75");
    EXPECT_EQ (storedOnDisk ("reverbMix"), "76");
    EXPECT_EQ (driver.alertTitles.size(), 1);
}
