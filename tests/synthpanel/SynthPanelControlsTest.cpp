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
    // ASSERT stops the test here, so the loop below reads the creation order only for the 148
    // expected children.
    ASSERT_EQ (panel.getNumChildComponents(), 148);
    const auto& order = SynthPanelLayout::getCreationOrder();

    for (int i = 0; i < panel.getNumChildComponents(); ++i)
        EXPECT_EQ (panel.getChildComponent (i)->getName(), order[i]) << "child " << i;

    // 43 sliders, 12 boxes and 13 buttons make 68 controls, the same number the layout test counts
    // in its design fixture.
    EXPECT_EQ (panel.getSliders().size(), 43u);
    EXPECT_EQ (panel.getComboBoxes().size(), 12u);
    EXPECT_EQ (panel.getButtons().size(), 13u);
    EXPECT_EQ (panel.getSectionTitles().size(), 15u);
    EXPECT_EQ (panel.getName(), "SynthComponent");
    EXPECT_EQ (midiMap.loads, 1);

    // Only the button bound to lfoMono starts switched on; every other button starts off.
    for (auto* button : panel.getButtons())
        EXPECT_EQ (button->getToggleState(), button->parameterIndex == P::lfoMono) << button->getName();

    // Each parameter must reach a slider, a combo box or a button, looked up in that order;
    // osc1Semi is the one parameter with no control.
    for (int index = 0; index < kParameterCount; ++index)
    {
        // The casts to juce::Component* let the three control types share one conditional
        // expression.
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

namespace
{
/** "x y width height" as the layout fixture writes bounds; empty for a place never shown. */
juce::Rectangle<int> boundsFrom (const juce::String& text)
{
    // Splits on single spaces with no quote characters, so "607 55 17 19" gives four tokens.
    const auto numbers = juce::StringArray::fromTokens (text, " ", "");

    // Any other count, an empty attribute included, gives an empty rectangle, which is what a
    // control placed nowhere reports.
    if (numbers.size() != 4)
        return {};

    return { numbers[0].getIntValue(), numbers[1].getIntValue(), numbers[2].getIntValue(), numbers[3].getIntValue() };
}

// Searches only the direct children by component name and returns the first match, or nullptr when
// nothing matches.
juce::Component* findChild (const juce::Component& panel, const juce::String& name)
{
    for (auto* child : panel.getChildren())
        if (child->getName() == name)
            return child;

    return nullptr;
}
} // namespace

// Every control, caption and title stands where the panel's design places it: the numbers come
// from a fixture of their own, not from the table the panel is built from.
TEST_F (SynthComponentTest, LaysOutControlsAtTheirFixedPlaces)
{
    // parseXML gives nullptr for a missing or malformed file, so the ASSERT stops the test before
    // it dereferences the design.
    const auto design = juce::parseXML (getFixturesFolder().getChildFile ("synthpanel/panel-layout.xml"));
    ASSERT_NE (design, nullptr);
    int controls = 0, labels = 0;

    for (const auto* placed : design->getChildWithTagNameIterator ("control"))
    {
        ++controls;
        const auto name = placed->getStringAttribute ("name");
        auto* control = findChild (panel, name);
        ASSERT_NE (control, nullptr) << name;
        EXPECT_EQ (control->getBounds(), boundsFrom (placed->getStringAttribute ("bounds"))) << name;

        // A caption's bounds are checked only for controls whose design entry names one, against
        // its separate captionBounds attribute.
        if (placed->hasAttribute ("caption"))
        {
            const auto captionName = placed->getStringAttribute ("caption");
            auto* caption = panel.findLabel (captionName);
            ASSERT_NE (caption, nullptr) << captionName;
            EXPECT_EQ (caption->getBounds(), boundsFrom (placed->getStringAttribute ("captionBounds"))) << captionName;
        }
    }

    for (const auto* placed : design->getChildWithTagNameIterator ("label"))
    {
        ++labels;
        const auto name = placed->getStringAttribute ("name");
        auto* label = panel.findLabel (name);
        ASSERT_NE (label, nullptr) << name;
        EXPECT_EQ (label->getBounds(), boundsFrom (placed->getStringAttribute ("bounds"))) << name;
    }

    // The counts keep the loops from passing with nothing checked if entries vanish from the
    // design fixture.
    EXPECT_EQ (controls, 68);
    EXPECT_EQ (labels, 17);

    // The LFO sync button and its caption exist but get empty bounds, while the trig button takes
    // a real place.
    EXPECT_TRUE (panel.findButtonForParameter (P::lfoSync)->getBounds().isEmpty());
    EXPECT_TRUE (panel.findLabel ("lfoSyncLabel")->getBounds().isEmpty());
    EXPECT_EQ (panel.findButtonForParameter (P::lfoTrig)->getBounds(), juce::Rectangle<int> (607, 55, 17, 19));
    EXPECT_EQ (panel.findLabel ("lfoTrigLabel")->getBounds(), juce::Rectangle<int> (601, 72, 36, 8));
    EXPECT_EQ (panel.findLabel ("keyLabel")->getBounds(), juce::Rectangle<int> (343, 50, 26, 8));

    for (auto index : { P::key, P::mwAmt, P::velAmt })
        EXPECT_EQ (panel.findSliderForParameter (index)->getBounds().getWidth(), 33);

    // Only vertical linear sliders must not jump to the clicked position; sliders of other styles
    // are not checked.
    for (auto* slider : panel.getSliders())
    {
        if (slider->getSliderStyle() == juce::Slider::LinearVertical)
        {
            EXPECT_FALSE (slider->getSliderSnapsToMousePosition()) << slider->getName();
        }
    }

    auto* title = panel.findLabel ("filterLabel");
    EXPECT_EQ (title->getFont().getHeight(), 15.0f);
    EXPECT_EQ (title->findColour (juce::Label::textColourId), juce::Colour (0xff393939));
}

TEST_F (SynthComponentTest, KnobsSnapToTheirNotchesOnlyWhileDragging)
{
    // 0.375 lies exactly halfway between the notches 0.25 and 0.5, and the tie goes to the lower
    // one.
    auto* key = panel.findSliderForParameter (P::key);   // steps 0, 0.25, 0.5, 1
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.374, juce::Slider::absoluteDrag), 0.25f);
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.376, juce::Slider::absoluteDrag), 0.5f);
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.375, juce::Slider::absoluteDrag), 0.25f);
    // Outside a drag, the value passes through without snapping.
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.3, juce::Slider::notDragging), 0.3f);

    panel.setKnobNotches (false);
    EXPECT_FLOAT_EQ ((float) key->snapValue (0.374, juce::Slider::absoluteDrag), 0.374f);
    // With notches off, the key knob's drag sensitivity is 250 while the aAmpEnv knob's is 50.
    EXPECT_EQ (key->getMouseDragSensitivity(), 250);
    EXPECT_EQ (panel.findSliderForParameter (P::aAmpEnv)->getMouseDragSensitivity(), 50);

    panel.setKnobNotches (true);
    // Turning notches back on halves the key knob's sensitivity, from 250 to 125.
    EXPECT_EQ (key->getMouseDragSensitivity(), 125);
}

TEST_F (SynthComponentTest, SlidersReturnToTheirDefaultOnDoubleClick)
{
    for (auto index : { P::mainVol, P::cutoff })
    {
        auto* slider = panel.findSliderForParameter (index);
        EXPECT_TRUE (slider->isDoubleClickReturnEnabled());
        // The double-click value is the parameter's default taken from kParameterRanges, indexed
        // by the parameter.
        EXPECT_FLOAT_EQ ((float) slider->getDoubleClickReturnValue(), kParameterRanges[(size_t) index].defaultValue);
    }
}
