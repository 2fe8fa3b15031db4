#include "online/PackStartNotices.h"

#include "online/packs/DownloadRecord.h"
#include "online/packs/StartNotices.h"

namespace
{
/** The pack's name as the student reads it: the record keeps the listed display name while the
    pack is installed; a removed pack has only its name left. */
juce::String findDisplayName (const juce::XmlElement& root, const juce::String& packName)
{
    if (const auto* item = findRecordItem (root, packName))
        return juce::translate (item->getStringAttribute ("displayName", packName));
    return juce::translate (packName);
}
} // namespace

PackStartNotices::PackStartNotices (const juce::File& file, const InstallFolders& folders) : recordFile (file)
{
    if (!recordFile.existsAsFile())
        return;

    const auto root = DownloadRecord (recordFile).copyTree();
    if (root == nullptr)
        return;

    for (const auto& notice : readStartNotices (*root))
    {
        juce::Array<juce::File> places;
        for (const auto& place : notice.studentsPlaces)
            if (const auto file = place.locate (folders); file != juce::File())
                places.add (file);
        alerts.add (describeFinishedAtStart (findDisplayName (*root, notice.packName), notice.kind, places, folders));
    }
}

bool PackStartNotices::forget()
{
    if (alerts.isEmpty())
        return true;
    DownloadRecord record (recordFile);
    return record.update ([] (juce::XmlElement& root) { return forgetStartNotices (root); });
}
