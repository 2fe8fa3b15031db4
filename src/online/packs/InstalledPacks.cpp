/*
 * Answers whether a pack is installed or known from the download record, keeping the parsed record
 * and reading it again only when the file's path, size or modification time differ from those last
 * read.
 */
#include "online/packs/InstalledPacks.h"

#include "online/packs/DownloadRecord.h"
#include "online/packs/PackList.h"
#include "platform/XmlReader.h"

InstalledPacks::InstalledPacks (std::function<juce::File()> recordFile) : locateRecord (std::move (recordFile)) {}

InstalledPacks::~InstalledPacks() = default;

bool InstalledPacks::isInstalled (const juce::String& packName)
{
    if (packName == kBuiltInPackName)
        return true;
    readIfChanged();
    return root != nullptr && isPackInstalled (*root, packName);
}

bool InstalledPacks::isKnown (const juce::String& packName)
{
    readIfChanged();
    return root != nullptr && isPackKnown (*root, packName);
}

void InstalledPacks::readIfChanged()
{
    const auto file = locateRecord();
    const auto modified = file.getLastModificationTime();
    // A missing record gets size -1, so its appearance or its loss later differs from the size
    // last read and forces a fresh read.
    const auto size = file.existsAsFile() ? file.getSize() : -1;
    if (file == readFile && modified == readModificationTime && size == readSize)
        return;

    readFile = file;
    readModificationTime = modified;
    readSize = size;
    // A record that is missing or does not read names no pack installed.
    root = size >= 0 ? readXmlFileLoggingErrors (file, DownloadRecord::kMaximumFileBytes) : nullptr;
}
