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
        bool shown = false;
        bool modal = false;
        juce::String title, message;
        juce::Rectangle<int> windowBounds, yesBounds, noBounds;
        bool yesVisible = false, noVisible = false, noPlaced = false;
        juce::Image yesPicture, noPicture;
    };

    enum class Answer { yes, no, escape, mouseOnYes };

    /** Opens an alert, looks at it from inside its modal loop, answers, and returns
        what was seen; `result` receives the alert's answer. */
    Seen showAlert (bool twoButtons, const juce::String& title, const juce::String& yesWord,
                    const juce::String& message, bool* result, const juce::String& noWord, Answer answer)
    {
        Seen seen;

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
            seen.noPlaced = ! content->noButton->getBounds().isEmpty();
            seen.yesPicture = content->yesButton->getNormalImage();
            seen.noPicture = content->noButton->getNormalImage();

            switch (answer)
            {
                case Answer::yes: content->yesButton->triggerClick(); break;
                case Answer::no: content->noButton->triggerClick(); break;
                case Answer::escape:
                    window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                    break;
                case Answer::mouseOnYes:
                {
                    auto* peer = window->getPeer();
                    const auto at = window->getLocalPoint (content->yesButton.get(), juce::Point<float> (5.0f, 5.0f));
                    const auto t = juce::Time::currentTimeMillis();
                    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                                            juce::MouseInputSource::defaultPressure, 0.0f, t);
                    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                            juce::MouseInputSource::defaultPressure, 0.0f, t + 20);
                    break;
                }
            }
        });

        MyAlertWindow alert (twoButtons, title, yesWord, message, result, noWord);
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
    EXPECT_EQ (seen.windowBounds.getWidth(), 587);
    EXPECT_EQ (seen.windowBounds.getHeight(), 216);
    EXPECT_EQ (seen.yesBounds, juce::Rectangle<int> (269, 136, 57, 32));
    EXPECT_FALSE (seen.noPlaced);
    EXPECT_EQ (seen.yesPicture.getWidth(), 57);
}

TEST (MyAlertWindow, TwoButtonsReturnWhichWasPressed)
{
    bool answer = true;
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
    EXPECT_EQ (seen.noBounds, juce::Rectangle<int> (317, 136, 62, 32));

    seen = showAlert (true, "Pack", "choose", {}, &answer, "restart", Answer::no);
    EXPECT_EQ (seen.yesBounds, juce::Rectangle<int> (237, 134, 57, 32));
    EXPECT_EQ (seen.noBounds, juce::Rectangle<int> (317, 136, 62, 32));
}

TEST (MyAlertWindow, NullResultAndUnknownWord)
{
    const auto seen = showAlert (true, "Title", "maybe", {}, nullptr, "stay", Answer::yes);
    EXPECT_TRUE (seen.shown);
    EXPECT_FALSE (seen.yesPicture.isValid());
    EXPECT_TRUE (seen.noPicture.isValid());
}

TEST (MyAlertComponent, EveryWordHasItsPictures)
{
    MyAlertComponent alert (true, "t", "yes", "m", "no");

    struct Size { const char* word; int w, h, pressedH; };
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

    EXPECT_FALSE (alert.getButtonImage ("Yes").isValid());
    EXPECT_EQ (alert.background.getBounds(), juce::Rectangle<int> (587, 216));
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
    pumpMessagesFor (100);

    const auto seen = showAlert (false, "Over the window", "close", {}, nullptr, "stay", Answer::yes);
    ASSERT_TRUE (seen.shown);
    const auto mainCentre = main.getScreenBounds().getCentre();
    EXPECT_LE (std::abs (seen.windowBounds.getCentreX() - mainCentre.x), 2) << seen.windowBounds.toString();
    EXPECT_LE (std::abs (seen.windowBounds.getCentreY() - mainCentre.y), 2) << seen.windowBounds.toString();
}
