/*
 * Launches the shipped program against a local web service and checks that the start-up analytics
 * event is sent only when the saved consent answer allows it. makeHome copies a returning user's
 * file from the fixtures and writes a settings file that points the web-site and analytics roots
 * at the service. Each half launches the program in its own temporary home with a Spanish LANG,
 * after making sure no other instance blocks it.
 */
#include "online/AnalyticsTestSupport.h"
#include "shared/ServiceAddresses.h"
#include "support/RealProgram.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kWindowTimeoutMs = 20000;

/** A home whose settings name a returning user, the consent answer and the local service. */
juce::File makeHome (const juce::File& home, const juce::String& analyticsAnswer, const LocalWebService& service)
{
    // This path is stored as lastUser below, so the program starts with this user.
    const auto userFile = home.getChildFile ("Documents/Vornix/walk.syn");
    userFile.getParentDirectory().createDirectory();
    EXPECT_TRUE (getFixturesFolder().getChildFile ("users/walk.syn").copyFileTo (userFile));

    juce::XmlElement users ("users");
    users.setAttribute ("lastUser", userFile.getFullPathName());
    users.setAttribute ("analyticsOK", analyticsAnswer);
    users.setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
    users.setAttribute (ServiceAddresses::kAnalyticsRootAttribute, service.getRoot());
    // The settings path is returned so callers can put files beside it.
    const auto settings = home.getChildFile (".config/Vornix/UsersMaster.xml");
    settings.getParentDirectory().createDirectory();
    EXPECT_TRUE (users.writeTo (settings));
    return settings;
}
} // namespace

TEST (OnlineServicesRealProgramOnJack, TheShippedProgramSendsItsStartupOnlyAfterConsent)
{
    ASSERT_TRUE (LocalWebService::isAvailable());
    ScopedTemporaryHome base;
    const juce::StringPairArray spanishDesktop ([] { juce::StringPairArray e; e.set ("LANG", "es_ES.UTF-8"); return e; }());

    // Allowed: the start-up event of the returning user arrives while the program runs.
    {
        // The test is skipped only when the lock cannot be isolated and another instance is still
        // running after the wait.
        if (! canIsolateInstanceLock() && ! waitUntilNoOtherInstanceRuns())
            GTEST_SKIP() << "another Vornix kept running on this machine";
        LocalWebService service;
        const auto home = base.getFolder().getChildFile ("allowed");
        makeHome (home, "true", service);
        RealProgram program (home, spanishDesktop);
        ASSERT_TRUE (program.waitForWindow (kWindowTimeoutMs)) << program.getLog().loadFileAsString();
        // Waits up to 10 s for the first entry; the program log is printed on failure.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! getAllAnalyticsEntries (service).isEmpty(); }, 10000))
            << program.getLog().loadFileAsString();
        const auto entry = getAllAnalyticsEntries (service)[0];
        EXPECT_EQ (getEntryField (entry, "Name"), "startup");
        EXPECT_EQ (getEntryField (entry, "Parameters", "language"), "English") << "sent in English on a Spanish desktop";
    }

    // Refused: nothing goes, not even the events an earlier run left behind.
    {
        if (! canIsolateInstanceLock() && ! waitUntilNoOtherInstanceRuns())
            GTEST_SKIP() << "another Vornix kept running on this machine";
        LocalWebService service;
        const auto home = base.getFolder().getChildFile ("refused");
        const auto settings = makeHome (home, "false", service);
        const auto events = settings.getSiblingFile ("analytics_events.xml");
        // Leaves a pending event from an earlier run beside the settings; refusal must keep it
        // from being sent.
        ASSERT_TRUE (events.replaceWithText ("<events><google_analytics_event name=\"old\"/></events>"));

        RealProgram program (home, spanishDesktop);
        ASSERT_TRUE (program.waitForWindow (kWindowTimeoutMs)) << program.getLog().loadFileAsString();
        // The fixed wait gives the program time to send if it were going to; the program must
        // still be running, no upload request must have arrived, and the old event file must
        // remain.
        juce::Thread::sleep (3000);
        EXPECT_TRUE (program.isRunning());
        EXPECT_TRUE (service.getRequests ("api/uploadUserFile").isEmpty());
        EXPECT_TRUE (events.existsAsFile());
    }
}
