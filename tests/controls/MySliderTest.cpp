/*
 * Tests MySlider and its subclasses by calling their mouse handlers directly with synthetic events
 * on sliders placed in a desktop window. It covers the value bubble and where it sits, frozen
 * dragging and snap-back, alt-click and double-click return, pitch-wheel spring-back, and values
 * set from another thread. It also covers knob faces that follow the mark, tolerant wrong-value
 * lists and the locked look. Drag and release are given the press point as well as the current
 * point, so they are called with the same start point that press used.
 */
#include <gtest/gtest.h>

#include "ControlStatePrinting.h"
#include "ControlTestSupport.h"
#include "controls/DBSlider.h"
#include "controls/MySlider.h"
#include "controls/PBSlider.h"
#include "controls/ZeroToOneSlider.h"
#include "support/TestSupport.h"

using namespace ControlTestSupport;

namespace
{
    // Records every value a listener is told of, in order, so a test can check the last one or
    // that none came.
    struct Heard : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override { values.add (s->getValue()); }
        juce::Array<double> values;
    };

    /** A window holding sliders, as a screen holds its controls. */
    struct Window
    {
        // Putting the content on the desktop gives the sliders a peer, which the bubble tests
        // compare and snapshot.
        Window()
        {
            content.setSize (400, 300);
            content.addToDesktop (0);
            content.setTopLeftPosition (300, 300);
            content.setVisible (true);
        }
        ~Window() { content.removeFromDesktop(); }

        void add (juce::Slider& s, juce::Rectangle<int> bounds)
        {
            content.addAndMakeVisible (s);
            s.setBounds (bounds);
        }

        juce::Component content;
    };

    // With sensitivity 100 a vertical drag of 100 pixels covers the whole range: on 0–1, 50 pixels
    // up from 0.25 gives 0.75.
    void configureKnob (MySlider& s, double min = 0.0, double max = 1.0)
    {
        s.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        s.setRange (min, max);
        s.setMouseDragSensitivity (100);
    }

    void press (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        c.mouseDown (mouseEvent (c, at, mods));
    }

    void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
    {
        // The event is built at the new point, with the press point and true also passed to
        // mouseEvent.
        c.mouseDrag (mouseEvent (c, to, juce::ModifierKeys::leftButtonModifier, from, true));
    }

    void release (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
    {
        // No buttons are held on release, and movement is flagged only when the pointer left the
        // press point, so a release at the same point is a plain click.
        c.mouseUp (mouseEvent (c, to, juce::ModifierKeys(), from, from != to));
    }
}

TEST (MySlider, BubbleShowsValueTextWhileHeldAndFollowsTheDrag)
{
    ScopedSynthLookAndFeel scoped;
    Window window;
    // ZeroToOneSlider is given a list of five values and shows its value as text such as "0.25".
    ZeroToOneSlider knob ("lfoAmt", { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f });
    configureKnob (knob);
    knob.notches = false;
    window.add (knob, { 100, 100, 40, 44 });
    knob.setValue (0.25, juce::dontSendNotification);

    const juce::Point<float> centre (20.0f, 22.0f);
    press (knob, centre);
    ASSERT_TRUE (knob.isPopupShowing());
    EXPECT_EQ (knob.popup->text, "0.25");
    // The bubble shares the knob's peer instead of opening its own window.
    EXPECT_FALSE (knob.popup->isOnDesktop()) << "drawn inside the program's window, not as a window of its own";
    EXPECT_EQ (knob.popup->getPeer(), knob.getPeer());
    bool clicksSelf = true, clicksChildren = true;
    // The bubble must not intercept clicks on itself, so mouse events keep going to the knob
    // underneath.
    knob.popup->getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf);
    {
        // The window's own picture shows the bubble, as the desktop shows it with or without a compositor.
        auto* layer = knob.popup->getParentComponent();
        // The parent layer is drawn with and without the bubble; more than a third of the pixels
        // in the bubble's area must differ for the bubble to count as drawn.
        const auto withBubble = layer->createComponentSnapshot (layer->getLocalBounds());
        knob.popup->setVisible (false);
        const auto without = layer->createComponentSnapshot (layer->getLocalBounds());
        knob.popup->setVisible (true);
        const auto bubble = layer->getLocalArea (knob.popup.get(), knob.popup->getLocalBounds());
        int changed = 0;
        for (int y = bubble.getY(); y < bubble.getBottom(); ++y)
            for (int x = bubble.getX(); x < bubble.getRight(); ++x)
                changed += withBubble.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (changed, bubble.getWidth() * bubble.getHeight() / 3) << "the window draws the bubble";
        saveScreenshot (*layer, "slider-value-bubble");
    }

    // 50 pixels up at sensitivity 100 adds 0.5, taking 0.25 to 0.75, and the bubble text follows.
    drag (knob, centre, centre.translated (0.0f, -50.0f));
    EXPECT_NEAR (knob.getValue(), 0.75, 1e-6);
    EXPECT_EQ (knob.popup->text, "0.75");

    release (knob, centre, centre.translated (0.0f, -50.0f));
    // On release the bubble is hidden and also detached from its parent.
    EXPECT_FALSE (knob.isPopupShowing());
    EXPECT_EQ (knob.popup->getParentComponent(), nullptr);
}

TEST (MySlider, WheelsAndTheResponseKnobShowNoBubble)
{
    ScopedSynthLookAndFeel scoped;
    Window window;

    // Wheels and the response knob show no bubble by name; each is released so the next slider
    // starts clean.
    for (const auto* name : { "pbSlider", "mwSlider", "responseVolumeKnob" })
    {
        MySlider slider (name);
        configureKnob (slider);
        window.add (slider, { 10, 10, 40, 44 });
        press (slider, { 20.0f, 20.0f });
        EXPECT_FALSE (slider.isPopupShowing()) << name;
        release (slider, { 20.0f, 20.0f }, { 20.0f, 20.0f });
    }

    // A disabled slider shows no bubble on press, and neither does one with popupEnabled turned
    // off.
    MySlider disabled ("osc1Semi");
    configureKnob (disabled);
    window.add (disabled, { 10, 10, 40, 44 });
    disabled.setEnabled (false);
    press (disabled, { 20.0f, 20.0f });
    EXPECT_FALSE (disabled.isPopupShowing());

    MySlider silenced ("osc1Semi");
    configureKnob (silenced);
    window.add (silenced, { 10, 10, 40, 44 });
    silenced.popupEnabled = false;
    press (silenced, { 20.0f, 20.0f });
    EXPECT_FALSE (silenced.isPopupShowing());
    release (silenced, { 20.0f, 20.0f }, { 20.0f, 20.0f });
}

TEST (MySlider, BubbleSideDependsOnTheControl)
{
    using B = juce::BubbleComponent;
    // All four sides together means no side is preferred.
    const int any = B::above | B::below | B::left | B::right;

    struct Case { const char* name; int placement; };
    for (const auto& c : { Case { "cutoff", B::right }, Case { "oscMix", B::right }, Case { "sFilEnv", B::right },
                           Case { "res", B::below }, Case { "key", B::below }, Case { "fEnvAmt", B::below },
                           Case { "osc1Semi", any }, Case { "mainVol", any } })
        EXPECT_EQ (MySlider::PopupDisplayComponent::getPlacementFor (c.name), c.placement) << c.name;

    ScopedSynthLookAndFeel scoped;
    Window window;
    MySlider cutoff ("cutoff");
    configureKnob (cutoff);
    window.add (cutoff, { 100, 100, 49, 51 });
    press (cutoff, { 24.0f, 25.0f });
    ASSERT_TRUE (cutoff.isPopupShowing());
    // A right-placed bubble's centre lies past the knob's right edge and within 2 pixels of its
    // vertical centre; "res" mirrors this below.
    EXPECT_GT (cutoff.popup->getScreenBounds().getCentreX(), cutoff.getScreenBounds().getRight());
    EXPECT_NEAR (cutoff.popup->getScreenBounds().getCentreY(), cutoff.getScreenBounds().getCentreY(), 2);
    release (cutoff, { 24.0f, 25.0f }, { 24.0f, 25.0f });

    MySlider res ("res");
    configureKnob (res);
    window.add (res, { 100, 100, 40, 44 });
    press (res, { 20.0f, 22.0f });
    ASSERT_TRUE (res.isPopupShowing());
    EXPECT_GT (res.popup->getScreenBounds().getCentreY(), res.getScreenBounds().getBottom());
    EXPECT_NEAR (res.popup->getScreenBounds().getCentreX(), res.getScreenBounds().getCentreX(), 2);
    release (res, { 20.0f, 22.0f }, { 20.0f, 22.0f });
}

TEST (MySlider, FrozenDraggingStartsNoDragAndSnapsBackWhenARunningDragEnds)
{
    ScopedSynthLookAndFeel scoped;
    Window window;
    MySlider knob ("cutoff");
    configureKnob (knob);
    window.add (knob, { 100, 100, 49, 51 });
    Heard heard;
    knob.addListener (&heard);
    knob.setValue (0.2, juce::dontSendNotification);

    const juce::Point<float> centre (24.0f, 25.0f);
    // With dragging frozen, a full press, drag and release leaves the value at the rest value of
    // 0.2.
    knob.dragEnabled = false;
    knob.restValue = 0.2f;
    press (knob, centre);
    drag (knob, centre, centre.translated (0.0f, -40.0f));
    release (knob, centre, centre.translated (0.0f, -40.0f));
    EXPECT_NEAR (knob.getValue(), 0.2, 1e-6);

    // Dragging is allowed again, so 40 pixels adds 0.4: 0.2 becomes 0.6.
    knob.dragEnabled = true;
    press (knob, centre);
    drag (knob, centre, centre.translated (0.0f, -40.0f));
    EXPECT_NEAR (knob.getValue(), 0.6, 1e-6);
    // Freezing mid-drag with a new rest value makes the release snap to 0.3. This arrives through
    // the message loop, so the test pumps for it, and listeners must hear 0.3 last.
    knob.dragEnabled = false;
    knob.restValue = 0.3f;
    release (knob, centre, centre.translated (0.0f, -40.0f));
    pumpMessagesUntil ([&] { return std::abs (knob.getValue() - 0.3) < 1e-6; }, 2000);
    EXPECT_NEAR (knob.getValue(), 0.3, 1e-6);
    pumpMessagesFor (50);
    ASSERT_FALSE (heard.values.isEmpty());
    EXPECT_NEAR (heard.values.getLast(), 0.3, 1e-6);
    knob.removeListener (&heard);
}

TEST (MySlider, AltClickReturnsToTheDefault)
{
    ScopedSynthLookAndFeel scoped;
    Window window;
    DBSlider mainVol ("mainVol", { -12.0f, -6.0f, -2.0f, 0.0f });
    configureKnob (mainVol, -12.0, 0.0);
    // The return value is -2 and is triggered by alt, so an alt-click at one point must jump from
    // -12 to -2.
    mainVol.setDoubleClickReturnValue (true, -2.0, juce::ModifierKeys::altModifier);
    window.add (mainVol, { 10, 10, 49, 51 });
    mainVol.setValue (-12.0, juce::dontSendNotification);

    press (mainVol, { 24.0f, 25.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    release (mainVol, { 24.0f, 25.0f }, { 24.0f, 25.0f });
    EXPECT_DOUBLE_EQ (mainVol.getValue(), -2.0);

    mainVol.setValue (-12.0, juce::dontSendNotification);
    // A real double click returns to the same value.
    mainVol.mouseDoubleClick (mouseEvent (mainVol, { 24.0f, 25.0f }));
    EXPECT_DOUBLE_EQ (mainVol.getValue(), -2.0);
}

TEST (PBSlider, SpringsBackToCentreAndTellsItsListeners)
{
    ScopedSynthLookAndFeel scoped;
    Window window;
    PBSlider pitch ("pbSlider");
    pitch.setSliderStyle (juce::Slider::LinearVertical);
    // Over 0–16383 the centre is 8192; an 18-pixel drag up on a 47-pixel wheel must pass 12000.
    pitch.setRange (0.0, 16383.0, 1.0);
    pitch.setValue (8192.0, juce::dontSendNotification);
    window.add (pitch, { 10, 10, 17, 47 });
    Heard heard;
    pitch.addListener (&heard);

    press (pitch, { 8.0f, 23.0f });
    drag (pitch, { 8.0f, 23.0f }, { 8.0f, 5.0f });
    EXPECT_GT (pitch.getValue(), 12000.0);
    release (pitch, { 8.0f, 23.0f }, { 8.0f, 5.0f });
    // The spring-back arrives later, so the test pumps until a listener hears 8192.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! heard.values.isEmpty() && heard.values.getLast() == 8192.0; }, 2000));
    EXPECT_EQ (pitch.getValue(), 8192.0);

    // A plain MySlider as mod wheel keeps the value it was left at after release.
    MySlider mod ("mwSlider");
    mod.setSliderStyle (juce::Slider::LinearVertical);
    mod.setRange (0.0, 127.0, 1.0);
    window.add (mod, { 40, 10, 17, 47 });
    press (mod, { 8.0f, 40.0f });
    drag (mod, { 8.0f, 40.0f }, { 8.0f, 20.0f });
    const double left = mod.getValue();
    release (mod, { 8.0f, 40.0f }, { 8.0f, 20.0f });
    pumpMessagesFor (50);
    EXPECT_GT (left, 0.0);
    EXPECT_EQ (mod.getValue(), left);
    pitch.removeListener (&heard);
}

TEST (MySlider, ValueFromAnotherThreadArrivesSilentlyAndOnlyTheNewest)
{
    MySlider mod ("mwSlider");
    mod.setSliderStyle (juce::Slider::LinearVertical);
    mod.setRange (0.0, 127.0, 1.0);
    Heard heard;
    mod.addListener (&heard);

    // Two values are set from another thread before the message loop runs.
    std::thread audio ([&] { mod.setValueAsync (30); mod.setValueAsync (100); });
    audio.join();
    // Nothing changes until messages are pumped: the value is still the range minimum.
    EXPECT_EQ (mod.getValue(), 0.0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return mod.getValue() == 100.0; }, 2000));
    // Extra pumping confirms the earlier 30 never lands after 100, and that no listener heard
    // either value.
    pumpMessagesFor (50);
    EXPECT_EQ (mod.getValue(), 100.0);
    EXPECT_TRUE (heard.values.isEmpty());
    mod.removeListener (&heard);
}

TEST (MySlider, FaceFollowsTheMarkAndPermanentMarkStays)
{
    ScopedSynthLookAndFeel scoped;
    juce::Image faces[3];
    const juce::Colour colours[] = { juce::Colours::grey, juce::Colours::green, juce::Colours::red };
    // Three solid faces whose colours show which image is drawn.
    for (int i = 0; i < 3; ++i)
    {
        faces[i] = juce::Image (juce::Image::ARGB, 38, 40, true);
        faces[i].clear (faces[i].getBounds(), colours[i]);
    }

    MySlider knob ("osc1Fine");
    configureKnob (knob);
    knob.setKnobImages (faces);
    // The knob's bounds take the image size, 38 × 40, at the given top-left.
    knob.setTopLeftAtImageSize (7, 9);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (7, 9, 38, 40));

    struct Case { MarkState set; MarkState kept; juce::Colour shown; };
    // "wrong" shows red and "correct" green. "permanent" shows grey, and a later "none" leaves the
    // mark permanent and still grey.
    for (const auto& c : { Case { MarkState::wrong, MarkState::wrong, juce::Colours::red },
                           Case { MarkState::correct, MarkState::correct, juce::Colours::green },
                           Case { MarkState::permanent, MarkState::permanent, juce::Colours::grey },
                           Case { MarkState::none, MarkState::permanent, juce::Colours::grey } })
    {
        knob.setMark (c.set);
        EXPECT_EQ (knob.markState, c.kept);
        EXPECT_EQ (snapshot (knob).getPixelAt (2, 38), c.shown) << c.set;
    }

    MySlider fader ("aAmpEnv");
    fader.setSliderStyle (juce::Slider::LinearVertical);
    juce::Image slot (juce::Image::ARGB, 12, 67, true);
    fader.setKnobImages (&slot);
    fader.setTopLeftAtImageSize (1, 2);
    // The fader's bounds are 20 wide, not the slot image's 12; the height follows the image.
    EXPECT_EQ (fader.getBounds(), juce::Rectangle<int> (1, 2, 20, 67));
}

TEST (MySlider, WrongValuesWithinATolerance)
{
    MySlider knob ("cutoff");
    // A value already present within the tolerance is not added again: 0.5, 0.5 and 0.5005 leave
    // one entry. 0.5005 matches it and 0.502 does not, so the tolerance lies between 0.0005 and
    // 0.002.
    knob.addWrongValue (0.5f);
    knob.addWrongValue (0.5f);
    knob.addWrongValue (0.5005f);
    EXPECT_EQ (knob.wrongValues.size(), 1);
    EXPECT_TRUE (knob.containsWrongValue (0.5005f));
    EXPECT_FALSE (knob.containsWrongValue (0.502f));
}

TEST (MySlider, LockedLookFadesAndOnlyAFreeControlIsReenabled)
{
    ScopedSynthLookAndFeel scoped;
    MySlider knob ("cutoff");
    // The locked look fades the knob to alpha 0.2 and disables it.
    knob.setUnlockedLook (false);
    EXPECT_FLOAT_EQ (knob.getAlpha(), 0.2f);
    EXPECT_FALSE (knob.isEnabled());

    // Outside a lesson the unlocked look brings back full alpha but keeps the knob disabled; only
    // a free control is enabled again.
    knob.lockState = LockState::outsideLesson;
    knob.setUnlockedLook (true);
    EXPECT_FLOAT_EQ (knob.getAlpha(), 1.0f);
    EXPECT_FALSE (knob.isEnabled());

    knob.lockState = LockState::free;
    knob.setUnlockedLook (true);
    EXPECT_TRUE (knob.isEnabled());

    MySlider fader ("rAmpEnv");
    fader.setSliderStyle (juce::Slider::LinearVertical);
    // An envelope fader's look also clears and sets its entry in the look-and-feel's
    // envelopeHighlight array, index 3 for this fader.
    fader.setUnlockedLook (false);
    EXPECT_FALSE (scoped.get().envelopeHighlight[3]);
    fader.setUnlockedLook (true);
    EXPECT_TRUE (scoped.get().envelopeHighlight[3]);
}
