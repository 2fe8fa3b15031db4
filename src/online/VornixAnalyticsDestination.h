#pragma once

#include "online/AnalyticsEntry.h"

/*  Carries usage events to the analytics service. The framework's dispatcher
    thread ("VornixAnalyticsThread") batches the queued events, at most 20 per
    upload; any reply of the service counts as sent, a failed connection keeps
    the batch and doubles the wait (capped at an hour). Events still queued at
    shut-down wait in "analytics_events.xml" beside the settings file and are
    sent first in the next run that creates a destination, which happens only
    once the user has allowed analytics.

    Created on the message thread and owned by juce::Analytics; its destruction
    gives the dispatcher one period for a last batch, then cancels any upload
    and waits for the thread to end before saving what is left.
*/
class VornixAnalyticsDestination final : public juce::ThreadedAnalyticsDestination
{
public:
    /** The events file beside the settings file; the service from the settings. */
    VornixAnalyticsDestination();

    /** The events file and the upload address given. */
    VornixAnalyticsDestination (const juce::File& eventsFileToUse, const juce::URL& uploadAddressToUse,
                                const juce::String& accessKeyToUse);

    ~VornixAnalyticsDestination() override;

    int getMaximumBatchSize() override;
    bool logBatchedEvents (const juce::Array<AnalyticsEvent>& events) override;
    void stopLoggingEvents() override;

    /** The wait after the latest upload attempt. */
    int getBatchPeriod() const { return batchPeriod.load(); }

    /** "analytics_events.xml" in the folder of the settings file. */
    static juce::File getDefaultEventsFile();

    static constexpr int kMaximumBatchSize = 20;

private:
    void saveUnloggedEvents (const std::deque<AnalyticsEvent>& eventsToSave) override;
    void restoreUnloggedEvents (std::deque<AnalyticsEvent>& restoredEventQueue) override;

    const int initialBatchPeriod = kAnalyticsInitialBatchPeriodMs;
    std::atomic<int> batchPeriod { kAnalyticsInitialBatchPeriodMs };
    juce::CriticalSection uploadLock;
    bool stopping = false;
    std::unique_ptr<juce::WebInputStream> uploadStream;
    const juce::String accessKey;
    const juce::URL uploadAddress;
    const juce::File eventsFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornixAnalyticsDestination)
};
