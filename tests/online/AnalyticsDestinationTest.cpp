/*
 * Tests the analytics entry text, the conversion of counter stamps to wall times, the upload body
 * and the retry wait as plain functions. It then runs the destination against a local web service.
 * Events an earlier run saved to an XML file go up first, in batches of twenty. Events that could
 * not be uploaded are written back to that file for the next destination. A reply with an error
 * status still counts as sent. The fixture keeps the events file under a temporary home folder.
 */
#include "online/AnalyticsTestSupport.h"
#include "online/VornixAnalyticsDestination.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The stamp is the millisecond counter, not wall time; the destination turns it into a wall time
// when it writes the entry.
AnalyticsEvent makeEvent (const juce::String& name, juce::StringPairArray parameters = {},
                          juce::StringPairArray properties = {}, const juce::String& userId = "id|Ann")
{
    return { name, 0, juce::Time::getMillisecondCounter(), parameters, userId, properties };
}

juce::StringPairArray pairs (std::initializer_list<std::pair<const char*, const char*>> list)
{
    juce::StringPairArray result;
    // StringPairArray adds a new key at the end, so the entries' JSON follows the order given
    // here.
    for (const auto& [key, value] : list)
        result.set (key, value);
    return result;
}

constexpr juce::int64 kNow = 1767225600000; // 2026-01-01 00:00:00 UTC
} // namespace

TEST (AnalyticsEntry, WritesTheMembersInOrderAndLeavesOutEmptyGroups)
{
    // The second argument is the event's wall time and the third the upload time; Time and
    // TimeZone come from the second.
    const auto bare = makeAnalyticsEntry (makeEvent ("shutdown"), kNow - 5000, kNow);
    // Groups with no pairs are left out entirely, as the two checks after this one show.
    EXPECT_TRUE (bare.startsWith ("{\"QYAnalyticEntry\": {\"TransType\": \"E\",\"UserId\":\"id|Ann\",\"Name\":\"shutdown\",\"Time\":\""));
    EXPECT_TRUE (bare.endsWith ("\"Type\":\"0\"}}")) << bare;
    EXPECT_FALSE (bare.contains ("UserProp"));
    EXPECT_FALSE (bare.contains ("Parameters"));
    EXPECT_EQ (getEntryField (bare, "Time"), juce::Time (kNow - 5000).toISO8601 (true));
    EXPECT_EQ (getEntryField (bare, "TimeZone"), juce::Time (kNow - 5000).getTimeZone());

    const auto full = makeAnalyticsEntry (makeEvent ("startup", pairs ({ { "language", "English" }, { "machIDHash", "ab" } }),
                                                     pairs ({ { "userName", "Ann" }, { "platform", "PC" } })),
                                          kNow, kNow);
    // User properties are written before parameters, each in the order they were set.
    EXPECT_TRUE (full.endsWith ("\"Type\":\"0\",\"UserProp\": {\"userName\":\"Ann\",\"platform\":\"PC\"},"
                                "\"Parameters\": {\"language\":\"English\",\"machIDHash\":\"ab\"}}}"))
        << full;
}

TEST (AnalyticsEntry, BackslashesInValuesBecomeSlashesAndQuotesStayInsideTheirStrings)
{
    const auto entry = makeAnalyticsEntry (makeEvent ("load\\Video", pairs ({ { "file", "C:\\a\\b \"c\"" } }),
                                                      pairs ({ { "userName", "Ann \"A\"" } }), "x\\y"),
                                           kNow, kNow);
    // Backslashes in parameter and property values become slashes, and quotes inside them stay
    // escaped.
    EXPECT_TRUE (entry.contains ("\"file\":\"C:/a/b \\\"c\\\"\"")) << entry;
    EXPECT_TRUE (entry.contains ("\"Name\":\"load\\Video\"")) << "the name keeps its backslash";
    EXPECT_TRUE (entry.contains ("\"UserId\":\"x\\y\""));
    // Both raw backslashes are replaced first so getEntryField can read the entry; the escaped
    // quotes then come back whole.
    EXPECT_EQ (getEntryField (entry.replace ("\\V", "/V").replace ("x\\y", "x/y"), "UserProp", "userName"), "Ann \"A\"");
}

TEST (AnalyticsEntry, CounterStampsBecomeWallTimesAndLostOnesTakeTheUploadTime)
{
    const juce::uint32 counterNow = 5000;
    EXPECT_EQ (stampToWallTime (4000, counterNow, kNow), kNow - 1000);
    // 0xfffffc18 is 2^32 − 1000, so the event came 1000 ms before the counter wrapped: 1000 + 5000
    // = 6000 ms before now.
    EXPECT_EQ (stampToWallTime (0xfffffc18u, counterNow, kNow), kNow - 6000) << "across the counter's wrap";
    EXPECT_EQ (stampToWallTime (wallTimeToStamp (kNow - 3600000, counterNow, kNow), counterNow, kNow), kNow - 3600000);

    // A wall time of zero, one in the future, and one as old as kMaximumRecoverableAgeMs all come
    // back as 0: their stamps cannot be recovered.
    for (const juce::int64 lost : { (juce::int64) 0, kNow + 1000, kNow - (juce::int64) kMaximumRecoverableAgeMs })
        EXPECT_EQ (stampToWallTime (wallTimeToStamp (lost, counterNow, kNow), counterNow, kNow), 0) << lost;

    const auto entry = makeAnalyticsEntry (makeEvent ("restored"), 0, kNow);
    // A wall time of 0 makes the entry take the upload time instead.
    EXPECT_EQ (getEntryField (entry, "Time"), juce::Time (kNow).toISO8601 (true)) << "the 1970 rule";
}

TEST (AnalyticsEntry, TheBodyJoinsTheHeadAndTheEntries)
{
    juce::Array<AnalyticsEvent> events { makeEvent ("a"), makeEvent ("b") };
    const auto body = makeAnalyticsBody ("0123456789abcdef0123456789abcdef", events, juce::Time::getMillisecondCounter(),
                                         kNow);
    EXPECT_TRUE (body.startsWith ("v=1&tid=0123456789abcdef0123456789abcdef/su3&aip=1\n&entry={"));
    // The head takes the first line; the first entry starts straight after its newline.
    EXPECT_EQ (body.indexOf ("&entry="), body.indexOf ("\n") + 1);
    EXPECT_TRUE (body.contains ("}}&entry={"));
}

TEST (AnalyticsEntry, TheWaitDoublesAfterFailuresUpToAnHourAndResetsAfterASuccess)
{
    // The wait starts at 1000 ms and doubles: 1000 × 2^5 = 32000 after five failures.
    int period = kAnalyticsInitialBatchPeriodMs;
    for (int failure = 0; failure < 5; ++failure)
        period = nextAnalyticsBatchPeriod (period, false);
    EXPECT_EQ (period, 32000);
    EXPECT_EQ (nextAnalyticsBatchPeriod (period, true), 1000);

    for (int failure = 0; failure < 40; ++failure)
        period = nextAnalyticsBatchPeriod (period, false);
    // Forty more doublings would pass the cap, so the wait stops there.
    EXPECT_EQ (period, kAnalyticsMaximumBatchPeriodMs);
}

//==============================================================================
class AnalyticsDestinationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! LocalWebService::isAvailable())
            GTEST_SKIP() << "the local web service runs under scripts/test";
        eventsFile = home.getFolder().getChildFile ("Vornix/analytics_events.xml");
    }

    std::unique_ptr<VornixAnalyticsDestination> makeDestination (const juce::String& root)
    {
        // The same id as the body test, so uploads carry the same head.
        return std::make_unique<VornixAnalyticsDestination> (eventsFile, juce::URL (root + "api/uploadUserFile"),
                                                             "0123456789abcdef0123456789abcdef");
    }

    ScopedTemporaryHome home;
    LocalWebService service;
    juce::File eventsFile;
};

TEST_F (AnalyticsDestinationTest, SavedEventsGoFirstInBatchesOfTwentyWithTheirTimes)
{
    // 45 events saved by an earlier run, logged an hour ago.
    const auto loggedAt = juce::Time::currentTimeMillis() - 3600000;
    // The file is written the way a destination saves unsent events: attributes for name, type,
    // wall-time stamp and user id, with children for parameters and user properties.
    juce::XmlElement events ("events");
    for (int i = 0; i < 45; ++i)
    {
        auto* event = events.createNewChildElement ("google_analytics_event");
        event->setAttribute ("name", "saved" + juce::String (i));
        event->setAttribute ("type", 0);
        // Stamps one millisecond apart let the order and the time of each entry be checked.
        event->setAttribute ("timestamp", juce::String (loggedAt + i));
        event->setAttribute ("user_id", "id|Ann");
        event->createNewChildElement ("parameters")->setAttribute ("n", i);
        event->createNewChildElement ("user_properties")->setAttribute ("userName", "Ann");
    }
    eventsFile.getParentDirectory().createDirectory();
    ASSERT_TRUE (events.writeTo (eventsFile));

    auto destination = makeDestination (service.getRoot());
    // Making the destination is enough to start the upload of the saved file.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return getAllAnalyticsEntries (service).size() >= 45; }, 10000));
    EXPECT_FALSE (eventsFile.exists()) << "the file goes once restored";
    destination.reset();

    const auto uploads = service.getRequests ("api/uploadUserFile");
    // 45 events make two full batches of twenty and one of five.
    ASSERT_EQ (uploads.size(), 3);
    EXPECT_EQ (getAnalyticsEntries (uploads[0]).size(), 20);
    EXPECT_EQ (getAnalyticsEntries (uploads[1]).size(), 20);
    EXPECT_EQ (getAnalyticsEntries (uploads[2]).size(), 5);
    EXPECT_EQ (uploads[0].method, "POST");

    const auto entries = getAllAnalyticsEntries (service);
    EXPECT_EQ (getEntryField (entries[0], "Name"), "saved0");
    EXPECT_EQ (getEntryField (entries[44], "Name"), "saved44");
    // The counter and the wall clock each tick in whole milliseconds: a stamp converted
    // there and back may land one off.
    const auto sentTime = juce::Time::fromISO8601 (getEntryField (entries[3], "Time")).toMilliseconds();
    // A two-millisecond tolerance covers the one-off rounding of the counter's round trip, with
    // room to spare.
    EXPECT_NEAR ((double) sentTime, (double) (loggedAt + 3), 2.0);
    EXPECT_EQ (getEntryField (entries[3], "Parameters", "n"), "3");
    EXPECT_EQ (getEntryField (entries[3], "UserProp", "userName"), "Ann");
}

TEST_F (AnalyticsDestinationTest, EventsTheServiceNeverGotWaitInTheFileForTheNextRun)
{
    const auto before = juce::Time::currentTimeMillis();
    {
        // Every upload to the closed port fails, so the events stay unsent.
        auto refused = makeDestination (LocalWebService::getClosedPortRoot());
        for (int i = 0; i < 3; ++i)
            refused->logEvent (makeEvent ("offline" + juce::String (i), pairs ({ { "path", "a\\b" } })));
        // A wait of at least 2000 ms means at least one upload has failed; leaving the block
        // destroys the destination, which writes the unsent events to the file.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return refused->getBatchPeriod() >= 2000; }, 10000))
            << "a failed upload doubles the wait";
    }

    auto saved = juce::parseXML (eventsFile);
    ASSERT_NE (saved, nullptr);
    ASSERT_EQ (saved->getNumChildElements(), 3);
    const auto* first = saved->getChildElement (0);
    EXPECT_EQ (first->getStringAttribute ("name"), "offline0");
    // The saved timestamp is the wall time the event was logged, within two seconds of the start.
    EXPECT_NEAR ((double) first->getStringAttribute ("timestamp").getLargeIntValue(), (double) before, 2000.0);
    // The file keeps the raw backslash; the slash appears only in what is uploaded, as the next
    // destination shows.
    EXPECT_EQ (first->getChildByName ("parameters")->getStringAttribute ("path"), "a\\b");

    // A new destination at the working service sends what the refused one left behind, then
    // removes the file.
    auto next = makeDestination (service.getRoot());
    ASSERT_TRUE (pumpMessagesUntil ([this] { return getAllAnalyticsEntries (service).size() >= 3; }, 5000));
    const auto entries = getAllAnalyticsEntries (service);
    EXPECT_EQ (getEntryField (entries[2], "Name"), "offline2");
    EXPECT_EQ (getEntryField (entries[0], "Parameters", "path"), "a/b");
    const auto sentTime = juce::Time::fromISO8601 (getEntryField (entries[0], "Time")).toMilliseconds();
    EXPECT_NEAR ((double) sentTime, (double) first->getStringAttribute ("timestamp").getLargeIntValue(), 2.0)
        << "sent with the time it was logged";
    EXPECT_FALSE (eventsFile.exists());
}

TEST_F (AnalyticsDestinationTest, AnErrorReplyStillCountsAsSent)
{
    // Every upload to this path now gets status 500.
    ASSERT_TRUE (service.reply ("api/uploadUserFile", "no", 500));
    auto destination = makeDestination (service.getRoot());
    destination->logEvent (makeEvent ("one"));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return getAllAnalyticsEntries (service).size() >= 1; }, 5000));
    destination->logEvent (makeEvent ("two"));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return getAllAnalyticsEntries (service).size() >= 2; }, 5000));
    destination.reset();

    // Exactly two entries means the first was not sent again after its error reply.
    EXPECT_EQ (getAllAnalyticsEntries (service).size(), 2) << "nothing sent twice";
    EXPECT_FALSE (eventsFile.exists()) << "nothing left to save";
}
