// The panel built from its layout table: children, places, knob ranges and notches.

#include "synthpanel/SynthComponentFixture.h"

#include "controls/ComboImageBox.h"
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "support/TestSupport.h"
#include "synthpanel/SynthPanelLayout.h"

using P = SynthParameter;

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
