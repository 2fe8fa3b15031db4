/*
 * Implements the feedback and score-report forms and the dialog windows that show them. Each form
 * owns an EmailSender. submit prepares it, starts its thread and starts a timer. The timer
 * animates progress marks until the sender finishes, then shows the outcome. The general form
 * attaches crash reports and records them in a CrashReportRecord once they are delivered. The
 * score form takes an optional address. FeedbackWindow holds the form through FormHolder, and
 * showFeedbackWindow runs the modal loop that closeButtonPressed ends.
 */
#include "online/FeedbackComponent.h"

#include "controls/DialogPlacement.h"
#include "controls/EscapeFromTextFields.h"
#include "controls/FontFaces.h"
#include "controls/MyAlertWindow.h"
#include "controls/SupportContact.h"
#include "gui/ShellImages.h"
#include "online/CrashReportRecord.h"

namespace
{
const juce::Colour kLabelText (0xff434343);
const juce::Colour kPromptText (0x63000000);
constexpr int kProgressPeriodMs = 30;

// Labels here are display-only and share one font and colour.
void setUpLabel (juce::Label& label)
{
    label.setFont (FontFaces::getFont (FontFaces::arialFamily, 15.0f));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, kLabelText);
}

/** The form inside its window: 15 pixels down, as the artwork expects. */
class FormHolder final : public juce::Component
{
public:
    // The holder keeps the full form size. resized then shifts the form down by kTopOffset, so its
    // lowest kTopOffset pixels fall outside the holder.
    explicit FormHolder (std::unique_ptr<FeedbackComponent> formToHold) : form (std::move (formToHold))
    {
        addAndMakeVisible (*form);
        setSize (FeedbackComponent::kWidth, FeedbackComponent::kHeight);
    }

    void resized() override
    {
        form->setBounds (0, FeedbackComponent::kTopOffset, FeedbackComponent::kWidth, FeedbackComponent::kHeight);
    }

    FeedbackComponent* getForm() const { return form.get(); }

private:
    std::unique_ptr<FeedbackComponent> form;
};
} // namespace

//==============================================================================
FeedbackComponent::FeedbackComponent (const juce::StringArray& crashReports, const juce::String& storedEmail,
                                      CrashReportRecord& sentReportsToUse)
    : FeedbackComponent (std::make_unique<EmailSender> (storedEmail, crashReports), storedEmail, true)
{
    sentReports = &sentReportsToUse;

    messageLabel.setText (TRANS ("Let us know your thoughts! Request features, tell us about bugs, tell us stuff you "
                                 "love, stuff you hate, what you had for breakfast, whatever!"),
                          juce::dontSendNotification);

    // Until Submit, the load label says which reports go with the message.
    if (! crashReports.isEmpty())
    {
        juce::StringArray names;
        for (const auto& path : crashReports)
            names.add (juce::File (path).getFileName());
        loadLabel.setText (TRANS ("Crash reports attached: ") + names.joinIntoString (", "), juce::dontSendNotification);
    }
}

// The score form never sets sentReports; its delivered files are not recorded.
FeedbackComponent::FeedbackComponent (const juce::StringArray& reportFiles, const juce::String& storedEmail,
                                      const juce::String& levelLesson, float score)
    : FeedbackComponent (std::make_unique<EmailSender> (storedEmail, reportFiles, levelLesson, score), storedEmail,
                         false)
{
    messageLabel.setText (TRANS ("Your patch and score will be sent directly to our developers.\nIf you'd like, feel "
                                 "free to add a comment below."),
                          juce::dontSendNotification);
    emailText.setTextToShowWhenEmpty ("(" + TRANS ("optional") + ")", juce::Colours::grey);
}

// Both public constructors delegate here. They then replace the message text and, for the score
// form, the empty-field prompt.
FeedbackComponent::FeedbackComponent (std::unique_ptr<EmailSender> senderToUse, const juce::String& storedEmail,
                                      bool generalForm)
    : emailText (nullptr, "emailText", 0),
      textBox (nullptr, "textBox", 0),
      submitButton ("submitButton"),
      closeButton ("closeButton"),
      sender (std::move (senderToUse)),
      isGeneralForm (generalForm)
{
    background = loadShellImage ("feedback_background_png");
    textBoxBackground = loadShellImage ("feedback_text_box_png");

    setUpLabel (messageLabel);
    addAndMakeVisible (messageLabel);
    setUpLabel (loadLabel);
    loadLabel.setMinimumHorizontalScale (0.7f);
    addAndMakeVisible (loadLabel);

    for (auto* field : { &emailText, &textBox })
    {
        field->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        field->setColour (juce::CaretComponent::caretColourId, juce::Colours::black);
    }

    emailText.setFont (FontFaces::getFont (FontFaces::arialFamily, 14.0f));
    emailText.setMultiLine (false);
    emailText.setTextToShowWhenEmpty (TRANS ("Your Email"), kPromptText);
    emailText.setText (storedEmail, false);
    addAndMakeVisible (emailText);

    textBox.background = textBoxBackground;
    textBox.setFont (FontFaces::getFont (FontFaces::arialFamily, 14.0f));
    textBox.setMultiLine (true);
    textBox.setReturnKeyStartsNewLine (true);
    textBox.returnClicksButton = false;
    textBox.setTextToShowWhenEmpty (TRANS ("Message"), kPromptText);
    addAndMakeVisible (textBox);

    MyImageButton::assignImages (submitButton, loadShellImage ("feedback_submit_png"),
                                 loadShellImage ("feedback_submit_pressed_png"));
    submitButton.addListener (this);
    addAndMakeVisible (submitButton);

    MyImageButton::assignImages (closeButton, loadShellImage ("feedback_close_png"),
                                 loadShellImage ("feedback_close_pressed_png"));
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    // Escape in a field acts like a click on Close, which closes the enclosing dialog.
    escapeFromFields = std::make_unique<EscapeFromTextFields> (*this, [this] { closeButton.triggerClick(); });
    setSize (kWidth, kHeight);
}

FeedbackComponent::~FeedbackComponent()
{
    // Cancels a send in progress and waits for its thread before the controls go.
    sender.reset();
    stopTimer();
    submitButton.removeListener (this);
    closeButton.removeListener (this);
}

void FeedbackComponent::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat());
}

void FeedbackComponent::resized()
{
    messageLabel.setBounds (16, 4, 520, 48);
    emailText.setBounds (19, 50, 250, 23);
    textBox.setBounds (19, 80, 459, 158);
    submitButton.setBoundsToImage (19, 250);
    loadLabel.setBounds (112, 252, 304, 32);
    closeButton.setBoundsToImage (422, 255);
}

void FeedbackComponent::buttonClicked (juce::Button* button)
{
    if (button == &submitButton)
        submit();
    else if (button == &closeButton)
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->closeButtonPressed();
}

void FeedbackComponent::submit()
{
    // A repeated Submit during a send, or before the timer has handled the outcome, is ignored.
    if (sender->isThreadRunning() || isTimerRunning())
        return;

    // The score form asks for an address only "(optional)": the report reaches the developers
    // without one. Only the general form needs an address to be answered at.
    if (isGeneralForm && emailText.getText().isEmpty())
    {
        MyAlertWindow alert (false, TRANS ("Please fill in your email so we can respond"), "close", {}, nullptr,
                             "stay");
        return;
    }

    // Preparing resets the sender's flags before the thread starts, so the first timer tick sees
    // it unfinished.
    sender->prepare (emailText.getText(), textBox.getText());
    // Clearing the label drops the attachment list, so the progress marks start from nothing.
    loadLabel.setText ({}, juce::dontSendNotification);
    submitButton.setEnabled (false);
    startTimer (kProgressPeriodMs);
    sender->startThread();
}

void FeedbackComponent::timerCallback()
{
    if (! sender->isFinished())
    {
        // One mark is added every 30 ms. Once there are more than kMaximumProgressMarks, the label
        // restarts empty.
        auto marks = loadLabel.getText() + ">";
        if (marks.length() > kMaximumProgressMarks)
            marks = {};
        loadLabel.setText (marks, juce::dontSendNotification);
        return;
    }

    stopTimer();
    // run sets finished as its last step, so this wait is short. It keeps the reply from being
    // read while the thread may still write it.
    sender->waitForThreadToExit (-1);
    showOutcome();
    submitButton.setEnabled (true);
}

void FeedbackComponent::showOutcome()
{
    if (! sender->wasDelivered())
    {
        // The failure text depends on the service setup: no web site, a support address to write
        // to, or only a request to retry.
        const auto addresses = getServiceAddresses();
        if (! addresses.isWebSiteSet())
            loadLabel.setText (TRANS ("No feedback service is set up, so your message was not sent."), juce::dontSendNotification);
        else if (addresses.isSupportAddressSet())
            loadLabel.setText (TRANS ("Connection failed. Please email your message to ") + getSupportEmailAddress() + ".",
                               juce::dontSendNotification);
        else
            loadLabel.setText (TRANS ("Connection failed.") + " " + getRetryRequest(), juce::dontSendNotification);
        return;
    }

    loadLabel.setText (TRANS ("Sent!"), juce::dontSendNotification);
    // Only the general form records attachments, and only after a delivered send, so a failed send
    // leaves them to be offered again.
    if (isGeneralForm && ! sender->getFiles().isEmpty())
        sentReports->addSent (sender->getFiles());
}

//==============================================================================
FeedbackWindow::FeedbackWindow (const juce::StringArray& crashReports, const juce::String& storedEmail,
                                CrashReportRecord& sentReports)
    : FeedbackWindow (TRANS ("Send Feedback"),
                      std::make_unique<FeedbackComponent> (crashReports, storedEmail, sentReports))
{
}

FeedbackWindow::FeedbackWindow (const juce::StringArray& reportFiles, const juce::String& storedEmail,
                                const juce::String& levelLesson, float score, juce::Component* mainWindow)
    : FeedbackWindow (TRANS ("Send Score"),
                      std::make_unique<FeedbackComponent> (reportFiles, storedEmail, levelLesson, score))
{
    // Blocks until the window closes, because showFeedbackWindow runs the modal loop.
    showFeedbackWindow (*this, mainWindow);
}

FeedbackWindow::FeedbackWindow (const juce::String& title, std::unique_ptr<FeedbackComponent> formToShow)
    : juce::DialogWindow (title, juce::Colours::lightgrey, true, true)
{
    // The raw pointer is taken before the move hands the form to the holder; after the move
    // formToShow is empty.
    form = formToShow.get();
    setContentOwned (new FormHolder (std::move (formToShow)), true);
}

FeedbackWindow::~FeedbackWindow()
{
    clearContentComponent();
}

void FeedbackWindow::closeButtonPressed()
{
    // Hiding and exitModalState(0) end the runModalLoop in showFeedbackWindow. The form's Close
    // key and Escape come here too.
    setVisible (false);
    exitModalState (0);
}

void showFeedbackWindow (FeedbackWindow& window, juce::Component* mainWindow)
{
    window.setUsingNativeTitleBar (true);
    // Placed and made non-resizable before showing. runModalLoop then blocks until
    // closeButtonPressed ends the modal state.
    centreDialogOverWindow (window, mainWindow, FeedbackComponent::kWidth, FeedbackComponent::kHeight);
    window.setResizable (false, false);
    window.setVisible (true);
    window.enterModalState (true, nullptr, false);
    window.toFront (true);
    window.runModalLoop();
}
