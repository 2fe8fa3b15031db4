#include "online/packs/PackAreas.h"

#include "online/packs/DownloadRecord.h"
#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackOwnership.h"
#include "online/packs/PackUpdateRecord.h"
#include "platform/FolderListing.h"
#include "platform/SafeFileWriter.h"
#include "platform/TreeRemoval.h"

#include <vector>

namespace packAreas
{
namespace
{
/** The areas of the earlier design, directly in the pack's folder. */
bool isEarlierDesignsArea (const juce::String& name)
{
    return name == kNewArea || name == kOldArea || name == kOldCopiesArea;
}

/** The journal folder `<base>/.vornix-update/<pack>/<id>` (the pack's folder itself for the
    earlier design's empty id). */
juce::File locateJournalFolder (const juce::File& base, const juce::String& packName, const juce::String& areaId)
{
    const auto packFolder = getUpdateFolder (base).getChildFile (packName);
    return areaId.isEmpty() ? packFolder : packFolder.getChildFile (areaId);
}

/** The entries of `folder` whose names are UTF-8, as files. A name that is not is never the
    program's (it names what it writes in text): it stays where it is, and so does what holds it. */
juce::Array<juce::File> findNamedEntries (const juce::File& folder, bool foldersOnly)
{
    juce::Array<juce::File> found;
    for (const auto& entry : listFolder (folder).entries)
        if (entry.isUtf8() && (! foldersOnly || entry.isFolder()))
            found.add (entry.locateIn (folder));
    return found;
}

/** Removes `folder` and the folders in it that hold nothing, innermost first; never follows a link. */
void removeFoldersHoldingNothing (const juce::File& folder)
{
    if (! folder.isDirectory() || folder.isSymbolicLink())
        return;
    for (const auto& inside : findNamedEntries (folder, true))
        removeFoldersHoldingNothing (inside);
    folder.deleteFile(); // only goes when empty
}

/** What of an installed item of the record waits in an area, and where it goes back. */
struct Waiting
{
    juce::File entry, place;
    std::optional<juce::Array<WrittenFile>> list;
};

/** Each place of the pack's record item (an item's, or its copy's) that has something waiting in
    one of `areas`. */
juce::Array<Waiting> findWaiting (const juce::XmlElement* recordItem, const juce::Array<InstallFolders>& areas,
                                  const InstallFolders& folders)
{
    juce::Array<Waiting> waiting;
    if (recordItem == nullptr)
        return waiting;
    for (const auto& place : readInstalledPlaces (*recordItem))
        for (const auto& area : areas)
            for (const auto& [inArea, installed] : { std::pair { place.locate (area), place.locate (folders) },
                                                    std::pair { place.locateCopy (area), place.locateCopy (folders) } })
                if (standsThere (inArea) && installed != juce::File())
                    waiting.add ({ inArea, installed, place.writtenFiles });
    return waiting;
}

/** Whether what waits is the pack's by the list of the place it came from; one recorded without a
    list is judged by where that place lies. A link never is: nothing the pack writes is one. */
bool isThePacks (const Waiting& waiting, const InstallFolders& folders)
{
    if (waiting.entry.isSymbolicLink())
        return false;
    if (waiting.list.has_value())
        return sortByOwner (waiting.entry, waiting.list, folders).isAllThePacks();
    return ! folders.holdsStudentsFiles (waiting.place);
}

/** What waits goes back into its empty place, or goes where that place is taken, when it is the
    pack's by the place's list; anything else (an earlier version, a link) stays where it waits. */
void settle (const Waiting& waiting, const InstallFolders& folders)
{
    if (! isThePacks (waiting, folders))
        return;
    if (! standsThere (waiting.place))
        renameMakingFolders (waiting.entry, waiting.place);
    else
        deleteTree (waiting.entry);
}

/** The areas of a journal in which what it moved waits. */
juce::Array<InstallFolders> locateWaitingAreas (const InstallFolders& folders, const juce::String& packName,
                                                const juce::String& areaId)
{
    juce::Array<InstallFolders> areas;
    for (const auto* name : { kNewArea, kOldArea, kOldCopiesArea, kRemovedArea })
        areas.add (locateArea (folders, packName, areaId, name));
    return areas;
}

/** What of an item the record still lists waits in an area about to be deleted: back into its
    empty place, or gone where the place holds the pack's already. Answers false where it must stay,
    so that the area is not deleted: it is the item's only copy, its place taken by something else
    or the move back refused. What is not the pack's by the place's list is not the item. */
bool takeBackWhatTheRecordLists (const Waiting& waiting, const InstallFolders& folders)
{
    if (! isThePacks (waiting, folders))
        return true;
    if (! standsThere (waiting.place))
        return renameMakingFolders (waiting.entry, waiting.place);
    // Its place holds the pack's already: what waits is a second copy of it.
    return ! sortByOwner (waiting.place, waiting.list, folders).packsFiles.isEmpty();
}
} // namespace

juce::String makeAreaId()
{
    return juce::Uuid().toString();
}

InstallFolders locateArea (const InstallFolders& folders, const juce::String& packName, const juce::String& areaId,
                           const juce::String& area)
{
    return folders.forUpdate (packName, areaId.isEmpty() ? area : areaId + "/" + area);
}

bool dropArea (const InstallFolders& folders, const juce::String& packName, const juce::String& areaId,
               const juce::XmlElement* recordItem)
{
    // A name the program never gives names no area of its own.
    if (! isSafeInstallName (packName) || (areaId.isNotEmpty() && ! isSafeInstallName (areaId)))
        return true;

    // Nothing the record lists goes with the area.
    bool keepsWhatTheRecordLists = true;
    for (const auto& waiting : findWaiting (recordItem, locateWaitingAreas (folders, packName, areaId), folders))
        keepsWhatTheRecordLists = takeBackWhatTheRecordLists (waiting, folders) && keepsWhatTheRecordLists;
    if (! keepsWhatTheRecordLists)
        return false;

    bool dropped = true;
    for (const auto& base : folders.getBases())
    {
        if (findUpdateFolderFault (base, packName).isNotEmpty())
            continue;
        const auto journalFolder = locateJournalFolder (base, packName, areaId);
        if (areaId.isEmpty())
        {
            for (const auto* area : { kNewArea, kOldArea, kOldCopiesArea })
                dropped = deleteTree (journalFolder.getChildFile (area)) && dropped;
        }
        else
        {
            dropped = deleteTree (journalFolder) && dropped;
        }
        journalFolder.getParentDirectory().deleteFile(); // the pack's folder, only when empty
        getUpdateFolder (base).deleteFile();             // only when empty
    }
    return dropped;
}

void settleUnnamedArea (const juce::XmlElement& root, const InstallFolders& folders, const juce::String& packName,
                        const juce::String& areaId)
{
    if (! isSafeInstallName (packName) || (areaId.isNotEmpty() && ! isSafeInstallName (areaId)))
        return;

    // What a run fetched is the program's; it never goes into the install folders from here.
    const auto fetched = locateArea (folders, packName, areaId, kNewArea);
    for (const auto& area : fetched.getBases())
        deleteTree (area);

    juce::Array<InstallFolders> areas;
    for (const auto* name : { kOldArea, kOldCopiesArea, kRemovedArea })
        areas.add (locateArea (folders, packName, areaId, name));
    for (const auto& waiting : findWaiting (findRecordItem (root, packName), areas, folders))
        settle (waiting, folders);

    for (const auto& base : folders.getBases())
    {
        if (findUpdateFolderFault (base, packName).isNotEmpty())
            continue;
        const auto journalFolder = locateJournalFolder (base, packName, areaId);
        for (const auto* name : { kNewArea, kOldArea, kOldCopiesArea, kRemovedArea })
        {
            const auto area = journalFolder.getChildFile (name);
            if (findStagingFolderFault (area).isNotEmpty())
                area.deleteFile(); // a link itself, never what it leads to
            else
                removeFoldersHoldingNothing (area);
        }
        if (areaId.isNotEmpty())
            journalFolder.deleteFile(); // only when empty
        getUpdateFolder (base).getChildFile (packName).deleteFile();
        getUpdateFolder (base).deleteFile();
    }
}

void settleUnnamedAreas (const juce::XmlElement& root, const InstallFolders& folders, const juce::String& onlyPack)
{
    for (const auto& base : folders.getBases())
    {
        const auto updates = getUpdateFolder (base);
        if (findStagingFolderFault (updates).isNotEmpty())
        {
            updates.deleteFile(); // a link itself, never what it leads to
            continue;
        }
        if (! updates.isDirectory())
            continue;

        for (const auto& packFolder : findNamedEntries (updates, false))
        {
            const auto packName = packFolder.getFileName();
            if (onlyPack.isNotEmpty() && packName != onlyPack)
                continue;
            if (findStagingFolderFault (packFolder).isNotEmpty())
            {
                packFolder.deleteFile();
                continue;
            }

            const auto named = packUpdateRecord::findNamedAreaIds (root, packName);
            bool earlierDesignsSettled = false;
            for (const auto& journalFolder : findNamedEntries (packFolder, false))
            {
                const auto name = journalFolder.getFileName();
                const auto areaId = isEarlierDesignsArea (name) ? juce::String() : name;
                if (named.contains (areaId) || (areaId.isEmpty() && earlierDesignsSettled))
                    continue;
                if (findStagingFolderFault (journalFolder).isNotEmpty())
                    journalFolder.deleteFile();
                else
                    settleUnnamedArea (root, folders, packName, areaId);
                earlierDesignsSettled = earlierDesignsSettled || areaId.isEmpty();
            }
            packFolder.deleteFile(); // only when empty
        }
        updates.deleteFile(); // only when empty
    }
}

void settleEarlierRemovals (const juce::XmlElement& root, const InstallFolders& folders)
{
    std::vector<std::pair<juce::File, juce::File>> removals; // base, removal folder
    for (const auto& base : folders.getBases())
    {
        const auto staging = getStagingFolder (base);
        if (findStagingFolderFault (staging).isEmpty() && staging.isDirectory())
            for (const auto& removal : findNamedEntries (staging, true))
                if (removal.getFileName().startsWith ("removed-"))
                    removals.push_back ({ base, removal });
    }
    if (removals.empty())
        return;

    // Every place of every pack's record item, and of its copy, with the base it lies in.
    std::vector<std::pair<juce::File, Waiting>> places;
    for (auto* item : root.getChildWithTagNameIterator ("item"))
        for (const auto& place : readInstalledPlaces (*item))
            for (const auto& [key, located] : { std::pair { place.dir, place.locate (folders) },
                                               std::pair { place.copyKey, place.locateCopy (folders) } })
                if (located != juce::File())
                    places.push_back ({ folders.resolve (key), Waiting { {}, located, place.writtenFiles } });

    for (const auto& [base, removal] : removals)
    {
        for (const auto& entry : findNamedEntries (removal, false))
            for (auto [placeBase, waiting] : places)
                if (placeBase == base && waiting.place.getFileName() == entry.getFileName())
                {
                    waiting.entry = entry;
                    settle (waiting, folders);
                    if (! standsThere (entry))
                        break;
                }
        removal.deleteFile(); // only when empty
        getStagingFolder (base).deleteFile(); // only when empty
    }
}
} // namespace packAreas
