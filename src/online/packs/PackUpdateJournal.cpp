#include "online/packs/PackUpdateJournal.h"

#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackAreas.h"
#include "online/packs/PackUpdateRecord.h"
#include "online/packs/StartNotices.h"

using namespace packUpdateRecord;

namespace
{
/** On the pack's record item once a start had to undo its update; UPDATE takes it away. */
constexpr const char* kUndoneAtStartAttribute = "updateUndoneAtStart";
} // namespace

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

juce::String PackUpdateJournal::getAreaId() const
{
    const auto tree = record.copyTree();
    return readAreaId (findPendingUpdate (*tree, packName));
}

PackJournal PackUpdateJournal::makeJournal() const
{
    return PackJournal (folders, packName, getAreaId(), stepObserver);
}

bool PackUpdateJournal::changeRecord (const std::function<bool (juce::XmlElement&)>& change)
{
    return changePackRecord (record, packName, change);
}

int PackUpdateJournal::findRefusedMove (const juce::Array<Move>& moves, const juce::XmlElement* newItem) const
{
    const auto tree = record.copyTree();
    return makeJournal().findRefused (moves, findRecordItem (*tree, packName), newItem, {});
}

bool PackUpdateJournal::acceptsEveryMove (const juce::Array<Move>& moves) const
{
    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    return findRefusedMove (moves, update != nullptr ? update->getChildByName (kNewItemTag) : nullptr) < 0;
}

bool PackUpdateJournal::write (std::unique_ptr<juce::XmlElement> newItem, const juce::Array<Move>& moves,
                               const juce::Array<KeptFile>& kept)
{
    if (findRefusedMove (moves, newItem.get()) >= 0)
        return false;

    return changeRecord ([&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;
        update->setAttribute ("phase", kSwapping);
        update->addChildElement (newItem.release());
        PackJournal::writeMoves (*update, moves);
        noteKeptFiles (*update, packName, kept);
        return true;
    });
}

juce::Array<PackUpdateJournal::Move> PackUpdateJournal::readMoves() const
{
    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    return update != nullptr ? PackJournal::readMoves (*update) : juce::Array<Move>();
}

juce::Array<KeptFile> PackUpdateJournal::readKept() const
{
    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    return update != nullptr ? readKeptFiles (*update, packName) : juce::Array<KeptFile>();
}

int PackUpdateJournal::performAll (const juce::Array<Move>& moves) const
{
    return makeJournal().performAll (moves);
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
    const auto journal = makeJournal();
    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    const auto* newItem = update != nullptr ? update->getChildByName (kNewItemTag) : nullptr;
    for (int i = moves.size(); --i >= 0;)
    {
        if (journal.accepts (moves.getReference (i), findRecordItem (*tree, packName), newItem, {}))
            journal.undo (moves.getReference (i));
        reachStep ("undone " + juce::String (i));
    }
    giveUp (tellAtNextWindow);
    return true;
}

bool PackUpdateJournal::commit (bool atStart)
{
    // The folders that only the outgoing items filled go first: they are empty, and an undo makes
    // them again.
    const auto tree = record.copyTree();
    {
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

    // What the swap kept beside, where it stands: a move that had nothing to move kept nothing.
    juce::Array<KeptFile> kept;
    for (const auto& row : readKept())
        if (standsThere (row.locate (folders)))
            kept.add (row);

    const bool written = changeRecord ([&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        auto* item = findRecordItem (root, packName);
        const auto* newItem = update != nullptr ? update->getChildByName (kNewItemTag) : nullptr;
        if (item == nullptr || newItem == nullptr)
            return false;

        auto* swapped = new juce::XmlElement (*newItem);
        swapped->setTagName ("item");
        root.replaceChildElement (item, swapped);
        nameAreaToDrop (root, packName, readAreaId (update));
        root.removeChildElement (update, true);
        noteKeptFiles (root, packName, kept);
        // Should the program end before the student is told, the next start tells it; a run that
        // lives on takes it out once its own alert has been shown.
        addStartNotice (root, { packName, StartNotice::Kind::updated, kept, {}, ! atStart });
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
    juce::StringArray dropped;
    for (auto* toDrop : tree->getChildWithTagNameIterator (kOldVersionToDropTag))
        if (toDrop->getStringAttribute ("pack") == packName
            && packAreas::dropArea (folders, packName, readAreaId (toDrop), findRecordItem (*tree, packName)))
            dropped.add (readAreaId (toDrop));
    if (dropped.isEmpty())
        return;

    // Should the record not take this, a later start or UPDATE drops what is left again; an area
    // that could not be deleted stays named until it is.
    changeRecord ([&] (juce::XmlElement& root) {
        juce::Array<juce::XmlElement*> ended;
        for (auto* toDrop : root.getChildWithTagNameIterator (kOldVersionToDropTag))
            if (toDrop->getStringAttribute ("pack") == packName && dropped.contains (readAreaId (toDrop)))
                ended.add (toDrop);
        for (auto* toDrop : ended)
            root.removeChildElement (toDrop, true);
        return ! ended.isEmpty();
    });
}

bool PackUpdateJournal::giveUp (bool tellAtNextWindow)
{
    if (! isPending())
        return true;
    const auto areaId = getAreaId();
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
    packAreas::settleUnnamedArea (*record.copyTree(), folders, packName, areaId);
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
    finish (true);
}

void PackUpdateJournal::settleSwap()
{
    finish (false);
    // The removal that follows tells where the student's files are.
    changeRecord ([this] (juce::XmlElement& root) { return forgetStartNotice (root, packName, StartNotice::Kind::updated); });
}

void PackUpdateJournal::finish (bool atStart)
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
        giveUp (atStart);
        return;
    }

    // A record that cannot be written at the commit keeps the journal for the next start.
    if (phase == kSwapping && performAll (moves) < 0)
    {
        commit (atStart);
        return;
    }
    // The swap truly cannot go on, or was being undone when the program ended.
    undoAndGiveUp (moves, atStart);
}
