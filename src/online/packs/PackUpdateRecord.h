#pragma once

#include "online/packs/DownloadRecord.h"
#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackList.h"

#include <functional>
#include <juce_core/juce_core.h>
#include <map>
#include <optional>

/*  The journals of a pack in the download record, beside the pack's "item":

    <pendingUpdate pack="..." id="..." toVersion="..." phase="fetching|swapping|undoing">
      <stagedItem dir="..." path="..." name="..." url="..." size="..." .../>   one per staged item,
                                                     as its "installItem" will be, with its group
      <newItem .../>          from "swapping" on: the pack's "item" as it will be once swapped
      <move key="..." from="area" fromPath="..." to="area" toPath="..." required="true"/>
                              from "swapping" on: the swap's renames, in order (PackJournal)
      <keptFile pack="..." key="..." path="..." for="..." mark="..."/>
                              from "swapping" on: what the swap keeps of the student's beside
                              (KeptFiles)
    </pendingUpdate>
    <oldVersionToDrop pack="..." id="..."/>   an ended journal's area, still to be deleted: the
                              record names the new version, and what the installed version left
                              there goes; or a removal is over, and what it took goes
    <packRemoval pack="..." id="..." phase="removing|dropping">
      <move .../>             the removal's renames, in order
      <keptFile .../>         what it keeps of the student's beside, or leaves where it is
    </packRemoval>

    "id" names the journal's area (PackAreas); an update recorded by the earlier design has none,
    and works in the earlier design's area. "fetching" leaves everything installed as it is;
    "swapping" is finished at the next start, "undoing" undone; "removing" is finished, and
    "dropping" (the record no longer has the removed items) deletes the removal's area.

    Shared by PackUpdate, PackUpdateJournal, PackSwapPlan, PackRemoval and PackAreas.
*/
namespace packUpdateRecord
{
constexpr const char* kPendingUpdateTag = "pendingUpdate";
constexpr const char* kStagedItemTag = "stagedItem";
constexpr const char* kNewItemTag = "newItem";
constexpr const char* kMoveTag = "move";
/** <oldVersionToDrop pack="..." id="..."/>: the area of an ended journal, still to be deleted (what
    an old version left once the record names the new one, what a removal took). One per area. */
constexpr const char* kOldVersionToDropTag = "oldVersionToDrop";
constexpr const char* kRemovalTag = "packRemoval";
/** The attribute of a journal's element that names its area. */
constexpr const char* kAreaIdAttribute = "id";

constexpr const char* kFetching = "fetching";
constexpr const char* kSwapping = "swapping";
constexpr const char* kUndoing = "undoing";
constexpr const char* kRemoving = "removing";
constexpr const char* kDropping = "dropping";

juce::XmlElement* findPendingUpdate (const juce::XmlElement& root, const juce::String& packName);
/** Names the area `areaId` of the pack in the record's root as one to delete (kOldVersionToDropTag),
    once. */
void nameAreaToDrop (juce::XmlElement& root, const juce::String& packName, const juce::String& areaId);
juce::XmlElement* findRemoval (const juce::XmlElement& root, const juce::String& packName);

/** Whether a journal of the pack is under way that moves installed things: a swap being made or
    undone, or a removal. Until it ends, the record must go on naming every item it moves. */
bool isJournalUnderWay (const juce::XmlElement& root, const juce::String& packName);

/** The id of the area a journal's element names; empty for the earlier design's. */
juce::String readAreaId (const juce::XmlElement* journal);

/** The ids of every area the record names for the pack (see PackAreas). */
juce::StringArray findNamedAreaIds (const juce::XmlElement& root, const juce::String& packName);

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

/** The staged items of an update, by their keys. */
std::map<juce::String, const juce::XmlElement*> keyStagedItems (const juce::XmlElement* update);

/** The installItem a staged item becomes: its own attributes without its group's. */
std::unique_ptr<juce::XmlElement> makeInstallEntry (const juce::XmlElement& staged);

/** Runs `change` on the record; when its save fails, the pack's elements (its item, journals,
    kept files and start notices) are put back as they were, so the tree says what the file says. */
bool changePackRecord (DownloadRecord& record, const juce::String& packName,
                       const std::function<bool (juce::XmlElement& root)>& change);
} // namespace packUpdateRecord
