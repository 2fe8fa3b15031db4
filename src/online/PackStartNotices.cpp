#include "online/PackStartNotices.h"

#include "online/packs/StartNotices.h"

PackStartNotices::PackStartNotices (const DownloadRecord& record, const InstallFolders& folders)
    : recordFile (record.getFile())
{
    const auto root = record.copyTree();
    for (const auto& notice : readStartNotices (*root))
    {
        juce::Array<juce::File> places;
        for (const auto& place : notice.studentsPlaces)
            if (const auto located = place.locate (folders); located != juce::File())
                places.add (located);
        alerts.add (describeFinishedAtStart (juce::translate (notice.displayName), notice.kind, places, folders));
    }
}

void PackStartNotices::forget()
{
    DownloadRecord record (recordFile);
    record.update ([] (juce::XmlElement& root) { return forgetStartNotices (root); });
}
