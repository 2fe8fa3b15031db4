/*
 * Runs the new-user window through its real modal loop. Each test queues steps on a ModalDriver,
 * one for each window or alert that comes up, and each step plays the user on that window.
 * runWindow hands a fresh Outcome to the window and returns what the window left in it once it
 * closes.
 */
#include "shell/ModalDriver.h"
#include "shell/ShellTestSupport.h"
#include "shell/UserWindow.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The caller's side of the window: its starting values are the ones a test expects back when
    // the window is cancelled.
    struct Outcome
    {
        bool confirmed = false;
        // Starts as "unchanged" so a test can tell whether the window wrote a name at all.
        juce::String name = "unchanged";
        bool autoLaunch = false;
    };

    /** Opens the real window modally; the driver plays the user until it closes. */
    Outcome runWindow (ModalDriver& driver, bool withTitleBar = false)
    {
        Outcome outcome;
        UserWindow window (&outcome.confirmed, outcome.name, outcome.autoLaunch, withTitleBar);
        window.show();
        // Checked once show returns: every queued step must have run by then, or a step the test
        // relied on never happened.
        EXPECT_TRUE (driver.isFinished());
        return outcome;
    }

    void type (UserWindow& window, const juce::String& text)
    {
        // Sets the field's text outright instead of sending key events, since the tests only need
        // the name in place.
        window.getUserComponent().getForm().getNameField().setText (text, false);
    }

    void pressReturn (UserWindow& window)
    {
        // Hands Return straight to the name field, not through the window's peer;
        // ReturnAcceptsWhereverTheFocusIs covers the route a real key takes.
        window.getUserComponent().getForm().getNameField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }
}

TEST (UserWindow, ReturnInTheNameFieldAcceptsAndHelpVideosStayOn)
{
    ModalDriver driver;
    driver.then<UserWindow> ([] (UserWindow& w)
    {
        auto& content = w.getUserComponent();
        EXPECT_EQ (content.getTitleLabel().getText(), "Create New User");
        EXPECT_EQ (content.getWidth(), 587);
        EXPECT_EQ (content.getHeight(), 332);
        EXPECT_EQ (content.getEnterButton().getBounds(), juce::Rectangle<int> (241, 244, 107, 71));
        EXPECT_EQ (content.getCancelButton().getBounds(), juce::Rectangle<int> (514, 265, 57, 32))
            << "inside the window";
        // The help-video box starts ticked, which is why Return alone yields autoLaunch true.
        EXPECT_TRUE (content.getForm().getAutoHelpButton().getToggleState());
        EXPECT_TRUE (w.isCurrentlyModal());
        saveScreenshot (content, "dialog-new-user");
        type (w, "Ada Lovelace");
        pressReturn (w);
    });

    const auto outcome = runWindow (driver);
    EXPECT_TRUE (outcome.confirmed);
    EXPECT_EQ (outcome.name, "Ada Lovelace");
    EXPECT_TRUE (outcome.autoLaunch);
}

TEST (UserWindow, AnEmptyNameIsRefusedAndTheFormStaysOpen)
{
    ModalDriver driver;
    driver.then<UserWindow> ([] (UserWindow& w) { w.getUserComponent().getEnterButton().triggerClick(); });
    driver.then<MyAlertWindow> ([] (MyAlertWindow& alert)
    {
        // An empty name brings up an alert whose title the driver records; its message line stays
        // empty.
        EXPECT_EQ (alert.getAlertComponent()->messageLabel->getText(), "");
        alert.getAlertComponent()->yesButton->triggerClick();
    });
    // Back in the form, which is still open: a name of spaces is taken as typed, help videos off.
    driver.then<UserWindow> ([] (UserWindow& w)
    {
        EXPECT_TRUE (w.isVisible());
        type (w, "   ");
        // Clicking the help-video box unticks it, so autoLaunch comes back false.
        w.getUserComponent().getForm().getAutoHelpButton().triggerClick();
    });
    driver.then<UserWindow> ([] (UserWindow& w) { w.getUserComponent().getEnterButton().triggerClick(); });

    const auto outcome = runWindow (driver);
    EXPECT_EQ (driver.alertTitles, juce::StringArray ("Please enter a username"));
    EXPECT_TRUE (outcome.confirmed);
    // Spaces count as a name: the window keeps them untrimmed.
    EXPECT_EQ (outcome.name, "   ");
    EXPECT_FALSE (outcome.autoLaunch);
}

TEST (UserWindow, CancelAndTheCloseButtonLeaveTheCallersValuesAlone)
{
    for (const bool useCloseButton : { false, true })
    {
        ModalDriver driver;
        driver.then<UserWindow> ([useCloseButton] (UserWindow& w)
        {
            type (w, "Bob");
            if (useCloseButton)
                w.closeButtonPressed();
            else
                w.getUserComponent().getCancelButton().triggerClick();
        });

        const auto outcome = runWindow (driver, useCloseButton);
        EXPECT_FALSE (outcome.confirmed) << useCloseButton;
        EXPECT_EQ (outcome.name, "unchanged") << useCloseButton;
        EXPECT_FALSE (outcome.autoLaunch) << useCloseButton;
    }
}

// Return accepts the form wherever the focus is: after a click on the help-video box, on a
// button, or with nothing in the form focused.
TEST (UserWindow, ReturnAcceptsWhereverTheFocusIs)
{
    for (int place = 0; place < 3; ++place)
    {
        ModalDriver driver;
        driver.then<UserWindow> ([place] (UserWindow& w)
        {
            auto& content = w.getUserComponent();
            type (w, "Grace Hopper");
            // Place 0 focuses the help-video box, 1 the Cancel button and 2 the window's content
            // itself.
            juce::Component* focus = place == 0 ? static_cast<juce::Component*> (&content.getForm().getAutoHelpButton())
                                   : place == 1 ? static_cast<juce::Component*> (&content.getCancelButton())
                                                : static_cast<juce::Component*> (&content);
            // Only the content is made to want focus; the box and the button keep their own
            // setting.
            focus->setWantsKeyboardFocus (focus->getWantsKeyboardFocus() || place == 2);
            focus->grabKeyboardFocus();
            // Sent through the peer so the key reaches whichever component holds focus, as a real
            // keypress would.
            w.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));

            // Closing ends the modal loop, so a refused Return shows up as failed expectations
            // below instead of a hung test.
            if (w.isVisible())
                w.closeButtonPressed();   // not accepted: close it so the test goes on
        });

        const auto outcome = runWindow (driver);
        EXPECT_TRUE (outcome.confirmed) << "focus place " << place;
        EXPECT_EQ (outcome.name, "Grace Hopper") << "focus place " << place;
        EXPECT_TRUE (outcome.autoLaunch) << "Return does not toggle the box, focus place " << place;
    }
}
