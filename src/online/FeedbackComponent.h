#pragma once

#include "controls/MyImageButton.h"
#include "controls/MyTextEditor.h"
#include "online/EmailSender.h"

class CrashReportRecord;
class EscapeFromTextFields;

/*  The form behind "Send Feedback" (the general form, with the crash reports
    not sent yet) and "Send Score" (the score form, with the challenge's two
    report files, the lesson path and the score; its e-mail address is optional,
    the general form's is needed for an answer). Submit posts it through an
    EmailSender polled every 30 ms; Submit stays disabled while a send runs,
    and destroying the form cancels the send and waits for it. In the general
    form the reports count as sent only after a delivered send. Escape in either
    text field closes the form as its close key does.
*/
class FeedbackComponent final : public juce::Component,
                                private juce::Button::Listener,
                                private juce::Timer
{
public:
    /** The general form; the e-mail field starts with `storedEmail`. A delivered send adds the
        crash reports to `sentReports`, which must outlive the form. */
    FeedbackComponent (const juce::StringArray& crashReports, const juce::String& storedEmail,
                       CrashReportRecord& sentReports);

    /** The score form. */
    FeedbackComponent (const juce::StringArray& reportFiles, const juce::String& storedEmail,
                       const juce::String& levelLesson, float score);

    ~FeedbackComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label messageLabel, loadLabel;
    MyTextEditor emailText, textBox;
    MyImageButton submitButton, closeButton;

    static constexpr int kWidth = 500;
    static constexpr int kHeight = 303;
    static constexpr int kTopOffset = 15;
    static constexpr int kMaximumProgressMarks = 40;

private:
    FeedbackComponent (std::unique_ptr<EmailSender> senderToUse, const juce::String& storedEmail, bool generalForm);

    void buttonClicked (juce::Button*) override;
    void timerCallback() override;
    void submit();
    void showOutcome();

    std::unique_ptr<EmailSender> sender;
    const bool isGeneralForm;
    CrashReportRecord* sentReports = nullptr;
    juce::Image background, textBoxBackground;
    std::unique_ptr<EscapeFromTextFields> escapeFromFields;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeedbackComponent)
};

/*  The modal window of either form: fixed 500 x 303, centred over the main window, a close button
    that Escape presses; closing hides it and so ends its modal loop. The
    opener runs the loop (showFeedbackWindow) and deletes the window after.
*/
class FeedbackWindow final : public juce::DialogWindow
{
public:
    /** "Send Feedback" with the general form. */
    FeedbackWindow (const juce::StringArray& crashReports, const juce::String& storedEmail,
                    CrashReportRecord& sentReports);

    /** "Send Score" with the score form; shows itself over `mainWindow` and returns when closed. */
    FeedbackWindow (const juce::StringArray& reportFiles, const juce::String& storedEmail,
                    const juce::String& levelLesson, float score, juce::Component* mainWindow);

    ~FeedbackWindow() override;

    void closeButtonPressed() override;

    FeedbackComponent* getForm() const { return form; }

private:
    FeedbackWindow (const juce::String& title, std::unique_ptr<FeedbackComponent> formToShow);

    FeedbackComponent* form = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeedbackWindow)
};

/** Shows a feedback window modally: native title bar, centred at 500 x 303 over `mainWindow`,
    not resizable, in front with the keyboard focus; returns when the window has been hidden. */
void showFeedbackWindow (FeedbackWindow& window, juce::Component* mainWindow);
