/*
 * Turns the server's pack list into what the download code uses. It keeps only packs whose names,
 * group paths and folder keys pass the safe-name checks, and never the built-in pack. It sizes the
 * kept packs and builds their InstallItem work list. The size sums and the work list walk groups
 * and items in the same order, so an item index means the same item in both. CopyFingerprint
 * measures a file or a whole tree by its bytes and latest modification time.
 */
#include "online/packs/PackList.h"

#include "platform/FolderListing.h"
#include "users/UserFileXml.h"

#include <sys/stat.h>

juce::String makeInstalledName (const juce::String& name, const juce::String& fileExtension)
{
    // For example, "song" with "wav" gives "song.wav"; an empty extension leaves the name as it
    // is.
    return fileExtension.isEmpty() ? name : name + "." + fileExtension;
}

juce::String InstallItem::getInstalledName() const
{
    return makeInstalledName (name, fileExtension);
}

CopyFingerprint CopyFingerprint::of (const juce::File& copy)
{
    CopyFingerprint fingerprint;
    // The copy's own time is the starting point, so a folder's own modification time counts too.
    fingerprint.modifiedMs = copy.getLastModificationTime().toMilliseconds();
    // A plain file or a link takes getSize and is not walked.
    if (! copy.isDirectory() || copy.isSymbolicLink())
    {
        fingerprint.bytes = copy.getSize();
        return fingerprint;
    }

    // Every entry below, links not followed into; a link is measured by what it leads to, as the
    // framework's walk measured the fingerprints already recorded.
    visitTree (DiskPath (copy), [&fingerprint] (const DiskPath& place, const FolderEntry& entry, const struct stat& status) {
        struct stat measured = status;
        // A link whose target cannot be stat'ed is zeroed: it adds no bytes, and its time of 0
        // leaves modifiedMs unchanged.
        if (entry.kind == EntryKind::link && ::stat (place.getRawPath(), &measured) != 0)
            measured = {};
        // Folders add no bytes, but their modification times still count below.
        if (! S_ISDIR (measured.st_mode))
            fingerprint.bytes += (juce::int64) measured.st_size;
        // st_mtime is in whole seconds, so 12 s becomes 12000 ms; sub-second precision is lost.
        fingerprint.modifiedMs = juce::jmax (fingerprint.modifiedMs, (juce::int64) measured.st_mtime * 1000);
        return true;
    });
    return fingerprint;
}

bool isSafeInstallName (const juce::String& text)
{
    // The 255 limit and the excluded characters keep names that some file systems reject off the
    // disk.
    return isSafePathComponent (text) && ! text.startsWithChar ('.') && text.length() <= 255
           && ! text.containsAnyOf ("*?\"<>|");
}

bool isSafeRelativePath (const juce::String& text)
{
    // An empty path is accepted. Otherwise each "/"-separated piece must pass isSafeInstallName,
    // so ".." fails because it starts with a dot.
    if (text.isEmpty())
        return true;
    for (const auto& component : juce::StringArray::fromTokens (text, "/", {}))
        if (! isSafeInstallName (component))
            return false;
    return true;
}

bool isKnownInstallKey (const juce::String& key)
{
    return key == "library" || key == "documents" || key == "globalPresets" || key == "globalPresetsPC64";
}

bool isSafePack (const juce::XmlElement& pack)
{
    if (! isSafeInstallName (pack.getStringAttribute ("name")))
        return false;

    // A single bad group or item rejects the whole pack.
    for (auto* group : pack.getChildIterator())
    {
        if (! isKnownInstallKey (group->getStringAttribute ("dir"))
            || ! isSafeRelativePath (group->getStringAttribute ("path")))
            return false;

        for (auto* item : group->getChildIterator())
        {
            const auto makeDir = item->getStringAttribute ("makeDir");
            const auto extension = item->getStringAttribute ("fileExtension");
            const auto copyTo = item->getStringAttribute ("copyTo");
            // makeDir, fileExtension and copyTo are checked only when present; copyTo must be one
            // of the four folder keys.
            if (! isSafeInstallName (item->getStringAttribute ("name"))
                || (makeDir.isNotEmpty() && ! isSafeInstallName (makeDir))
                || (extension.isNotEmpty() && ! isSafeInstallName (extension))
                || (copyTo.isNotEmpty() && ! isKnownInstallKey (copyTo)))
                return false;
        }
    }
    return true;
}

juce::Array<const juce::XmlElement*> getDownloadablePacks (const juce::XmlElement& listRoot)
{
    juce::Array<const juce::XmlElement*> packs;
    for (auto* pack : listRoot.getChildIterator())
        if (pack->getStringAttribute ("name") != kBuiltInPackName && isSafePack (*pack))
            packs.add (pack);
    return packs;
}

float getSizeAttribute (const juce::XmlElement& element)
{
    // A missing "size" attribute reads as 0.
    return (float) element.getDoubleAttribute ("size", 0.0);
}

float cutToTenth (float megabytes)
{
    // Sizes come from the server: one far beyond any real pack is held at a size that a
    // count of tenths can still hold, and one that is no number counts as none.
    constexpr float kLargestMegabytes = 1.0e8f;
    // NaN is handled before jlimit because every comparison with NaN fails.
    if (std::isnan (megabytes))
        return 0.0f;
    const auto held = juce::jlimit (-kLargestMegabytes, kLargestMegabytes, megabytes);
    // Truncating toward zero gives 12.37 → 123.7 → 123 → 12.3, and -0.37 → -0.3. The limit of 1e8
    // keeps 1e9 tenths within int range.
    return (float) (int) (held * 10.0f) * 0.1f;
}

float getTotalSizeMB (const juce::XmlElement& pack)
{
    return getSizeOfItemsMB (pack, [] (int) { return true; });
}

float getSizeOfItemsMB (const juce::XmlElement& pack, const std::function<bool (int itemIndex)>& counts)
{
    float listed = 0.0f;
    int index = 0;
    for (auto* group : pack.getChildIterator())
        for (auto* item : group->getChildIterator())
            if (counts (index++))
                listed += getSizeAttribute (*item);
    // The allowance is applied once to the sum. For example, 1.5 + 1.5 gives 3.12, cut to 3.1;
    // cutting each item first (1.56 → 1.5) would give only 3.0.
    return cutToTenth (listed * kSizeAllowance);
}

juce::Array<InstallItem> makeInstallItems (
    const juce::XmlElement& pack,
    const std::function<bool (const juce::String&, const juce::String&, const juce::String&)>& isRecorded)
{
    juce::Array<InstallItem> items;
    for (auto* group : pack.getChildIterator())
        for (auto* element : group->getChildIterator())
        {
            InstallItem item;
            item.name = element->getStringAttribute ("name");
            item.url = element->getStringAttribute ("url");
            item.dir = group->getStringAttribute ("dir");
            item.path = group->getStringAttribute ("path");
            item.makeDir = element->getStringAttribute ("makeDir");
            item.copyTo = element->getStringAttribute ("copyTo");
            item.fileExtension = element->getStringAttribute ("fileExtension");
            // The allowance is applied here, but the value is not cut to a tenth.
            item.size = getSizeAttribute (*element) * kSizeAllowance;
            item.alreadyInstalled = isRecorded (item.dir, item.path, item.name);
            items.add (item);
        }
    return items;
}
