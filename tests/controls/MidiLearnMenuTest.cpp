/*
 * Tests for the right-click menu that starts or removes a MIDI controller mapping. LearningPanel
 * stands in for the MidiLearnHandler: it keeps the bound controllers in a list and records each
 * removal and the last learn request. Sliders, buttons and combo boxes are placed inside it,
 * right-clicked, and the menu's one entry is chosen with the keyboard. The tests then check the
 * panel's records. The lock state decides whether the entry can be chosen, and a control deleted
 * while its menu is open must leave the panel untouched.
 */
#include <gtest/gtest.h>

#include "ControlStatePrinting.h"
#include "ControlTestSupport.h"
#include "controls/FixedSlider.h"
#include "controls/MidiLearnHandler.h"
#include "controls/MidiLearnMenu.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "support/TestSupport.h"

using namespace ControlTestSupport;

namespace
{
    /** A panel with a small controller map of its own. */
    struct LearningPanel : juce::Component, MidiLearnHandler
    {
        // The panel is put on the desktop so that the controls inside it can open real popup
        // menus.
        LearningPanel()
        {
            setSize (300, 200);
            addToDesktop (0);
            setVisible (true);
        }
        ~LearningPanel() override { removeFromDesktop(); }

        bool isMidiAssigned (int parameterIndex) override { return bound.contains (parameterIndex); }
        // Removal both forgets the controller and records it, so a test can check which index was
        // removed.
        void removeMidiAssignment (int parameterIndex) override { bound.removeFirstMatchingValue (parameterIndex); removed.add (parameterIndex); }
        void startMidiLearn (int parameterIndex) override { learning = parameterIndex; }

        juce::Array<int> bound, removed;
        int learning = -1;
    };

    juce::String itemText (const juce::PopupMenu& menu, bool& enabled)
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        if (! it.next())
            return "<none>";
        enabled = it.getItem().isEnabled;
        EXPECT_EQ (it.getItem().itemID, MidiLearnMenu::kItemId);
        EXPECT_FALSE (it.getItem().isTicked);
        EXPECT_FALSE (it.next());
        return it.getItem().text;
    }

    /** Right-clicks the control, then chooses the menu's entry with the keyboard. */
    bool rightClickAndChoose (juce::Component& control)
    {
        control.mouseDown (mouseEvent (control, { 5.0f, 5.0f }, rightButton()));
        control.mouseUp (mouseEvent (control, { 5.0f, 5.0f }, rightButton()));

        // The menu opens asynchronously, so messages are pumped until its window appears. It
        // returns false if none appears within two seconds.
        if (! pumpMessagesUntil ([] { return findOpenMenuWindow() != nullptr; }, 2000))
            return false;

        auto* menu = findOpenMenuWindow();
        // Down then Return highlights the first and only entry and chooses it. A disabled entry
        // cannot be highlighted, so nothing is chosen.
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessagesUntil ([] { return findOpenMenuWindow() == nullptr; }, 2000);
        // closeMenus and a short pump clear any menu still open, so the next right-click starts
        // from a clean state.
        closeMenus();
        pumpMessagesFor (20);
        return true;
    }
}

TEST (MidiLearnMenu, OffersLearnOrRemoveEnabledOnlyForFreeControls)
{
    LearningPanel panel;
    panel.bound.add (12);

    using L = LockState;
    struct Case { int parameter; LockState lock; const char* text; bool enabled; };
    // Parameter 12 is bound, so it offers "Remove MIDI" and 5 offers "MIDI Learn". The text
    // follows the binding, while the entry is enabled only when the lock state is free.
    for (const auto& c : { Case { 5, L::free, "MIDI Learn", true }, Case { 12, L::free, "Remove MIDI", true },
                           Case { 5, L::locked, "MIDI Learn", false },
                           Case { 12, L::outsideLesson, "Remove MIDI", false } })
    {
        // Starting with the opposite of the expected flag means the check fails if itemText never
        // writes it.
        bool enabled = ! c.enabled;
        EXPECT_EQ (itemText (MidiLearnMenu::createMenu (&panel, c.parameter, c.lock), enabled), c.text);
        EXPECT_EQ (enabled, c.enabled) << c.parameter << " " << c.lock;
    }

    bool enabled = true;
    // Without a handler the entry keeps its learn text but is greyed out.
    EXPECT_EQ (itemText (MidiLearnMenu::createMenu (nullptr, 5, L::free), enabled), "MIDI Learn");
    EXPECT_FALSE (enabled);
}

TEST (MidiLearnMenu, ChosenEntryStartsALearnOrRemovesTheController)
{
    LearningPanel panel;
    FixedSlider cutoff ("cutoff", { 0.0f, 0.5f, 1.0f });
    cutoff.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    cutoff.parameterIndex = 20;
    panel.addAndMakeVisible (cutoff);
    cutoff.setBounds (10, 10, 49, 51);

    ASSERT_TRUE (rightClickAndChoose (cutoff));
    EXPECT_EQ (panel.learning, 20);
    // The right-click must not leave the slider's value bubble showing.
    EXPECT_FALSE (cutoff.isPopupShowing());

    panel.bound.add (20);
    // Once parameter 20 is bound, the same gesture removes it instead of starting a learn.
    ASSERT_TRUE (rightClickAndChoose (cutoff));
    EXPECT_EQ (panel.removed, juce::Array<int> { 20 });
    EXPECT_FALSE (panel.isMidiAssigned (20));
}

TEST (MidiLearnMenu, ButtonsAndBoxesOfferItTooButNotWhileLocked)
{
    LearningPanel panel;
    juce::Image pictures[6];
    for (auto& p : pictures)
        p = juce::Image (juce::Image::ARGB, 17, 19, true);

    MyButton button ("osc1On", pictures, &pictures[0]);
    button.parameterIndex = 0;
    panel.addAndMakeVisible (button);
    button.setBounds (10, 10, 17, 19);

    ASSERT_TRUE (rightClickAndChoose (button));
    EXPECT_EQ (panel.learning, 0);
    // A right-click must not toggle the button.
    EXPECT_FALSE (button.getToggleState());

    MyComboBox box ("voiceCount", nullptr, "dark");
    box.addItem ("1", 1);
    box.parameterIndex = 30;
    box.lockState = LockState::locked;
    panel.addAndMakeVisible (box);
    box.setBounds (50, 10, 52, 21);

    ASSERT_TRUE (rightClickAndChoose (box));
    // learning keeps 0 from the button above, because the locked box's entry is greyed out and
    // cannot be chosen.
    EXPECT_EQ (panel.learning, 0);   // the greyed entry cannot be chosen

    box.lockState = LockState::free;
    ASSERT_TRUE (rightClickAndChoose (box));
    EXPECT_EQ (panel.learning, 30);
}

TEST (MidiLearnMenu, ControlDeletedWhileTheMenuIsOpenIsLeftAlone)
{
    LearningPanel panel;
    auto knob = std::make_unique<FixedSlider> ("res", std::vector<float> { 0.0f, 1.0f });
    knob->parameterIndex = 21;
    panel.addAndMakeVisible (*knob);
    knob->setBounds (10, 10, 40, 44);

    knob->mouseDown (mouseEvent (*knob, { 5.0f, 5.0f }, rightButton()));
    ASSERT_TRUE (pumpMessagesUntil ([] { return findOpenMenuWindow() != nullptr; }, 2000));
    auto* menu = findOpenMenuWindow();
    // The knob is destroyed while its menu is still open. The choice made afterwards must not
    // reach the panel, so learning stays at its initial -1.
    knob.reset();
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessagesFor (50);
    closeMenus();
    EXPECT_EQ (panel.learning, -1);
}
