#pragma once

#include "controls/MyAlertComponent.h"
#include "controls/MyAlertWindow.h"
#include "controls/MyImageButton.h"

#include <deque>
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

/*  Plays a user at the dialogs: every 20 ms it looks at the topmost modal
    component and runs the next scripted step once that step accepts it. Steps
    run on the message thread, also inside the dialogs' own modal loops, so a
    test can open a real modal window and still answer it. Alerts that no step
    expects are answered with their yes button and recorded.
*/
class ModalDriver : private juce::Timer
{
public:
    /** A step answers true once it has acted on the modal component it was given. */
    using Step = std::function<bool (juce::Component& modal)>;

    ModalDriver() { startTimer (20); }
    ~ModalDriver() override { stopTimer(); }

    /** Acts on the next modal component of type T. */
    template <typename T>
    void then (std::function<void (T&)> action)
    {
        steps.push_back ([action] (juce::Component& modal)
        {
            auto* typed = dynamic_cast<T*> (&modal);
            if (typed == nullptr)
                return false;
            action (*typed);
            return true;
        });
    }

    /** Acts on the next modal component of type T once `action` answers true (polled every tick). */
    template <typename T>
    void until (std::function<bool (T&)> action)
    {
        steps.push_back ([action] (juce::Component& modal)
        {
            auto* typed = dynamic_cast<T*> (&modal);
            return typed != nullptr && action (*typed);
        });
    }

    /** Answers the next alert with its yes (true) or no button. */
    void answerAlert (bool yes)
    {
        then<MyAlertWindow> ([yes] (MyAlertWindow& alert)
        {
            auto* content = alert.getAlertComponent();
            (yes ? content->yesButton : content->noButton)->triggerClick();
        });
    }

    bool isFinished() const { return steps.empty(); }

    juce::StringArray alertTitles, alertMessages;

private:
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        if (modal == nullptr)
            return;

        auto* alert = dynamic_cast<MyAlertWindow*> (modal);

        if (alert != nullptr && modal != lastAlert.getComponent())
        {
            alertTitles.add (alert->getAlertComponent()->titleLabel->getText());
            alertMessages.add (alert->getAlertComponent()->messageLabel->getText());
            lastAlert = modal;
            alertAnswered = false;
        }

        // One step per tick, so the clicks of one step are delivered before the next looks.
        if (! steps.empty() && steps.front() (*modal))
        {
            steps.pop_front();
            if (alert != nullptr)
                alertAnswered = true;
            return;
        }

        // An alert nobody scripted: close it so the test goes on.
        if (alert != nullptr && ! alertAnswered)
        {
            alert->getAlertComponent()->yesButton->triggerClick();
            alertAnswered = true;
        }
    }

    std::deque<Step> steps;
    juce::Component::SafePointer<juce::Component> lastAlert;
    bool alertAnswered = false;
};
