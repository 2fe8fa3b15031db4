/*
 * Tests for the modal alert window and its content component. showAlert queues a callback and then
 * builds MyAlertWindow. The test expects that constructor to run the alert's modal loop and return
 * only once the alert is closed. The queued callback runs inside that loop: it finds the alert as
 * the current modal component, records its title, message, sizes and button pictures, and answers
 * by button click, Escape or a real mouse press. The later tests use the same approach to check
 * long messages, scrolling, widening for long paths, centring over the main window, and that the
 * stretched background picture keeps its frame.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/MyAlertComponent.h"
#include "controls/MyAlertWindow.h"
#include "controls/MyImageButton.h"
#include "support/TestSupport.h"

using namespace ControlTestSupport;

namespace
{
    /** What the user sees of an open alert. */
    struct Seen
    {
        // shown stays false if the callback never found a modal MyAlertWindow, which is why most
        // tests assert it first.
        bool shown = false;
        bool modal = false;
        juce::String title, message;
        juce::Rectangle<int> windowBounds, yesBounds, noBounds;
        bool yesVisible = false, noVisible = false, noPlaced = false;
        juce::Image yesPicture, noPicture;
    };

    // mouseOnYes presses through the window's peer, like a real mouse, while yes and no only call
    // triggerClick.
    enum class Answer { yes, no, escape, mouseOnYes };

    /** Opens an alert, looks at it from inside its modal loop, answers, and returns
        what was seen; `result` receives the alert's answer. */
    Seen showAlert (bool twoButtons, const juce::String& title, const juce::String& yesWord,
                    const juce::String& message, bool* result, const juce::String& noWord, Answer answer)
    {
        Seen seen;

        // `seen` is captured by reference. The alert's constructor returns only after this
        // callback has answered, so the callback has finished writing by the time `seen` is
        // returned.
        juce::MessageManager::callAsync ([&seen, answer]
        {
            auto* window = dynamic_cast<MyAlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (window == nullptr)
                return;

            auto* content = window->getAlertComponent();
            seen.shown = window->isShowing();
            seen.modal = window->isCurrentlyModal();
            seen.windowBounds = window->getBounds();
            seen.title = content->titleLabel->getText();
            seen.message = content->messageLabel->getText();
            seen.yesBounds = content->yesButton->getBounds();
            seen.noBounds = content->noButton->getBounds();
            seen.yesVisible = content->yesButton->isVisible();
            seen.noVisible = content->noButton->isVisible();
            // A hidden second button is recognised by its empty bounds, not only by its
            // visibility.
            seen.noPlaced = ! content->noButton->getBounds().isEmpty();
            seen.yesPicture = content->yesButton->getNormalImage();
            seen.noPicture = content->noButton->getNormalImage();

            switch (answer)
            {
                case Answer::yes: content->yesButton->triggerClick(); break;
                case Answer::no: content->noButton->triggerClick(); break;
                case Answer::escape:
                    // Escape goes through the peer's key handling so that the window's own key
                    // handling is what closes it.
                    window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                    break;
                case Answer::mouseOnYes:
                {
                    auto* peer = window->getPeer();
                    // The point 5,5 inside the yes button is converted to window coordinates,
                    // because the peer expects positions relative to the window.
                    const auto at = window->getLocalPoint (content->yesButton.get(), juce::Point<float> (5.0f, 5.0f));
                    const auto t = juce::Time::currentTimeMillis();
                    // The press and the release are 20 ms apart at the same point, so the button
                    // sees a complete click.
                    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                                            juce::MouseInputSource::defaultPressure, 0.0f, t);
                    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                            juce::MouseInputSource::defaultPressure, 0.0f, t + 20);
                    break;
                }
            }
        });

        MyAlertWindow alert (twoButtons, title, yesWord, message, result, noWord);
        // Once the constructor has returned, the alert has already been closed and is no longer
        // visible.
        EXPECT_FALSE (alert.isVisible());
        return seen;
    }
}

TEST (MyAlertWindow, OneButtonNoticeShowsTitleMessageAndItsWord)
{
    const auto seen = showAlert (false, "Preset saved!", "close", "Your Favorites can be found in the Synth's preset menu",
                                 nullptr, "stay", Answer::yes);
    ASSERT_TRUE (seen.shown);
    EXPECT_TRUE (seen.modal);
    EXPECT_EQ (seen.title, "Preset saved!");
    EXPECT_EQ (seen.message, "Your Favorites can be found in the Synth's preset menu");
    // The expected size, 587 by 216, is the size of the alert's background picture.
    EXPECT_EQ (seen.windowBounds.getWidth(), 587);
    EXPECT_EQ (seen.windowBounds.getHeight(), 216);
    // With only one button, yes moves to x 269 and the no button gets no bounds at all.
    EXPECT_EQ (seen.yesBounds, juce::Rectangle<int> (269, 136, 57, 32));
    EXPECT_FALSE (seen.noPlaced);
    EXPECT_EQ (seen.yesPicture.getWidth(), 57);
}

TEST (MyAlertWindow, TwoButtonsReturnWhichWasPressed)
{
    bool answer = true;
    // The "no" answer writes false through the result pointer, overwriting the true it started
    // with.
    auto seen = showAlert (true, "Are you sure you want to quit Vornix?", "yes", {}, &answer, "cancel", Answer::no);
    EXPECT_FALSE (answer);
    EXPECT_EQ (seen.yesBounds, juce::Rectangle<int> (237, 136, 57, 32));
    EXPECT_EQ (seen.noBounds, juce::Rectangle<int> (317, 136, 57, 32));
    EXPECT_TRUE (seen.noVisible);
    EXPECT_TRUE (seen.message.isEmpty());

    answer = false;
    showAlert (true, "Quit?", "yes", {}, &answer, "no", Answer::yes);
    EXPECT_TRUE (answer);

    answer = false;
    showAlert (true, "Quit?", "yes", {}, &answer, "no", Answer::mouseOnYes);
    EXPECT_TRUE (answer);
}

// Escape leaves the result as it was in both directions: false stays false and true stays true.
TEST (MyAlertWindow, EscapeClosesWithoutWritingTheAnswer)
{
    bool answer = false;
    const auto seen = showAlert (true, "Can we collect usage information?", "yes", "We'd like to know", &answer, "no",
                                 Answer::escape);
    EXPECT_TRUE (seen.shown);
    EXPECT_FALSE (answer);

    answer = true;
    showAlert (true, "Resume?", "resume", {}, &answer, "restart", Answer::escape);
    EXPECT_TRUE (answer);
}

TEST (MyAlertWindow, ButtonWidthsAndTheLowerChooseButton)
{
    bool answer = false;
    auto seen = showAlert (true, "Reset?", "reset", {}, &answer, "go back", Answer::no);
    // The no button is 62 wide for both "go back" and "restart", wider than the usual 57.
    EXPECT_EQ (seen.noBounds, juce::Rectangle<int> (317, 136, 62, 32));

    seen = showAlert (true, "Pack", "choose", {}, &answer, "restart", Answer::no);
    // The "choose" button sits at y 134, two pixels above the 136 used by the other buttons.
    EXPECT_EQ (seen.yesBounds, juce::Rectangle<int> (237, 134, 57, 32));
    EXPECT_EQ (seen.noBounds, juce::Rectangle<int> (317, 136, 62, 32));
}

TEST (MyAlertWindow, NullResultAndUnknownWord)
{
    // A null result pointer must still let the alert close. The word "maybe" has no picture, so
    // the yes button's image is invalid.
    const auto seen = showAlert (true, "Title", "maybe", {}, nullptr, "stay", Answer::yes);
    EXPECT_TRUE (seen.shown);
    EXPECT_FALSE (seen.yesPicture.isValid());
    EXPECT_TRUE (seen.noPicture.isValid());
}

TEST (MyAlertComponent, EveryWordHasItsPictures)
{
    MyAlertComponent alert (true, "t", "yes", "m", "no");

    struct Size { const char* word; int w, h, pressedH; };
    // Each word has a normal picture and a pressed one named with a trailing "P". The pressed
    // picture may be shorter: "restart" is 33 high and its pressed version 32. The two must differ
    // in their pixels.
    for (const auto& s : { Size { "close", 57, 32, 32 }, Size { "reset", 57, 32, 32 }, Size { "new", 57, 32, 32 },
                           Size { "yes", 57, 33, 33 }, Size { "no", 57, 33, 33 }, Size { "resume", 60, 32, 32 },
                           Size { "stay", 57, 32, 32 }, Size { "go back", 61, 32, 32 }, Size { "switch", 57, 32, 32 },
                           Size { "cancel", 57, 33, 33 }, Size { "restart", 62, 33, 32 }, Size { "find", 57, 32, 32 },
                           Size { "import", 57, 32, 32 }, Size { "choose", 65, 32, 32 }, Size { "load", 57, 32, 32 } })
    {
        const auto normal = alert.getButtonImage (s.word);
        const auto pressed = alert.getButtonImage (juce::String (s.word) + "P");
        EXPECT_EQ (normal.getBounds(), juce::Rectangle<int> (s.w, s.h)) << s.word;
        EXPECT_EQ (pressed.getBounds(), juce::Rectangle<int> (s.w, s.pressedH)) << s.word;
        EXPECT_FALSE (samePixels (normal, pressed)) << s.word;
    }

    // Picture names are matched case-sensitively: "Yes" finds nothing.
    EXPECT_FALSE (alert.getButtonImage ("Yes").isValid());
    EXPECT_EQ (alert.background.getBounds(), juce::Rectangle<int> (587, 216));
    // Opaque pixels at the corner and in the middle show that the background covers the whole
    // alert.
    EXPECT_TRUE (alert.background.getPixelAt (0, 0).isOpaque());
    EXPECT_TRUE (alert.background.getPixelAt (300, 100).isOpaque());
}

// An alert opens over the program's window, wherever that window stands, not in the
// middle of the screen.
TEST (MyAlertWindow, CentresOverTheProgramsWindow)
{
    juce::DocumentWindow main ("Main", juce::Colours::black, 0, true);
    main.setBounds (60, 80, 700, 560);
    main.setVisible (true);
    // Messages are pumped so the main window is really placed before the alert measures where to
    // centre.
    pumpMessagesFor (100);

    const auto seen = showAlert (false, "Over the window", "close", {}, nullptr, "stay", Answer::yes);
    ASSERT_TRUE (seen.shown);
    const auto mainCentre = main.getScreenBounds().getCentre();
    // A rounding difference of up to 2 pixels from the main window's centre is allowed.
    EXPECT_LE (std::abs (seen.windowBounds.getCentreX() - mainCentre.x), 2) << seen.windowBounds.toString();
    EXPECT_LE (std::abs (seen.windowBounds.getCentreY() - mainCentre.y), 2) << seen.windowBounds.toString();
}

namespace
{
    /** What the user sees of an open alert with a long message, looked at from inside its loop. */
    struct SeenLayout
    {
        juce::Rectangle<int> windowBounds, screenArea, messageView, yesButton, title;
        int labelHeight = 0;
        bool scrollBarShown = false;
        ControlTestSupport::LaidOutText lines;
        juce::Image picture;
        // The bottom edge of the visible part after scrolling to the end. It equals the label's
        // height exactly when the last line is in view.
        int lastLineBottomWhenScrolledDown = 0;
    };

    SeenLayout showLongAlert (const juce::String& message)
    {
        SeenLayout seen;
        // This callback works like the one in showAlert, but it records the layout and a snapshot,
        // scrolls the message to its end, and then closes the alert with yes.
        juce::MessageManager::callAsync ([&seen]
        {
            auto* window = dynamic_cast<MyAlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (window == nullptr)
                return;

            auto& content = *window->getAlertComponent();
            seen.windowBounds = window->getBounds();
            seen.screenArea = juce::Desktop::getInstance().getDisplays().getDisplayForRect (seen.windowBounds)->userArea;
            seen.messageView = content.messageView->getBounds();
            seen.yesButton = content.yesButton->getBounds();
            seen.title = content.titleLabel->getBounds();
            seen.labelHeight = content.messageLabel->getHeight();
            seen.scrollBarShown = content.messageView->getVerticalScrollBar().isVisible();
            seen.lines = layOutAsLabelDraws (*content.messageLabel);
            seen.picture = snapshot (content);
            // Proportion 1.0 vertically scrolls the message view as far down as it goes.
            content.messageView->setViewPositionProportionately (0.0, 1.0);
            seen.lastLineBottomWhenScrolledDown = content.messageView->getViewPositionY() + content.messageView->getViewHeight();
            content.yesButton->triggerClick();
        });

        MyAlertWindow alert (false, "Your own files are kept beside Low End", "close", message, nullptr, "stay");
        return seen;
    }

    juce::String makeList (int places)
    {
        // A header line, then one numbered place per line. In a list of 150 places the message has
        // 151 lines.
        juce::StringArray lines { "They stood where the pack installs its own. You find them here:" };
        for (int i = 1; i <= places; ++i)
            lines.add ("Presets/Low End Bass " + juce::String (i) + " (your own)");
        return lines.joinIntoString ("\n");
    }
}

// A message longer than the alert's two lines is drawn in whole lines, none squeezed, and the alert
// grows to hold them above its button; the picture's frame closes below them.
TEST (MyAlertWindow, ALongMessageShowsInWholeLinesAndTheAlertGrowsToHoldThem)
{
    const ScopedSynthLookAndFeel programLook;
    const juce::String sentence ("These hold your files or changes and stay, in the lesson folders of the pack that "
                                 "you have just removed, and in the preset chooser's folder:");
    // fromFirstOccurrenceOf drops the list's header, so the six places follow straight after the
    // long sentence.
    const auto seen = showLongAlert (sentence + "\n" + makeList (6).fromFirstOccurrenceOf ("\n", false, false));

    EXPECT_FALSE (seen.lines.squeezed);
    // The sentence in lines of whole words, then each place on a line of its own.
    const auto& lines = seen.lines.lines;
    ASSERT_GE (lines.size(), 8) << lines.joinIntoString (" | ");
    // Joining every line before the last six gives back the sentence exactly, which means it was
    // only broken at spaces.
    EXPECT_EQ (sentence, lines.joinIntoString (" ", 0, lines.size() - 6));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ ("Presets/Low End Bass " + juce::String (i) + " (your own)", lines[lines.size() - 7 + i]);
    EXPECT_GT (seen.windowBounds.getHeight(), 216);
    EXPECT_EQ (seen.windowBounds.getWidth(), 587);
    EXPECT_EQ (seen.messageView.getHeight(), seen.labelHeight) << "every line shows without scrolling";
    EXPECT_FALSE (seen.scrollBarShown);
    EXPECT_GE (seen.yesButton.getY(), seen.messageView.getBottom());
    // In the 216-high picture the button ends at 136 + 32 = 168, which leaves 48 pixels below it.
    // The grown alert must keep those 48 pixels.
    EXPECT_EQ (seen.yesButton.getBottom() + 216 - 168, seen.windowBounds.getHeight()) << "as far from the bottom as in the picture";
    EXPECT_TRUE (seen.screenArea.contains (seen.windowBounds));

    // The picture's frame: its bottom rows end the grown alert, the panel between is its own colour.
    const auto background = MyAlertComponent (false, "t", "close", {}, "stay").background;
    // Columns 2, 293 and 584 cover the left, middle and right of row 214 in the original picture.
    // They must match the second-last row of the grown alert.
    for (const int x : { 2, 293, 584 })
        EXPECT_EQ (background.getPixelAt (x, 214), seen.picture.getPixelAt (x, seen.picture.getHeight() - 2)) << x;
    EXPECT_TRUE (seen.picture.getPixelAt (20, seen.picture.getHeight() / 2).isOpaque());
}

// A list too long for the screen keeps the alert within the screen, every line whole: the message
// scrolls, and scrolled down it shows its last line.
TEST (MyAlertWindow, AListTooLongForTheScreenScrollsInsideTheAlert)
{
    const ScopedSynthLookAndFeel programLook;
    const auto seen = showLongAlert (makeList (150));

    EXPECT_TRUE (seen.screenArea.contains (seen.windowBounds)) << seen.windowBounds.toString();
    // kScreenMargin is kept clear above and below the alert, and the alert still takes more than
    // half the screen's height.
    EXPECT_LE (seen.windowBounds.getHeight(), seen.screenArea.getHeight() - 2 * MyAlertComponent::kScreenMargin);
    EXPECT_GT (seen.windowBounds.getHeight(), seen.screenArea.getHeight() / 2);
    EXPECT_TRUE (seen.scrollBarShown);
    EXPECT_GT (seen.labelHeight, seen.messageView.getHeight());
    EXPECT_EQ (seen.lines.lines.size(), 151);
    EXPECT_FALSE (seen.lines.squeezed);
    // Scrolled to the end, the view's bottom reaches the label's full height, so the last of the
    // 151 lines can be seen.
    EXPECT_EQ (seen.lastLineBottomWhenScrolledDown, seen.labelHeight);
    EXPECT_GE (seen.yesButton.getY(), seen.messageView.getBottom());
}

// A place the student is to find reads on one line: a path wider than the alert's picture makes the
// alert wider, within the screen, its title and button in the middle and its frame drawn whole.
TEST (MyAlertWindow, APathWiderThanThePictureWidensTheAlertToShowItOnOneLine)
{
    const ScopedSynthLookAndFeel programLook;
    const juce::String path ("/usr/lib/vornix/Resources/Challenges/Low End/01 First Sounds/05 Bass Final Challenge (your own)");
    const auto seen = showLongAlert ("They stood where the pack installs its own. You find them here:\nPresets/Low End Bass (your own)\n"
                                     + path);

    EXPECT_FALSE (seen.lines.squeezed);
    EXPECT_EQ (juce::StringArray ("They stood where the pack installs its own. You find them here:",
                                  "Presets/Low End Bass (your own)", path),
               seen.lines.lines);
    EXPECT_GT (seen.windowBounds.getWidth(), 587);
    EXPECT_TRUE (seen.screenArea.contains (seen.windowBounds)) << seen.windowBounds.toString();
    // The button keeps its offset from the middle. If the alert grows from 587 to 687, it shifts
    // by 50, and its centre goes from 269 + 28 to 347.
    EXPECT_EQ (seen.yesButton.getCentreX(), 269 + 57 / 2 + (seen.windowBounds.getWidth() - 587) / 2);
    // In the picture, the title's centre is 304 - 293 = 11 pixels right of the middle. A widened
    // alert keeps that offset, give or take a pixel.
    EXPECT_NEAR (seen.title.getCentreX() - seen.windowBounds.getWidth() / 2, 304 - 587 / 2, 1)
        << "as far from the middle as in the picture";

    // Drawn in pieces, the picture's edges may blend by a shade.
    const auto background = MyAlertComponent (false, "t", "close", {}, "stay").background;
    // Each channel may differ by up to 6, because the picture is drawn in stretched pieces whose
    // edges blend.
    auto alike = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) <= 6 && std::abs (a.getGreen() - b.getGreen()) <= 6
               && std::abs (a.getBlue() - b.getBlue()) <= 6 && std::abs (a.getAlpha() - b.getAlpha()) <= 6;
    };
    const auto right = seen.picture.getWidth() - 1, bottom = seen.picture.getHeight() - 1;
    // Row 108 is half of 216. It is compared with the middle row of the widened picture at its
    // right edge.
    EXPECT_TRUE (alike (background.getPixelAt (586, 108), seen.picture.getPixelAt (right, seen.picture.getHeight() / 2)))
        << "the right edge";
    EXPECT_TRUE (alike (background.getPixelAt (586, 215), seen.picture.getPixelAt (right, bottom))) << "the lower right corner";
    EXPECT_TRUE (alike (background.getPixelAt (0, 0), seen.picture.getPixelAt (0, 0))) << "the upper left corner";
    // Row 68 lies on the rule under the title, which must still be drawn at the middle of the
    // widened alert.
    EXPECT_TRUE (alike (background.getPixelAt (293, 68), seen.picture.getPixelAt (seen.picture.getWidth() / 2, 68)))
        << "the middle of the title's rule";
}
