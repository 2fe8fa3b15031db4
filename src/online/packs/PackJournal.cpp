#include "online/packs/PackJournal.h"

#include "gui/TranslatedSentence.h"
#include "online/packs/DownloadRecord.h"
#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackAreas.h"
#include "online/packs/PackOwnership.h"
#include "online/packs/PackUpdateRecord.h"
#include "platform/SafeFileWriter.h"

#include <sys/stat.h>
#include <unordered_set>
#include <vector>

using namespace packAreas;

namespace
{
constexpr const char* kMoveTag = "move";

/** The places of a pack's items and own copies, found once for a whole journal. */
class PlacesOfThePack
{
public:
    PlacesOfThePack (const juce::XmlElement* recordItem, const juce::XmlElement* newItem, const InstallFolders& folders)
    {
        add (recordItem, true, folders);
        add (newItem, false, folders);
    }

    bool contains (const juce::File& place) const
    {
        return place != juce::File() && paths.count (place.getFullPathName()) > 0;
    }

    /** isKeptFileNameOf, asked once for each name beside each place: the moves that keep a
        place's entries beside it all go into one "(your own)" folder. */
    bool isKeptNameOf (const juce::File& candidate, const juce::File& place) const
    {
        const auto pair = candidate.getFullPathName() + "\n" + place.getFullPathName();
        if (const auto found = keptNames.find (pair); found != keptNames.end())
            return found->second;
        return keptNames[pair] = isKeptFileNameOf (candidate, place);
    }

    /** The place `file` is at or inside, or a null File. */
    juce::File findPlaceHolding (const juce::File& file) const
    {
        for (auto at = file; at != juce::File() && ! at.isRoot(); at = at.getParentDirectory())
            if (contains (at))
                return at;
        return {};
    }

private:
    /** The item's place, and its copy's: any copy of the new version's, the installed version's
        while it is the pack's own. */
    void add (const juce::XmlElement* item, bool onlyOwnCopy, const InstallFolders& folders)
    {
        if (item == nullptr)
            return;
        for (auto* group : item->getChildIterator())
            for (auto* entry : group->getChildIterator())
                if (const auto place = InstalledItemPlace::read (*entry, group->getStringAttribute ("dir"),
                                                                 group->getStringAttribute ("path")))
                    for (const auto& file : { place->locate (folders),
                                              onlyOwnCopy ? place->locateOwnCopy (folders) : place->locateCopy (folders) })
                        if (file != juce::File())
                            paths.insert (file.getFullPathName());
    }

    std::unordered_set<juce::String, PackJournal::StringHash> paths;
    mutable std::unordered_map<juce::String, bool, PackJournal::StringHash> keptNames;
};

/** Whether `kept` is `original` kept beside a place of the pack: the place itself under a
    "(your own)" name, or an entry inside it at its path in the "(your own)" folder beside it. */
bool isKeptBeside (const juce::File& original, const juce::File& kept, const PlacesOfThePack& places)
{
    const auto place = places.findPlaceHolding (original);
    if (place == juce::File())
        return false;
    if (original == place)
        return places.isKeptNameOf (kept, place);

    auto keptFolder = kept;
    for (auto at = original; at != place; at = at.getParentDirectory())
    {
        if (keptFolder.getFileName() != at.getFileName())
            return false;
        keptFolder = keptFolder.getParentDirectory();
    }
    return places.isKeptNameOf (keptFolder, place);
}
} // namespace

bool isPlaceOfThePack (const juce::File& place, const juce::XmlElement* recordItem, const juce::XmlElement* newItem,
                       const InstallFolders& folders)
{
    return PlacesOfThePack (recordItem, newItem, folders).contains (place);
}

juce::Array<KeptFile> readKeepsToGiveBack (const juce::XmlElement& root, const juce::String& packName,
                                           const InstallFolders& folders)
{
    // The record item given as a new version too, so that each of its copies counts, not only its
    // own ones: a keep beside a copy made over something of the student's is the pack's keep too.
    const auto* recordItem = findRecordItem (root, packName);
    const PlacesOfThePack places (recordItem, recordItem, folders);
    juce::Array<KeptFile> keeps;
    for (const auto& kept : readKeptFiles (root, packName))
    {
        // A keep noted with its mark is judged by that mark alone, wherever its place went since
        // (an update dropped it, a cut-short download never recorded it); one noted before marks
        // were, by the record as it stands.
        const auto original = kept.locateOriginal (folders);
        const bool isThePacksKeep = kept.mark.isNotEmpty() ? findKeptNameMark (kept.locate (folders), original) == kept.mark
                                                           : places.contains (original);
        if (isThePacksKeep)
            keeps.add (kept);
    }
    return keeps;
}

//==============================================================================
std::optional<PackJournal::Move> PackJournal::Move::read (const juce::XmlElement& element)
{
    Move move { element.getStringAttribute ("key"),  element.getStringAttribute ("from"),
                element.getStringAttribute ("fromPath"), element.getStringAttribute ("to"),
                element.getStringAttribute ("toPath"), element.getBoolAttribute ("required"),
                element.getStringAttribute ("item") };
    const juce::StringArray areas { kInstalledArea, kNewArea, kOldArea, kOldCopiesArea, kRemovedArea };
    if (! isKnownInstallKey (move.key) || ! areas.contains (move.fromArea) || ! areas.contains (move.toArea)
        || move.fromPath.isEmpty() || move.toPath.isEmpty()
        || ! isSafeRelativePath (move.fromPath) || ! isSafeRelativePath (move.toPath))
        return std::nullopt;
    return move;
}

std::unique_ptr<juce::XmlElement> PackJournal::Move::makeElement() const
{
    auto element = std::make_unique<juce::XmlElement> (kMoveTag);
    element->setAttribute ("key", key);
    element->setAttribute ("from", fromArea);
    element->setAttribute ("fromPath", fromPath);
    element->setAttribute ("to", toArea);
    element->setAttribute ("toPath", toPath);
    if (required)
        element->setAttribute ("required", "true");
    if (item.isNotEmpty())
        element->setAttribute ("item", item);
    return element;
}

juce::Array<PackJournal::Move> PackJournal::readMoves (const juce::XmlElement& journal)
{
    juce::Array<Move> moves;
    for (auto* element : journal.getChildWithTagNameIterator (kMoveTag))
        if (const auto move = Move::read (*element))
            moves.add (*move);
    return moves;
}

void PackJournal::writeMoves (juce::XmlElement& journal, const juce::Array<Move>& moves)
{
    journal.deleteAllChildElementsWithTagName (kMoveTag);
    // Each added at the front, the last first: adding at the end walks every child before it, and
    // a journal may hold tens of thousands of moves.
    for (int i = moves.size(); --i >= 0;)
        journal.prependChildElement (moves.getReference (i).makeElement().release());
}

//==============================================================================
PackJournal::PackJournal (const InstallFolders& foldersToUse, const juce::String& name, const juce::String& id,
                          const PackUpdateStepObserver& observer)
    : folders (foldersToUse), packName (name), areaId (id), stepObserver (observer)
{
}

void PackJournal::reachStep (const juce::String& step) const
{
    if (stepObserver)
        stepObserver (step);
}

juce::File PackJournal::resolve (const juce::String& area, const juce::String& key, const juce::String& path) const
{
    const auto side = area + "\n" + key + "\n" + path;
    if (const auto found = resolved.find (side); found != resolved.end())
        return found->second;

    // A path below a folder is that folder's resolution and one more part, so each folder on the
    // way is asked once whether it is a link, however many moves lie below it. The same as
    // InstallFolders::resolveInside, which the first part of each path goes through.
    juce::File file;
    if (const auto slash = path.lastIndexOfChar ('/'); slash > 0)
    {
        const auto folder = resolve (area, key, path.substring (0, slash));
        if (folder != juce::File() && ! isLinkOnTheWay (folder))
            file = folder.getChildFile (path.substring (slash + 1));
    }
    else if (area == kInstalledArea)
        file = folders.resolveInside (key, path);
    else if (area == kNewArea || area == kOldArea || area == kOldCopiesArea || area == kRemovedArea)
        file = locateArea (folders, packName, areaId, area).resolveInside (key, path);
    resolved[side] = file;
    return file;
}

bool PackJournal::isLinkOnTheWay (const juce::File& folder) const
{
    const auto path = folder.getFullPathName();
    if (const auto found = foldersOnTheWay.find (path); found != foldersOnTheWay.end())
        return found->second == FolderOnTheWay::link;

    // Below a folder that is not there, nothing is: the "(your own)" folders a plan keeps thousands
    // of entries in are asked of once.
    const auto parent = foldersOnTheWay.find (folder.getParentDirectory().getFullPathName());
    auto kind = FolderOnTheWay::absent;
    if (parent == foldersOnTheWay.end() || parent->second != FolderOnTheWay::absent)
    {
        struct stat info {};
        kind = ::lstat (path.toRawUTF8(), &info) != 0 ? FolderOnTheWay::absent
               : S_ISLNK (info.st_mode)               ? FolderOnTheWay::link
                                                      : FolderOnTheWay::other;
    }
    foldersOnTheWay[path] = kind;
    return kind == FolderOnTheWay::link;
}

bool PackJournal::accepts (const Move& move, const juce::XmlElement* recordItem, const juce::XmlElement* newItem,
                           const juce::Array<KeptFile>& noted) const
{
    return findRefused ({ move }, recordItem, newItem, noted) < 0;
}

int PackJournal::findRefused (const juce::Array<Move>& moves, const juce::XmlElement* recordItem,
                              const juce::XmlElement* newItem, const juce::Array<KeptFile>& noted) const
{
    const PlacesOfThePack places (recordItem, newItem, folders);
    auto isAccepted = [&] (const Move& move) {
        const auto from = resolve (move.fromArea, move.key, move.fromPath);
        const auto to = resolve (move.toArea, move.key, move.toPath);
        if (from == juce::File() || to == juce::File())
            return false;

        const bool fromInstalled = move.fromArea == kInstalledArea;
        const bool toInstalled = move.toArea == kInstalledArea;
        // Out of the install folders into an area, or back: an item's place or own copy, whole.
        if (fromInstalled != toInstalled)
            return move.fromPath == move.toPath && places.contains (fromInstalled ? from : to);
        if (! fromInstalled)
            return false;

        // Within them: kept beside, or given its name back.
        if (isKeptBeside (from, to, places) || isKeptBeside (to, from, places))
            return true;
        return isKeptFileNameOf (from, to) && noted.contains (KeptFile { move.key, move.fromPath, move.toPath });
    };

    for (int i = 0; i < moves.size(); ++i)
        if (! isAccepted (moves.getReference (i)))
            return i;
    return -1;
}

PackJournal::Progress::Progress (const PackJournal& journal, const juce::Array<Move>& movesToUse)
    : bases (journal.folders.getBases())
{
    for (int i = 0; i < movesToUse.size(); ++i)
    {
        const auto& move = movesToUse.getReference (i);
        const auto from = journal.resolve (move.fromArea, move.key, move.fromPath);
        const auto to = journal.resolve (move.toArea, move.key, move.toPath);
        // Only the journal puts anything into its areas, or at a name it keeps something beside
        // under (found free when it was planned); an item's place, or a name given back, may be
        // taken by anyone.
        const bool keepsBeside = move.fromArea == kInstalledArea && move.toArea == kInstalledArea
                                 && ! isKeptFileNameOf (from, to);
        sides.push_back ({ from, to, move.required, move.fromArea != move.toArea,
                           move.toArea != kInstalledArea || keepsBeside });
        movesFrom[from.getFullPathName()].push_back (i);
        movesTo[to.getFullPathName()].push_back (i);
    }
}

bool PackJournal::Progress::isDone (int index) const
{
    const auto& side = sides[(size_t) index];
    auto movesAt = [] (const auto& byPath, const juce::File& place) {
        const auto found = byPath.find (place.getFullPathName());
        return found != byPath.end() ? found->second : std::vector<int>();
    };

    // Into a place that an earlier move empties: not made before that one is, whatever stands there
    // (a name given back where the pack's item stood).
    for (const auto earlier : movesAt (movesFrom, side.to))
        if (earlier < index && ! standsThere (sides[(size_t) earlier].to))
            return false;

    // Judged by where it went, never by its source, which anything may take again once it is made
    // (the new version's file of the same name, a folder the student made where an item was): a
    // target only the journal fills holds what this move put there; a place anyone may take does
    // once the source is gone.
    if (standsThere (side.to))
        return side.targetIsTheJournals || ! standsThere (side.from);

    // Its target went on with a later move that is made: an entry kept beside, in the
    // "(your own)" folder that took its name back.
    for (auto carrier = side.to; carrier != juce::File() && ! carrier.isRoot(); carrier = carrier.getParentDirectory())
        for (const auto later : movesAt (movesFrom, carrier))
            if (later > index && isDone (later))
                return true;
    return false;
}

namespace
{
bool renameForJournal (const juce::File& from, const juce::File& to, bool required)
{
    if (from == juce::File() || to == juce::File())
        return false;

    // Nothing to move where the move is not required.
    if (! standsThere (from))
        return ! required;

    // Synced with the journal's other renames (Progress::syncRenames), not one by one.
    return ! standsThere (to) && renameMakingFolders (from, to, RenameSync::later);
}
} // namespace

bool PackJournal::Progress::make (int index) const
{
    const auto& side = sides[(size_t) index];
    if (side.whole)
        syncRenames();
    const bool made = renameForJournal (side.from, side.to, side.required);
    renamedSinceSync = true;
    if (side.whole)
        syncRenames();
    return made;
}

void PackJournal::Progress::syncRenames() const
{
    if (! renamedSinceSync)
        return;
    for (const auto& base : bases)
        syncFileSystemOf (base);
    renamedSinceSync = false;
}

void PackJournal::undo (const Move& move) const
{
    const auto from = resolve (move.fromArea, move.key, move.fromPath);
    const auto to = resolve (move.toArea, move.key, move.toPath);
    if (! standsThere (to) || standsThere (from) || ! renameMakingFolders (to, from))
        return;

    // An entry kept beside went back in: the "(your own)" folders made for it go where they hold
    // nothing else.
    if (move.fromArea == kInstalledArea && move.toArea == kInstalledArea)
    {
        const auto base = folders.resolve (move.key);
        juce::Array<juce::File> made;
        for (auto source = from.getParentDirectory(), target = to.getParentDirectory();
             source != target && target.isAChildOf (base); source = source.getParentDirectory(), target = target.getParentDirectory())
            made.add (target);
        removeEmptyFolders (made);
    }
}

int PackJournal::performAll (const juce::Array<Move>& moves) const
{
    // A move is made at most once: one done before a kill is passed over.
    const Progress progress (*this, moves);
    for (int i = 0; i < moves.size(); ++i)
    {
        if (! progress.isDone (i) && ! progress.make (i))
        {
            progress.syncRenames();
            return i;
        }
        reachStep ("moved " + juce::String (i));
    }
    progress.syncRenames();
    return -1;
}

//==============================================================================
juce::String JournalPlan::pathBelow (const juce::String& key, const juce::File& file) const
{
    return getPathBelow (file, folders.resolve (key));
}

void JournalPlan::moveBetweenAreas (const juce::String& key, const juce::String& path, const juce::String& fromArea,
                                    const juce::String& toArea, bool required, const juce::String& item)
{
    moves.add ({ key, fromArea, path, toArea, path, required, item });
}

bool JournalPlan::keepStudentsEntriesBeside (const juce::String& key, const juce::File& place,
                                             const ItemContents& contents, const juce::String& item)
{
    const auto keeping = planKeepingBeside (place, contents, takenNames);
    for (const auto& move : keeping.moves)
        moves.add ({ key, kInstalledArea, pathBelow (key, move.from), kInstalledArea, pathBelow (key, move.to),
                     false, item });
    if (keeping.keptAs != juce::File())
        kept.add ({ key, pathBelow (key, keeping.keptAs), pathBelow (key, place),
                    findKeptNameMark (keeping.keptAs, place) });
    return ! contents.studentsEntries.contains (place);
}

void JournalPlan::giveNameBack (const KeptFile& keptFile)
{
    moves.add ({ keptFile.key, kInstalledArea, keptFile.path, kInstalledArea, keptFile.originalPath });
}

juce::String describeMoveFailure (const PackJournal::Move& move)
{
    return translateWithName ("Vornix cannot move <file>.", "file", move.fromPath.fromLastOccurrenceOf ("/", false, false));
}
