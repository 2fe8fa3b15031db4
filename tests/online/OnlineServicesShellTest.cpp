/*
 * Drives the whole shell against a local web service to check the usage-consent question and what
 * follows each answer: nothing is uploaded after a no, and startup and shutdown events arrive
 * after a yes. It also checks what the feedback and about commands show. The fixture writes a user
 * file and settings with consent unanswered and both service roots aimed at the local service.
 * runAndQuit scripts alert answers, starts the shell, waits for home, runs optional work, then
 * quits through the exit command, dropping the window before the analytics singleton.
 */
#include "online/AnalyticsTestSupport.h"
#include "online/CrashReports.h"
#include "shared/ServiceAddresses.h"
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"
#include "shell/ShellTestSupport.h"
#include "support/ForeignNames.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>
#include <juce_analytics/juce_analytics.h>

namespace
{
// The exact alert title counted by countConsentQuestions; std::count compares whole strings, so
// any change in wording breaks the count.
const juce::String kConsentQuestion ("Can we collect usage information?");

/*  The shell with its scripted dialogs, its settings pointing at the local
    web service for the web site and the analytics host. */
class OnlineServicesShellOnJack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (LocalWebService::isAvailable());
        userFile = shell.writeUserFile ("Ada");
        shell.writeSettings (userFile, true);
        auto settings = juce::parseXML (shell.getSettingsFile());
        // With no stored consent the first run must ask the question.
        settings->removeAttribute ("analyticsOK");
        settings->setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
        settings->setAttribute (ServiceAddresses::kAnalyticsRootAttribute, service.getRoot());
        settings->writeTo (shell.getSettingsFile());
    }

    void TearDown() override
    {
        shell.window.reset();
        // Repeats the shutdown order for a test that stopped early, such as an assertion failing
        // inside runAndQuit before its own reset.
        juce::Analytics::deleteInstance();
    }

    /** Starts the shell, answers the consent question when asked, and quits as the user does. */
    void runAndQuit (std::deque<bool> answers, const std::function<void()>& whileRunning = {})
    {
        shell.script->alertAnswers = std::move (answers);
        shell.start();
        ASSERT_TRUE (shell.waitForHome());
        if (whileRunning)
            whileRunning();
        // Leftover answers are replaced so any alert raised by quitting is answered yes.
        shell.script->alertAnswers = { true };
        shell.top().handleCommand (MainWindow::exitCommand);
        EXPECT_EQ (shell.script->quitRequests, 1);
        shell.window.reset();
        // The program's shut-down: the analytics object goes after the window.
        juce::Analytics::deleteInstance();
        // Reset so a second runAndQuit in the same test can again expect exactly one quit request.
        shell.script->quitRequests = 0;
    }

    int countConsentQuestions() const
    {
        // Titles accumulate across runs of one test, so a count of 1 after two runs shows the
        // second run did not ask.
        return (int) std::count (shell.script->alertTitles.begin(), shell.script->alertTitles.end(), kConsentQuestion);
    }

    ShellFixture shell;
    LocalWebService service;
    juce::File userFile;
};
} // namespace

TEST_F (OnlineServicesShellOnJack, AfterANoNothingIsSentThisRunOrTheNext)
{
    // Serves a pack list so the download window opens and the service sees a request that is not
    // an upload.
    service.reply ("scripts/app/infoRetriever.php", "<download/>");
    runAndQuit ({ false }, [this] {
        shell.top().handleCommand (MainWindow::downloadPacksCommand);
        ASSERT_TRUE (pumpMessagesUntil ([this] { return shell.script->downloadWindows == 1; }, 10000));
    });
    EXPECT_EQ (countConsentQuestions(), 1);
    EXPECT_EQ (juce::parseXML (shell.getSettingsFile())->getStringAttribute ("analyticsOK"), "false");

    // No scripted answers: a second consent question would have nothing to answer it.
    runAndQuit ({});
    EXPECT_EQ (countConsentQuestions(), 1) << "asked once";
    EXPECT_TRUE (service.getRequests ("api/uploadUserFile").isEmpty());
    EXPECT_GE (service.getRequests ("scripts/app/infoRetriever.php").size(), 1) << "the service was reached";
}

TEST_F (OnlineServicesShellOnJack, AfterAYesTheStartupAndShutdownOfEachRunArrive)
{
    runAndQuit ({ true });
    runAndQuit ({});
    EXPECT_EQ (countConsentQuestions(), 1);

    juce::StringArray names;
    for (const auto& entry : getAllAnalyticsEntries (service))
        names.add (getEntryField (entry, "Name"));
    // Each run sends a startup and then a shutdown, so two runs give four entries in this order.
    EXPECT_EQ (names, juce::StringArray ({ "startup", "shutdown", "startup", "shutdown" }));
    EXPECT_EQ (getEntryField (getAllAnalyticsEntries (service)[0], "UserProp", "userName"), "Ada");
}

TEST_F (OnlineServicesShellOnJack, FeedbackAttachesTheUnsentReportsAndAboutListsThePacks)
{
    auto settings = juce::parseXML (shell.getSettingsFile());
    // Consent already refused, so no consent alert stands between start and the commands.
    settings->setAttribute ("analyticsOK", "false");
    // Vornix_1 is named under crashReports; the feedback form is expected to attach only Vornix_2,
    // leaving out the named report, Other.crash and the non-UTF-8 names.
    settings->createNewChildElement ("crashReports")->createNewChildElement ("report")->setAttribute ("name",
                                                                                                     "Vornix_1.crash");
    settings->writeTo (shell.getSettingsFile());

    const auto folder = getCrashReportsFolder();
    ASSERT_TRUE (folder.createDirectory());
    for (const auto* name : { "Vornix_1.crash", "Vornix_2.crash", "Other.crash" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("<crash/>"));
    // Names that are no UTF-8 are no reports of the program's, which names its own in text.
    for (const auto& name : getForeignNames())
        ASSERT_TRUE (makeFileNamed (DiskPath (folder), "Vornix_" + name.bytes, "<crash/>")) << name.what;

    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    shell.top().handleCommand (MainWindow::sendFeedbackCommand);
    shell.top().handleCommand (MainWindow::aboutCommand);

    ASSERT_EQ (shell.script->feedbackForms.size(), 1);
    EXPECT_EQ (shell.script->feedbackForms[0], juce::StringArray { folder.getChildFile ("Vornix_2.crash").getFullPathName() });
    ASSERT_EQ (shell.script->aboutTexts.size(), 1);
    EXPECT_TRUE (shell.script->aboutTexts[0].startsWith ("Installed Lesson Packs\n\nBrimvale...v")) << shell.script->aboutTexts[0];
}
