#include "shell/ProgramMidiAssignments.h"
#include "synthpanel/SynthComponent.h"

#include "controls/ComboImageBox.h"
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "engine/MidiControllerMap.h"
#include "shell/SettingsFile.h"
#include "support/TestSupport.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/SynthPanelLayout.h"

using P = SynthParameter;

namespace
{
class SynthComponentTest : public WithProgramLook
{
protected:
    RecordingSynthOwner owner;
    InMemoryMidiMap midiMap;
    SynthComponent panel { &owner, &midiMap };

    const RecordingSynthOwner::Change* lastChangeOf (int index) const
    {
        for (auto it = owner.changes.rbegin(); it != owner.changes.rend(); ++it)
            if (it->index == index)
                return &*it;

        return nullptr;
    }

    PresetValues targetOf (std::initializer_list<std::pair<int, float>> entries)
    {
        PresetValues values {};

        for (auto [index, value] : entries)
            values[(size_t) index] = value;

        return values;
    }
};

/** Answers "active" for every parameter and remembers the patches it was given. */
class EveryParameterMatters : public PatchGraderInterface
{
public:
    void setPatchValues (const float* hidden, const float* user) override
    {
        std::copy (hidden, hidden + kParameterCount, hiddenValues.begin());
        std::copy (user, user + kParameterCount, userValues.begin());
    }

    bool isParameterActive (int index, bool) override { return index != inactiveIndex; }

    PresetValues hiddenValues {}, userValues {};
    int inactiveIndex = -1;
};
} // namespace

TEST_F (SynthComponentTest, BuildsEveryControlAndLabelInCreationOrder)
{
    ASSERT_EQ (panel.getNumChildComponents(), 148);
    const auto& order = SynthPanelLayout::getCreationOrder();

    for (int i = 0; i < panel.getNumChildComponents(); ++i)
        EXPECT_EQ (panel.getChildComponent (i)->getName(), order[i]) << "child " << i;

    EXPECT_EQ (panel.getSliders().size(), 43u);
    EXPECT_EQ (panel.getComboBoxes().size(), 12u);
    EXPECT_EQ (panel.getButtons().size(), 13u);
    EXPECT_EQ (panel.getSectionTitles().size(), 15u);
    EXPECT_EQ (panel.getName(), "SynthComponent");
    EXPECT_EQ (midiMap.loads, 1);

    for (auto* button : panel.getButtons())
        EXPECT_EQ (button->getToggleState(), button->parameterIndex == P::lfoMono) << button->getName();

    for (int index = 0; index < kParameterCount; ++index)
    {
        auto* control = panel.findSliderForParameter (index) != nullptr ? (juce::Component*) panel.findSliderForParameter (index)
                      : panel.findComboBoxForParameter (index) != nullptr ? (juce::Component*) panel.findComboBoxForParameter (index)
                                                                          : (juce::Component*) panel.findButtonForParameter (index);
        if (index == P::osc1Semi)
        {
            EXPECT_EQ (control, nullptr);
        }
        else
        {
            ASSERT_NE (control, nullptr) << index;
        }
    }
}

TEST_F (SynthComponentTest, LaysOutControlsAtTheirFixedPlaces)
{
    EXPECT_TRUE (panel.findButtonForParameter (P::lfoSync)->getBounds().isEmpty());
    EXPECT_TRUE (panel.findLabel ("lfoSyncLabel")->getBounds().isEmpty());
    EXPECT_EQ (panel.findButtonForParameter (P::lfoTrig)->getBounds(), juce::Rectangle<int> (607, 55, 17, 19));
    EXPECT_EQ (panel.findLabel ("lfoTrigLabel")->getBounds(), juce::Rectangle<int> (601, 72, 36, 8));
    EXPECT_EQ (panel.findLabel ("keyLabel")->getBounds(), juce::Rectangle<int> (343, 50, 26, 8));

    for (auto index : { P::key, P::mwAmt, P::velAmt })
        EXPECT_EQ (panel.findSliderForParameter (index)->getBounds().getWidth(), 33);

    for (auto* slider : panel.getSliders())
    {
        const auto& spec = *SynthPanelLayout::findControl (slider->parameterIndex);
        EXPECT_EQ (slider->getBounds(), spec.bounds) << slider->getName();

        if (slider->getSliderStyle() == juce::Slider::LinearVertical)
        {
            EXPECT_FALSE (slider->getSliderSnapsToMousePosition());
        }
    }

    for (auto* box : panel.getComboBoxes())
        EXPECT_EQ (box->getBounds(), SynthPanelLayout::findControl (box->parameterIndex)->bounds) << box->getName();

    auto* title = panel.findLabel ("filterLabel");
    EXPECT_EQ (title->getFont().getHeight(), 15.0f);
    EXPECT_EQ (title->findColour (juce::Label::textColourId), juce::Colour (0xff393939));
}

// Every control's listener sends its own parameter, in panel units, and records it as the user's value.
TEST_F (SynthComponentTest, EveryControlSendsItsParameter)
{
    for (const auto& spec : SynthPanelLayout::getControls())
    {
        owner.changes.clear();
        float expected = 0.0f;

        if (auto* slider = panel.findSliderForParameter (spec.index))
        {
            const auto target = (double) spec.steps.back() != slider->getValue() ? spec.steps.back() : spec.steps.front();
            slider->setValue (target, juce::sendNotificationSync);
            expected = (float) slider->getValue();
            EXPECT_NEAR (expected, target, kParameterRanges[(size_t) spec.index].interval) << slider->getName();
        }
        else if (auto* box = panel.findComboBoxForParameter (spec.index))
        {
            expected = (float) spec.items.back().id;

            if (spec.index == P::voiceCount)
            {
                panel.findButtonForParameter (P::poly)->setToggleState (true, juce::sendNotification);
                pumpMessagesFor (20);
                owner.changes.clear();
            }

            box->setSelectedId ((int) expected, juce::sendNotificationSync);
        }
        else if (auto* button = panel.findButtonForParameter (spec.index))
        {
            const bool on = ! button->getToggleState();
            button->setToggleState (on, juce::sendNotification);
            expected = on ? 1.0f : 0.0f;
        }

        const auto* change = lastChangeOf (spec.index);
        ASSERT_NE (change, nullptr) << kParameterIds[(size_t) spec.index];
        EXPECT_EQ (change->value, expected) << kParameterIds[(size_t) spec.index];
        EXPECT_EQ (panel.currentValues[(size_t) spec.index], expected) << kParameterIds[(size_t) spec.index];
    }
}

TEST_F (SynthComponentTest, KnobsSnapToTheirNotchesOnlyWhileDragging)
{
    auto* key = panel.findSliderForParameter (P::key);   // steps 0, 0.25, 0.5, 1
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.374, juce::Slider::absoluteDrag), 0.25f);
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.376, juce::Slider::absoluteDrag), 0.5f);
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.375, juce::Slider::absoluteDrag), 0.25f);
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.3, juce::Slider::notDragging), 0.3f);

    panel.setKnobNotches (false);
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.374, juce::Slider::absoluteDrag), 0.374f);
    EXPECT_EQ (key->getMouseDragSensitivity(), 250);
    EXPECT_EQ (panel.findSliderForParameter (P::aAmpEnv)->getMouseDragSensitivity(), 50);

    panel.setKnobNotches (true);
    EXPECT_EQ (key->getMouseDragSensitivity(), 125);
}

TEST_F (SynthComponentTest, SlidersReturnToTheirDefaultOnDoubleClick)
{
    for (auto index : { P::mainVol, P::cutoff })
    {
        auto* slider = panel.findSliderForParameter (index);
        EXPECT_TRUE (slider->isDoubleClickReturnEnabled());
        EXPECT_FLOAT_EQ ((float) slider->getDoubleClickReturnValue(), kParameterRanges[(size_t) index].defaultValue);
    }
}

TEST_F (SynthComponentTest, VoiceModesKeepTheVoiceCountInStep)
{
    auto* voiceCount = panel.findComboBoxForParameter (P::voiceCount);
    auto* mono = panel.findButtonForParameter (P::mono);
    auto* poly = panel.findButtonForParameter (P::poly);

    mono->setToggleState (true, juce::sendNotification);
    pumpMessagesFor (20);   // the box tells its listeners on the next message-loop pass
    EXPECT_EQ (voiceCount->getSelectedId(), 1);
    EXPECT_FALSE (voiceCount->isItemEnabled (3));
    ASSERT_NE (lastChangeOf (P::voiceCount), nullptr);
    EXPECT_EQ (lastChangeOf (P::voiceCount)->value, 1.0f);

    poly->setToggleState (true, juce::sendNotification);
    panel.updateRadioButtons (poly);
    pumpMessagesFor (20);
    EXPECT_FALSE (mono->getToggleState());
    EXPECT_EQ (voiceCount->getSelectedId(), 2);   // restores the count last chosen in poly mode (2 at first)
    EXPECT_FALSE (voiceCount->isItemEnabled (1));
    ASSERT_NE (lastChangeOf (P::mono), nullptr);
    EXPECT_EQ (lastChangeOf (P::mono)->value, 0.0f);

    voiceCount->setSelectedId (5, juce::sendNotificationSync);
    mono->setToggleState (true, juce::sendNotification);
    pumpMessagesFor (20);
    poly->setToggleState (true, juce::sendNotification);
    pumpMessagesFor (20);
    EXPECT_EQ (voiceCount->getSelectedId(), 5);
}

TEST_F (SynthComponentTest, LfoModeButtonsActAsOneSwitch)
{
    auto* lfoMono = panel.findButtonForParameter (P::lfoMono);
    auto* lfoPoly = panel.findButtonForParameter (P::lfoPoly);

    lfoPoly->setToggleState (true, juce::sendNotification);
    panel.updateRadioButtons (lfoPoly);

    EXPECT_TRUE (lfoPoly->getToggleState());
    EXPECT_FALSE (lfoMono->getToggleState());
    EXPECT_TRUE (lfoMono->getNormalImage() == panel.buttonImages[3]) << "shows its plain off picture";
    ASSERT_NE (lastChangeOf (P::lfoPoly), nullptr);
    EXPECT_EQ (lastChangeOf (P::lfoPoly)->value, 1.0f);
}

TEST_F (SynthComponentTest, CompareModeMarksControlsRightOrWrong)
{
    panel.targetValues = targetOf ({ { P::sync, 1 }, { P::osc1Wave, 1 }, { P::poly, 1 }, { P::voiceCount, 3 },
                                     { P::cutoff, 0.96f }, { P::fEnvAmt, 0.25f }, { P::osc1PW, 0.5f }, { P::res, 0.369f } });
    panel.compareMode = true;

    auto* osc1Wave = panel.findComboBoxForParameter (P::osc1Wave);
    osc1Wave->setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (osc1Wave->markState, 1) << "any wave is right while sync is on";

    struct SliderCase { int index; float value; int mark; };

    for (const auto& c : { SliderCase { P::fEnvAmt, 0.5f, 1 }, SliderCase { P::fEnvAmt, 0.1f, 2 },
                           SliderCase { P::osc1PW, 0.46f, 1 }, SliderCase { P::osc1PW, 0.44f, 2 },
                           SliderCase { P::res, 0.369f, 1 }, SliderCase { P::res, 0.633f, 2 } })
    {
        auto* slider = panel.findSliderForParameter (c.index);
        slider->setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (slider->markState, c.mark) << slider->getName() << " at " << c.value;
    }

    auto* voiceCount = panel.findComboBoxForParameter (P::voiceCount);
    panel.findButtonForParameter (P::poly)->setToggleState (true, juce::sendNotification);
    pumpMessagesFor (20);

    for (auto [count, mark] : { std::pair<int, int> { 4, 1 }, { 6, 1 }, { 2, 2 } })
    {
        voiceCount->setSelectedId (count, juce::sendNotificationSync);
        EXPECT_EQ (voiceCount->markState, mark) << "voice count " << count;
    }

    auto* ring = panel.findButtonForParameter (P::ring);
    ring->setToggleState (true, juce::sendNotification);
    EXPECT_EQ (ring->markState, 2);

    auto* mono = panel.findButtonForParameter (P::mono);
    EXPECT_EQ (mono->markState, panel.findButtonForParameter (P::poly)->markState) << "the voice modes share their mark";
}

TEST_F (SynthComponentTest, OutsideCompareModeAKnobShowsValuesJudgedWrongBefore)
{
    auto* cutoff = panel.findSliderForParameter (P::cutoff);
    cutoff->addWrongValue (0.5f);
    cutoff->setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (cutoff->markState, 2);
    cutoff->setValue (0.58, juce::sendNotificationSync);
    EXPECT_EQ (cutoff->markState, 0);
}

TEST_F (SynthComponentTest, CompareAllWithTargetMarksOnlyWhatDiffersAndMatters)
{
    EveryParameterMatters grader;
    grader.inactiveIndex = P::noise;
    PresetValues user {};
    user[P::cutoff] = 0.5f;
    user[P::noise] = 0.0f;
    user[P::voiceCount] = 4;
    user[P::poly] = 1;
    panel.applyValues (user.data());
    panel.setCurrentValues (user.data());
    panel.targetValues = targetOf ({ { P::cutoff, 0.96f }, { P::noise, -82 }, { P::voiceCount, 3 }, { P::poly, 1 } });

    panel.compareAllWithTarget (grader);

    EXPECT_EQ (grader.hiddenValues[P::cutoff], 0.96f);
    EXPECT_EQ (grader.userValues[P::cutoff], 0.5f);
    EXPECT_EQ (panel.findSliderForParameter (P::cutoff)->markState, 2);
    EXPECT_TRUE (panel.findSliderForParameter (P::cutoff)->containsWrongValue (0.5f));
    EXPECT_EQ (panel.findSliderForParameter (P::noise)->markState, 0) << "inactive in the hidden patch";
    EXPECT_EQ (panel.findComboBoxForParameter (P::voiceCount)->markState, 0) << "4 voices cover a target of 3";

    panel.targetValues[P::voiceCount] = 1;
    panel.compareAllWithTarget (grader);
    EXPECT_EQ (panel.findComboBoxForParameter (P::voiceCount)->markState, 2);

    panel.clearMarks();
    EXPECT_EQ (panel.findSliderForParameter (P::cutoff)->markState, 0);
    panel.clearWrongValues();
    EXPECT_FALSE (panel.findSliderForParameter (P::cutoff)->containsWrongValue (0.5f));
}

TEST_F (SynthComponentTest, ApplyValuesSetsControlsWithoutTellingAnybody)
{
    PresetValues values {};
    values[P::cutoff] = 0.5f;
    values[P::mono] = 1;
    values[P::lfoPoly] = 1;
    values[P::filterType] = 3;
    values[P::osc1Semi] = 7;
    panel.applyValues (values.data());

    EXPECT_TRUE (owner.changes.empty());
    EXPECT_FLOAT_EQ ((float) panel.findSliderForParameter (P::cutoff)->getValue(), 0.5f);
    EXPECT_TRUE (panel.findButtonForParameter (P::mono)->getToggleState());
    EXPECT_TRUE (panel.findButtonForParameter (P::lfoPoly)->getToggleState());
    EXPECT_FALSE (panel.findButtonForParameter (P::lfoMono)->getToggleState());
    EXPECT_EQ (panel.findComboBoxForParameter (P::filterType)->getSelectedId(), 3);

    PresetValues reported {};
    reported[P::osc1Semi] = 42;
    panel.getCurrentValues (reported.data());
    EXPECT_EQ (reported[P::cutoff], 0.0f) << "applyValues alone is not the user's patch";
    EXPECT_EQ (reported[P::osc1Semi], 42.0f);
}

TEST_F (SynthComponentTest, LessonFeaturesShowHideLockAndRebuildMenus)
{
    juce::XmlElement features ("features");
    features.setAttribute ("cutoff", 1);
    features.setAttribute ("res", 2);
    features.setAttribute ("filterLabel", 1);
    features.setAttribute ("osc1Wave", 1);
    features.setAttribute ("osc1Sine", 1);
    features.setAttribute ("mwDest", 0);
    std::array<int, kParameterCount> flags {};

    panel.buildComboBoxOptions (&features, flags.data());
    panel.applyLessonFeatureLocks (&features);

    auto* cutoff = panel.findSliderForParameter (P::cutoff);
    auto* res = panel.findSliderForParameter (P::res);
    auto* noise = panel.findSliderForParameter (P::noise);
    EXPECT_TRUE (cutoff->isVisible());
    EXPECT_EQ (flags[P::cutoff], 1);
    EXPECT_FALSE (noise->isVisible());
    EXPECT_FALSE (panel.findLabel ("noiseLabel")->isVisible());
    EXPECT_EQ (noise->lockState, 2);
    EXPECT_EQ (flags[P::noise], 0);
    EXPECT_TRUE (res->isVisible());
    EXPECT_FALSE (res->isEnabled());
    EXPECT_FLOAT_EQ (res->getAlpha(), 0.2f);
    EXPECT_EQ (res->lockState, 2);
    EXPECT_TRUE (panel.findLabel ("filterLabel")->isVisible());
    EXPECT_FALSE (panel.findLabel ("osc1Label")->isVisible());

    auto* osc1Wave = panel.findComboBoxForParameter (P::osc1Wave);
    EXPECT_EQ (osc1Wave->getNumItems(), 3) << "saw, pulse and sine";
    auto* mwDest = panel.findComboBoxForParameter (P::mwDest);
    EXPECT_EQ (mwDest->getNumItems(), 1) << "present with 0 still rebuilds: only OFF";
    EXPECT_EQ (panel.findComboBoxForParameter (P::lfoWave)->getNumItems(), 4) << "not rebuilt without its attribute";

    const auto attackSteps = panel.getKnobSteps (P::aAmpEnv);
    EXPECT_FALSE (attackSteps.contains (2.0f));
    EXPECT_TRUE (attackSteps.contains (0.0f));

    panel.lockControl (P::cutoff);
    EXPECT_EQ (cutoff->lockState, 1);
    EXPECT_FALSE (cutoff->isEnabled());
    panel.lockControl (P::res);
    EXPECT_EQ (res->lockState, 2);
    panel.unlockAllControls();
    EXPECT_EQ (cutoff->lockState, 0);
    EXPECT_TRUE (cutoff->isEnabled());
    EXPECT_EQ (res->lockState, 2);

    // A control hidden by the lesson reports the hidden patch's value.
    panel.targetValues[P::noise] = -11.0f;
    PresetValues values {};
    panel.getCurrentValues (values.data());
    EXPECT_EQ (values[P::noise], -11.0f);
}

TEST_F (SynthComponentTest, HiddenPatchViewFreezesTheFreeKnobs)
{
    panel.targetValues[P::cutoff] = 0.25f;
    panel.currentValues[P::cutoff] = 0.75f;
    panel.showHiddenPatchSliders();
    auto* cutoff = panel.findSliderForParameter (P::cutoff);
    EXPECT_FALSE (cutoff->dragEnabled);
    EXPECT_EQ (cutoff->restValue, 0.25f);
    panel.showUserPatchSliders();
    EXPECT_TRUE (cutoff->dragEnabled);
    EXPECT_EQ (cutoff->restValue, 0.75f);
}

TEST_F (SynthComponentTest, MidiControllersMoveTheirBoundControlsOnTheMessageThread)
{
    midiMap.map[74] = P::cutoff;
    midiMap.map[20] = P::ring;
    midiMap.map[21] = P::poly;

    EXPECT_TRUE (panel.isControlAvailableForController (74));
    EXPECT_FALSE (panel.isControlAvailableForController (75));

    panel.handleMidiController (74, 127);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return lastChangeOf (P::cutoff) != nullptr; }));
    EXPECT_FLOAT_EQ (lastChangeOf (P::cutoff)->value, 0.96f);

    for (auto [value, on] : { std::pair<int, bool> { 65, true }, { 64, false } })
    {
        panel.handleMidiController (20, value);
        pumpMessagesFor (50);
        EXPECT_EQ (panel.findButtonForParameter (P::ring)->getToggleState(), on) << value;
    }

    panel.handleMidiController (21, 0);
    pumpMessagesFor (50);
    EXPECT_TRUE (panel.findButtonForParameter (P::poly)->getToggleState()) << "any value switches a voice mode on";

    // Nothing moves while the hidden patch is shown, but a pending learn still completes.
    panel.showingHiddenPatch = 1;
    midiMap.startLearn (P::res);
    owner.changes.clear();
    panel.handleMidiController (74, 10);
    pumpMessagesFor (50);
    EXPECT_TRUE (owner.changes.empty());
    EXPECT_EQ (midiMap.map[74], P::res);
    EXPECT_EQ (midiMap.getLearnParameter(), -1);
    EXPECT_FALSE (midiMap.isParameterAssigned (P::cutoff));

    // A locked control is not moved.
    panel.showingHiddenPatch = 0;
    panel.lockControl (P::res);
    EXPECT_FALSE (panel.isControlAvailableForController (74));
}

TEST_F (SynthComponentTest, PresetXmlHoldsOneAttributePerControl)
{
    panel.findComboBoxForParameter (P::pbRange)->setSelectedId (13, juce::dontSendNotification);   // item "12"
    panel.findButtonForParameter (P::ring)->setToggleState (true, juce::dontSendNotification);
    const auto xml = panel.createPresetXml();

    EXPECT_EQ (xml->getTagName(), "Vornix");
    EXPECT_EQ (xml->getNumAttributes(), 68);
    EXPECT_EQ (xml->getStringAttribute ("pbRange"), "13");
    EXPECT_EQ (xml->getStringAttribute ("ring"), "1");
    EXPECT_EQ (xml->getStringAttribute ("sync"), "0");
    EXPECT_EQ (xml->getAttributeName (0), "osc1Fine");
    EXPECT_FALSE (xml->hasAttribute ("osc1Semi"));
}

namespace
{
/** A panel on the program's own controller map, with a settings file in a temporary home. */
class SynthComponentProgramMapTest : public WithProgramLook
{
protected:
    SynthComponentProgramMapTest()
    {
        gMidiControllerMap.clear();
        gMidiLearnActive = false;
        gMidiLearnParameter = -1;
        ensureSettingsDocument();
    }

    ~SynthComponentProgramMapTest() override
    {
        gMidiControllerMap.clear();
        gMidiLearnActive = false;
    }

    juce::String storedControllerFor (const char* parameterId) const
    {
        const auto root = juce::parseXML (gSettingsFile);

        if (root == nullptr || root->getChildByName ("midiAssignments") == nullptr)
            return {};

        return root->getChildByName ("midiAssignments")->getStringAttribute (parameterId);
    }

    ScopedTemporaryHome home;
    SettingsHolder settings { getDefaultSettingsFile() };
    RecordingSynthOwner owner;
    ProgramMidiAssignments programMap;   // what the shell gives every synth host's panel
};
} // namespace

TEST_F (SynthComponentProgramMapTest, LearningAControllerBindsStoresAndMovesTheControl)
{
    SynthComponent panel (&owner, &programMap);
    panel.startMidiLearn (P::cutoff);
    panel.handleMidiController (74, 127);

    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! owner.changes.empty(); }));
    EXPECT_EQ (gMidiControllerMap.getParameter (74), (int) P::cutoff);
    EXPECT_TRUE (panel.isMidiAssigned (P::cutoff));
    EXPECT_EQ (storedControllerFor ("cutoff"), "74");
    EXPECT_FLOAT_EQ (panel.currentValues[P::cutoff], 0.96f) << "the learning message moves the knob too";

    // Learning 74 for res takes it from cutoff.
    panel.startMidiLearn (P::res);
    panel.handleMidiController (74, 0);
    pumpMessagesFor (50);
    EXPECT_EQ (gMidiControllerMap.getParameter (74), (int) P::res);
    EXPECT_EQ (storedControllerFor ("cutoff"), "");
    EXPECT_EQ (storedControllerFor ("res"), "74");

    panel.removeMidiAssignment (P::res);
    EXPECT_FALSE (panel.isMidiAssigned (P::res));
    EXPECT_EQ (storedControllerFor ("res"), "");

    // A later panel reads the stored bindings again.
    panel.startMidiLearn (P::noise);
    panel.handleMidiController (20, 64);
    pumpMessagesFor (50);
    gMidiControllerMap.clear();
    SynthComponent nextPanel (&owner, &programMap);
    EXPECT_EQ (gMidiControllerMap.getParameter (20), (int) P::noise);
}

using SynthComponentRealInputTest = SynthComponentTest;

// In the hidden-patch view a frozen knob ignores a double click, an Alt-click and the mouse
// wheel: none of them may change the hidden patch's sound.
TEST_F (SynthComponentRealInputTest, FrozenKnobIgnoresEveryGestureThatWouldChangeIt)
{
    auto* cutoff = panel.findSliderForParameter (P::cutoff);
    panel.targetValues[P::cutoff] = 0.25f;
    cutoff->setValue (0.25, juce::dontSendNotification);
    panel.showHiddenPatchSliders();
    owner.changes.clear();

    panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    panel.setTopLeftPosition (50, 50);
    panel.setVisible (true);
    panel.toFront (false);
    pumpMessagesFor (200);
    const auto window = juce::String ((juce::pointer_sized_int) panel.getWindowHandle());
    const auto centre = cutoff->getBounds().getCentre();
    const auto x = juce::String (centre.x), y = juce::String (centre.y);

    const std::vector<juce::StringArray> gestures {
        { "mousemove", "--window", window, x, y, "click", "--repeat", "2", "--delay", "60", "1" },
        { "mousemove", "--window", window, x, y, "keydown", "alt", "click", "1", "keyup", "alt" },
        { "mousemove", "--window", window, x, y, "click", "--repeat", "3", "4" },
    };

    for (const auto& gesture : gestures)
    {
        ASSERT_TRUE (typeOnDisplay (gesture));
        pumpMessagesFor (200);
        EXPECT_FLOAT_EQ ((float) cutoff->getValue(), 0.25f) << gesture.joinIntoString (" ");
        EXPECT_EQ (lastChangeOf (P::cutoff), nullptr) << "the engine heard nothing: " << gesture.joinIntoString (" ");
    }

    // Back in the user's view the same double click resets the knob as usual.
    panel.showUserPatchSliders();
    ASSERT_TRUE (typeOnDisplay (gestures[0]));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return lastChangeOf (P::cutoff) != nullptr; }, 2000));
    panel.removeFromDesktop();
}
