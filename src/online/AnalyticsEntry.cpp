/*
 * Turns analytics events into the upload body: each event's counter stamp becomes a wall time by
 * its age, each event becomes one JSON entry with optional user-property and parameter objects,
 * and the entries follow a fixed header. nextAnalyticsBatchPeriod gives the back-off between
 * upload attempts.
 */
#include "online/AnalyticsEntry.h"

namespace
{
/** Keeps an inserted text from ending its JSON string early. */
juce::String quoteSafe (const juce::String& text)
{
    return text.replace ("\"", "\\\"");
}

void appendPairs (juce::String& entry, const juce::StringPairArray& pairs)
{
    const auto& keys = pairs.getAllKeys();
    const auto& values = pairs.getAllValues();
    for (int i = 0; i < keys.size(); ++i)
    {
        if (i > 0)
            entry << ",";
        // Keys and values are paired by index, with a comma between pairs; a value's backslashes
        // become slashes before its quotes are escaped.
        entry << "\"" << quoteSafe (keys[i]) << "\":\"" << quoteSafe (values[i].replaceCharacter ('\\', '/')) << "\"";
    }
}
} // namespace

juce::int64 stampToWallTime (juce::uint32 stamp, juce::uint32 counterNow, juce::int64 wallNowMs)
{
    // Unsigned subtraction gives the true age across a wrap: stamp 4294967196 with the counter at
    // 100 is 200 ms old.
    const juce::uint32 age = counterNow - stamp; // wraps as the counter does
    if (age >= kMaximumRecoverableAgeMs)
        return 0;
    return wallNowMs - (juce::int64) age;
}

juce::uint32 wallTimeToStamp (juce::int64 wallTimeMs, juce::uint32 counterNow, juce::int64 wallNowMs)
{
    const auto age = wallNowMs - wallTimeMs;
    if (wallTimeMs <= 0 || age < 0 || age >= (juce::int64) kMaximumRecoverableAgeMs)
        return counterNow - kMaximumRecoverableAgeMs;
    return counterNow - (juce::uint32) age;
}

juce::String makeAnalyticsEntry (const AnalyticsEvent& event, juce::int64 wallTimeMs, juce::int64 wallNowMs)
{
    auto time = juce::Time (wallTimeMs);
    auto timeText = time.toISO8601 (true);
    // Years are compared as text: wall time 0 reads "1970...", which is not after "1970", so the
    // upload time is used instead.
    if (! (timeText.substring (0, 4).compare ("1970") > 0))
    {
        time = juce::Time (wallNowMs);
        timeText = time.toISO8601 (true);
    }

    juce::String entry;
    entry << "{\"QYAnalyticEntry\": {\"TransType\": \"E\","
          << "\"UserId\":\"" << quoteSafe (event.userID) << "\","
          << "\"Name\":\"" << quoteSafe (event.name) << "\","
          << "\"Time\":\"" << timeText << "\","
          << "\"TimeZone\":\"" << quoteSafe (time.getTimeZone()) << "\","
          << "\"Type\":\"" << event.eventType << "\"";

    if (event.userProperties.size() > 0)
    {
        entry << ",\"UserProp\": {";
        appendPairs (entry, event.userProperties);
        entry << "}";
    }

    if (event.parameters.size() > 0)
    {
        entry << ",\"Parameters\": {";
        appendPairs (entry, event.parameters);
        entry << "}";
    }

    return entry + "}}";
}

juce::String makeAnalyticsBody (const juce::String& accessKey, const juce::Array<AnalyticsEvent>& events,
                                juce::uint32 counterNow, juce::int64 wallNowMs)
{
    auto body = "v=1&tid=" + accessKey + "/su3&aip=1\n";
    for (const auto& event : events)
        body << "&entry=" << makeAnalyticsEntry (event, stampToWallTime (event.timestamp, counterNow, wallNowMs), wallNowMs);
    return body;
}

int nextAnalyticsBatchPeriod (int currentPeriodMs, bool uploaded)
{
    if (uploaded)
        return kAnalyticsInitialBatchPeriodMs;
    // Doubling from 1000 ms, 1,024,000 becomes 2,048,000; that is at least half the hour cap, so
    // the next failure gives 3,600,000.
    return currentPeriodMs >= kAnalyticsMaximumBatchPeriodMs / 2 ? kAnalyticsMaximumBatchPeriodMs
                                                                  : currentPeriodMs * 2;
}
