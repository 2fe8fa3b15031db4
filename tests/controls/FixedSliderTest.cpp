/*
 * Tests for the stepped sliders. FixedSlider snaps drags and MIDI moves onto a list of steps, and
 * its subclasses turn values into display text. The tests build each slider with a step list and a
 * range, then check snapValue, midiToValue, lastMidiValue, smallestStepGap and getTextFromValue.
 * They also check two things that need a message loop or a desktop window: a listener called only
 * after messages are pumped, and the value bubble shown while a knob is dragged.
 */
#include <gtest/gtest.h>
#include <memory>

#include "ControlTestSupport.h"
#include "controls/DBSlider.h"
#include "controls/FineSlider.h"
#include "controls/FixedSlider.h"
#include "controls/MixSlider.h"
#include "controls/OscMixSlider.h"
#include "controls/PWSlider.h"
#include "controls/RhythmSlider.h"
#include "controls/SemiSlider.h"
#include "controls/TimeSlider.h"
#include "controls/ZeroToOneSlider.h"
#include "support/TestSupport.h"

using namespace ControlTestSupport;

namespace
{
    // Every drag case uses absolute dragging; snapValue passes values through unchanged when it is
    // told the slider is not dragging.
    constexpr auto drag = juce::Slider::absoluteDrag;
}

TEST (FixedSlider, DragLandsOnTheNearestStepAndTheMidpointGoesDown)
{
    // The steps are uneven: the gaps are 0.25, 0.25 and then 0.5. A value is rounded to whichever
    // neighbour is closer, whatever the gap.
    FixedSlider knob ("fEnvAmt", { 0.0f, 0.25f, 0.5f, 1.0f });
    knob.setRange (0.0, 1.0);

    struct Case { double attempted; double landed; };
    // Steps 0.25 and 0.5 have their midpoint at 0.375, which lands on the lower step. Steps 0.5
    // and 1.0 have theirs at 0.75, so 0.74 still lands on 0.5. Values outside the steps clamp to
    // the end steps: -0.2 gives 0.0 and 0.8 gives 1.0.
    for (const auto& c : { Case { 0.374, 0.25 }, Case { 0.376, 0.5 }, Case { 0.375, 0.25 }, Case { -0.2, 0.0 },
                           Case { 0.8, 1.0 }, Case { 0.74, 0.5 } })
        EXPECT_DOUBLE_EQ (knob.snapValue (c.attempted, drag), c.landed) << c.attempted;

    EXPECT_DOUBLE_EQ (knob.snapValue (0.3, juce::Slider::notDragging), 0.3);
    knob.setValue (0.3);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.3);

    // With notches off, the step list is ignored and the dragged value is kept as it is.
    knob.notches = false;
    EXPECT_DOUBLE_EQ (knob.snapValue (0.374, drag), 0.374);
}

TEST (FixedSlider, EmptyStepListMovesFreely)
{
    // An empty step list gives smallestStepGap the value -1. MIDI then maps linearly over the
    // range: 64 gives 64/127 × 0.4, about 0.2016.
    DBSlider response ("responseVolumeKnob", {});
    response.setRange (0.0, 0.4, 0.01);
    EXPECT_FLOAT_EQ (response.smallestStepGap, -1.0f);
    EXPECT_DOUBLE_EQ (response.snapValue (0.13, drag), 0.13);
    EXPECT_FLOAT_EQ (response.midiToValue (64), 64.0f / 127.0f * 0.4f);
    EXPECT_FLOAT_EQ (response.midiToValue (0), 0.0f);
}

TEST (FixedSlider, MidiMapsOntoStepsOneStepPerMessageDownwards)
{
    // The cases run in order against one knob. Each expected value depends on the step the
    // previous message left.
    FixedSlider knob ("key", { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f });
    knob.setRange (0.0, 1.0);

    struct Case { int controller; float value; };
    // 100/127 ≈ 0.787 lands on 0.75. Then 30/127 ≈ 0.236 would be nearest 0.25, but a downward
    // move goes one step per message: first 0.5, then 0.25, and then it stays there. Upward moves
    // and controller 0 reach their target step in one message: 127 gives 1.0, 0 gives 0.0, and 64
    // gives 0.5.
    for (const auto& c : { Case { 100, 0.75f }, Case { 30, 0.5f }, Case { 30, 0.25f }, Case { 30, 0.25f },
                           Case { 127, 1.0f }, Case { 0, 0.0f }, Case { 64, 0.5f } })
    {
        EXPECT_FLOAT_EQ (knob.midiToValue (c.controller), c.value) << c.controller;
        EXPECT_FLOAT_EQ (knob.lastMidiValue, c.value);
    }

    knob.notches = false;
    EXPECT_FLOAT_EQ (knob.midiToValue (64), 64.0f / 127.0f);
}

TEST (FixedSlider, MidiEndsGiveFirstAndLastStepWhateverTheSkew)
{
    // A strong skew of 0.3 must not keep controller values 0 and 127 from landing exactly on the
    // first and last steps.
    FixedSlider cutoff ("cutoff", { 0.0f, 0.1f, 0.2f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 0.96f });
    cutoff.setRange (0.0, 0.96);
    cutoff.setSkewFactor (0.3);
    EXPECT_FLOAT_EQ (cutoff.midiToValue (0), 0.0f);
    EXPECT_FLOAT_EQ (cutoff.midiToValue (127), 0.96f);
}

TEST (FixedSlider, MidiMoveNotifiesTheListenersLater)
{
    struct Heard : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override { values.add (s->getValue()); }
        juce::Array<double> values;
    } heard;

    FixedSlider knob ("porta", { 0.0f, 0.5f, 1.0f });
    knob.setRange (0.0, 1.0);
    knob.addListener (&heard);
    // The listener list stays empty right after midiToValue, so the change is delivered later
    // through the message queue. One pump then brings exactly one notification, carrying the new
    // value 1.0.
    knob.midiToValue (127);
    EXPECT_TRUE (heard.values.isEmpty());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return heard.values.size() == 1; }, 2000));
    EXPECT_DOUBLE_EQ (heard.values[0], 1.0);
    knob.removeListener (&heard);
}

TEST (FixedSlider, RemoveStepsNearKeepsTheRest)
{
    // The smallest gap among 0, 1, 2, 3 and 5 is 1.0.
    FixedSlider rate ("lfoRate", { 0.0f, 1.0f, 2.0f, 3.0f, 5.0f });
    EXPECT_FLOAT_EQ (rate.smallestStepGap, 1.0f);
    // A step 0.5 away is removed, a step 1.0 away is kept. So 4.5 removes 5 but keeps 3, and 0.5
    // removes both 0 and 1. smallestStepGap keeps its value from construction afterwards.
    rate.removeStepsNear (2.0f);
    EXPECT_EQ (rate.steps, (std::vector<float> { 0.0f, 1.0f, 3.0f, 5.0f }));
    rate.removeStepsNear (4.5f);
    EXPECT_EQ (rate.steps, (std::vector<float> { 0.0f, 1.0f, 3.0f }));
    rate.removeStepsNear (0.5f);
    EXPECT_EQ (rate.steps, (std::vector<float> { 3.0f }));
    EXPECT_FLOAT_EQ (rate.smallestStepGap, 1.0f);
}

TEST (FixedSlider, ValueTexts)
{
    struct Case { std::function<std::unique_ptr<FixedSlider>()> make; double value; const char* text; };

    // The factory takes a null pointer only for its type. It builds that slider class with steps
    // {0, 1} and range -100 up to the maximum, and returns it as a FixedSlider, so the test calls
    // getTextFromValue through the base class.
    auto make = [] (auto* typeTag, double maximum = 1.0)
    {
        using T = std::remove_pointer_t<decltype (typeTag)>;
        return [maximum] { auto s = std::make_unique<T> ("k", std::vector<float> { 0.0f, 1.0f }); s->setRange (-100.0, maximum); return std::unique_ptr<FixedSlider> (std::move (s)); };
    };

    const Case cases[] = {
        { make ((FixedSlider*) nullptr), 0.5, "0.50" },
        { make ((ZeroToOneSlider*) nullptr, 1.0), 0.25, "0.25" },
        { make ((ZeroToOneSlider*) nullptr, 0.96), 0.48, "0.50" },
        { make ((SemiSlider*) nullptr), 0.0, "0" },
        { make ((SemiSlider*) nullptr), -7.0, "-7" },
        { make ((SemiSlider*) nullptr), 7.0, "7 (5th)" },
        { make ((SemiSlider*) nullptr), 12.0, "12 (1 Oct)" },
        { make ((SemiSlider*) nullptr), 19.0, "19 (1 Oct & 5th)" },
        { make ((SemiSlider*) nullptr), 24.0, "24 (2 Oct)" },
        { make ((SemiSlider*) nullptr), -12.0, "-12" },
        { make ((SemiSlider*) nullptr), 5.0, "5" },
        { make ((FineSlider*) nullptr), 9.0, "9 Cents" },
        { make ((FineSlider*) nullptr), -3.5, "-3.5 Cents" },
        { make ((TimeSlider*) nullptr), 250.7, "250 ms" },
        { make ((DBSlider*) nullptr), -6.0, "-6.00 dB" },
        { make ((MixSlider*) nullptr), 0.25, "Dry 75% - Wet 25%" },
        { make ((MixSlider*) nullptr), 1.0 / 3.0, "Dry 66.6667% - Wet 33.3333%" },
        { make ((OscMixSlider*) nullptr), 0.5, "Osc 1 50% - Osc 2 50%" },
        { make ((RhythmSlider*) nullptr), 0.0, "1 Bar" },
        { make ((RhythmSlider*) nullptr), 3.0, "1/8" },
        { make ((RhythmSlider*) nullptr), 5.0, "1/32" },
        { make ((RhythmSlider*) nullptr), 6.0, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.make()->getTextFromValue (c.value), c.text) << c.text;
}

TEST (PWSlider, ShapeNamesFromTheFloatSteps)
{
    PWSlider pw ("osc1PW", { 0.12f, 0.25f, 0.5f });
    pw.setRange (0.05, 0.5);

    struct Case { float value; const char* withNotches; const char* withoutNotches; };
    // With notches on, only the shape name is shown. With notches off, the value with two decimals
    // comes first. 0.3 matches no named width, so its name is empty and a trailing space remains.
    for (const auto& c : { Case { 0.5f, "Square", "0.50 Square" }, Case { 0.25f, "Medium", "0.25 Medium" },
                           Case { 0.12f, "Thin", "0.12 Thin" }, Case { 0.3f, "", "0.30 " } })
    {
        pw.notches = true;
        EXPECT_EQ (pw.getTextFromValue ((double) c.value), c.withNotches) << c.value;
        pw.notches = false;
        EXPECT_EQ (pw.getTextFromValue ((double) c.value), c.withoutNotches) << c.value;
    }
}

TEST (SemiSlider, BubbleTextOfADraggedKnob)
{
    ScopedSynthLookAndFeel scoped;
    juce::Component window;
    window.setSize (200, 200);
    window.addToDesktop (0);
    window.setVisible (true);

    SemiSlider semi ("osc2Semi", { -12.0f, -7.0f, 0.0f, 7.0f, 12.0f, 19.0f, 24.0f });
    semi.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    semi.setRange (-24.0, 24.0, 1.0);
    // A full drag covers 96 pixels across a range 48 wide. Dragging 15 pixels up from 0 moves
    // about 7.5, and the nearest step to that is 7, not 12.
    semi.setMouseDragSensitivity (96);
    window.addAndMakeVisible (semi);
    semi.setBounds (50, 50, 38, 40);

    const juce::Point<float> centre (19.0f, 20.0f);
    // The mouse calls are made directly on the slider so that its bubble text can be read back.
    // The slider sits in a desktop window because a bubble needs a showing parent.
    semi.mouseDown (mouseEvent (semi, centre));
    EXPECT_EQ (semi.popup->text, "0");
    semi.mouseDrag (mouseEvent (semi, centre.translated (0.0f, -15.0f), juce::ModifierKeys::leftButtonModifier, centre, true));
    EXPECT_EQ (semi.getValue(), 7.0);
    EXPECT_EQ (semi.popup->text, "7 (5th)");
    // Releasing the mouse hides the bubble.
    semi.mouseUp (mouseEvent (semi, centre.translated (0.0f, -15.0f), {}, centre, true));
    EXPECT_FALSE (semi.isPopupShowing());
    window.removeFromDesktop();
}
