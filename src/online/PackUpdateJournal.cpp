/*
 * Keeps the journal of one pack's swap inside the download record and carries it out. write stores
 * phase "swapping", the item as it will look and the ordered moves under the pack's pending update
 * element. The moves are then made one by one. Either commit replaces the record's item and drops
 * the update, or undoAndGiveUp marks the phase "undoing", reverses the moves and gives the update
 * up. finishAtStart takes the same path from the record alone, relying on perform and undo doing
 * nothing for a move already done or undone. Every record change goes through changeRecord, which
 * puts the tree back when a save fails.
 */
#include "online/PackUpdateJournal.h"

#include "online/InstalledItemPlace.h"
#include "online/PackUpdateRecord.h"
#include "platform/SafeFileWriter.h"

using namespace packUpdateRecord;

//==============================================================================
std::optional<PackUpdateJournal::Move> PackUpdateJournal::Move::read (const juce::XmlElement& element)
{
    // A missing "required" attribute reads as false, so a move written without it is optional.
    Move move { element.getStringAttribute ("key"),  element.getStringAttribute ("from"),
                element.getStringAttribute ("fromPath"), element.getStringAttribute ("to"),
                element.getStringAttribute ("toPath"), element.getBoolAttribute ("required") };
    const juce::StringArray areas { kInstalledArea, kNewArea, kOldArea, kOldCopiesArea };
    // An element naming an unknown install key or area, or having an empty or unsafe path, is
    // rejected as a whole, and readMoves then skips it.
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
    // The attribute is written only for required moves, which matches the false default read uses.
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

// The installed area resolves inside the install folders, and the three staging areas inside this
// pack's update folder. Any other area yields a null File, which perform treats as failure and
// undo as nothing to do.
juce::File PackUpdateJournal::resolve (const juce::String& area, const juce::String& key, const juce::String& path) const
{
    if (area == kInstalledArea)
        return folders.resolveInside (key, path);
    if (area == kNewArea || area == kOldArea || area == kOldCopiesArea)
        return folders.forUpdate (packName, area).resolveInside (key, path);
    return {};
}

// The new item's ownership passes into the update element. When the record has no pending update
// for the pack, nothing is added and the result is false.
bool PackUpdateJournal::write (std::unique_ptr<juce::XmlElement> newItem, const juce::Array<Move>& moves)
{
    return changeRecord ([&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;
        update->setAttribute ("phase", kSwapping);
        update->addChildElement (newItem.release());
        // The moves are appended in order, and readMoves returns them in that same document order,
        // which is the order finishAtStart replays.
        for (const auto& move : moves)
            move.write (*update);
        return true;
    });
}

// Reads from a copy of the tree, so the record is not held while moves are parsed.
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

// Built so that replaying a move after a kill is harmless. If the source is gone, the move counts
// as done when the target stands, or when the move is optional. If the source stands, the rename
// happens only when the target is free; an existing target means failure rather than an overwrite.
bool PackUpdateJournal::perform (const Move& move) const
{
    const auto from = resolve (move.fromArea, move.key, move.fromPath);
    const auto to = resolve (move.toArea, move.key, move.toPath);
    if (from == juce::File() || to == juce::File())
        return false;

    // Done before a kill, or nothing to move: a move is made at most once.
    if (! standsThere (from))
        return standsThere (to) || ! move.required;

    return ! standsThere (to) && to.getParentDirectory().createDirectory().wasOk() && renameWithoutReplacing (from, to);
}

// Renames back only when the target stands and the source is free. A move never made, or already
// undone, is skipped, so undo can run over every move of the journal, and again after a kill.
void PackUpdateJournal::undo (const Move& move) const
{
    const auto from = resolve (move.fromArea, move.key, move.fromPath);
    const auto to = resolve (move.toArea, move.key, move.toPath);
    if (from != juce::File() && to != juce::File() && standsThere (to) && ! standsThere (from)
        && from.getParentDirectory().createDirectory().wasOk())
        renameWithoutReplacing (to, from);
}

// The phase is marked before any rename, so a start after a kill sees "undoing" and reverses the
// moves rather than redoing them.
void PackUpdateJournal::undoAndGiveUp (const juce::Array<Move>& moves)
{
    // A kill from here on undoes at the next start. Should the record not take that, the journal
    // still says "swapping": a start then makes the moves again, which leaves the new version whole.
    changeRecord ([this] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;
        update->setAttribute ("phase", kUndoing);
        return true;
    });

    reachStep ("undoing");
    // Walks from the last move to the first, e.g. for three moves 2, 1, 0. Each rename is thus
    // reversed on the state the later ones left.
    for (int i = moves.size(); --i >= 0;)
    {
        undo (moves.getReference (i));
        reachStep ("undone " + juce::String (i));
    }
    // Removes the update from the record and deletes the staging folders.
    giveUp();
}

bool PackUpdateJournal::commit()
{
    // The folders that only the outgoing items filled go first: they are empty, and an undo makes
    // them again.
    {
        // Works on a copy, before the record changes, because afterwards the outgoing item is no
        // longer in the record. Items whose version key the new item lacks are the ones dropped,
        // and the folders only they filled are removed.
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

        // A copy of the new item, renamed to "item", takes the old item's place. The update is
        // removed in the same change, so one save does both.
        auto* swapped = new juce::XmlElement (*newItem);
        swapped->setTagName ("item");
        root.replaceChildElement (item, swapped);
        root.removeChildElement (update, true);
        return true;
    });
    // When the save fails, the journal stays in the record and the staging folders are kept for a
    // later attempt.
    if (! written)
        return false;

    reachStep ("committed");
    // Staging folders go only after the record no longer names the update.
    removeUpdateFolders (folders, packName);
    reachStep ("cleaned up");
    return true;
}

bool PackUpdateJournal::giveUp()
{
    // With nothing pending there is nothing to remove, and that counts as success.
    if (! isPending())
        return true;
    if (! changeRecord ([this] (juce::XmlElement& root) {
            auto* update = findPendingUpdate (root, packName);
            if (update == nullptr)
                return false;
            root.removeChildElement (update, true);
            return true;
        }))
        return false;

    reachStep ("given up");
    removeUpdateFolders (folders, packName);
    reachStep ("staging removed");
    return true;
}

//==============================================================================
void PackUpdateJournal::finishAtStart()
{
    // Decides from the record alone. With no update, nothing happens; with no item, the update is
    // given up; "undoing" is finished; a phase other than "swapping" is left alone; "swapping" is
    // replayed.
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
    // Moves are read before any branch runs, because undoAndGiveUp needs the same list that
    // finishing would use.
    const auto moves = readMoves();
    if (phase == kUndoing)
    {
        undoAndGiveUp (moves);
        return;
    }
    if (phase != kSwapping)
        return;

    // The first move that fails leads to undoing every move. Moves not yet made are skipped by
    // undo, since their targets do not stand.
    for (int i = 0; i < moves.size(); ++i)
    {
        if (! perform (moves.getReference (i)))
        {
            undoAndGiveUp (moves);
            return;
        }
        reachStep ("moved " + juce::String (i));
    }
    // A record that cannot be written now keeps the journal for the next start.
    commit();
}
