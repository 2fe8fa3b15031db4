/*
 * Drives the feedback and score forms through their modal windows with a ModalDriver, as a user
 * would, against a local web service, then checks what reached the service and what was recorded
 * afterwards. Each test queues its driver steps (then, until, answerAlert) before the window is
 * created, and the driver runs them against the window. The fixture gives every test a temporary
 * home, default settings, service addresses pointing at the local service, and a folder for report
 * files. submitAndClose is the shared fill, submit, wait and close sequence, and getFormParts
 * splits a recorded multipart body so fields and attached files can be checked in posted order.
 */
#include "online/FeedbackComponent.h"
#include "shared/ServiceAddresses.h"
#include "shell/ModalDriver.h"
#include "shell/SettingsFile.h"
#include "support/LocalWebService.h"
#include "support/TestSupport.h"
#include "users/RecordingProblemReportHost.h"

#include <gtest/gtest.h>

namespace
{
/** One part of a multipart form post. */
struct FormPart
{
    // fileName stays empty for plain fields, which is how getFields tells them apart from attached
    // files.
    juce::String name, fileName, contentType, data;
};

/** The parts of a multipart/form-data body, in order. */
juce::Array<FormPart> getFormParts (const LocalWebService::Request& request)
{
    // The header name is matched ignoring case, so any spelling of Content-Type is found.
    juce::String contentType;
    for (const auto& key : request.headers.getAllKeys())
        if (key.equalsIgnoreCase ("Content-Type"))
            contentType = request.headers[key];
    // For a header such as multipart/form-data; boundary=abc the delimiter becomes --abc; unquoted
    // also accepts a quoted boundary value.
    const auto boundary = "--" + contentType.fromFirstOccurrenceOf ("boundary=", false, true).unquoted();

    juce::Array<FormPart> parts;
    auto body = request.body.toString();
    // Every boundary is turned into a single \x01 character so fromTokens can split on it; the
    // text before the first boundary and the closing -- after the last one carry no
    // Content-Disposition and are dropped below.
    for (auto piece : juce::StringArray::fromTokens (body.replace (boundary, "\x01"), "\x01", {}))
    {
        const auto head = piece.upToFirstOccurrenceOf ("\r\n\r\n", false, false);
        if (! head.contains ("Content-Disposition"))
            continue;
        FormPart part;
        // Takes the first quoted value after name=, for example file0 from name="file0".
        part.name = head.fromFirstOccurrenceOf ("name=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        if (head.contains ("filename=\""))
            part.fileName = head.fromFirstOccurrenceOf ("filename=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        // With no Content-Type line in the head, the search finds nothing and contentType stays
        // empty.
        part.contentType = head.fromFirstOccurrenceOf ("Content-Type: ", false, true).upToFirstOccurrenceOf ("\r\n", false, false);
        // dropLastCharacters (2) removes the CRLF that sits before the next boundary, so a piece
        // holding <crash n="2"/> and then CRLF yields just <crash n="2"/>.
        part.data = piece.fromFirstOccurrenceOf ("\r\n\r\n", false, false).dropLastCharacters (2);
        parts.add (part);
    }
    return parts;
}

// StringPairArray keeps insertion order, so getAllKeys lists fields in the order they were posted;
// a repeated name keeps its first position and takes the later value.
juce::StringPairArray getFields (const juce::Array<FormPart>& parts)
{
    juce::StringPairArray fields;
    for (const auto& part : parts)
        if (part.fileName.isEmpty())
            fields.set (part.name, part.data);
    return fields;
}
} // namespace

/*  The real forms in their modal windows, driven as a user would, posting to
    the local web service. */
class FeedbackFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests are skipped rather than failed when the local web service cannot be reached.
        if (! LocalWebService::isAvailable())
            GTEST_SKIP() << "the local web service runs under scripts/test";
        settings = std::make_unique<SettingsHolder> (getDefaultSettingsFile());
        ensureSettingsDocument();
        // Pointing the web site root at the local service makes the forms post there.
        useRoot (service.getRoot());
        reports = home.getFolder().getChildFile ("reports");
        reports.createDirectory();
    }

    void TearDown() override
    {
        // Empty addresses are restored so later tests do not post to this test's service.
        useServiceAddresses ({});
        settings.reset();
    }

    static void useRoot (const juce::String& root)
    {
        ServiceAddresses addresses;
        addresses.webSiteRoot = root;
        addresses.supportAddress = "help@example.org";
        useServiceAddresses (addresses);
    }

    juce::String writeReport (const juce::String& name, const juce::String& text)
    {
        const auto file = reports.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        // The forms take full paths, so callers pass these strings straight to FeedbackWindow.
        return file.getFullPathName();
    }

    /** Types a message, submits, waits for the outcome, takes a screenshot and closes. */
    void submitAndClose (ModalDriver& driver, const juce::String& email, const juce::String& screenshot,
                         juce::String& outcome)
    {
        // An empty email leaves the field as the window filled it, so the stored or blank address
        // is what gets sent.
        driver.then<FeedbackWindow> ([email] (FeedbackWindow& window) {
            auto* form = window.getForm();
            if (email.isNotEmpty())
                form->emailText.setText (email);
            form->textBox.setText ("The filter sounds great");
            form->submitButton.triggerClick();
        });
        driver.until<FeedbackWindow> ([screenshot, &outcome, &driver] (FeedbackWindow& window) {
            auto* form = window.getForm();
            // A refusal (its alert already answered) sends nothing: there is no outcome to wait for.
            if (! driver.alertTitles.isEmpty())
            {
                outcome = "refused: " + driver.alertTitles[0];
                window.closeButtonPressed();
                return true;
            }
            // While a send is running the button is disabled and the label shows progress marks
            // starting with >; only other non-empty text is a finished outcome.
            if (! form->submitButton.isEnabled() || form->loadLabel.getText().startsWith (">")
                || form->loadLabel.getText().isEmpty())
                return false;
            outcome = form->loadLabel.getText();
            saveScreenshot (window, screenshot);
            window.closeButtonPressed();
            return true;
        });
    }

    ScopedTemporaryHome home;
    std::unique_ptr<SettingsHolder> settings;
    RecordingProblemReportHost problems;
    // problems is declared before sentReports, so it is constructed first and the reference
    // sentReports takes is valid.
    SettingsFile sentReports { problems };
    LocalWebService service;
    juce::File reports;
};

TEST_F (FeedbackFormTest, TheGeneralFormPostsItsFieldsAndReportsThenRecordsThem)
{
    // The stored address is set before the window is built, because getStoredEmail is read at
    // construction.
    gSettingsXml->setAttribute ("email", "ann@example.org");
    const juce::StringArray crashReports { writeReport ("Vornix_1.crash", "<crash n=\"1\"/>"),
                                           writeReport ("Vornix_2.crash", "<crash n=\"2\"/>") };
    ASSERT_TRUE (service.reply ("sendFeedback.php", "OK\n"));

    ModalDriver driver;
    juce::String startEmail, startLabel, outcome;
    driver.then<FeedbackWindow> ([&] (FeedbackWindow& window) {
        startEmail = window.getForm()->emailText.getText();
        startLabel = window.getForm()->loadLabel.getText();
        EXPECT_EQ (window.getName(), "Send Feedback");
        saveScreenshot (window, "feedback_general_form");
    });
    submitAndClose (driver, {}, "feedback_general_sent", outcome);
    {
        FeedbackWindow window (crashReports, getStoredEmail(), sentReports);
        showFeedbackWindow (window, nullptr);
    }
    EXPECT_TRUE (driver.isFinished());

    EXPECT_EQ (startEmail, "ann@example.org") << "the stored address fills the field";
    EXPECT_TRUE (startLabel.contains ("Vornix_1.crash, Vornix_2.crash")) << startLabel;
    EXPECT_EQ (outcome, "Sent!");

    const auto posts = service.getRequests ("sendFeedback.php");
    ASSERT_EQ (posts.size(), 1);
    EXPECT_EQ (posts[0].method, "POST");
    const auto parts = getFormParts (posts[0]);
    const auto fields = getFields (parts);
    // Six plain fields plus two files gives the eight parts checked below, with the files at
    // positions 6 and 7.
    EXPECT_EQ (fields.getAllKeys(),
               juce::StringArray ({ "blank", "email", "message", "language", "version", "numOfFiles" }));
    EXPECT_EQ (fields["email"], "ann@example.org");
    EXPECT_EQ (fields["message"], "The filter sounds great");
    EXPECT_EQ (fields["language"], "english");
    EXPECT_EQ (fields["version"], getVersionString() + " RELEASE");
    EXPECT_EQ (fields["numOfFiles"], "2");
    ASSERT_EQ (parts.size(), 8);
    EXPECT_EQ (parts[6].name, "file0");
    EXPECT_EQ (parts[6].fileName, "Vornix_1.crash");
    EXPECT_EQ (parts[6].contentType, "text/xml");
    EXPECT_EQ (parts[7].name, "file1");
    EXPECT_EQ (parts[7].data, "<crash n=\"2\"/>");

    // A successful send records the two reports in the settings document.
    auto* sent = getCrashReportsElement();
    ASSERT_NE (sent, nullptr);
    EXPECT_EQ (sent->getNumChildElements(), 2);
}

TEST_F (FeedbackFormTest, TheScoreFormPostsBothFilesTheLessonAndTheScore)
{
    const juce::StringArray files { writeReport ("patch.xml", "<patch/>"), writeReport ("submitted.xml", "<mine/>") };
    ASSERT_TRUE (service.reply ("sendFeedback.php", "OK"));

    ModalDriver driver;
    juce::String prompt, outcome;
    driver.then<FeedbackWindow> ([&] (FeedbackWindow& window) {
        prompt = window.getForm()->emailText.getTextToShowWhenEmpty();
        EXPECT_EQ (window.getName(), "Send Score");
        saveScreenshot (window, "feedback_score_form");
    });
    // The address is optional, as the prompt says: the report goes without one.
    submitAndClose (driver, {}, "feedback_score_sent", outcome);
    // Built with a lesson and a score of 0.75f, which is posted as the text 0.75.
    FeedbackWindow window (files, {}, "Level 1/Square Waves", 0.75f, nullptr);

    EXPECT_EQ (prompt, "(optional)");
    // Unlike the refusal in the last test, this form raises no alert for an empty address.
    EXPECT_EQ (driver.alertTitles, juce::StringArray());
    EXPECT_EQ (outcome, "Sent!");
    const auto posts = service.getRequests ("sendFeedback.php");
    ASSERT_EQ (posts.size(), 1);
    const auto parts = getFormParts (posts[0]);
    const auto fields = getFields (parts);
    EXPECT_EQ (fields["email"], "");
    EXPECT_EQ (fields["numOfFiles"], "2");
    EXPECT_EQ (fields["levelLesson"], "Level 1/Square Waves");
    EXPECT_EQ (fields["score"], "0.75");
    // The eight plain fields put levelLesson seventh, and the files follow at positions 8 and 9 of
    // ten parts.
    EXPECT_EQ (fields.getAllKeys()[6], "levelLesson");
    ASSERT_EQ (parts.size(), 10);
    EXPECT_EQ (parts[8].name, "file0");
    EXPECT_EQ (parts[8].data, "<patch/>");
    EXPECT_EQ (parts[9].name, "file1");
    EXPECT_EQ (parts[9].data, "<mine/>");
}

TEST_F (FeedbackFormTest, FailuresShowTheFailureTextAndRecordNoReport)
{
    const juce::StringArray crashReports { writeReport ("Vornix_1.crash", "<crash/>") };

    struct Case
    {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case breaks the send differently: an HTTP 500 reply, a reply whose text is itself a
    // failure message, a self-signed certificate root, and a port with nothing listening.
    const Case cases[] = {
        { "error status", [this] { service.reply ("sendFeedback.php", "broken", 500); } },
        { "failure text", [this] { service.reply ("sendFeedback.php", "Connection failed\n\n"); } },
        { "self-signed", [this] { useRoot (service.getRoot (true)); } },
        { "closed port", [] { useRoot (LocalWebService::getClosedPortRoot()); } },
    };

    for (const auto& c : cases)
    {
        // The root is reset at the start of each pass because the last two cases change it.
        useRoot (service.getRoot());
        c.arrange();

        ModalDriver driver;
        juce::String outcome;
        submitAndClose (driver, "ann@example.org", "feedback_failed", outcome);
        {
            FeedbackWindow window (crashReports, {}, sentReports);
            showFeedbackWindow (window, nullptr);
        }
        // Every case must end in the same message, built from the support address set in useRoot.
        EXPECT_EQ (outcome, "Connection failed. Please email your message to " + getServiceAddresses().supportAddress + ".")
            << c.name;
        auto* sent = getCrashReportsElement();
        // Either no crash reports element exists yet or it holds no entries, since no send
        // succeeded.
        EXPECT_TRUE (sent == nullptr || sent->getNumChildElements() == 0) << c.name;
    }
}

TEST_F (FeedbackFormTest, AnEmptyAddressIsRefusedAndClosingWhileSendingCancels)
{
    // A stall after zero bytes keeps the reply from ever arriving, so the send only ends when
    // closing cancels it.
    ASSERT_TRUE (service.reply ("sendFeedback.php", "OK", 200, [] { WebServiceFault f; f.stallAfter = 0; return f; }()));

    ModalDriver driver;
    // The first click has an empty address; the alert it raises is answered by the next step.
    driver.then<FeedbackWindow> ([] (FeedbackWindow& window) { window.getForm()->submitButton.triggerClick(); });
    driver.answerAlert (true);
    juce::String markedProgress;
    juce::uint32 closedAt = 0;
    driver.then<FeedbackWindow> ([] (FeedbackWindow& window) {
        window.getForm()->emailText.setText ("ann@example.org");
        window.getForm()->submitButton.triggerClick();
    });
    driver.until<FeedbackWindow> ([&] (FeedbackWindow& window) {
        // The progress marks start with the send, before the request has reached the
        // service: only once the service holds it does closing cancel a send under way.
        if (window.getForm()->loadLabel.getText().length() < 3 || service.getRequests ("sendFeedback.php").isEmpty())
            return false;
        markedProgress = window.getForm()->loadLabel.getText();
        EXPECT_FALSE (window.getForm()->submitButton.isEnabled()) << "no second send while one runs";
        // The time is taken just before closing so closedAfter measures how long the window takes
        // to go away.
        closedAt = juce::Time::getMillisecondCounter();
        window.closeButtonPressed();
        return true;
    });

    {
        FeedbackWindow window (juce::StringArray {}, juce::String {}, sentReports);
        showFeedbackWindow (window, nullptr);
    }
    const auto closedAfter = juce::Time::getMillisecondCounter() - closedAt;

    EXPECT_TRUE (driver.isFinished());
    EXPECT_EQ (driver.alertTitles, juce::StringArray { "Please fill in your email so we can respond" });
    EXPECT_TRUE (markedProgress.containsOnly (">")) << markedProgress;
    // The bound is in milliseconds; the stalled send never finishes by itself, so the window must
    // stop waiting for it once closed.
    EXPECT_LT (closedAfter, 8000u) << "closing cancels the stalled send instead of waiting for it";
    // Only one request arrives because the refused first submit posts nothing.
    EXPECT_EQ (service.getRequests ("sendFeedback.php").size(), 1);
}
