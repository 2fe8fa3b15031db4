#pragma once

#include "online/packs/DownloadRecord.h"
#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackList.h"

#include <functional>
#include <juce_core/juce_core.h>
#include <map>
#include <optional>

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

    Shared by PackUpdate (the plan and the update's life) and PackUpdateJournal (the swap).
*/
namespace packUpdateRecord
{
constexpr const char* kPendingUpdateTag = "pendingUpdate";
constexpr const char* kStagedItemTag = "stagedItem";
constexpr const char* kNewItemTag = "newItem";
constexpr const char* kMoveTag = "move";
/** <oldVersionToDrop pack="..."/>: the record names the new version, and what the installed
    version left in the update's "old" areas is still to be deleted. */
constexpr const char* kOldVersionToDropTag = "oldVersionToDrop";

constexpr const char* kFetching = "fetching";
constexpr const char* kSwapping = "swapping";
constexpr const char* kUndoing = "undoing";

constexpr const char* kInstalledArea = "installed";
constexpr const char* kNewArea = "new";
constexpr const char* kOldArea = "old";
constexpr const char* kOldCopiesArea = "old copies";

juce::XmlElement* findPendingUpdate (const juce::XmlElement& root, const juce::String& packName);
juce::XmlElement* findOldVersionToDrop (const juce::XmlElement& root, const juce::String& packName);

/** What tells one version of an item from another: the same group, name and archive, unpacked the
    same way. */
juce::String makeItemVersionKey (const juce::String& dir, const juce::String& path, const juce::XmlElement& element);
juce::String makeItemVersionKey (const InstallItem& item);

/** An item of a record item, with its group's dir and path. */
struct RecordedItem
{
    const juce::XmlElement* entry;
    juce::String dir, path;

    std::optional<InstalledItemPlace> readPlace() const { return InstalledItemPlace::read (*entry, dir, path); }
};

/** The items a record item holds, by their keys. */
std::map<juce::String, RecordedItem> keyRecordedItems (const juce::XmlElement* item);

/** Runs `change` on the record; when its save fails, the pack's elements are put back as they
    were, so the tree says what the file says. */
bool changePackRecord (DownloadRecord& record, const juce::String& packName,
                       const std::function<bool (juce::XmlElement& root)>& change);

/** What becomes of the installed version's items that wait in an update's "old" areas. */
enum class OldVersion
{
    /** The record names the new version: they go. */
    dropped,
    /** Each goes back into its place where that is empty, else it stays where it waits. */
    keptUnlessBack
};

/** Removes the update folder `packFolder` of one pack in `base`, but for what waits in its "old"
    areas, which goes as `oldVersion` says. A link or a plain file there is removed itself. */
void removeUpdateArea (const juce::File& packFolder, const juce::File& base, OldVersion oldVersion);

/** Removes the pack's update folders in every base of `folders`, then each base's update folder
    when that is left empty; what waits in its "old" areas as `oldVersion` says. */
void removeUpdateFolders (const InstallFolders& folders, const juce::String& packName, OldVersion oldVersion);
} // namespace packUpdateRecord
