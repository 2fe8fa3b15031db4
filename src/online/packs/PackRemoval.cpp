#include "online/packs/PackRemoval.h"

#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackAreas.h"
#include "online/packs/PackOwnership.h"
#include "online/packs/PackUpdateRecord.h"
#include "online/packs/StartNotices.h"

#include <optional>

using namespace packAreas;
using namespace packUpdateRecord;

namespace
{
/** The pack's record item as its removal keeps it: groups and items without their lists, so that
    the folders they leave empty are found once the record no longer has them. */
constexpr const char* kRemovedItemTag = "removedItem";

/** What tells the moves of one item, and of its copy, from the others'. */
juce::String makeItemTag (const InstalledItemPlace& place)
{
    return place.dir + "/" + place.getRelativePath();
}

std::unique_ptr<juce::XmlElement> describeRemovedItem (const juce::XmlElement& item)
{
    auto removed = std::make_unique<juce::XmlElement> (item);
    removed->setTagName (kRemovedItemTag);
    for (auto* group : removed->getChildIterator())
        for (auto* entry : group->getChildIterator())
            entry->deleteAllChildElements();
    return removed;
}

/** Works out one removal: each item and own copy by the rule, then the names given back. */
class RemovalPlanner
{
public:
    RemovalPlanner (const juce::XmlElement& root, const juce::String& packName, const InstallFolders& foldersToUse)
        : folders (foldersToUse),
          item (findRecordItem (root, packName)),
          noted (readKeepsToGiveBack (root, packName, foldersToUse)),
          plan (foldersToUse)
    {
    }

    JournalPlan make()
    {
        if (item != nullptr)
            for (const auto& place : readInstalledPlaces (*item))
            {
                takeItem (place);
                takeCopy (place);
            }
        giveNamesBack();
        return plan;
    }

    /** What of the student's stays where it stands, a place's whole: path and "for" alike. */
    juce::Array<KeptFile> leftInPlace;

private:
    void takeItem (const InstalledItemPlace& place)
    {
        const auto located = place.locate (folders);
        if (standsThere (located))
            take (place.dir, located, place.getRelativePath(), sortByOwner (located, place.writtenFiles, folders),
                  makeItemTag (place));
    }

    void takeCopy (const InstalledItemPlace& place)
    {
        const auto copy = place.locateCopy (folders);
        if (standsThere (copy))
            take (place.copyKey, copy, place.installedName, sortCopyByOwner (place, folders), makeItemTag (place));
    }

    /** The student's entries kept beside, then the place, all the pack's now, into the area. */
    void take (const juce::String& key, const juce::File& located, const juce::String& path,
               const ItemContents& contents, const juce::String& tag)
    {
        if (contents.studentsEntries.contains (located))
        {
            if (const auto row = makeKeptFile (folders, key, located, located))
                leftInPlace.add (*row);
            return;
        }
        plan.keepStudentsEntriesBeside (key, located, contents, tag);
        plan.moveBetweenAreas (key, path, kInstalledArea, kRemovedArea, false, tag);
    }

    /** Once every item is gone: what this removal kept beside, then what the record notes as kept
        for the pack, each where its name is free by then. */
    void giveNamesBack()
    {
        for (const auto& kept : plan.kept)
            plan.giveNameBack (kept);
        for (const auto& kept : noted)
            if (kept.path != kept.originalPath && standsThere (kept.locate (folders)))
                plan.giveNameBack (kept);
    }

    const InstallFolders folders;
    const juce::XmlElement* item;
    const juce::Array<KeptFile> noted;
    JournalPlan plan;
};

/** When every item of the removal's `moves` stays where it was (`staying`), so that nothing of the
    pack went: the move that would have taken the first of them into the area. Else null. */
const PackJournal::Move* findWhetherEveryItemStays (const juce::Array<PackJournal::Move>& moves,
                                                    const juce::StringArray& staying)
{
    const PackJournal::Move* first = nullptr;
    for (const auto& move : moves)
    {
        if (move.item.isEmpty())
            continue;
        if (! staying.contains (move.item))
            return nullptr;
        if (first == nullptr && move.toArea == kRemovedArea)
            first = &move;
    }
    return first;
}

/** Where `row` now is: at its original place once given its name back, else under its kept name;
    none when neither stands. */
std::optional<KeptFile> findWhereNow (const KeptFile& row, const InstallFolders& folders)
{
    const bool keptStands = standsThere (row.locate (folders));
    if (row.path != row.originalPath && ! keptStands && standsThere (row.locateOriginal (folders)))
        return KeptFile { row.key, row.originalPath, row.originalPath };
    if (keptStands)
        return row;
    return std::nullopt;
}
} // namespace

PackRemoval::PackRemoval (DownloadRecord& recordToUse, const juce::String& name, const InstallFolders& foldersToUse,
                          const PackUpdateStepObserver& observer)
    : record (recordToUse), packName (name), folders (foldersToUse), stepObserver (observer)
{
}

RemovalOutcome PackRemoval::remove()
{
    const auto tree = record.copyTree();
    // One whose commit the record did not take is under way still.
    if (findRemoval (*tree, packName) != nullptr)
        return finish (false);
    const auto* item = findRecordItem (*tree, packName);
    if (item == nullptr)
        return {};

    RemovalPlanner planner (*tree, packName, folders);
    const auto plan = planner.make();
    const auto areaId = makeAreaId();
    const PackJournal journal (folders, packName, areaId, stepObserver);
    if (const auto refused = journal.findRefused (plan.moves, item, nullptr, readKeepsToGiveBack (*tree, packName, folders));
        refused >= 0)
        return RemovalOutcome::nothingRemovedBecause (describeMoveFailure (plan.moves.getReference (refused)));

    const bool written = changePackRecord (record, packName, [&] (juce::XmlElement& root) {
        const auto* recordItem = findRecordItem (root, packName);
        if (recordItem == nullptr)
            return false;
        auto* removal = root.createNewChildElement (kRemovalTag);
        removal->setAttribute ("pack", packName);
        removal->setAttribute (kAreaIdAttribute, areaId);
        removal->setAttribute ("phase", kRemoving);
        removal->addChildElement (describeRemovedItem (*recordItem).release());
        PackJournal::writeMoves (*removal, plan.moves);
        noteKeptFiles (*removal, packName, plan.kept);
        noteKeptFiles (*removal, packName, planner.leftInPlace);
        return true;
    });
    if (! written)
        return RemovalOutcome::nothingRemovedBecause (TRANS ("Vornix cannot write its download record."));
    reachStep ("removal journalled");
    return finish (false, &journal);
}

void PackRemoval::reachStep (const juce::String& step) const
{
    if (stepObserver)
        stepObserver (step);
}

void PackRemoval::finishAtStart()
{
    finish (true);
}

RemovalOutcome PackRemoval::finish (bool atStart, const PackJournal* checkedJournal)
{
    const auto tree = record.copyTree();
    const auto* removal = findRemoval (*tree, packName);
    if (removal == nullptr)
        return {};

    RemovalOutcome outcome;
    juce::Array<KeptFile> studentsPlaces;
    if (removal->getStringAttribute ("phase") == kRemoving)
    {
        const auto moves = PackJournal::readMoves (*removal);
        std::optional<PackJournal> readJournal;
        if (checkedJournal == nullptr)
        {
            readJournal.emplace (folders, packName, readAreaId (removal), stepObserver);
            // A journal that moves what is not the pack's was not written by this program.
            if (const auto refused = readJournal->findRefused (moves, findRecordItem (*tree, packName), nullptr,
                                                               readKeepsToGiveBack (*tree, packName, folders));
                refused >= 0)
            {
                refuse();
                return RemovalOutcome::nothingRemovedBecause (describeMoveFailure (moves.getReference (refused)));
            }
        }
        const auto staying = makeMoves (checkedJournal != nullptr ? *checkedJournal : *readJournal, moves);
        reachStep ("moves made");
        if (const auto* stayingWhole = findWhetherEveryItemStays (moves, staying))
            outcome = RemovalOutcome::nothingRemovedBecause (describeMoveFailure (*stayingWhole));
        studentsPlaces = findStudentsPlaces();
        // A record that cannot be written at the commit keeps the journal for the next start.
        if (! commit (staying, studentsPlaces, atStart))
        {
            outcome.result = RemovalOutcome::Result::finishesAtNextStart;
            outcome.failure = TRANS ("Vornix cannot write its download record.");
        }
    }
    drop();

    if (outcome.result == RemovalOutcome::Result::removed && findRecordItem (*record.copyTree(), packName) != nullptr)
        outcome.result = RemovalOutcome::Result::partlyRemoved;
    for (const auto& place : studentsPlaces)
        outcome.studentsPlaces.addIfNotAlreadyThere (place.locate (folders));
    outcome.studentsPlaces.removeAllInstancesOf (juce::File());
    return outcome;
}

juce::StringArray PackRemoval::makeMoves (const PackJournal& journal, const juce::Array<PackJournal::Move>& moves) const
{
    juce::StringArray staying;
    const PackJournal::Progress progress (journal, moves);
    for (int i = 0; i < moves.size(); ++i)
    {
        const auto& move = moves.getReference (i);
        const bool passedOver = move.item.isNotEmpty() && staying.contains (move.item);
        // A move is made at most once: one done before a kill is passed over.
        if (! passedOver && ! progress.isDone (i) && ! progress.make (i) && move.item.isNotEmpty())
        {
            // The item stays whole where it was: every move of it is undone, those a run before a
            // kill made after this one too, and what of it was kept beside goes back in.
            staying.add (move.item);
            for (int other = moves.size(); --other >= 0;)
                if (moves.getReference (other).item == move.item)
                    journal.undo (moves.getReference (other));
        }
        reachStep ("moved " + juce::String (i));
    }
    progress.syncRenames();
    return staying;
}

juce::Array<KeptFile> PackRemoval::findStudentsPlaces() const
{
    const auto tree = record.copyTree();
    const auto* removal = findRemoval (*tree, packName);
    auto rows = removal != nullptr ? readKeptFiles (*removal, packName) : juce::Array<KeptFile>();
    rows.addArray (readKeptFiles (*tree, packName));

    juce::Array<KeptFile> places;
    for (const auto& row : rows)
        if (const auto now = findWhereNow (row, folders); now.has_value() && ! places.contains (*now))
            places.add (*now);
    return places;
}

bool PackRemoval::commit (const juce::StringArray& staying, const juce::Array<KeptFile>& studentsPlaces, bool atStart)
{
    const bool written = changePackRecord (record, packName, [&] (juce::XmlElement& root) {
        auto* removal = findRemoval (root, packName);
        if (removal == nullptr)
            return false;

        // Should the program end before the student is told, the next start tells it, and whether
        // anything stays installed; noted while the record still has the pack's name as the
        // student reads it.
        addStartNotice (root, { packName, StartNotice::Kind::removed, studentsPlaces, {}, ! atStart, ! staying.isEmpty() });

        // The record says the pack is gone once its items are.
        if (auto* item = findRecordItem (root, packName); item != nullptr && staying.isEmpty())
            root.removeChildElement (item, true);
        else if (item != nullptr)
            for (auto* group : item->getChildIterator())
            {
                juce::Array<juce::XmlElement*> gone;
                for (auto* entry : group->getChildIterator())
                {
                    const auto place = InstalledItemPlace::read (*entry, group->getStringAttribute ("dir"),
                                                                 group->getStringAttribute ("path"));
                    if (! place.has_value() || ! staying.contains (makeItemTag (*place)))
                        gone.add (entry);
                }
                for (auto* entry : gone)
                    group->removeChildElement (entry, true);
            }

        // What was given its name back, or is gone, is kept no longer; what the removal kept
        // beside and could not give its name back is.
        juce::Array<KeptFile> forgotten, stillKept;
        for (const auto& row : readKeptFiles (root, packName))
            if (! standsThere (row.locate (folders)))
                forgotten.add (row);
        for (const auto& row : readKeptFiles (*removal, packName))
            if (row.path != row.originalPath && standsThere (row.locate (folders)))
                stillKept.add (row);
        forgetKeptFiles (root, packName, forgotten);
        noteKeptFiles (root, packName, stillKept);

        removal->setAttribute ("phase", kDropping);
        removal->deleteAllChildElementsWithTagName ("move");
        return true;
    });
    if (written)
        reachStep ("removal committed");
    return written;
}

void PackRemoval::drop()
{
    const auto tree = record.copyTree();
    const auto* removal = findRemoval (*tree, packName);
    if (removal == nullptr || removal->getStringAttribute ("phase") != kDropping)
        return;

    const auto areaId = readAreaId (removal);
    const bool dropped = dropArea (folders, packName, areaId, findRecordItem (*tree, packName));
    if (const auto* removed = removal->getChildByName (kRemovedItemTag))
    {
        auto places = readGroupPlaces (*removed);
        places.addArray (readInstalledPlaces (*removed));
        removeFoldersLeftEmpty (places, folders);
    }
    // Should the record not take this, the next start drops what is left again. An area that could
    // not be deleted stays named, so that a later start deletes it: the removal is over, and
    // blocks no REMOVE of what stayed.
    changePackRecord (record, packName, [&] (juce::XmlElement& root) {
        auto* ended = findRemoval (root, packName);
        if (ended == nullptr)
            return false;
        root.removeChildElement (ended, true);
        if (! dropped)
            nameAreaToDrop (root, packName, areaId);
        return true;
    });
    reachStep ("removal ended");
}

void PackRemoval::refuse()
{
    const auto tree = record.copyTree();
    const auto areaId = readAreaId (findRemoval (*tree, packName));
    const bool ended = changePackRecord (record, packName, [this] (juce::XmlElement& root) {
        auto* removal = findRemoval (root, packName);
        if (removal == nullptr)
            return false;
        root.removeChildElement (removal, true);
        return true;
    });
    if (ended)
        settleUnnamedArea (*record.copyTree(), folders, packName, areaId);
}
