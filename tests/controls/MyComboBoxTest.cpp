/*
 * Tests for the combo boxes: MyComboBox, its picture-entry subclass ComboImageBox, and
 * CustomBoxLabel, which forwards clicks to its box. Boxes supplies three solid backgrounds of 52
 * by 21 in grey, green and red, blank pulse pictures and an icon. A box's look, mark colour and
 * size can then be read from snapshots. MIDI selection and popup choices show up in the box only
 * after messages are pumped, so those tests pump or wait for the selected id.
 */
#include <gtest/gtest.h>

#include "ControlStatePrinting.h"
#include "ControlTestSupport.h"
#include "controls/ComboImageBox.h"
#include "controls/CustomBox.h"
#include "controls/CustomBoxLabel.h"
#include "controls/MyComboBox.h"
#include "support/TestSupport.h"

using namespace ControlTestSupport;

namespace
{
    struct Boxes
    {
        Boxes()
        {
            // The three colours let a snapshot show which background is drawn: the mark test
            // expects grey for permanent, green for correct and red for wrong.
            const juce::Colour colours[] = { juce::Colours::grey, juce::Colours::green, juce::Colours::red };
            for (int i = 0; i < 3; ++i)
            {
                backgrounds[i] = juce::Image (juce::Image::ARGB, 52, 21, true);
                backgrounds[i].clear (backgrounds[i].getBounds(), colours[i]);
                pulses[i] = juce::Image (juce::Image::ARGB, 21, 12, true);
            }
            icon = juce::Image (juce::Image::ARGB, 18, 12, true);
        }

        juce::Image backgrounds[3];
        juce::Image pulses[3];
        juce::Image icon;
    };

    void addItems (MyComboBox& box, int count)
    {
        // Item ids go 10, 20 and so on up to 10 × count, so they never match their positions.
        for (int i = 1; i <= count; ++i)
            box.addItem ("item " + juce::String (i), i * 10);
    }
}

TEST (MyComboBox, MidiValuesPickItemsAcrossTheRange)
{
    Boxes pictures;
    MyComboBox box ("voiceCount", pictures.backgrounds, "dark");
    addItems (box, 5);
    EXPECT_FALSE (box.getWantsKeyboardFocus());

    struct Case { int value; int id; };
    // The five items split the controller range: 25 still picks the first item and 26 reaches the
    // second, while 64 gives the middle item and both 126 and 127 give the last one.
    for (const auto& c : { Case { 0, 10 }, Case { 127, 50 }, Case { 64, 30 }, Case { 1, 10 }, Case { 26, 20 },
                           Case { 25, 10 }, Case { 126, 50 } })
        EXPECT_EQ (box.setItemFromMidi (c.value), c.id) << c.value;

    // setItemFromMidi returns the id at once, but the selection changes later. After pumping, it
    // shows 50 from the last call, 126.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return box.getSelectedId() == 50; }, 2000));

    box.setItemEnabled (10, false);
    // A disabled item is still returned, but it is never selected, so the box stays on 50.
    EXPECT_EQ (box.setItemFromMidi (0), 10);
    pumpMessagesFor (50);
    EXPECT_EQ (box.getSelectedId(), 50);

    MyComboBox empty ("lfoDest", pictures.backgrounds, "dark");
    // A box with no items returns 0 and selects nothing.
    EXPECT_EQ (empty.setItemFromMidi (64), 0);
    EXPECT_EQ (empty.setItemFromMidi (127), 0);
    pumpMessagesFor (20);
    EXPECT_EQ (empty.getSelectedId(), 0);
}

TEST (MyComboBox, MarksWrongValuesLookAndBounds)
{
    Boxes pictures;
    MyComboBox box ("filterType", pictures.backgrounds, "dark");
    box.setBoundsToImage (3, 4);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (3, 4, 52, 21));
    // The arrow picture depends on the scheme word: "dark" gives 8 by 8 and "light" gives 13 by
    // 15.
    EXPECT_EQ (box.arrowImage.getBounds(), juce::Rectangle<int> (8, 8));

    MyComboBox light ("videoSpeed", pictures.backgrounds, "light");
    EXPECT_EQ (light.arrowImage.getBounds(), juce::Rectangle<int> (13, 15));

    struct Case { MarkState set; MarkState kept; juce::Colour shown; };
    for (const auto& c : { Case { MarkState::correct, MarkState::correct, juce::Colours::green },
                           Case { MarkState::wrong, MarkState::wrong, juce::Colours::red },
                           Case { MarkState::permanent, MarkState::permanent, juce::Colours::grey },
                           Case { MarkState::correct, MarkState::permanent, juce::Colours::grey } })
    {
        box.setMark (c.set);
        EXPECT_EQ (box.markState, c.kept);
        EXPECT_EQ (snapshot (box).getPixelAt (26, 10), c.shown) << c.set;
    }

    box.addWrongValue (3);
    // Adding the same wrong value twice keeps one entry.
    box.addWrongValue (3);
    EXPECT_EQ (box.wrongValues.size(), 1);
    EXPECT_TRUE (box.containsWrongValue (3));
    EXPECT_FALSE (box.containsWrongValue (4));

    box.setUnlockedLook (false);
    EXPECT_FLOAT_EQ (box.getAlpha(), 0.2f);
    EXPECT_FALSE (box.isEnabled());
    box.lockState = LockState::locked;
    // While locked, the unlocked look restores full opacity but leaves the box disabled.
    box.setUnlockedLook (true);
    EXPECT_FLOAT_EQ (box.getAlpha(), 1.0f);
    EXPECT_FALSE (box.isEnabled());
}

TEST (MyComboBox, ArrowIsDrawnOnlyWhenAskedFor)
{
    Boxes pictures;
    MyComboBox box ("mwDest", pictures.backgrounds, "dark");
    box.setBoundsToImage (0, 0);
    const auto without = snapshot (box);
    box.showArrow = true;
    const auto with = snapshot (box);
    // The left 30 pixels are unchanged, so the arrow is drawn only to the right of them.
    EXPECT_TRUE (samePixels (without.getClippedImage ({ 0, 0, 30, 21 }), with.getClippedImage ({ 0, 0, 30, 21 })));
    EXPECT_FALSE (samePixels (without, with));
}

TEST (ComboImageBox, EntriesPopupAndPulsePictures)
{
    ScopedSynthLookAndFeel scoped;
    Boxes pictures;
    ComboImageBox box ("osc1Wave", pictures.backgrounds, pictures.pulses);
    EXPECT_TRUE (box.isDarkScheme());

    // With no entries, the popup shows one disabled "nuthin" item.
    const auto nothing = box.createPopupMenu();
    juce::PopupMenu::MenuItemIterator emptyIt (nothing);
    ASSERT_TRUE (emptyIt.next());
    EXPECT_EQ (emptyIt.getItem().text, "nuthin");
    EXPECT_FALSE (emptyIt.getItem().isEnabled);
    EXPECT_FALSE (emptyIt.next());

    box.setPulseWidth (0.3f);
    // Without a pulse entry, setPulseWidth leaves the index at 0.
    EXPECT_EQ (box.pulseIndex, 0);

    box.addImageItem (&pictures.icon, "SAW", 1);
    box.addImageItem (&pictures.pulses[0], "PULSE", 2);
    // An entry with no picture is added to the box but not to imageItems. An entry with id 0 is
    // added to neither, which is why the counts are 2 and 3.
    box.addImageItem (nullptr, "NONE", 3);
    box.addImageItem (&pictures.icon, "ZERO", 0);
    EXPECT_EQ (box.imageItems.size(), 2u);
    EXPECT_EQ (box.getNumItems(), 3);
    // Entries show a single space as their text; their names appear only in the popup.
    EXPECT_EQ (box.getItemText (0), " ");

    const auto menu = box.createPopupMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "SAW");
    EXPECT_EQ (it.getItem().itemID, 1);
    EXPECT_NE (it.getItem().image, nullptr);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "PULSE");
    // The popup lists only the entries that have pictures.
    EXPECT_FALSE (it.next());

    struct Case { float width; int index; };
    // 0.38 and 0.381 fall either side of a boundary: 0.381 picks pulse 0 and 0.38 picks pulse 1.
    // The PULSE entry's image then points at pulses[index].
    for (const auto& c : { Case { 0.5f, 0 }, Case { 0.3f, 1 }, Case { 0.19f, 2 }, Case { 0.381f, 0 }, Case { 0.38f, 1 } })
    {
        box.setPulseWidth (c.width);
        EXPECT_EQ (box.pulseIndex, c.index) << c.width;
        EXPECT_EQ (box.imageItems[1]->image, &pictures.pulses[c.index]);
    }

    box.clearImageItems();
    EXPECT_TRUE (box.imageItems.empty());
    EXPECT_EQ (box.getNumItems(), 0);
    // Clearing the entries leaves pulseIndex at the last value it had, 1.
    EXPECT_EQ (box.pulseIndex, 1);
    box.setPulseWidth (0.1f);   // no pulse entry any more: nothing changes
    EXPECT_EQ (box.pulseIndex, 1);
}

TEST (ComboImageBox, ClickOpensThePopupAndAChoiceSelects)
{
    ScopedSynthLookAndFeel scoped;
    Boxes pictures;
    juce::Component window;
    window.setSize (200, 100);
    window.addToDesktop (0);
    window.setVisible (true);

    ComboImageBox box ("lfoWave", pictures.backgrounds, nullptr);
    box.addImageItem (&pictures.icon, "TRIANGLE", 1);
    box.addImageItem (&pictures.icon, "SAW", 2);
    window.addAndMakeVisible (box);
    box.setBoundsToImage (20, 20);

    bool sawMenu = false;
    // The queued callback runs while mouseDown has the popup open, which is why sawMenu is already
    // true when mouseDown returns.
    juce::MessageManager::callAsync ([&sawMenu]
    {
        if (auto* menu = findOpenMenuWindow())
        {
            sawMenu = true;
            // Two Down presses pass over TRIANGLE and highlight SAW, id 2.
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }
    });

    box.mouseDown (mouseEvent (box, { 10.0f, 10.0f }));
    EXPECT_TRUE (sawMenu);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return box.getSelectedId() == 2; }, 2000));
    window.removeFromDesktop();
}

TEST (CustomBoxLabel, ClickReachesItsBox)
{
    struct Chooser : juce::Component, CustomBox
    {
        // Forwarding the label's click to the chooser's own mouseDown counts it as one press.
        void labelMouseDown (const juce::MouseEvent& e) override { mouseDown (e); }
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int presses = 0;
    } chooser;

    CustomBoxLabel label ("presetLabel", "Init", &chooser);
    chooser.addAndMakeVisible (label);
    label.mouseDown (mouseEvent (label, {}));
    EXPECT_EQ (chooser.presses, 1);

    CustomBoxLabel orphan ("x", "y", nullptr);
    // With no box, the click has nowhere to go, and the test only needs the call to return.
    orphan.mouseDown (mouseEvent (orphan, {}));
}
