/*
 * Tests the analytics consent question and the start-up event, using the real juce::Analytics
 * destination and a local web service that receives the events. SetUp skips the test when the
 * service is absent, clears any stored answer so each run begins as a first run, and points the
 * analytics root at the service. TearDown deletes the Analytics singleton first, which sends
 * queued events while the address still points at the service, and only then resets the addresses.
 * The tests check three things: a yes is asked once and stored, a no keeps even queued events from
 * an earlier run unsent, and a stored answer is never asked again.
 */
#include "online/AnalyticsTestSupport.h"
#include "online/MachineIdentity.h"
#include "shared/ServiceAddresses.h"
#include "users/UserTestSupport.h"

#include <juce_analytics/juce_analytics.h>

namespace
{
// The exact text the consent prompt must record, compared in full.
const juce::String kQuestion ("Can we collect usage information?");
}

/*  The consent question and the start-up event, through the real destination
    and the local web service standing in for the analytics host. */
class AnalyticsConsentTest : public UserFileTest
{
protected:
    void SetUp() override
    {
        // The skip comes before the base SetUp, so no user files are made when the service cannot
        // run.
        if (! LocalWebService::isAvailable())
            GTEST_SKIP() << "the local web service runs under scripts/test";
        UserFileTest::SetUp();
        gSettingsXml->removeAttribute ("analyticsOK");
        // The analytics root must be set in the settings before fromSettings reads it, or events
        // would go to the default addresses.
        gSettingsXml->setAttribute (ServiceAddresses::kAnalyticsRootAttribute, service.getRoot());
        useServiceAddresses (ServiceAddresses::fromSettings (gSettingsXml.get()));
    }

    void TearDown() override
    {
        // Sends what is queued, as the program's shut-down does.
        juce::Analytics::deleteInstance();
        useServiceAddresses ({});
        UserFileTest::TearDown();
    }

    // The number of destinations registered on the juce::Analytics singleton: one after consent,
    // zero without it.
    static int countDestinations()
    {
        return juce::Analytics::getInstance()->getDestinations().size();
    }

    // Event names in the order the service received them.
    juce::StringArray sentEventNames()
    {
        juce::StringArray names;
        for (const auto& entry : getAllAnalyticsEntries (service))
            names.add (getEntryField (entry, "Name"));
        return names;
    }

    LocalWebService service;
};

TEST_F (AnalyticsConsentTest, AYesIsAskedOnceAndEachUserStartsWithItsOwnIdentity)
{
    // The email is given in mixed case; the UserId expectations below use its lower-case form, so
    // the identity is built from the normalised email plus the user's name.
    gSettingsXml->setAttribute ("email", "Ann@Example.ORG");
    problems.answerYes = true;
    ASSERT_TRUE (createUser (*profile, "Ann", userFolder().getChildFile ("Ann.syn")));

    EXPECT_EQ (problems.questions, juce::StringArray { kQuestion });
    EXPECT_EQ (readBack (getDefaultSettingsFile())->getStringAttribute ("analyticsOK"), "true");
    EXPECT_TRUE (profile->analyticsEnabled);
    EXPECT_EQ (countDestinations(), 1);

    ASSERT_TRUE (createUser (*profile, "Bob", userFolder().getChildFile ("Bob.syn")));
    EXPECT_EQ (problems.questions.size(), 1) << "never asked again";
    EXPECT_EQ (countDestinations(), 1) << "one destination per run";

    // Pumps messages for up to 5000 ms until both start-up events, one per user, have reached the
    // service.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return sentEventNames().size() >= 2; }, 5000));
    const auto entries = getAllAnalyticsEntries (service);
    ASSERT_EQ (sentEventNames(), juce::StringArray ({ "startup", "startup" }));
    EXPECT_EQ (getEntryField (entries[0], "UserId"), makeAnalyticsUserId ("ann@example.org", "Ann"));
    EXPECT_EQ (getEntryField (entries[1], "UserId"), makeAnalyticsUserId ("ann@example.org", "Bob"));
    EXPECT_EQ (getEntryField (entries[0], "UserProp", "userName"), "Ann");
    EXPECT_EQ (getEntryField (entries[1], "UserProp", "userName"), "Bob");
    EXPECT_EQ (getEntryField (entries[0], "UserProp", "platform"), "PC");
    EXPECT_EQ (getEntryField (entries[0], "Parameters", "language"), "English");
    EXPECT_EQ (getEntryField (entries[0], "Parameters", "machIDHash"), machineIdHash());
}

TEST_F (AnalyticsConsentTest, ANoSendsNothingInThisRunOrTheNext)
{
    problems.answerYes = false;
    const auto file = userFolder().getChildFile ("Ann.syn");
    ASSERT_TRUE (createUser (*profile, "Ann", file));
    EXPECT_EQ (problems.questions.size(), 1);
    EXPECT_EQ (readBack (getDefaultSettingsFile())->getStringAttribute ("analyticsOK"), "false");

    // Events from an earlier run wait in the file; they must not go without a yes.
    const auto eventsFile = getDefaultSettingsFile().getSiblingFile ("analytics_events.xml");
    // Seeds the events file beside the settings file, as if an earlier run had queued an event
    // there.
    ASSERT_TRUE (eventsFile.replaceWithText ("<events><google_analytics_event name=\"old\"/></events>"));

    auto next = makeProfile();
    ASSERT_TRUE (loadFile (*next, file));
    EXPECT_EQ (problems.questions.size(), 1);
    EXPECT_FALSE (next->analyticsEnabled);
    EXPECT_EQ (countDestinations(), 0);

    // Deleting the instance would send queued events to any destination; after 300 ms the service
    // has seen no request and the seeded file is still on disk.
    juce::Analytics::deleteInstance();
    pumpMessagesFor (300);
    EXPECT_TRUE (service.getRequests().isEmpty());
    EXPECT_TRUE (eventsFile.existsAsFile());
}

TEST_F (AnalyticsConsentTest, AStoredAnswerIsNeverAskedAgainAndOnlyExactTrueEnables)
{
    struct Case
    {
        const char* stored;
        bool enabled;
    };
    // The stored value is compared case-sensitively, so "TRUE" leaves analytics off just as
    // "false" does.
    for (const auto& c : { Case { "TRUE", false }, Case { "false", false }, Case { "true", true } })
    {
        gSettingsXml->setAttribute ("analyticsOK", c.stored);
        ASSERT_TRUE (createUser (*profile, "Ann", userFolder().getChildFile ("Ann.syn")));
        EXPECT_TRUE (problems.questions.isEmpty()) << c.stored;
        EXPECT_EQ (profile->analyticsEnabled, c.enabled) << c.stored;
        EXPECT_EQ (countDestinations(), c.enabled ? 1 : 0) << c.stored;
    }
}
