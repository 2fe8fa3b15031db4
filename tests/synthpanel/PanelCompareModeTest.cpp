// Compare mode: each control change judged against the hidden patch.

#include "synthpanel/SynthComponentFixture.h"

#include "controls/ComboImageBox.h"
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "support/TestSupport.h"
#include "synthpanel/SynthPanelLayout.h"

using P = SynthParameter;
using M = MarkState;

TEST_F (SynthComponentTest, CompareModeMarksControlsRightOrWrong)
{
    // The hidden patch is set before compare mode is turned on, so every later change is judged
    // against it at once.
    const auto hidden = patchOf ({ { P::sync, 1 }, { P::osc1Wave, 1 }, { P::poly, 1 }, { P::voiceCount, 3 },
                                   { P::cutoff, 0.96f }, { P::fEnvAmt, 0.25f }, { P::osc1PW, 0.5f },
                                   { P::res, 0.369f } });
    panel.setTargetValues (hidden.data());
    panel.setCompareMode (true);

    auto* osc1Wave = panel.findComboBoxForParameter (P::osc1Wave);
    osc1Wave->setSelectedId (4, juce::sendNotificationSync);
    // Id 4 differs from the hidden wave of 1, and is still correct while sync is on.
    EXPECT_EQ (osc1Wave->markState, M::correct) << "any wave is right while sync is on";

    struct SliderCase { int index; float value; MarkState mark; };

    // Closeness alone is not the rule. For fEnvAmt against 0.25, the farther 0.5 is correct and
    // 0.1 wrong. For pulse width against 0.5, 0.46 is correct and 0.44 wrong.
    for (const auto& c : { SliderCase { P::fEnvAmt, 0.5f, M::correct }, SliderCase { P::fEnvAmt, 0.1f, M::wrong },
                           SliderCase { P::osc1PW, 0.46f, M::correct }, SliderCase { P::osc1PW, 0.44f, M::wrong },
                           SliderCase { P::res, 0.369f, M::correct }, SliderCase { P::res, 0.633f, M::wrong } })
    {
        auto* slider = panel.findSliderForParameter (c.index);
        slider->setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (slider->markState, c.mark) << slider->getName() << " at " << c.value;
    }

    auto* voiceCount = panel.findComboBoxForParameter (P::voiceCount);
    // The toggle sends its notification asynchronously, so messages are pumped before voice counts
    // are judged.
    panel.findButtonForParameter (P::poly)->setToggleState (true, juce::sendNotification);
    pumpMessagesFor (20);

    // Against a target of 3 voices, 4 and 6 are correct and 2 is wrong.
    for (auto [count, mark] : { std::pair<int, MarkState> { 4, M::correct }, { 6, M::correct }, { 2, M::wrong } })
    {
        voiceCount->setSelectedId (count, juce::sendNotificationSync);
        EXPECT_EQ (voiceCount->markState, mark) << "voice count " << count;
    }

    auto* ring = panel.findButtonForParameter (P::ring);
    ring->setToggleState (true, juce::sendNotification);
    EXPECT_EQ (ring->markState, M::wrong);

    auto* mono = panel.findButtonForParameter (P::mono);
    // Mono has no change of its own, yet its mark must equal poly's.
    EXPECT_EQ (mono->markState, panel.findButtonForParameter (P::poly)->markState) << "the voice modes share their mark";
}

TEST_F (SynthComponentTest, OutsideCompareModeAKnobShowsValuesJudgedWrongBefore)
{
    auto* cutoff = panel.findSliderForParameter (P::cutoff);
    // Outside compare mode, the knob is marked only by values recorded as wrong: 0.5 was recorded
    // and 0.58 was not.
    cutoff->addWrongValue (0.5f);
    cutoff->setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (cutoff->markState, M::wrong);
    cutoff->setValue (0.58, juce::sendNotificationSync);
    EXPECT_EQ (cutoff->markState, M::none);
}
