// The panel as a whole: what its controls send, voice and LFO modes, patches in and out.

#include "synthpanel/SynthComponentFixture.h"

#include "controls/ComboImageBox.h"
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "support/TestSupport.h"
#include "synthpanel/SynthPanelLayout.h"

using P = SynthParameter;

// Every control's listener sends its own parameter, in panel units, and records it as the user's value.
TEST_F (SynthComponentTest, EveryControlSendsItsParameter)
{
    // Each control is moved once: sliders to their last step, or to their first when already at
    // the last, menus to their last item, and buttons to the opposite state.
    for (const auto& spec : SynthPanelLayout::getControls())
    {
        owner.changes.clear();
        float expected = 0.0f;

        if (auto* slider = panel.findSliderForParameter (spec.index))
        {
            // The target is the step that differs from the current value, because setting the same
            // value would not call the listener.
            const auto target = (double) spec.steps.back() != slider->getValue() ? spec.steps.back() : spec.steps.front();
            slider->setValue (target, juce::sendNotificationSync);
            expected = (float) slider->getValue();
            EXPECT_NEAR (expected, target, kParameterRanges[(size_t) spec.index].interval) << slider->getName();
        }
        else if (auto* box = panel.findComboBoxForParameter (spec.index))
        {
            expected = (float) spec.items.back().id;

            // In mono mode the voice count is fixed at one and other items are disabled, so poly
            // is chosen first. The changes that switch causes are then cleared.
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

        // The newest change for this index is used, because one control can set off several
        // changes.
        const auto* change = lastChangeOf (spec.index);
        ASSERT_NE (change, nullptr) << kParameterIds[(size_t) spec.index];
        EXPECT_EQ (change->value, expected) << kParameterIds[(size_t) spec.index];
        // The value sent is also recorded as the user's current value.
        EXPECT_EQ (currentValueOf (panel, spec.index), expected) << kParameterIds[(size_t) spec.index];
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
    // In mono mode, items above one voice are disabled.
    EXPECT_FALSE (voiceCount->isItemEnabled (3));
    ASSERT_NE (lastChangeOf (P::voiceCount), nullptr);
    EXPECT_EQ (lastChangeOf (P::voiceCount)->value, 1.0f);

    poly->setToggleState (true, juce::sendNotification);
    // updateRadioButtons is called directly to switch off the group's other members, and the next
    // line checks that mono goes off.
    panel.updateRadioButtons (poly);
    pumpMessagesFor (20);
    EXPECT_FALSE (mono->getToggleState());
    EXPECT_EQ (voiceCount->getSelectedId(), 2);   // restores the count last chosen in poly mode (2 at first)
    EXPECT_FALSE (voiceCount->isItemEnabled (1));
    ASSERT_NE (lastChangeOf (P::mono), nullptr);
    EXPECT_EQ (lastChangeOf (P::mono)->value, 0.0f);

    // Five voices are chosen in poly mode, and a trip through mono must bring that count back.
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
    // The group update switches lfoMono off when lfoPoly goes on.
    panel.updateRadioButtons (lfoPoly);

    EXPECT_TRUE (lfoPoly->getToggleState());
    EXPECT_FALSE (lfoMono->getToggleState());
    EXPECT_TRUE (lfoMono->getNormalImage() == panel.buttonImages[3]) << "shows its plain off picture";
    ASSERT_NE (lastChangeOf (P::lfoPoly), nullptr);
    EXPECT_EQ (lastChangeOf (P::lfoPoly)->value, 1.0f);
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

    // applyValues sends nothing to the owner.
    EXPECT_TRUE (owner.changes.empty());
    EXPECT_FLOAT_EQ ((float) panel.findSliderForParameter (P::cutoff)->getValue(), 0.5f);
    EXPECT_TRUE (panel.findButtonForParameter (P::mono)->getToggleState());
    EXPECT_TRUE (panel.findButtonForParameter (P::lfoPoly)->getToggleState());
    EXPECT_FALSE (panel.findButtonForParameter (P::lfoMono)->getToggleState());
    EXPECT_EQ (panel.findComboBoxForParameter (P::filterType)->getSelectedId(), 3);

    // osc1Semi is filled in beforehand to show that getCurrentValues leaves that slot alone. It
    // has no attribute in the XML either.
    PresetValues reported {};
    reported[P::osc1Semi] = 42;
    panel.getCurrentValues (reported.data());
    // Values set through applyValues are not recorded as the user's current values.
    EXPECT_EQ (reported[P::cutoff], 0.0f) << "applyValues alone is not the user's patch";
    EXPECT_EQ (reported[P::osc1Semi], 42.0f);
}

TEST_F (SynthComponentTest, PresetXmlHoldsOneAttributePerControl)
{
    panel.findComboBoxForParameter (P::pbRange)->setSelectedId (13, juce::dontSendNotification);   // item "12"
    panel.findButtonForParameter (P::ring)->setToggleState (true, juce::dontSendNotification);
    const auto xml = panel.createPresetXml();

    EXPECT_EQ (xml->getTagName(), "Vornix");
    // The count is one attribute per control, so a parameter without a control, such as osc1Semi,
    // gets none.
    EXPECT_EQ (xml->getNumAttributes(), 68);
    // Menus store their item id, not the item's text.
    EXPECT_EQ (xml->getStringAttribute ("pbRange"), "13");
    EXPECT_EQ (xml->getStringAttribute ("ring"), "1");
    EXPECT_EQ (xml->getStringAttribute ("sync"), "0");
    EXPECT_EQ (xml->getAttributeName (0), "osc1Fine");
    EXPECT_FALSE (xml->hasAttribute ("osc1Semi"));
}
