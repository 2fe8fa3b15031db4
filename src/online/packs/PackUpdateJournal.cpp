#include "online/packs/PackUpdateJournal.h"

#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackUpdateRecord.h"
#include "platform/SafeFileWriter.h"

using namespace packUpdateRecord;

namespace
{
/** On the pack's record item once a start had to undo its update; UPDATE takes it away. */
constexpr const char* kUndoneAtStartAttribute = "updateUndoneAtStart";

/** The places an item entry of a record item names in the install folders: the item's, and its
    copy's when `onlyOwnCopy` is false or the copy is still the pack's own. */
void addPlacesOf (const juce::XmlElement* item, bool onlyOwnCopy, const InstallFolders& folders,
                  juce::Array<juce::File>& places)
{
    if (item == nullptr)
        return;
    for (auto* group : item->getChildIterator())
        for (auto* entry : group->getChildIterator())
            if (const auto place = InstalledItemPlace::read (*entry, group->getStringAttribute ("dir"),
                                                             group->getStringAttribute ("path")))
            {
                places.addIfNotAlreadyThere (place->locate (folders));
                places.addIfNotAlreadyThere (onlyOwnCopy ? place->locateOwnCopy (folders) : place->locateCopy (folders));
            }
    places.removeAllInstancesOf (juce::File());
}
} // namespace

bool isPlaceOfThePack (const juce::File& place, const juce::XmlElement* recordItem, const juce::XmlElement* newItem,
                       const InstallFolders& folders)
{
    if (place == juce::File())
        return false;

    juce::Array<juce::File> places;
    addPlacesOf (recordItem, true, folders, places);
    addPlacesOf (newItem, false, folders, places);
    for (const auto& ofThePack : places)
        if (place == ofThePack || isKeptFileNameOf (place, ofThePack))
            return true;

    // The student's files an outgoing item holds are taken out of it into the "(your own)"
    // folder beside it, each at its path within the item.
    juce::Array<juce::File> installedItems;
    addPlacesOf (recordItem, false, folders, installedItems);
    for (const auto& item : installedItems)
    {
        if (place.isAChildOf (item))
            return true;
        for (auto folder = place.getParentDirectory(); folder.isAChildOf (item.getParentDirectory());
             folder = folder.getParentDirectory())
            if (isKeptFileNameOf (folder, item))
                return true;
    }
    return false;
}

//==============================================================================
std::optional<PackUpdateJournal::Move> PackUpdateJournal::Move::read (const juce::XmlElement& element)
{
    Move move { element.getStringAttribute ("key"),  element.getStringAttribute ("from"),
                element.getStringAttribute ("fromPath"), element.getStringAttribute ("to"),
                element.getStringAttribute ("toPath"), element.getBoolAttribute ("required") };
    const juce::StringArray areas { kInstalledArea, kNewArea, kOldArea, kOldCopiesArea };
    if (! isKnownInstallKey (move.key) || ! areas.contains (move.fromArea) || ! areas.contains (move.toArea)
        || move.fromPath.isEmpty() || move.toPath.isEmpty()
        || ! isSafeRelativePath (move.fromPath) || ! isSafeRelativePath (move.toPath))
        return std::nullopt;
    return move;
}

void PackUpdateJournal::Move::write (juce::XmlElement& parent) const
{
    auto* element = parent.createNewChildElement (kMoveTag);
    element->setAttribute ("key", key);
    element->setAttribute ("from", fromArea);
    element->setAttribute ("fromPath", fromPath);
    element->setAttribute ("to", toArea);
    element->setAttribute ("toPath", toPath);
    if (required)
        element->setAttribute ("required", "true");
}

//==============================================================================
PackUpdateJournal::PackUpdateJournal (DownloadRecord& recordToUse, const juce::String& name,
                                      const InstallFolders& foldersToUse, const PackUpdateStepObserver& observer)
    : record (recordToUse), packName (name), folders (foldersToUse), stepObserver (observer)
{
}

void PackUpdateJournal::reachStep (const juce::String& step) const
{
    if (stepObserver)
        stepObserver (step);
}

bool PackUpdateJournal::isPending() const
{
    const auto tree = record.copyTree();
    return findPendingUpdate (*tree, packName) != nullptr;
}

bool PackUpdateJournal::changeRecord (const std::function<bool (juce::XmlElement&)>& change)
{
    return changePackRecord (record, packName, change);
}

juce::File PackUpdateJournal::resolve (const juce::String& area, const juce::String& key, const juce::String& path) const
{
    if (area == kInstalledArea)
        return folders.resolveInside (key, path);
    if (area == kNewArea || area == kOldArea || area == kOldCopiesArea)
        return folders.forUpdate (packName, area).resolveInside (key, path);
    return {};
}

bool PackUpdateJournal::accepts (const Move& move, const juce::XmlElement& root, const juce::XmlElement* newItem) const
{
    const auto* recordItem = findRecordItem (root, packName);
    bool touchesInstalled = false;
    for (const auto& [area, path] : { std::pair { move.fromArea, move.fromPath }, std::pair { move.toArea, move.toPath } })
    {
        const auto side = resolve (area, move.key, path);
        if (side == juce::File())
            return false;
        if (area == kInstalledArea)
        {
            if (! isPlaceOfThePack (side, recordItem, newItem, folders))
                return false;
            touchesInstalled = true;
        }
    }
    return touchesInstalled;
}

int PackUpdateJournal::findRefusedMove (const juce::Array<Move>& moves, const juce::XmlElement* newItem) const
{
    const auto tree = record.copyTree();
    for (int i = 0; i < moves.size(); ++i)
        if (! accepts (moves.getReference (i), *tree, newItem))
            return i;
    return -1;
}

bool PackUpdateJournal::acceptsEveryMove (const juce::Array<Move>& moves) const
{
    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    return findRefusedMove (moves, update != nullptr ? update->getChildByName (kNewItemTag) : nullptr) < 0;
}

bool PackUpdateJournal::write (std::unique_ptr<juce::XmlElement> newItem, const juce::Array<Move>& moves)
{
    if (findRefusedMove (moves, newItem.get()) >= 0)
        return false;

    return changeRecord ([&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;
        update->setAttribute ("phase", kSwapping);
        update->addChildElement (newItem.release());
        for (const auto& move : moves)
            move.write (*update);
        return true;
    });
}

juce::Array<PackUpdateJournal::Move> PackUpdateJournal::readMoves() const
{
    juce::Array<Move> moves;
    const auto tree = record.copyTree();
    if (const auto* update = findPendingUpdate (*tree, packName))
        for (auto* element : update->getChildWithTagNameIterator (kMoveTag))
            if (const auto move = Move::read (*element))
                moves.add (*move);
    return moves;
}

bool PackUpdateJournal::isDone (const juce::Array<Move>& moves, int index) const
{
    const auto& move = moves.getReference (index);
    const auto from = resolve (move.fromArea, move.key, move.fromPath);
    const auto to = resolve (move.toArea, move.key, move.toPath);
    if (! standsThere (to))
        return false;
    if (! standsThere (from))
        return true;

    // Its source holds again what a later move put there: the installed version's item went out,
    // and the new version's came into its place.
    for (int later = index + 1; later < moves.size(); ++later)
    {
        const auto& laterMove = moves.getReference (later);
        if (resolve (laterMove.toArea, laterMove.key, laterMove.toPath) == from && isDone (moves, later))
            return true;
    }
    return false;
}

bool PackUpdateJournal::perform (const Move& move) const
{
    const auto from = resolve (move.fromArea, move.key, move.fromPath);
    const auto to = resolve (move.toArea, move.key, move.toPath);
    if (from == juce::File() || to == juce::File())
        return false;

    // Nothing to move where the move is not required.
    if (! standsThere (from))
        return ! move.required;

    return ! standsThere (to) && to.getParentDirectory().createDirectory().wasOk() && renameWithoutReplacing (from, to);
}

int PackUpdateJournal::performAll (const juce::Array<Move>& moves) const
{
    // A move is made at most once: one done before a kill is passed over.
    for (int i = 0; i < moves.size(); ++i)
    {
        if (! isDone (moves, i) && ! perform (moves.getReference (i)))
            return i;
        reachStep ("moved " + juce::String (i));
    }
    return -1;
}

void PackUpdateJournal::undo (const Move& move) const
{
    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    if (! accepts (move, *tree, update != nullptr ? update->getChildByName (kNewItemTag) : nullptr))
        return;

    const auto from = resolve (move.fromArea, move.key, move.fromPath);
    const auto to = resolve (move.toArea, move.key, move.toPath);
    if (standsThere (to) && ! standsThere (from) && from.getParentDirectory().createDirectory().wasOk())
        renameWithoutReplacing (to, from);
}

bool PackUpdateJournal::undoAndGiveUp (const juce::Array<Move>& moves, bool tellAtNextWindow)
{
    // Nothing is undone before the record says so: a start finds "swapping" and makes the moves
    // again, which would leave half of each version where undoing had begun.
    const bool undoing = changeRecord ([this] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;
        update->setAttribute ("phase", kUndoing);
        return true;
    });
    if (! undoing)
        return false;

    reachStep ("undoing");
    for (int i = moves.size(); --i >= 0;)
    {
        undo (moves.getReference (i));
        reachStep ("undone " + juce::String (i));
    }
    giveUp (tellAtNextWindow);
    return true;
}

bool PackUpdateJournal::commit()
{
    // The folders that only the outgoing items filled go first: they are empty, and an undo makes
    // them again.
    {
        const auto tree = record.copyTree();
        const auto* update = findPendingUpdate (*tree, packName);
        const auto* newItem = update != nullptr ? update->getChildByName (kNewItemTag) : nullptr;
        const auto incoming = keyRecordedItems (newItem);
        juce::Array<InstalledItemPlace> dropped;
        for (const auto& [key, recorded] : keyRecordedItems (findRecordItem (*tree, packName)))
            if (incoming.count (key) == 0)
                if (const auto place = recorded.readPlace())
                    dropped.add (*place);
        removeFoldersLeftEmpty (dropped, folders);
    }

    const bool written = changeRecord ([&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        auto* item = findRecordItem (root, packName);
        const auto* newItem = update != nullptr ? update->getChildByName (kNewItemTag) : nullptr;
        if (item == nullptr || newItem == nullptr)
            return false;

        auto* swapped = new juce::XmlElement (*newItem);
        swapped->setTagName ("item");
        root.replaceChildElement (item, swapped);
        root.removeChildElement (update, true);
        if (findOldVersionToDrop (root, packName) == nullptr)
            root.createNewChildElement (kOldVersionToDropTag)->setAttribute ("pack", packName);
        return true;
    });
    if (! written)
        return false;

    reachStep ("committed");
    dropOldVersion();
    reachStep ("cleaned up");
    return true;
}

void PackUpdateJournal::dropOldVersion()
{
    const auto tree = record.copyTree();
    if (findOldVersionToDrop (*tree, packName) == nullptr)
        return;
    removeUpdateFolders (folders, packName, OldVersion::dropped);
    // Should the record not take this, a later start or UPDATE drops what is left again.
    changeRecord ([this] (juce::XmlElement& root) {
        auto* toDrop = findOldVersionToDrop (root, packName);
        if (toDrop == nullptr)
            return false;
        root.removeChildElement (toDrop, true);
        return true;
    });
}

bool PackUpdateJournal::giveUp (bool tellAtNextWindow)
{
    if (! isPending())
        return true;
    if (! changeRecord ([&] (juce::XmlElement& root) {
            auto* update = findPendingUpdate (root, packName);
            if (update == nullptr)
                return false;
            root.removeChildElement (update, true);
            if (auto* item = findRecordItem (root, packName); item != nullptr && tellAtNextWindow)
                item->setAttribute (kUndoneAtStartAttribute, "true");
            return true;
        }))
        return false;

    reachStep ("given up");
    removeUpdateFolders (folders, packName, OldVersion::keptUnlessBack);
    reachStep ("staging removed");
    return true;
}

bool PackUpdateJournal::wasUndoneAtStart (const juce::XmlElement& recordItem)
{
    return recordItem.getBoolAttribute (kUndoneAtStartAttribute);
}

void PackUpdateJournal::forgetUndoneAtStart (juce::XmlElement& recordItem)
{
    recordItem.removeAttribute (kUndoneAtStartAttribute);
}

//==============================================================================
void PackUpdateJournal::finishAtStart()
{
    dropOldVersion();
    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    if (update == nullptr)
        return;

    // An update of a pack the record no longer has has nothing to update.
    if (findRecordItem (*tree, packName) == nullptr)
    {
        giveUp();
        return;
    }

    const auto phase = update->getStringAttribute ("phase");
    if (phase != kSwapping && phase != kUndoing)
        return;

    // A journal that moves what is not the pack's was not written by this program: nothing of it is
    // made or undone.
    const auto moves = readMoves();
    if (! acceptsEveryMove (moves))
    {
        giveUp (true);
        return;
    }

    // A record that cannot be written at the commit keeps the journal for the next start.
    if (phase == kSwapping && performAll (moves) < 0)
    {
        commit();
        return;
    }
    // The swap truly cannot go on, or was being undone when the program ended.
    undoAndGiveUp (moves, true);
}
