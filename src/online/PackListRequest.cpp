/*
 * Fetches and parses the server's pack list and picks the start-up notice for new or updated
 * packs. fetchLessonPackInfo blocks inside OnlineConnector::postAndRead. chooseNewPackNotice does
 * its choosing inside DownloadRecord::update, so the tracker entry or lastNotifiedVersion it
 * writes marks the notice as given.
 */
#include "online/PackListRequest.h"

#include "controls/SupportContact.h"
#include "gui/TranslatedSentence.h"
#include "online/OnlineConnector.h"
#include "platform/XmlReader.h"
#include "shared/ResourcePaths.h"
#include "shared/ServiceAddresses.h"

juce::URL makePackListUrl()
{
    return getServiceAddresses()
        .getWebSiteUrl ("scripts/app/infoRetriever.php")
        .withParameter ("filePrefix", "downloadAll")
        .withParameter ("language", "english");
}

juce::String fetchLessonPackInfo()
{
    juce::String reply;
    // A failed connection and an empty reply both give the empty text.
    if (! OnlineConnector::postAndRead (makePackListUrl(), reply))
        return {};
    return reply;
}

std::unique_ptr<juce::XmlElement> readPackList (const juce::String& text)
{
    juce::String error;
    auto list = readXmlText (text, error);
    // The reader's error text goes only to the log; callers just see null.
    if (list == nullptr)
        juce::Logger::writeToLog ("The pack list could not be read: " + error);
    return list;
}

juce::File getDownloadRecordFile()
{
    return juce::File (gResourcesPath + DownloadRecord::kFileName);
}

juce::String PackNotice::getTitle() const
{
    return isUpdate ? TRANS ("There's a Lesson Pack update available") : TRANS ("A new Lesson Pack is available!");
}

juce::String PackNotice::getMessage() const
{
    // The news and the way to it on a line each, as the alert's message has room for two.
    if (isUpdate)
        return translateWithName ("<pack> has been updated.", "pack", displayName) + "\n"
               + TRANS ("Update it in Options > \"Download Lesson Packs...\".");

    return translateWithName ("<pack> is available for download.", "pack", displayName) + "\n"
           + TRANS ("Download it in Options > \"Download Lesson Packs...\".");
}

std::optional<PackNotice> chooseNewPackNotice (const juce::XmlElement& listRoot, DownloadRecord& record)
{
    std::optional<PackNotice> notice;
    // The lambda returns true only when it has changed the root, and returning on the first notice
    // ends the loop, so one call announces at most one pack.
    record.update ([&] (juce::XmlElement& root) {
        auto* tracker = root.getChildByName ("NewPackTracker");

        for (const auto* pack : getDownloadablePacks (listRoot))
        {
            const auto name = pack->getStringAttribute ("name");
            // Without a tracker element no pack counts as new, but the update check below still
            // runs.
            if (tracker != nullptr && tracker->getChildByAttribute ("name", name) == nullptr)
            {
                tracker->createNewChildElement ("pack")->setAttribute ("name", name);
                notice = PackNotice { false, pack->getStringAttribute ("displayName") };
                return true;
            }

            auto* item = root.getChildByAttribute ("name", name);
            const auto serverVersion = pack->getIntAttribute ("version");
            // For example, a server version of 5 with lastNotifiedVersion 4 announces the update
            // and stores 5; a later call with 5 finds 5 > 5 false and stays silent. A missing
            // lastNotifiedVersion reads as 0.
            if (item != nullptr && decideRowState (*pack, item) == 3
                && serverVersion > item->getIntAttribute ("lastNotifiedVersion"))
            {
                // The server's version text is stored as it stands, and the next comparison reads
                // it back as an integer.
                item->setAttribute ("lastNotifiedVersion", pack->getStringAttribute ("version"));
                notice = PackNotice { true, pack->getStringAttribute ("displayName") };
                return true;
            }
        }
        return false;
    });
    return notice;
}

juce::String getPackListProblemTitle()
{
    return TRANS ("There was a problem obtaining the download info");
}

juce::String getPackListProblemMessage()
{
    // The general retry request, the same message the connector shows for connection errors.
    return getRetryRequest();
}
