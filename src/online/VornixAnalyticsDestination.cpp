/*
 * Sends analytics events in batches to the configured upload address, and keeps unsent ones in an
 * XML file next to the settings file. The JUCE base class runs a dispatcher thread that calls
 * logBatchedEvents with up to getMaximumBatchSize events and retries after the batch period while
 * it returns false. When stopping, the base class calls stopLoggingEvents to cancel any upload in
 * flight and hands what is left to saveUnloggedEvents. restoreUnloggedEvents puts them back into
 * the queue at the next start. uploadLock guards the stream and the stopping flag, which the
 * dispatcher and the stopping thread share.
 */
#include "online/VornixAnalyticsDestination.h"

#include "platform/SafeFileWriter.h"
#include "platform/XmlReader.h"
#include "shared/ServiceAddresses.h"
#include "shared/SettingsDocument.h"

namespace
{
const juce::String kEventsFileName ("analytics_events.xml");
const juce::String kUploadPath ("api/uploadUserFile");
// This size limit is passed to readXmlFile when the events file is read.
constexpr juce::int64 kMaximumEventsFileBytes = 16 * 1024 * 1024;

/** Long enough for a cancelled upload and the dispatcher's 100 ms sleep to end;
    the dispatcher is never killed, so this only bounds how long we wait politely. */
constexpr int kStopTimeoutMs = 10000;

juce::URL getConfiguredUploadAddress()
{
    return juce::URL (getServiceAddresses().analyticsRoot + kUploadPath);
}

// Keys that are not valid XML names are left out, since they could not be written as attributes.
void setAttributes (juce::XmlElement& element, const juce::StringPairArray& pairs)
{
    for (int i = 0; i < pairs.size(); ++i)
        if (juce::XmlElement::isValidXmlName (pairs.getAllKeys()[i]))
            element.setAttribute (pairs.getAllKeys()[i], pairs.getAllValues()[i]);
}

juce::StringPairArray readAttributes (const juce::XmlElement* element)
{
    juce::StringPairArray pairs;
    if (element != nullptr)
        for (int i = 0; i < element->getNumAttributes(); ++i)
            pairs.set (element->getAttributeName (i), element->getAttributeValue (i));
    return pairs;
}
} // namespace

VornixAnalyticsDestination::VornixAnalyticsDestination()
    : VornixAnalyticsDestination (getDefaultEventsFile(), getConfiguredUploadAddress(),
                                  getServiceAddresses().analyticsKey)
{
}

VornixAnalyticsDestination::VornixAnalyticsDestination (const juce::File& eventsFileToUse,
                                                        const juce::URL& uploadAddressToUse,
                                                        const juce::String& accessKeyToUse)
    : juce::ThreadedAnalyticsDestination ("VornixAnalyticsThread"),
      accessKey (accessKeyToUse),
      uploadAddress (uploadAddressToUse),
      eventsFile (eventsFileToUse)
{
    // The folder is created so that a later save has somewhere to write.
    eventsFile.getParentDirectory().createDirectory();
    startAnalyticsThread (initialBatchPeriod);
}

VornixAnalyticsDestination::~VornixAnalyticsDestination()
{
    // One period for the dispatcher to send what was logged last.
    juce::Thread::sleep (initialBatchPeriod);
    stopAnalyticsThread (kStopTimeoutMs);
}

juce::File VornixAnalyticsDestination::getDefaultEventsFile()
{
    const auto settings = gSettingsFile != juce::File() ? gSettingsFile : getDefaultSettingsFile();
    return settings.getSiblingFile (kEventsFileName);
}

int VornixAnalyticsDestination::getMaximumBatchSize()
{
    return kMaximumBatchSize;
}

// The body is built before the lock is taken. After a stop, no new upload is started, and
// returning false leaves the events queued for saving.
bool VornixAnalyticsDestination::logBatchedEvents (const juce::Array<AnalyticsEvent>& events)
{
    const auto body = makeAnalyticsBody (accessKey, events, juce::Time::getMillisecondCounter(),
                                         juce::Time::currentTimeMillis());
    juce::WebInputStream* stream = nullptr;
    {
        const juce::ScopedLock lock (uploadLock);
        if (stopping)
            return false;
        uploadStream = std::make_unique<juce::WebInputStream> (uploadAddress.withPOSTData (body), true);
        stream = uploadStream.get();
    }

    // Only the dispatcher replaces the stream, and the stop only cancels it, so
    // it stays valid here while the blocking connect runs outside the lock.
    // A refused or cancelled connection can still "connect" without any reply;
    // only a status line from the service counts.
    const bool connected = stream->connect (nullptr) && stream->getStatusCode() > 0;
    // The next batch period comes from the current one and the outcome, and is handed to the base
    // class so the dispatcher waits that long before the next batch.
    batchPeriod = nextAnalyticsBatchPeriod (batchPeriod.load(), connected);
    setBatchPeriod (batchPeriod.load());
    return connected;
}

void VornixAnalyticsDestination::stopLoggingEvents()
{
    const juce::ScopedLock lock (uploadLock);
    stopping = true;
    if (uploadStream != nullptr)
        uploadStream->cancel();
}

// Appends to any events already saved rather than replacing them. An unreadable file, or one
// without an "events" root, is replaced by a fresh root.
void VornixAnalyticsDestination::saveUnloggedEvents (const std::deque<AnalyticsEvent>& eventsToSave)
{
    juce::String error;
    auto root = eventsFile.existsAsFile() ? readXmlFile (eventsFile, kMaximumEventsFileBytes, error) : nullptr;
    if (root == nullptr || ! root->hasTagName ("events"))
        root = std::make_unique<juce::XmlElement> ("events");

    const auto counterNow = juce::Time::getMillisecondCounter();
    const auto wallNow = juce::Time::currentTimeMillis();

    for (const auto& event : eventsToSave)
    {
        auto* element = root->createNewChildElement ("google_analytics_event");
        element->setAttribute ("name", event.name);
        element->setAttribute ("type", event.eventType);
        // Timestamps are stored as wall-clock time, because the millisecond counter in a later run
        // starts from a different origin.
        element->setAttribute ("timestamp", juce::String (stampToWallTime (event.timestamp, counterNow, wallNow)));
        element->setAttribute ("user_id", event.userID);
        setAttributes (*element->createNewChildElement ("parameters"), event.parameters);
        setAttributes (*element->createNewChildElement ("user_properties"), event.userProperties);
    }

    if (! writeXmlFileSafely (*root, eventsFile))
        juce::Logger::writeToLog ("The unsent analytics events could not be saved");
}

// After every element has been queued, the file is deleted, so the same events are not restored
// twice. A file that cannot be read is logged and left in place.
void VornixAnalyticsDestination::restoreUnloggedEvents (std::deque<AnalyticsEvent>& restoredEventQueue)
{
    if (! eventsFile.existsAsFile())
        return;

    juce::String error;
    auto root = readXmlFile (eventsFile, kMaximumEventsFileBytes, error);
    if (root == nullptr || ! root->hasTagName ("events"))
    {
        juce::Logger::writeToLog ("Saved analytics events not restored: " + (error.isNotEmpty() ? error : "not an events file"));
        return;
    }

    const auto counterNow = juce::Time::getMillisecondCounter();
    const auto wallNow = juce::Time::currentTimeMillis();

    for (const auto* element : root->getChildIterator())
    {
        // The saved wall time is converted back to a counter stamp relative to this run's counter
        // and clock.
        const auto wallTime = element->getStringAttribute ("timestamp").getLargeIntValue();
        restoredEventQueue.push_back ({ element->getStringAttribute ("name"),
                                        element->getIntAttribute ("type"),
                                        wallTimeToStamp (wallTime, counterNow, wallNow),
                                        readAttributes (element->getChildByName ("parameters")),
                                        element->getStringAttribute ("user_id"),
                                        readAttributes (element->getChildByName ("user_properties")) });
    }

    eventsFile.deleteFile();
}
