/*
 * Turns the start notices read from a copy of the download record into alerts at construction. It
 * keeps only the record's file, so forget can reopen the record later and remove one notice.
 */
#include "online/PackStartNotices.h"

PackStartNotices::PackStartNotices (const DownloadRecord& record, const InstallFolders& folders)
    : recordFile (record.getFile()), notices (readStartNotices (*record.copyTree()))
{
    for (const auto& notice : notices)
    {
        juce::Array<juce::File> places;
        for (const auto& place : notice.studentsPlaces)
            if (const auto located = place.locate (folders); located != juce::File())
                places.add (located);
        alerts.add (describeFinishedAtStart (juce::translate (notice.displayName), notice.kind, places, folders,
                                             notice.finishedInRun, notice.partly));
    }
}

void PackStartNotices::forget (int index)
{
    // An index out of range changes nothing.
    if (! juce::isPositiveAndBelow (index, notices.size()))
        return;
    const auto& told = notices.getReference (index);
    // A fresh DownloadRecord opened on the stored file, so the record given to the constructor
    // need not outlive this object.
    DownloadRecord record (recordFile);
    record.update ([&told] (juce::XmlElement& root) { return forgetStartNotice (root, told.packName, told.kind); });
}

bool PackStartNotices::tellsRemovalOf (const juce::String& packName) const
{
    for (const auto& notice : notices)
        if (notice.kind == StartNotice::Kind::removed && ! notice.partly && notice.packName == packName)
            return true;
    return false;
}
