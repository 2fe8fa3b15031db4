#include "online/packs/PackUpdate.h"

#include "gui/TranslatedSentence.h"
#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackAreas.h"
#include "online/packs/PackRemoval.h"
#include "online/packs/PackSwapPlan.h"
#include "online/packs/PackUpdateRecord.h"
#include "platform/FolderListing.h"
#include "platform/SafeFileWriter.h"

using namespace packAreas;
using namespace packUpdateRecord;

namespace
{
/** An update recorded by the program's earlier design, which set replaced items aside. */
constexpr const char* kLegacyReplacedItemTag = "replacedItem";

/** Takes the staged item of `update` that is `item`'s version out; answers whether there was one. */
bool forgetStaged (juce::XmlElement& update, const InstallItem& item)
{
    for (auto* earlier : update.getChildWithTagNameIterator (kStagedItemTag))
        if (makeItemVersionKey (earlier->getStringAttribute ("dir"), earlier->getStringAttribute ("path"), *earlier)
            == makeItemVersionKey (item))
        {
            update.removeChildElement (earlier, true);
            return true;
        }
    return false;
}

bool isLegacyUpdate (const juce::XmlElement& update)
{
    return ! update.hasAttribute ("phase");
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

/** Every pack that elements of `tag` name in the record. */
juce::StringArray findPacksNamedBy (const juce::XmlElement& root, const char* tag)
{
    juce::StringArray packs;
    for (auto* element : root.getChildWithTagNameIterator (tag))
        packs.addIfNotAlreadyThere (element->getStringAttribute ("pack"));
    return packs;
}

juce::StringArray findPacksWithOldVersionToDrop (const juce::XmlElement& root)
{
    return findPacksNamedBy (root, kOldVersionToDropTag);
}

juce::StringArray findRemovedPacks (const juce::XmlElement& root)
{
    return findPacksNamedBy (root, kRemovalTag);
}

/** Removes the pack folders of `root` that `keep` does not name, then `root` when empty. A root
    that is a link or not a folder is not ours to clear. */
void removeFoldersNotNamed (const juce::File& root, const juce::StringArray& keep)
{
    if (findStagingFolderFault (root).isNotEmpty() || ! root.isDirectory())
        return;
    // A name that is not UTF-8 names no pack: it stays where it is.
    for (const auto& entry : listFolder (root).entries)
        if (entry.isUtf8() && ! keep.contains (entry.getText()))
            entry.locateIn (root).deleteRecursively (false);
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
    if (! isPending())
    {
        InstallFolders none;
        none.isUpdateArea = true;
        return none;
    }
    return locateArea (folders, packName, journal.getAreaId(), kNewArea);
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

    // What an earlier update left is settled first; this one gets an area of its own.
    if (! isPending())
    {
        journal.dropOldVersion();
        settleUnnamedAreas (*record.copyTree(), folders, packName);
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
            update->setAttribute (kAreaIdAttribute, makeAreaId());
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
        const auto found = stagedItems.find (key);
        // Recorded with its copy before either moves into the area: a run cut short before both
        // stand there fetches it again.
        const auto staged = found != stagedItems.end() ? InstalledItemPlace::read (*found->second, item.dir, item.path)
                                                       : std::nullopt;
        item.alreadyInstalled = kept.count (key) > 0
                                || (staged.has_value() && standsThere (staged->locate (stagingFolders))
                                    && (staged->copyKey.isEmpty() || standsThere (staged->locateCopy (stagingFolders))));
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

bool PackUpdate::recordStagedItem (const InstallItem& item, const SecondCopy& copy)
{
    reachStep ("staging " + item.name);
    bool recorded = false;
    const bool saved = changePackRecord (record, packName, [&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;
        forgetStaged (*update, item);
        auto* staged = update->createNewChildElement (kStagedItemTag);
        staged->setAttribute ("dir", item.dir);
        staged->setAttribute ("path", item.path);
        writeInstallItem (*staged, item, copy);
        return recorded = true;
    });
    reachStep ("staged " + item.name);
    return saved && recorded;
}

void PackUpdate::forgetStagedItem (const InstallItem& item)
{
    changePackRecord (record, packName, [&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        return update != nullptr && forgetStaged (*update, item);
    });
}

//==============================================================================
PackUpdate::SwapOutcome PackUpdate::swapIn (const juce::XmlElement& pack)
{
    SwapOutcome outcome;
    // A swap whose undoing the record did not take is still under way: it is finished.
    if (isSwapping())
        return finishSwap (journal.readMoves(), outcome);

    auto plan = planSwap (*record.copyTree(), pack, packName, folders);
    if (plan.failure.isEmpty())
        if (const auto refused = journal.findRefusedMove (plan.moves, plan.newItem.get()); refused >= 0)
            plan.failure = describeMoveFailure (plan.moves.getReference (refused));
    if (plan.failure.isNotEmpty())
    {
        giveUp();
        outcome.failure = plan.failure;
        return outcome;
    }

    if (! journal.write (std::move (plan.newItem), plan.moves, plan.kept))
    {
        outcome.failure = TRANS ("Vornix cannot write its download record.");
        return outcome;
    }
    reachStep ("journalled");
    for (const auto& kept : plan.kept)
        outcome.keptUserFiles.add (kept.locate (folders));
    return finishSwap (plan.moves, outcome);
}

PackUpdate::SwapOutcome PackUpdate::finishSwap (const juce::Array<PackUpdateJournal::Move>& moves, SwapOutcome outcome)
{
    const auto failed = journal.performAll (moves);
    if (failed < 0 && journal.commit())
    {
        outcome.swapped = true;
        // A keep whose move found nothing left to move kept nothing there: only what stands is told.
        outcome.keptUserFiles.removeIf ([] (const juce::File& kept) { return ! standsThere (kept); });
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

void PackUpdate::forgetToldNotice (StartNotice::Kind kind)
{
    changePackRecord (record, packName, [&] (juce::XmlElement& root) { return forgetStartNotice (root, packName, kind); });
}

RemovalOutcome PackUpdate::removePack()
{
    // A swap left to the next start is finished (or undone) first, so the version removed is whole.
    journal.settleSwap();
    if (! giveUp())
        return RemovalOutcome::nothingRemovedBecause (TRANS ("Vornix cannot write its download record."));

    // What stands where the removal's area goes (a plain file or a link on the way) is cleared, and
    // what an area no record names holds is settled, as a start does; what cannot be cleared is told.
    settleUnnamedAreas (*record.copyTree(), folders, packName);
    if (const auto usable = checkStagingArea(); usable.failed())
        return RemovalOutcome::nothingRemovedBecause (usable.getErrorMessage());
    return PackRemoval (record, packName, folders, stepObserver).remove();
}

bool PackUpdate::isBeingRemoved() const
{
    return findRemoval (*record.copyTree(), packName) != nullptr;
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
        PackUpdateJournal (record, pack, folders, observer).finishAtStart();
    for (const auto& pack : findRemovedPacks (*tree))
        PackRemoval (record, pack, folders, observer).finishAtStart();

    const auto after = record.copyTree();
    settleUnnamedAreas (*after, folders);
    settleEarlierRemovals (*after, folders);
    for (const auto& base : folders.getBases())
        removeFoldersNotNamed (getLegacySetAsideFolder (base), findUpdatedPacks (*after, true));
}
