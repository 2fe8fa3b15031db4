#pragma once

#include <juce_analytics/juce_analytics.h>

/*  The analytics service's upload text, kept apart from the thread that sends
    it so every rule can be checked without a network.

    The framework stamps an event with the millisecond counter, not the wall
    clock: a stamp is turned into a wall time from its age. A stamp older than
    kMaximumRecoverableAgeMs (or a saved time that is missing or in the future)
    cannot be recovered; such an event is sent with the upload time.
*/

using AnalyticsEvent = juce::AnalyticsDestination::AnalyticsEvent;

/** Oldest age a counter stamp can be trusted at: half the counter's range. */
constexpr juce::uint32 kMaximumRecoverableAgeMs = 0x80000000u;

/** The wall time (ms since 1970) of a counter stamp, or 0 when it cannot be recovered. */
juce::int64 stampToWallTime (juce::uint32 stamp, juce::uint32 counterNow, juce::int64 wallNowMs);

/** The counter stamp of a saved wall time; one that reads as unrecoverable when `wallTimeMs`
    is 0, in the future or too old. */
juce::uint32 wallTimeToStamp (juce::int64 wallTimeMs, juce::uint32 counterNow, juce::int64 wallNowMs);

/** One event's "entry" text; `wallTimeMs` 0 (or any time not after 1970) takes `wallNowMs`. */
juce::String makeAnalyticsEntry (const AnalyticsEvent& event, juce::int64 wallTimeMs, juce::int64 wallNowMs);

/** The whole POST body for a batch: "v=1&tid=<key>/su3&aip=1", a line feed, then "&entry=..."
    per event. */
juce::String makeAnalyticsBody (const juce::String& accessKey, const juce::Array<AnalyticsEvent>& events,
                                juce::uint32 counterNow, juce::int64 wallNowMs);

/** The period after an upload: 1000 ms after a success, doubled after a failure, at most an hour. */
int nextAnalyticsBatchPeriod (int currentPeriodMs, bool uploaded);

constexpr int kAnalyticsInitialBatchPeriodMs = 1000;
constexpr int kAnalyticsMaximumBatchPeriodMs = 60 * 60 * 1000;
