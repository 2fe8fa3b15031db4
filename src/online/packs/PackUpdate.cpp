#include "online/packs/PackUpdate.h"

#include "gui/TranslatedSentence.h"
#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackOwnership.h"
#include "online/packs/PackUpdateRecord.h"
#include "online/packs/WrittenFiles.h"
#include "platform/SafeFileWriter.h"

#include <map>

using namespace packUpdateRecord;

namespace
{
/** An update recorded by the program's earlier design, which set replaced items aside. */
constexpr const char* kLegacyReplacedItemTag = "replacedItem";

/** What the student is told of a move of a swap that cannot be made: the name of what it moves. */
juce::String describeMoveFailure (const PackUpdateJournal::Move& move)
{
    return translateWithName ("Vornix cannot move <file>.", "file", move.fromPath.fromLastOccurrenceOf ("/", false, false));
}

bool isLegacyUpdate (const juce::XmlElement& update)
{
    return ! update.hasAttribute ("phase");
}

std::map<juce::String, const juce::XmlElement*> keyStagedItems (const juce::XmlElement* update)
{
    std::map<juce::String, const juce::XmlElement*> keyed;
    if (update != nullptr)
        for (auto* staged : update->getChildWithTagNameIterator (kStagedItemTag))
            keyed[makeItemVersionKey (staged->getStringAttribute ("dir"), staged->getStringAttribute ("path"), *staged)] = staged;
    return keyed;
}

/** The installItem a staged item becomes: its own attributes without its group's. */
std::unique_ptr<juce::XmlElement> makeInstallEntry (const juce::XmlElement& staged)
{
    auto entry = std::make_unique<juce::XmlElement> (staged);
    entry->setTagName ("installItem");
    entry->removeAttribute ("dir");
    entry->removeAttribute ("path");
    return entry;
}

void dropCopy (juce::XmlElement& entry)
{
    for (const auto* attribute : { "copiedTo", "copiedWhereNothingStood", "copiedBytes", "copiedTime" })
        entry.removeAttribute (attribute);
}

/** Every pack that an update of `legacy` kind names in the record. */
juce::StringArray findUpdatedPacks (const juce::XmlElement& root, bool legacy)
{
    juce::StringArray packs;
    for (auto* update : root.getChildWithTagNameIterator (kPendingUpdateTag))
        if (isLegacyUpdate (*update) == legacy)
            packs.add (update->getStringAttribute ("pack"));
    return packs;
}

juce::StringArray findPacksWithOldVersionToDrop (const juce::XmlElement& root)
{
    juce::StringArray packs;
    for (auto* toDrop : root.getChildWithTagNameIterator (kOldVersionToDropTag))
        packs.addIfNotAlreadyThere (toDrop->getStringAttribute ("pack"));
    return packs;
}

/** Clears the update folder of `base` of what no update in `named` names: a plain file or a link
    in its place (the link itself goes, never what it leads to), and each pack folder but for what
    of an installed version waits there and cannot go back into its place. */
void removeUpdateFoldersNotNamed (const juce::File& base, const juce::StringArray& named)
{
    const auto root = getUpdateFolder (base);
    if (findStagingFolderFault (root).isNotEmpty())
    {
        root.deleteFile();
        return;
    }
    if (! root.isDirectory())
        return;
    for (const auto& folder : root.findChildFiles (juce::File::findFilesAndDirectories, false))
        if (! named.contains (folder.getFileName()))
            removeUpdateArea (folder, base, OldVersion::keptUnlessBack);
    root.deleteFile(); // only goes when empty
}

/** Removes the pack folders of `root` that `keep` does not name, then `root` when empty. A root
    that is a link or not a folder is not ours to clear. */
void removeFoldersNotNamed (const juce::File& root, const juce::StringArray& keep)
{
    if (findStagingFolderFault (root).isNotEmpty() || ! root.isDirectory())
        return;
    for (const auto& folder : root.findChildFiles (juce::File::findFilesAndDirectories, false))
        if (! keep.contains (folder.getFileName()))
            folder.deleteRecursively (false);
    root.deleteFile(); // only goes when empty
}

/** Puts back what an update of the program's earlier design set aside in
    `<base>/.vornix-update-set-aside/<pack>`: each replaced item whose new version has not
    arrived goes back into its empty place and its record. What arrived stays; the record then
    holds the version the update started from, so UPDATE fetches what is still missing. */
void putBackLegacyUpdate (DownloadRecord& record, const juce::String& packName, const InstallFolders& folders)
{
    InstallFolders setAside;
    for (auto base : { &InstallFolders::library, &InstallFolders::documents, &InstallFolders::presets })
    {
        const auto root = getLegacySetAsideFolder (folders.*base);
        const auto folder = root.getChildFile (packName);
        if (folders.*base != juce::File() && isSafeInstallName (packName) && findStagingFolderFault (root).isEmpty()
            && findStagingFolderFault (folder).isEmpty())
            setAside.*base = folder;
    }

    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    const auto* item = findRecordItem (*tree, packName);
    if (update == nullptr)
        return;

    juce::Array<const juce::XmlElement*> comingBack;
    for (auto* replaced : update->getChildWithTagNameIterator (kLegacyReplacedItemTag))
    {
        const auto dir = replaced->getStringAttribute ("dir");
        const auto path = replaced->getStringAttribute ("path");
        const auto* group = item != nullptr ? findRecordGroup (*item, dir, path) : nullptr;
        const auto place = InstalledItemPlace::read (*replaced, dir, path);
        if (! place.has_value() || (group != nullptr && group->getChildByAttribute ("name", replaced->getStringAttribute ("name")) != nullptr))
            continue;

        const auto target = place->locate (folders);
        const auto aside = place->locate (setAside);
        // Only what is moved back is recorded: what stands in the place may be anyone's.
        if (! standsThere (target) && standsThere (aside) && target != juce::File()
            && target.getParentDirectory().createDirectory() && renameWithoutReplacing (aside, target))
            comingBack.add (replaced);
    }

    const bool written = record.update ([&] (juce::XmlElement& root) {
        auto* pending = findPendingUpdate (root, packName);
        if (auto* recordItem = findRecordItem (root, packName))
        {
            for (const auto* replaced : comingBack)
            {
                const auto dir = replaced->getStringAttribute ("dir");
                const auto path = replaced->getStringAttribute ("path");
                auto* group = findRecordGroup (*recordItem, dir, path);
                if (group == nullptr)
                {
                    group = recordItem->createNewChildElement ("installGroup");
                    group->setAttribute ("dir", dir);
                    group->setAttribute ("path", path);
                }
                auto entry = makeInstallEntry (*replaced);
                entry->removeAttribute ("position");
                group->addChildElement (entry.release());
            }
            for (auto* group : recordItem->getChildIterator())
            {
                group->removeAttribute ("addedByUpdate");
                for (auto* recorded : group->getChildIterator())
                    recorded->removeAttribute ("installedByUpdate");
            }
            if (pending != nullptr && pending->hasAttribute ("fromVersion"))
                recordItem->setAttribute ("version", pending->getStringAttribute ("fromVersion"));
        }
        if (pending != nullptr)
            root.removeChildElement (pending, true);
        return true;
    });

    if (written)
        for (const auto& folder : setAside.getBases())
            folder.deleteRecursively (false);
}
} // namespace

//==============================================================================
/** A swap, worked out before anything moves. */
struct PackUpdate::Plan
{
    std::unique_ptr<juce::XmlElement> newItem;
    juce::Array<PackUpdateJournal::Move> moves;
    juce::StringArray keptUserFiles;
    /** Why the swap cannot be made (a staged item is gone); empty when it can. */
    juce::String failure;
};

//==============================================================================
PackUpdate::PackUpdate (DownloadRecord& recordToUse, const juce::String& name, const InstallFolders& foldersToUse)
    : record (recordToUse), packName (name), folders (foldersToUse),
      journal (recordToUse, name, foldersToUse, stepObserver)
{
}

void PackUpdate::reachStep (const juce::String& step) const
{
    journal.reachStep (step);
}

bool PackUpdate::isPending() const
{
    return journal.isPending();
}

bool PackUpdate::isSwapping() const
{
    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    return update != nullptr && update->getStringAttribute ("phase") == kSwapping;
}

bool PackUpdate::wasUndoneAtStart() const
{
    const auto tree = record.copyTree();
    const auto* item = findRecordItem (*tree, packName);
    return item != nullptr && PackUpdateJournal::wasUndoneAtStart (*item);
}

InstallFolders PackUpdate::getStagingFolders() const
{
    return folders.forUpdate (packName, kNewArea);
}

//==============================================================================
juce::Result PackUpdate::checkStagingArea() const
{
    for (const auto& base : folders.getBases())
        if (const auto fault = findUpdateFolderFault (base, packName); fault.isNotEmpty())
            return juce::Result::fail (translateWithName ("Vornix cannot use the folder <folder>.", "folder",
                                                          base.getFileName() + "/" + getUpdateFolder (base).getFileName()));
    return juce::Result::ok();
}

juce::Result PackUpdate::begin (const juce::XmlElement& pack)
{
    if (const auto usable = checkStagingArea(); usable.failed())
        return usable;

    // What lies in the staging area without an update that names it is an earlier update's.
    if (! isPending())
    {
        journal.dropOldVersion();
        removeUpdateFolders (folders, packName, OldVersion::keptUnlessBack);
    }

    const bool written = changePackRecord (record, packName, [&] (juce::XmlElement& root) {
        auto* item = findRecordItem (root, packName);
        if (item == nullptr)
            return false;
        PackUpdateJournal::forgetUndoneAtStart (*item);
        if (findPendingUpdate (root, packName) == nullptr)
        {
            auto* update = root.createNewChildElement (kPendingUpdateTag);
            update->setAttribute ("pack", packName);
            update->setAttribute ("phase", kFetching);
        }
        findPendingUpdate (root, packName)->setAttribute ("toVersion", pack.getStringAttribute ("version"));
        return true;
    });
    if (! written)
        return juce::Result::fail (TRANS ("Vornix cannot write its download record."));

    reachStep ("begun");
    return juce::Result::ok();
}

juce::Array<InstallItem> PackUpdate::makeWorkList (const juce::XmlElement& pack) const
{
    const auto tree = record.copyTree();
    const auto kept = keyRecordedItems (findRecordItem (*tree, packName));
    const auto stagedItems = keyStagedItems (findPendingUpdate (*tree, packName));
    const auto stagingFolders = getStagingFolders();
    const bool swapping = isSwapping();

    auto items = makeInstallItems (pack, [] (auto&, auto&, auto&) { return false; });
    for (auto& item : items)
    {
        // A swap under way holds the whole new version already, some of it in place.
        if (swapping)
        {
            item.alreadyInstalled = true;
            continue;
        }
        const auto key = makeItemVersionKey (item);
        const auto staged = stagedItems.find (key);
        item.alreadyInstalled = kept.count (key) > 0
                                || (staged != stagedItems.end()
                                    && standsThere (stagingFolders.locateItem (item.dir, item.path, item.makeDir,
                                                                               item.getInstalledName())));
    }
    return items;
}

float PackUpdate::getReadySizeMB (const juce::XmlElement& pack) const
{
    // Reckoned as the pack's total is, so an update with every item ready comes to that total.
    const auto items = makeWorkList (pack);
    return getSizeOfItemsMB (pack, [&items] (int index) { return items[index].alreadyInstalled; });
}

bool PackUpdate::isReadyToSwap (const juce::XmlElement& pack) const
{
    for (const auto& item : makeWorkList (pack))
        if (! item.alreadyInstalled)
            return false;
    return isPending();
}

void PackUpdate::recordStagedItem (const InstallItem& item, const SecondCopy& copy)
{
    reachStep ("staging " + item.name);
    changePackRecord (record, packName, [&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;
        for (auto* earlier : update->getChildWithTagNameIterator (kStagedItemTag))
            if (makeItemVersionKey (earlier->getStringAttribute ("dir"), earlier->getStringAttribute ("path"), *earlier)
                == makeItemVersionKey (item))
            {
                update->removeChildElement (earlier, true);
                break;
            }
        auto* staged = update->createNewChildElement (kStagedItemTag);
        staged->setAttribute ("dir", item.dir);
        staged->setAttribute ("path", item.path);
        writeInstallItem (*staged, item, copy);
        return true;
    });
    reachStep ("staged " + item.name);
}

//==============================================================================
PackUpdate::Plan PackUpdate::makePlan (const juce::XmlElement& pack) const
{
    Plan plan;
    const auto tree = record.copyTree();
    const auto* installed = findRecordItem (*tree, packName);
    const auto* update = findPendingUpdate (*tree, packName);
    if (installed == nullptr || update == nullptr)
    {
        plan.failure = TRANS ("Vornix cannot write its download record.");
        return plan;
    }

    const auto kept = keyRecordedItems (installed);
    const auto stagedItems = keyStagedItems (update);
    const auto stagingFolders = getStagingFolders();

    plan.newItem = std::make_unique<juce::XmlElement> (kNewItemTag);
    for (int i = 0; i < installed->getNumAttributes(); ++i)
        plan.newItem->setAttribute (installed->getAttributeName (i), installed->getAttributeValue (i));
    for (int i = 0; i < pack.getNumAttributes(); ++i)
        plan.newItem->setAttribute (pack.getAttributeName (i), pack.getAttributeValue (i));

    // Whatever of the student's stands where the swap takes something away or puts something is
    // kept beside under a name that says so.
    juce::StringArray newKeys, vacated, takenNames;
    auto relativeTo = [this] (const juce::String& key, const juce::File& file) {
        return file.getRelativePathFrom (folders.resolve (key)).replaceCharacter ('\\', '/');
    };
    auto keepBeside = [&] (const juce::String& key, const juce::File& place, const ItemContents& contents) {
        const auto keeping = planKeepingBeside (place, contents, takenNames);
        for (const auto& move : keeping.moves)
            plan.moves.add ({ key, kInstalledArea, relativeTo (key, move.from), kInstalledArea, relativeTo (key, move.to) });
        if (keeping.keptAs != juce::File())
            plan.keptUserFiles.add (keeping.keptAs.getFileName());
        if (contents.studentsEntries.contains (place))
            vacated.add (place.getFullPathName());
    };

    // Of an outgoing item, what the pack wrote and left as it wrote it is the pack's; the rest is
    // taken out into a folder beside it that says it is the student's. Answers whether the item,
    // all the pack's now, may go.
    auto takeOutStudentsFiles = [&] (const juce::String& key, const juce::File& item,
                                     const std::optional<juce::Array<WrittenFile>>& written) {
        const auto contents = sortByOwner (item, written, folders);
        keepBeside (key, item, contents);
        return ! contents.studentsEntries.contains (item);
    };

    // The installed version's outgoing items, and their copies while still the pack's, wait in
    // "old" until the record names the new version.
    for (const auto& item : makeInstallItems (pack, [] (auto&, auto&, auto&) { return false; }))
        newKeys.add (makeItemVersionKey (item));
    for (const auto& [key, recorded] : kept)
    {
        if (newKeys.contains (key))
            continue;
        const auto place = recorded.readPlace();
        if (! place.has_value())
            continue;
        const auto located = place->locate (folders);
        if (standsThere (located) && takeOutStudentsFiles (place->dir, located, place->writtenFiles))
        {
            plan.moves.add ({ place->dir, kInstalledArea, place->getRelativePath(), kOldArea, place->getRelativePath() });
            vacated.add (located.getFullPathName());
        }

        // A copy that holds anything of the student's stays where it is, as a removal leaves it.
        const auto copy = place->locateCopy (folders);
        const bool copyIsThePacks = place->writtenFiles.has_value()
                                        ? place->copyIsOwn && standsThere (copy)
                                              && sortItemContents (copy, *place->writtenFiles).isAllThePacks()
                                        : standsThere (place->locateOwnCopy (folders));
        if (copyIsThePacks)
        {
            plan.moves.add ({ place->copyKey, kInstalledArea, place->installedName, kOldCopiesArea, place->installedName });
            vacated.add (copy.getFullPathName());
        }
    }

    // What stands where an incoming item goes and is not going out was not put there by the pack:
    // it is the student's, in whichever folder.
    auto clearPlace = [&] (const juce::String& key, const juce::String& relativePath) {
        const auto place = folders.resolveInside (key, relativePath);
        if (standsThere (place) && ! vacated.contains (place.getFullPathName()))
        {
            ItemContents whole;
            whole.studentsEntries.add (place);
            keepBeside (key, place, whole);
        }
    };

    for (auto* serverGroup : pack.getChildIterator())
    {
        auto* group = plan.newItem->createNewChildElement ("installGroup");
        for (int i = 0; i < serverGroup->getNumAttributes(); ++i)
            group->setAttribute (serverGroup->getAttributeName (i), serverGroup->getAttributeValue (i));
        const auto dir = serverGroup->getStringAttribute ("dir");
        const auto path = serverGroup->getStringAttribute ("path");

        for (auto* serverItem : serverGroup->getChildIterator())
        {
            const auto key = makeItemVersionKey (dir, path, *serverItem);
            if (const auto keptItem = kept.find (key); keptItem != kept.end())
            {
                group->addChildElement (new juce::XmlElement (*keptItem->second.entry));
                continue;
            }

            const auto staged = stagedItems.find (key);
            const auto place = staged != stagedItems.end() ? InstalledItemPlace::read (*staged->second, dir, path)
                                                           : std::nullopt;
            if (! place.has_value() || ! standsThere (place->locate (stagingFolders)))
            {
                plan.failure = translateWithName ("<file> of the update is gone.", "file",
                                                  serverItem->getStringAttribute ("name"));
                return plan;
            }

            auto entry = makeInstallEntry (*staged->second);
            clearPlace (dir, place->getRelativePath());
            plan.moves.add ({ dir, kNewArea, place->getRelativePath(), kInstalledArea, place->getRelativePath(), true });

            if (place->copyKey.isNotEmpty() && standsThere (place->locateCopy (stagingFolders)))
            {
                clearPlace (place->copyKey, place->installedName);
                plan.moves.add ({ place->copyKey, kNewArea, place->installedName, kInstalledArea, place->installedName });
                entry->setAttribute ("copiedWhereNothingStood", "true");
            }
            else
            {
                dropCopy (*entry);
            }
            group->addChildElement (entry.release());
        }
    }
    return plan;
}

PackUpdate::SwapOutcome PackUpdate::swapIn (const juce::XmlElement& pack)
{
    SwapOutcome outcome;
    // A swap whose undoing the record did not take is still under way: it is finished.
    if (isSwapping())
        return finishSwap (journal.readMoves(), outcome);

    auto plan = makePlan (pack);
    if (plan.failure.isEmpty())
        if (const auto refused = journal.findRefusedMove (plan.moves, plan.newItem.get()); refused >= 0)
            plan.failure = describeMoveFailure (plan.moves.getReference (refused));
    if (plan.failure.isNotEmpty())
    {
        giveUp();
        outcome.failure = plan.failure;
        return outcome;
    }

    if (! journal.write (std::move (plan.newItem), plan.moves))
    {
        outcome.failure = TRANS ("Vornix cannot write its download record.");
        return outcome;
    }
    reachStep ("journalled");
    outcome.keptUserFiles = plan.keptUserFiles;
    return finishSwap (plan.moves, outcome);
}

PackUpdate::SwapOutcome PackUpdate::finishSwap (const juce::Array<PackUpdateJournal::Move>& moves, SwapOutcome outcome)
{
    const auto failed = journal.performAll (moves);
    if (failed < 0 && journal.commit())
    {
        outcome.swapped = true;
        return outcome;
    }

    outcome.failure = failed >= 0 ? describeMoveFailure (moves.getReference (failed))
                                  : TRANS ("Vornix cannot write its download record.");
    outcome.finishesAtNextStart = ! journal.undoAndGiveUp (moves);
    if (! outcome.finishesAtNextStart)
        outcome.keptUserFiles.clear();
    return outcome;
}

bool PackUpdate::giveUp()
{
    return journal.giveUp();
}

juce::Array<juce::File> PackUpdate::removePack()
{
    giveUp();
    return record.removePack (packName, folders, [this] (const juce::String& item) { reachStep ("removed " + item); });
}

void PackUpdate::finishInterruptedUpdates (DownloadRecord& record, const InstallFolders& folders,
                                           const StepObserver& observer)
{
    // Only one program runs, and every save of the record it has made so far has ended: each
    // temporary file of a save that is left is one a kill cut short.
    removeTemporaryFilesOf (record.getFile());

    const auto tree = record.copyTree();
    for (const auto& pack : findUpdatedPacks (*tree, true))
        putBackLegacyUpdate (record, pack, folders);

    auto packs = findUpdatedPacks (*tree, false);
    packs.mergeArray (findPacksWithOldVersionToDrop (*tree));
    for (const auto& pack : packs)
    {
        PackUpdateJournal journal (record, pack, folders, observer);
        journal.finishAtStart();
    }

    const auto after = record.copyTree();
    for (const auto& base : folders.getBases())
    {
        auto named = findUpdatedPacks (*after, false);
        named.mergeArray (findPacksWithOldVersionToDrop (*after));
        removeUpdateFoldersNotNamed (base, named);
        removeFoldersNotNamed (getLegacySetAsideFolder (base), findUpdatedPacks (*after, true));
    }
}
