/*
 * Unit tests for single widgets of the control kit. Each test drives one widget through its public
 * calls or synthetic mouse events and checks its picture, bounds or state, or the calls it makes
 * on helpers. ClickCounter counts button clicks, and SwitchPictures supplies a six-entry switch
 * table whose entries all differ in size. RadioPanel records what buttons report to their
 * radio-group parent, and click presses and releases at a component's centre. Tests that need real
 * mouse delivery put their component in a window or on the desktop first.
 */
#include <gtest/gtest.h>

#include "ControlStatePrinting.h"
#include "ControlTestSupport.h"
#include "controls/BackgroundComponent.h"
#include "controls/BackgroundSliver.h"
#include "controls/ChallengeButton.h"
#include "controls/DisclosureOwner.h"
#include "controls/LetterButton.h"
#include "controls/MyButton.h"
#include "controls/MyImageButton.h"
#include "controls/MyListBox.h"
#include "controls/MyTextEditor.h"
#include "controls/PassThruLabel.h"
#include "controls/PlayButton.h"
#include "controls/RadioGroupHandler.h"
#include "controls/TransparentLabel.h"
#include "support/TestSupport.h"

using namespace ControlTestSupport;

namespace
{
    // Counts buttonClicked calls and ignores state changes.
    struct ClickCounter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        void buttonStateChanged (juce::Button*) override {}
        int clicks = 0;
    };

    /** Six distinct switch pictures and a pressed one, as the panel owns them. */
    struct SwitchPictures
    {
        // Entries 0 to 2 are 17 wide and 3 to 5 are 19 wide, with heights 19 to 24, so a size
        // identifies its entry; entry 3, for example, is 19 by 22.
        SwitchPictures()
        {
            for (int i = 0; i < 6; ++i)
                table[i] = juce::Image (juce::Image::ARGB, i < 3 ? 17 : 19, 19 + i, true);
            pressed = juce::Image (juce::Image::ARGB, 17, 19, true);
        }

        juce::Image table[6];
        juce::Image pressed;
    };

    // Stands in for the panel: buttons find it as their radio-group handler, and it keeps every
    // button passed to updateRadioButtons, in order.
    struct RadioPanel : juce::Component, RadioGroupHandler
    {
        void updateRadioButtons (MyButton* button) override { updated.add (button); }
        juce::Array<MyButton*> updated;
    };

    void click (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Clicks at the centre of the component's local bounds, with the left button unless mods
        // says otherwise.
        clickWithMouse (c, c.getLocalBounds().getCentre().toFloat(), mods);
    }
}

TEST (ChallengeButton, ShowsNothingUntilSetOnAndClicksOnlyOnChange)
{
    ChallengeButton button ("challengeToggle");
    // A fresh challenge button has no normal picture until setOn picks one; its on picture is 15
    // by 18.
    EXPECT_FALSE (button.getNormalImage().isValid());
    EXPECT_EQ (button.onImage.getBounds(), juce::Rectangle<int> (15, 18));

    ClickCounter counter;
    button.addListener (&counter);

    // setOn notifies listeners as a click only when the state changes: setting true twice gives
    // one click, and switching to false gives the second.
    button.setOn (true);
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getNormalImage(), button.onImage);

    button.setOn (true);
    EXPECT_EQ (counter.clicks, 1);

    button.setOn (false);
    EXPECT_EQ (counter.clicks, 2);
    EXPECT_EQ (button.getNormalImage(), button.offImage);
    button.removeListener (&counter);
}

TEST (ChallengeButton, PressShowsThePressedPictureAndAClickToggles)
{
    // The window lets the synthetic mouse events reach the button.
    TestWindow window;
    ChallengeButton button ("lockButton");
    window.addAndMakeVisible (button);
    button.setBounds (10, 10, 15, 18);
    button.setOn (false);

    // Centre of the 15 by 18 button, in its own coordinates.
    const auto centre = juce::Point<float> (7.0f, 9.0f);
    pressWithMouse (button, centre);
    // While the mouse is held, the picture is the pressed one for the current state, here off; the
    // release toggles the state and shows the new state's picture.
    EXPECT_EQ (button.getNormalImage(), button.pressedWhileOffImage);
    releaseMouse (button, centre);

    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getNormalImage(), button.onImage);

    pressWithMouse (button, centre);
    EXPECT_EQ (button.getNormalImage(), button.pressedWhileOnImage);
    releaseMouse (button, centre);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getNormalImage(), button.offImage);
}

TEST (PlayButton, SwapsPlayAndStopPictures)
{
    // true loads the 105 by 44 play and stop pictures; the bare button built with false has none.
    PlayButton button ("playButton", true);
    EXPECT_EQ (button.playImage.getBounds(), juce::Rectangle<int> (105, 44));
    EXPECT_EQ (button.getNormalImage(), button.playImage);
    EXPECT_EQ (button.getDownImage(), button.playDownImage);

    // false swaps both the normal and the down picture to stop.
    button.updatePlayImage (false);
    EXPECT_EQ (button.getNormalImage(), button.stopImage);
    EXPECT_EQ (button.getDownImage(), button.stopDownImage);

    PlayButton bare ("bare", false);
    EXPECT_FALSE (bare.playImage.isValid());
    EXPECT_FALSE (bare.getNormalImage().isValid());
}

TEST (LetterButton, ShowsItsLetterThenPlayAndStop)
{
    // The b button has a 31 by 31 letter picture, while the e button below has none until
    // updatePlayImage gives it a play picture.
    LetterButton b ("bButton", "b");
    EXPECT_EQ (b.letterImage.getBounds(), juce::Rectangle<int> (31, 31));
    EXPECT_FALSE (b.playImage.isValid());
    EXPECT_EQ (b.getNormalImage(), b.letterImage);

    // setTopAt fixes x at 19 and the size at 31 by 31, so only y comes from the argument.
    b.setTopAt (120);
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (19, 120, 31, 31));

    b.updatePlayImage (true);
    EXPECT_EQ (b.getNormalImage(), b.letterPlayImage);
    b.updatePlayImage (false);
    EXPECT_EQ (b.getNormalImage(), b.letterStopImage);
    b.showLetterImage();
    EXPECT_EQ (b.getNormalImage(), b.letterImage);

    LetterButton other ("eButton", "e");
    EXPECT_FALSE (other.letterImage.isValid());
    EXPECT_FALSE (other.getNormalImage().isValid());
    other.updatePlayImage (true);
    EXPECT_TRUE (other.getNormalImage().isValid());
}

TEST (MyImageButton, SetBoundsToImage)
{
    // With no picture assigned, setBoundsToImage places the button with zero size; after
    // assignImage it takes the picture's 40 by 25.
    MyImageButton button ("homeButton");
    button.setBoundsToImage (12, 30);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (12, 30, 0, 0));

    juce::Image picture (juce::Image::ARGB, 40, 25, true);
    MyImageButton::assignImage (button, picture);
    button.setBoundsToImage (12, 30);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (12, 30, 40, 25));
}

TEST (MyButton, PicturesFollowStateAndMarkWithPermanentMarkBounded)
{
    SwitchPictures pictures;
    // The button does not take keyboard focus.
    MyButton button ("osc1On", pictures.table, &pictures.pressed);
    EXPECT_FALSE (button.getWantsKeyboardFocus());

    // Before any state is set, the button sizes itself to entry 3, 19 by 22.
    button.setBoundsToImage (5, 6);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (5, 6, 19, 22));

    button.setVisible (true);
    button.setToggleStateAndImages (true, juce::dontSendNotification);
    EXPECT_EQ (button.getNormalImage(), pictures.table[0]);

    using M = MarkState;
    struct Case { MarkState mark; bool on; int entry; };
    // On shows entry 0, 1 or 2 for none, correct or wrong, and off adds 3, so off with wrong is 5.
    // Permanent shows the same entry as none: 0 when on and 3 when off.
    for (const auto& c : { Case { M::correct, true, 1 }, Case { M::wrong, true, 2 }, Case { M::wrong, false, 5 },
                           Case { M::none, false, 3 }, Case { M::permanent, true, 0 },
                           Case { M::permanent, false, 3 } })
    {
        // In every case the state is set first and the mark second, so each check sees the mark
        // applied over the new state.
        button.setToggleStateAndImages (c.on, juce::sendNotificationAsync);
        button.setMark (c.mark);
        EXPECT_EQ (button.getNormalImage(), pictures.table[c.entry]) << c.mark << " " << c.on;
    }
}

TEST (MyButton, LeftClickTogglesAndReportsToRadioGroupRightClickNever)
{
    SwitchPictures pictures;
    RadioPanel panel;
    panel.setSize (200, 100);
    // The panel is put on the desktop so that mouse events are delivered to the buttons inside it.
    panel.addToDesktop (0);
    panel.setVisible (true);
    MyButton button ("osc1On", pictures.table, &pictures.pressed);
    MyButton tryAgain ("tryAgainButton", pictures.table, &pictures.pressed);
    for (auto* b : { &button, &tryAgain })
    {
        b->setClickingTogglesState (true);
        panel.addAndMakeVisible (*b);
    }
    button.setBoundsToImage (10, 10);
    tryAgain.setBoundsToImage (50, 10);

    // A right click neither toggles nor reports to the radio group; closeMenus then shuts any menu
    // the click opened.
    click (button, rightButton());
    closeMenus();
    EXPECT_FALSE (button.getToggleState());
    EXPECT_TRUE (panel.updated.isEmpty());

    const auto centre = juce::Point<float> (8.0f, 9.0f);
    // While the mouse is held, the shared pressed picture replaces the state picture; the release
    // toggles the button on, shows entry 0 and reports the button to the panel.
    pressWithMouse (button, centre);
    EXPECT_EQ (button.getNormalImage(), pictures.pressed);
    releaseMouse (button, centre);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getNormalImage(), pictures.table[0]);
    ASSERT_EQ (panel.updated.size(), 1);
    EXPECT_EQ (panel.updated[0], &button);

    // tryAgainButton toggles too, but nothing is reported to the panel, so updated keeps one
    // entry.
    click (tryAgain);
    EXPECT_TRUE (tryAgain.getToggleState());
    EXPECT_EQ (panel.updated.size(), 1);
    panel.removeFromDesktop();
}

TEST (PassThruLabel, HandsMouseToItsParent)
{
    struct Parent : juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override { events += "d"; }
        void mouseDrag (const juce::MouseEvent&) override { events += "g"; }
        void mouseUp (const juce::MouseEvent&) override { events += "u"; }
        juce::String events;
    } parent;

    PassThruLabel label ("caption", "CUTOFF");
    parent.addAndMakeVisible (label);
    // Each event is called on the label directly and must reach the parent in the same order,
    // giving dgu.
    label.mouseDown (mouseEvent (label, {}));
    label.mouseDrag (mouseEvent (label, {}));
    label.mouseUp (mouseEvent (label, {}));
    EXPECT_EQ (parent.events, "dgu");
}

TEST (TransparentLabel, FoldsItsOwnerOpenAndShut)
{
    struct Owner : juce::Component, DisclosureOwner
    {
        // Owner is its own disclosure component.
        juce::Component& getDisclosureComponent() override { return *this; }
    };
    struct Dialog : juce::Component
    {
        void resized() override { ++layouts; }
        int layouts = 0;
    } dialog;

    Owner owner;
    dialog.addAndMakeVisible (owner);
    TransparentLabel label ("advancedLabel", "Advanced", &owner);
    owner.addAndMakeVisible (label);

    // Each mouse down flips owner.expanded, moves the label and the triangle, and causes one
    // relayout of the owner's parent, counted by dialog.layouts.
    label.mouseDown (mouseEvent (label, {}));
    EXPECT_TRUE (owner.expanded);
    // Open, the label sits at (10, 5), 174 by 22, with a 10 by 8 triangle at (3, 12); shut, the
    // triangle becomes 9 by 9 at (4, 11).
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (10, 5, 174, 22));
    EXPECT_EQ (owner.disclosureTriangle.getBounds(), juce::Rectangle<float> (3.0f, 12.0f, 10.0f, 8.0f));
    EXPECT_EQ (dialog.layouts, 1);

    label.mouseDown (mouseEvent (label, {}));
    EXPECT_FALSE (owner.expanded);
    EXPECT_EQ (owner.disclosureTriangle.getBounds(), juce::Rectangle<float> (4.0f, 11.0f, 9.0f, 9.0f));
    EXPECT_EQ (dialog.layouts, 2);
}

TEST (MyTextEditor, ReturnClicksItsButtonLater)
{
    juce::TextButton okButton ("ok");
    ClickCounter counter;
    okButton.addListener (&counter);

    MyTextEditor field (&okButton, "nameTextBox", 0);
    // The background picture chosen for nameTextBox is 232 by 23, and the field is single-line.
    EXPECT_EQ (field.background.getBounds(), juce::Rectangle<int> (232, 23));
    EXPECT_FALSE (field.isMultiLine());

    // Return does not click at once: the click arrives only after messages are pumped, within the
    // 2000 limit.
    field.returnPressed();
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return counter.clicks == 1; }, 2000));

    // With returnClicksButton off, 100 of pumping brings no further click.
    field.returnClicksButton = false;
    field.returnPressed();
    pumpMessagesFor (100);
    EXPECT_EQ (counter.clicks, 1);

    // A field built with no button still accepts Return.
    MyTextEditor withoutButton (nullptr, "plain", 0);
    withoutButton.returnPressed();
    okButton.removeListener (&counter);
}

namespace
{
    struct DeviceList : MyListBox
    {
        // Two fixed inputs, and only row 1 is painted ticked.
        DeviceList() : MyListBox ("midiInputList") { items = { "Keystation 49", "Virtual Keyboard" }; }
        int getNumRows() override { return items.size(); }
        void paintListBoxItem (int row, juce::Graphics& g, int w, int h, bool rowSelected) override
        {
            paintTickBoxItem (row, g, w, h, rowSelected, row == 1);
        }
    };
}

TEST (MyListBox, TickedRowIsSelectedAndRowsPastTheItemsDrawNothing)
{
    ScopedSynthLookAndFeel scoped;
    DeviceList list;
    list.setSize (190, 66);
    list.updateContent();

    // A transparent 190 by 20 picture; row 5 lies past the two items, so painting it leaves the
    // picture equal to a blank one and selects nothing.
    juce::Image row (juce::Image::ARGB, 190, 20, true);
    {
        juce::Graphics g (row);
        list.paintTickBoxItem (5, g, 190, 20, false, true);
    }
    EXPECT_TRUE (samePixels (row, juce::Image (juce::Image::ARGB, 190, 20, true)));
    EXPECT_FALSE (list.isRowSelected (1));

    {
        juce::Graphics g (row);
        // Painting ticked row 1 draws pixels and also selects that row in the list.
        list.paintTickBoxItem (1, g, 190, 20, false, true);
    }
    EXPECT_FALSE (samePixels (row, juce::Image (juce::Image::ARGB, 190, 20, true)));
    EXPECT_TRUE (list.isRowSelected (1));
}

TEST (BackgroundComponent, PanelDividerAndHighlight)
{
    // Pixel probes on the standalone panel fix its edge, face and divider colours; the divider
    // colour at y 140 is followed by white at y 141.
    BackgroundComponent standalone ("standaloneBGComp");
    standalone.setSize (191, 480);
    auto image = snapshot (standalone);
    EXPECT_EQ (image.getPixelAt (1, 240), juce::Colour (0xff505050));
    EXPECT_EQ (image.getPixelAt (90, 50), juce::Colour (0xffebebeb));
    EXPECT_EQ (image.getPixelAt (90, 140), juce::Colour (0xff676767));
    EXPECT_EQ (image.getPixelAt (90, 141), juce::Colour (0xffffffff));
    EXPECT_EQ (image.getPixelAt (90, 100), juce::Colour (0xffebebeb));

    // Under the name ChallengeBGComp the panel draws differently: the probe at (90, 100), which
    // shows the face colour on the standalone panel, reads the divider colour here, and the
    // highlight picture covers an area around target.
    BackgroundComponent challenge ("ChallengeBGComp");
    challenge.setSize (191, 480);
    juce::Component target;
    challenge.addAndMakeVisible (target);
    target.setBounds (40, 200, 80, 30);
    challenge.highlightTarget = &target;
    // A plain 4 by 4 blue picture, so every pixel of the highlight drawn over the larger area
    // reads blue.
    challenge.highlightImage = juce::Image (juce::Image::RGB, 4, 4, true);
    challenge.highlightImage.clear (challenge.highlightImage.getBounds(), juce::Colours::blue);

    image = snapshot (challenge);
    EXPECT_EQ (image.getPixelAt (90, 100), juce::Colour (0xff676767));
    EXPECT_EQ (image.getPixelAt (33, 150), juce::Colours::blue);  // from (32, 149), 60 x 35
    EXPECT_EQ (image.getPixelAt (95, 150), juce::Colour (0xffebebeb));

    // The sliver's middle pixel matches the standalone panel's face colour.
    BackgroundSliver sliver;
    sliver.setSize (10, 100);
    EXPECT_EQ (snapshot (sliver).getPixelAt (5, 50), juce::Colour (0xffebebeb));
}
