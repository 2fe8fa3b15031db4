/*
 * Carries an update of one installed pack through a journal kept in the download record. begin
 * adds a pending update in the "fetching" phase, and recordStagedItem notes each item fetched into
 * the staging area. swapIn then works out a plan of renames, writes it into the record under
 * "swapping", performs the renames in order and commits by replacing the pack's record item with
 * the planned one. A failed rename or commit marks the update "undoing" and reverses the renames
 * from last to first before dropping the update and its folders. At start,
 * finishInterruptedUpdates replays or undoes journalled swaps, puts back updates of the earlier
 * design and clears update folders that no update names.
 */
#include "online/PackUpdate.h"

#include "gui/TranslatedSentence.h"
#include "online/InstalledItemPlace.h"
#include "platform/SafeFileWriter.h"

#include <map>

/*  The record of an update, beside the pack's "item":

    <pendingUpdate pack="..." toVersion="..." phase="fetching|swapping|undoing">
      <stagedItem dir="..." path="..." name="..." url="..." size="..." .../>   one per staged item,
                                                     as its "installItem" will be, with its group
      <newItem .../>          from "swapping" on: the pack's "item" as it will be once swapped
      <move key="..." from="area" fromPath="..." to="area" toPath="..." required="true"/>
                              from "swapping" on: the swap's renames, in order
    </pendingUpdate>

    An area is "installed" (the install folders), "new" (the staging area), "old" (where the
    installed version's outgoing items wait) or "old copies" (their copies); each path is a safe
    relative path below the area's folder for the key. "fetching" leaves everything installed as
    it is; "swapping" is finished at the next start, "undoing" undone.
*/
namespace
{
constexpr const char* kPendingUpdateTag = "pendingUpdate";
constexpr const char* kStagedItemTag = "stagedItem";
constexpr const char* kNewItemTag = "newItem";
constexpr const char* kMoveTag = "move";

// Values of an update's phase attribute; begin always writes one, so an update without a phase is
// treated as one of the earlier design (isLegacyUpdate).
constexpr const char* kFetching = "fetching";
constexpr const char* kSwapping = "swapping";
constexpr const char* kUndoing = "undoing";

// Area names stored in each move's from and to attributes and mapped to folders by
// PackUpdate::resolve; Move::read rejects any other value.
constexpr const char* kInstalledArea = "installed";
constexpr const char* kNewArea = "new";
constexpr const char* kOldArea = "old";
constexpr const char* kOldCopiesArea = "old copies";

/** An update recorded by the program's earlier design, which set replaced items aside. */
constexpr const char* kLegacyReplacedItemTag = "replacedItem";

// Returns the first pendingUpdate whose pack attribute matches, or nullptr; begin only adds one
// when none is found, so each pack has at most one from that path.
juce::XmlElement* findPendingUpdate (const juce::XmlElement& root, const juce::String& packName)
{
    for (auto* update : root.getChildWithTagNameIterator (kPendingUpdateTag))
        if (update->getStringAttribute ("pack") == packName)
            return update;
    return nullptr;
}

bool isLegacyUpdate (const juce::XmlElement& update)
{
    return ! update.hasAttribute ("phase");
}

/** What tells one version of an item from another: the same group, name and archive, unpacked the
    same way. */
juce::String makeItemVersionKey (const juce::String& dir, const juce::String& path, const juce::XmlElement& element)
{
    // Joined with newlines, a missing attribute reading as empty: dir "lib", path "a", name "x"
    // and no url, makeDir or fileExtension give "lib\na\nx\n\n\n".
    juce::StringArray parts { dir, path };
    for (const auto* attribute : { "name", "url", "makeDir", "fileExtension" })
        parts.add (element.getStringAttribute (attribute));
    return parts.joinIntoString ("\n");
}

juce::String makeItemVersionKey (const InstallItem& item)
{
    // Must list the same six fields in the same order as the XML overload, or server items would
    // never match staged or recorded ones.
    return juce::StringArray { item.dir, item.path, item.name, item.url, item.makeDir, item.fileExtension }
        .joinIntoString ("\n");
}

/** An item of a record item, with its group's dir and path. */
struct RecordedItem
{
    // Points into the tree copy the map was built from, so it is only valid while that copy lives.
    const juce::XmlElement* entry;
    juce::String dir, path;

    std::optional<InstalledItemPlace> readPlace() const { return InstalledItemPlace::read (*entry, dir, path); }
};

/** The items a record item holds, by their keys. */
std::map<juce::String, RecordedItem> keyRecordedItems (const juce::XmlElement* item)
{
    // Walks two levels: each child of the item is taken as a group carrying dir and path, each
    // grandchild as one of its items. A null item gives an empty map; two items with one key keep
    // the later.
    std::map<juce::String, RecordedItem> keyed;
    if (item != nullptr)
        for (auto* group : item->getChildIterator())
        {
            const auto dir = group->getStringAttribute ("dir");
            const auto path = group->getStringAttribute ("path");
            for (auto* recorded : group->getChildIterator())
                keyed[makeItemVersionKey (dir, path, *recorded)] = { recorded, dir, path };
        }
    return keyed;
}

std::map<juce::String, const juce::XmlElement*> keyStagedItems (const juce::XmlElement* update)
{
    // A null update gives an empty map; for a duplicated key the later staged element wins, though
    // recordStagedItem removes the earlier one first.
    std::map<juce::String, const juce::XmlElement*> keyed;
    if (update != nullptr)
        for (auto* staged : update->getChildWithTagNameIterator (kStagedItemTag))
            keyed[makeItemVersionKey (staged->getStringAttribute ("dir"), staged->getStringAttribute ("path"), *staged)] = staged;
    return keyed;
}

/** The installItem a staged item becomes: its own attributes without its group's. */
std::unique_ptr<juce::XmlElement> makeInstallEntry (const juce::XmlElement& staged)
{
    // Copies every attribute and child of the staged element, then drops dir and path, which
    // belong to the group the entry is added to.
    auto entry = std::make_unique<juce::XmlElement> (staged);
    entry->setTagName ("installItem");
    entry->removeAttribute ("dir");
    entry->removeAttribute ("path");
    return entry;
}

// Used for an entry whose second copy is not moved into place, so the record does not describe a
// copy that is not there.
void dropCopy (juce::XmlElement& entry)
{
    for (const auto* attribute : { "copiedTo", "copiedWhereNothingStood", "copiedBytes", "copiedTime" })
        entry.removeAttribute (attribute);
}

/** Every pack that an update of `legacy` kind names in the record. */
juce::StringArray findUpdatedPacks (const juce::XmlElement& root, bool legacy)
{
    // The kind is read per update, so one record can hold updates of both kinds at once.
    juce::StringArray packs;
    for (auto* update : root.getChildWithTagNameIterator (kPendingUpdateTag))
        if (isLegacyUpdate (*update) == legacy)
            packs.add (update->getStringAttribute ("pack"));
    return packs;
}

/** Removes the pack folders of `root` that `keep` does not name, then `root` when empty. A root
    that is a link or not a folder is not ours to clear. */
void removeFoldersNotNamed (const juce::File& root, const juce::StringArray& keep)
{
    if (findStagingFolderFault (root).isNotEmpty() || ! root.isDirectory())
        return;
    // Only the direct children of root are compared with the names in keep; files that match no
    // name go too.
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
    // Only bases whose set-aside folder passes every check are filled; the others stay empty
    // Files.
    InstallFolders setAside;
    for (auto base : { &InstallFolders::library, &InstallFolders::documents, &InstallFolders::presets })
    {
        const auto root = getLegacySetAsideFolder (folders.*base);
        const auto folder = root.getChildFile (packName);
        // folders.*base picks library, documents or presets through a pointer to member; an unset
        // base, an unsafe pack name or a faulty folder leaves that base of setAside unset.
        if (folders.*base != juce::File() && isSafeInstallName (packName) && findStagingFolderFault (root).isEmpty()
            && findStagingFolderFault (folder).isEmpty())
            setAside.*base = folder;
    }

    const auto tree = record.copyTree();
    // Both pointers point into the copy; the files are moved first and the record is changed
    // afterwards in a single update call.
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
        // Skips an item whose place cannot be read and one whose group in the record already holds
        // an item of that name.
        if (! place.has_value() || (group != nullptr && group->getChildByAttribute ("name", replaced->getStringAttribute ("name")) != nullptr))
            continue;

        const auto target = place->locate (folders);
        const auto aside = place->locate (setAside);
        // Moves back only into an empty place; when the place already holds something, or the
        // rename works, the check below counts the item as back.
        if (! standsThere (target) && standsThere (aside) && target != juce::File())
            if (target.getParentDirectory().createDirectory())
                renameWithoutReplacing (aside, target);
        if (standsThere (target))
            comingBack.add (replaced);
    }

    // In one write, items counted as back are re-added to their groups, a missing group being
    // created first, the update's markers are stripped, the version is reset and the pending
    // update removed.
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
            // Markers are stripped from every group and item, whether or not an item came back.
            for (auto* group : recordItem->getChildIterator())
            {
                group->removeAttribute ("addedByUpdate");
                for (auto* recorded : group->getChildIterator())
                    recorded->removeAttribute ("installedByUpdate");
            }
            // Without a fromVersion, the item's version attribute is left as it is.
            if (pending != nullptr && pending->hasAttribute ("fromVersion"))
                recordItem->setAttribute ("version", pending->getStringAttribute ("fromVersion"));
        }
        if (pending != nullptr)
            root.removeChildElement (pending, true);
        return true;
    });

    // Set-aside folders are deleted only after the record is written; a failed write leaves them
    // for the next start.
    if (written)
        for (const auto& folder : setAside.getBases())
            folder.deleteRecursively (false);
}
} // namespace

//==============================================================================
/** One rename of a swap, between two areas, below the folder of one install key. */
struct PackUpdate::Move
{
    // key is checked by isKnownInstallKey, the areas must be among the four names, and the paths
    // are relative to the area's folder for that key.
    juce::String key, fromArea, fromPath, toArea, toPath;
    /** A required move's source must be there: the swap cannot go on without it. */
    bool required = false;

    // Yields nothing for an unknown key or area, an empty path or a path isSafeRelativePath
    // refuses, so readMoves drops such an element from the journal.
    static std::optional<Move> read (const juce::XmlElement& element)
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

    // required is written only when true; getBoolAttribute reads a missing attribute as false, so
    // the value survives a round trip.
    void write (juce::XmlElement& parent) const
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
};

/** A swap, worked out before anything moves. */
struct PackUpdate::Plan
{
    // The pack's record item as it will be: installed attributes overlaid by the server pack's,
    // with one installGroup per server group; swapIn hands it to the record when journalling.
    std::unique_ptr<juce::XmlElement> newItem;
    juce::Array<Move> moves;
    // Names given to the student's files that were renamed out of an incoming item's way; swapIn
    // returns them on success.
    juce::StringArray keptUserFiles;
    /** Why the swap cannot be made (a staged item is gone); empty when it can. */
    juce::String failure;
};

//==============================================================================
PackUpdate::PackUpdate (DownloadRecord& recordToUse, const juce::String& name, const InstallFolders& foldersToUse)
    : record (recordToUse), packName (name), folders (foldersToUse)
{
}

void PackUpdate::reachStep (const juce::String& step) const
{
    // Reports a named point of progress to the observer, if one is set.
    if (stepObserver)
        stepObserver (step);
}

bool PackUpdate::isPending() const
{
    // Answers from a fresh copy of the tree, so the answer reflects the record at the time of the
    // call.
    const auto tree = record.copyTree();
    return findPendingUpdate (*tree, packName) != nullptr;
}

InstallFolders PackUpdate::getStagingFolders() const
{
    // The "new" area, where fetched items wait until the swap.
    return folders.forUpdate (packName, kNewArea);
}

juce::File PackUpdate::resolve (const juce::String& area, const juce::String& key, const juce::String& path) const
{
    // Installed items resolve inside the install folders, the other areas inside this pack's
    // update folders; an unknown area gives an empty File, which perform and undo treat as
    // unusable.
    if (area == kInstalledArea)
        return folders.resolveInside (key, path);
    if (area == kNewArea || area == kOldArea || area == kOldCopiesArea)
        return folders.forUpdate (packName, area).resolveInside (key, path);
    return {};
}

bool PackUpdate::changeRecord (const std::function<bool (juce::XmlElement&)>& change)
{
    // Snapshots of the pack's item and update are taken inside the same update call, just before
    // the change, so a failed save can be reversed exactly.
    std::unique_ptr<juce::XmlElement> itemBefore, updateBefore;
    const bool saved = record.update ([&] (juce::XmlElement& root) {
        if (const auto* item = findRecordItem (root, packName))
            itemBefore = std::make_unique<juce::XmlElement> (*item);
        if (const auto* update = findPendingUpdate (root, packName))
            updateBefore = std::make_unique<juce::XmlElement> (*update);
        return change (root);
    });
    if (saved)
        return true;

    // The file still says what it said: so does the tree again.
    record.update ([&] (juce::XmlElement& root) {
        // The pack's current item and update are removed and the snapshots re-added; an element
        // that did not exist before the change is only removed, and re-added ones land at the end
        // of the root.
        for (auto* now : { findRecordItem (root, packName), findPendingUpdate (root, packName) })
            if (now != nullptr)
                root.removeChildElement (now, true);
        for (auto* before : { &itemBefore, &updateBefore })
            if (*before != nullptr)
                root.addChildElement (before->release());
        return false;
    });
    return false;
}

//==============================================================================
juce::Result PackUpdate::checkStagingArea() const
{
    // The first base whose update folder has a fault fails the check; the message names the base
    // and its update folder joined by a slash.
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
        removeUpdateFolders();

    // Refuses when the record has no item for the pack; otherwise it reuses the pending update or
    // creates one in fetching, so a begin after an interruption keeps the staged items already
    // recorded.
    const bool written = changeRecord ([&] (juce::XmlElement& root) {
        if (findRecordItem (root, packName) == nullptr)
            return false;
        if (findPendingUpdate (root, packName) == nullptr)
        {
            auto* update = root.createNewChildElement (kPendingUpdateTag);
            update->setAttribute ("pack", packName);
            update->setAttribute ("phase", kFetching);
        }
        // Also overwrites toVersion of an existing update, pointing it at the pack now given.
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
    // An item counts as present when the installed version has its key, or when it was recorded as
    // staged and its file still stands in the staging area; a recorded item whose file is gone is
    // fetched again.
    const auto tree = record.copyTree();
    const auto kept = keyRecordedItems (findRecordItem (*tree, packName));
    const auto stagedItems = keyStagedItems (findPendingUpdate (*tree, packName));
    const auto stagingFolders = getStagingFolders();

    // The lambda answers false for every item; alreadyInstalled is computed below from the record
    // and the staging area instead.
    auto items = makeInstallItems (pack, [] (auto&, auto&, auto&) { return false; });
    for (auto& item : items)
    {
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
    // Sums the sizes of items already present: for example 12.34 and 5.0 give 17.34 before
    // cutToTenth.
    float ready = 0.0f;
    for (const auto& item : makeWorkList (pack))
        if (item.alreadyInstalled)
            ready += item.size;
    return cutToTenth (ready);
}

bool PackUpdate::isReadyToSwap (const juce::XmlElement& pack) const
{
    // Ready only when no server item is missing and an update is pending, so an empty pack is
    // ready whenever an update is pending.
    for (const auto& item : makeWorkList (pack))
        if (! item.alreadyInstalled)
            return false;
    return isPending();
}

void PackUpdate::recordStagedItem (const InstallItem& item, const SecondCopy& copy)
{
    reachStep ("staging " + item.name);
    // A refused change, when no update is pending, is ignored: the item is then simply not
    // recorded.
    changeRecord ([&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;
        // Keeps one staged element per key: an earlier one is removed before the new one is
        // appended, so a refetched item replaces its record.
        for (auto* earlier : update->getChildWithTagNameIterator (kStagedItemTag))
            if (makeItemVersionKey (earlier->getStringAttribute ("dir"), earlier->getStringAttribute ("path"), *earlier)
                == makeItemVersionKey (item))
            {
                update->removeChildElement (earlier, true);
                break;
            }
        auto* staged = update->createNewChildElement (kStagedItemTag);
        // dir and path are stored on the element itself, as staged items sit in no group;
        // makeInstallEntry strips them again at swap time.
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
    // Without the installed item or the pending update there is nothing to plan; the plan carries
    // only a failure.
    if (installed == nullptr || update == nullptr)
    {
        plan.failure = TRANS ("Vornix cannot write its download record.");
        return plan;
    }

    const auto kept = keyRecordedItems (installed);
    const auto stagedItems = keyStagedItems (update);
    const auto stagingFolders = getStagingFolders();

    plan.newItem = std::make_unique<juce::XmlElement> (kNewItemTag);
    // Installed attributes first, then the server pack's, so the pack's value wins wherever both
    // set an attribute.
    for (int i = 0; i < installed->getNumAttributes(); ++i)
        plan.newItem->setAttribute (installed->getAttributeName (i), installed->getAttributeValue (i));
    for (int i = 0; i < pack.getNumAttributes(); ++i)
        plan.newItem->setAttribute (pack.getAttributeName (i), pack.getAttributeValue (i));

    // The installed version's outgoing items, and their copies while still the pack's, wait in
    // "old" until the record names the new version.
    juce::StringArray newKeys, vacated;
    for (const auto& item : makeInstallItems (pack, [] (auto&, auto&, auto&) { return false; }))
        newKeys.add (makeItemVersionKey (item));
    // An installed item whose key the new pack lacks goes to "old", and its own copy, if it
    // stands, to "old copies"; both paths are noted as vacated so clearPlace leaves them to these
    // moves.
    for (const auto& [key, recorded] : kept)
    {
        if (newKeys.contains (key))
            continue;
        const auto place = recorded.readPlace();
        if (! place.has_value())
            continue;
        plan.moves.add ({ place->dir, kInstalledArea, place->getRelativePath(), kOldArea, place->getRelativePath() });
        vacated.add (place->locate (folders).getFullPathName());
        if (const auto copy = place->locateOwnCopy (folders); standsThere (copy))
        {
            plan.moves.add ({ place->copyKey, kInstalledArea, place->installedName, kOldCopiesArea, place->installedName });
            vacated.add (copy.getFullPathName());
        }
    }

    // What stands where an incoming item goes and is not going out: in the program's own folder
    // it is a leftover of the pack's and waits with the outgoing items; in the student's folders
    // (documents, presets) it is the student's, kept beside under a name that says so.
    juce::StringArray takenNames;
    // Does nothing when the place is empty or already being vacated; takenNames keeps two kept
    // files from getting one name within a plan.
    auto clearPlace = [&] (const juce::String& key, const juce::String& relativePath) {
        const auto place = folders.resolveInside (key, relativePath);
        if (! standsThere (place) || vacated.contains (place.getFullPathName()))
            return;
        if (! folders.holdsStudentsFiles (place))
        {
            plan.moves.add ({ key, kInstalledArea, relativePath, kOldArea, relativePath });
            return;
        }
        const auto keptAs = makeKeptFileName (place, takenNames);
        takenNames.add (keptAs.getFullPathName());
        plan.moves.add ({ key, kInstalledArea, relativePath, kInstalledArea,
                          keptAs.getRelativePathFrom (folders.resolve (key)).replaceCharacter ('\\', '/') });
        plan.keptUserFiles.add (keptAs.getFileName());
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
            // An item the installed version already holds under the same key is carried over
            // unchanged, with no move.
            if (const auto keptItem = kept.find (key); keptItem != kept.end())
            {
                group->addChildElement (new juce::XmlElement (*keptItem->second.entry));
                continue;
            }

            const auto staged = stagedItems.find (key);
            // Otherwise the item must be staged and its file must stand in the staging area;
            // either missing fails the whole plan with the item's name, and swapIn gives the
            // update up.
            const auto place = staged != stagedItems.end() ? InstalledItemPlace::read (*staged->second, dir, path)
                                                           : std::nullopt;
            if (! place.has_value() || ! standsThere (place->locate (stagingFolders)))
            {
                plan.failure = translateWithName ("<file> of the update is gone.", "file",
                                                  serverItem->getStringAttribute ("name"));
                return plan;
            }

            auto entry = makeInstallEntry (*staged->second);
            // clearPlace runs first, so its move precedes the incoming one in the journal and the
            // place is empty when the staged file arrives.
            clearPlace (dir, place->getRelativePath());
            // The only required move: perform fails it when neither source nor destination stands,
            // so a vanished staged file stops the swap.
            plan.moves.add ({ dir, kNewArea, place->getRelativePath(), kInstalledArea, place->getRelativePath(), true });

            // A copy moves only when the staged item names a copy key and its copy stands in the
            // staging area; clearPlace has emptied its place first, hence copiedWhereNothingStood.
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

juce::Array<PackUpdate::Move> PackUpdate::readMoves() const
{
    juce::Array<Move> moves;
    const auto tree = record.copyTree();
    // Elements Move::read refuses are skipped, so a damaged journal entry is neither replayed nor
    // undone.
    if (const auto* update = findPendingUpdate (*tree, packName))
        for (auto* element : update->getChildWithTagNameIterator (kMoveTag))
            if (const auto move = Move::read (*element))
                moves.add (*move);
    return moves;
}

bool PackUpdate::perform (const Move& move) const
{
    // Returns true when the move is made or can be skipped; an unresolvable area fails it.
    const auto from = resolve (move.fromArea, move.key, move.fromPath);
    const auto to = resolve (move.toArea, move.key, move.toPath);
    if (from == juce::File() || to == juce::File())
        return false;

    // Done before a kill, or nothing to move: a move is made at most once.
    if (! standsThere (from))
        return standsThere (to) || ! move.required;

    // Never replaces: a destination that already stands fails the move, and the caller then undoes
    // the whole list.
    return ! standsThere (to) && to.getParentDirectory().createDirectory().wasOk() && renameWithoutReplacing (from, to);
}

void PackUpdate::undo (const Move& move) const
{
    const auto from = resolve (move.fromArea, move.key, move.fromPath);
    const auto to = resolve (move.toArea, move.key, move.toPath);
    // Reverses a move only when its destination stands and its source is empty, so the whole list
    // can be undone whatever point the swap reached.
    if (from != juce::File() && to != juce::File() && standsThere (to) && ! standsThere (from)
        && from.getParentDirectory().createDirectory().wasOk())
        renameWithoutReplacing (to, from);
}

void PackUpdate::undoAndGiveUp (const juce::Array<Move>& moves)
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
    // Undone from last to first: an incoming file leaves its place before the item its clearing
    // move took out goes back into it.
    for (int i = moves.size(); --i >= 0;)
    {
        undo (moves.getReference (i));
        reachStep ("undone " + juce::String (i));
    }
    // giveUp then removes the pending update and the update folders, with the staged items the
    // undo put back into "new".
    giveUp();
}

bool PackUpdate::commit()
{
    // The folders that only the outgoing items filled go first: they are empty, and an undo makes
    // them again.
    {
        const auto tree = record.copyTree();
        const auto* update = findPendingUpdate (*tree, packName);
        const auto* newItem = update != nullptr ? update->getChildByName (kNewItemTag) : nullptr;
        // With no newItem the map is empty, so every installed item counts as outgoing.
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

        // The journalled newItem, renamed to item, takes the installed item's place and the update
        // goes in the same write, so the record names the old or the new version, never a mix.
        auto* swapped = new juce::XmlElement (*newItem);
        swapped->setTagName ("item");
        root.replaceChildElement (item, swapped);
        root.removeChildElement (update, true);
        return true;
    });
    // A failed write leaves the journal in swapping; the caller decides whether to undo.
    if (! written)
        return false;

    reachStep ("committed");
    // A kill before this leaves folders no update names, which finishInterruptedUpdates removes at
    // the next start.
    removeUpdateFolders();
    reachStep ("cleaned up");
    return true;
}

PackUpdate::SwapOutcome PackUpdate::swapIn (const juce::XmlElement& pack)
{
    SwapOutcome outcome;
    auto plan = makePlan (pack);
    // A plan failure gives the update up before anything moves.
    if (plan.failure.isNotEmpty())
    {
        giveUp();
        outcome.failure = plan.failure;
        return outcome;
    }

    // The moves are journalled in order, under swapping, before the first rename, so finishAtStart
    // can replay a swap killed at any later point.
    const bool journalled = changeRecord ([&] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;
        update->setAttribute ("phase", kSwapping);
        update->addChildElement (plan.newItem.release());
        for (const auto& move : plan.moves)
            move.write (*update);
        return true;
    });
    if (! journalled)
    {
        outcome.failure = TRANS ("Vornix cannot write its download record.");
        return outcome;
    }
    reachStep ("journalled");

    for (int i = 0; i < plan.moves.size(); ++i)
    {
        const auto& move = plan.moves.getReference (i);
        if (! perform (move))
        {
            undoAndGiveUp (plan.moves);
            // The message names the last segment of the source path: "a/b/c" gives "c".
            outcome.failure = translateWithName ("Vornix cannot move <file>.", "file",
                                                 move.fromPath.fromLastOccurrenceOf ("/", false, false));
            return outcome;
        }
        reachStep ("moved " + juce::String (i));
    }

    // A failed commit undoes the renames as well, putting the installed version back.
    if (! commit())
    {
        undoAndGiveUp (plan.moves);
        outcome.failure = TRANS ("Vornix cannot write its download record.");
        return outcome;
    }

    outcome.swapped = true;
    outcome.keptUserFiles = plan.keptUserFiles;
    return outcome;
}

bool PackUpdate::giveUp()
{
    // True when no update is pending; false when the record would not drop the update, in which
    // case the update folders stay.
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
    removeUpdateFolders();
    reachStep ("staging removed");
    return true;
}

juce::Array<juce::File> PackUpdate::removePack()
{
    // giveUp's result is ignored: the pack is removed from the record either way.
    giveUp();
    return record.removePack (packName, folders, [this] (const juce::String& item) { reachStep ("removed " + item); });
}

void PackUpdate::removeUpdateFolders() const
{
    for (const auto& base : folders.getBases())
    {
        // Each base is skipped when its update folder has a fault or the pack name is unsafe;
        // otherwise only this pack's folder inside it goes.
        if (findUpdateFolderFault (base, packName).isNotEmpty() || ! isSafeInstallName (packName))
            continue;
        const auto root = getUpdateFolder (base);
        root.getChildFile (packName).deleteRecursively (false);
        root.deleteFile(); // only goes when empty
    }
}

//==============================================================================
void PackUpdate::finishAtStart()
{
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

    // Undoing reverses every journalled move, swapping replays them and commits, and any other
    // phase, such as fetching, is left for the next run.
    const auto phase = update->getStringAttribute ("phase");
    const auto moves = readMoves();
    if (phase == kUndoing)
    {
        undoAndGiveUp (moves);
        return;
    }
    if (phase != kSwapping)
        return;

    // Replay relies on perform skipping the moves already made before the kill.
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

void PackUpdate::finishInterruptedUpdates (DownloadRecord& record, const InstallFolders& folders,
                                           const StepObserver& observer)
{
    const auto tree = record.copyTree();
    // Both pack lists come from one copy taken before any change is made.
    for (const auto& pack : findUpdatedPacks (*tree, true))
        putBackLegacyUpdate (record, pack, folders);

    for (const auto& pack : findUpdatedPacks (*tree, false))
    {
        PackUpdate update (record, pack, folders);
        update.setStepObserver (observer);
        update.finishAtStart();
    }

    // The cleanup reads the record after both passes, so folders of updates finished or given up
    // above are removed.
    const auto after = record.copyTree();
    for (const auto& base : folders.getBases())
    {
        // Each base's update folder keeps only packs with a current pending update, and its
        // set-aside folder only packs with one of the earlier design.
        removeFoldersNotNamed (getUpdateFolder (base), findUpdatedPacks (*after, false));
        removeFoldersNotNamed (getLegacySetAsideFolder (base), findUpdatedPacks (*after, true));
    }
}
