#pragma once

#include "online/packs/InstallFolders.h"

#include <juce_core/juce_core.h>

/*  The areas of the update folders: each update of a pack, and each removal, works in an area of
    its own, `<base>/.vornix-update/<pack>/<id>/<area>` in every install base, named by its id in
    the record ("pendingUpdate", "oldVersionToDrop", "packRemoval"). Within it "new" holds what an
    update fetched, "old" and "old copies" what its swap took out of the install folders, "removed"
    what a removal took.

    The program never writes into an area that no record names. What waits in one (an earlier
    update's, whose record a kill or an unreadable record lost; the earlier design's `<pack>/old`,
    named by no id) is settled by the one rule: an entry of "old", "old copies" or "removed" that
    is the pack's by the list of a place the record still lists (sortByOwner) goes back into that
    place when it is empty, and goes when it is taken; anything else stays where it is: an earlier
    version, or a link, never goes into a place. "new" only ever holds what a run fetched: it goes.

    Message thread.
*/

namespace packAreas
{
constexpr const char* kInstalledArea = "installed";
constexpr const char* kNewArea = "new";
constexpr const char* kOldArea = "old";
constexpr const char* kOldCopiesArea = "old copies";
constexpr const char* kRemovedArea = "removed";

/** A fresh id for the area of an update or a removal. */
juce::String makeAreaId();

/** The area `area` of the journal `areaId` of `packName` in every base of `folders`; an empty id
    names the earlier design's area `<pack>/<area>`. A base whose update folders may not be used
    (a link or a plain file on the way) is null. */
InstallFolders locateArea (const InstallFolders& folders, const juce::String& packName, const juce::String& areaId,
                           const juce::String& area);

/** Deletes the area `areaId` of the pack in every base: what a record names as the program's to
    drop (an old version once the new one is recorded, what a removal took). Never what the record
    still lists (`recordItem`, the pack's record item, or none): what of its items and copies waits
    there, the pack's by their lists, goes back into its empty place, or goes where the place holds
    the pack's already; where it can do neither, nothing of the area is deleted. Answers whether
    the area is gone: one that is not stays named in the record, to be dropped again at the next
    start. Links are removed, never followed. */
bool dropArea (const InstallFolders& folders, const juce::String& packName, const juce::String& areaId,
               const juce::XmlElement* recordItem);

/** Settles one area that no record names (see above) by the record `root`. */
void settleUnnamedArea (const juce::XmlElement& root, const InstallFolders& folders, const juce::String& packName,
                        const juce::String& areaId);

/** Settles every area in the update folders that no record in `root` names, of every pack or of
    `onlyPack`; a plain file or a link where a folder of them goes is removed itself. */
void settleUnnamedAreas (const juce::XmlElement& root, const InstallFolders& folders, const juce::String& onlyPack = {});

/** Settles what a removal of the earlier design, which renamed each item into
    `<base>/.vornix-download-staging/removed-<id>` before deleting it, left there when a kill cut it
    short, by the same rule: each item back into its empty place that the record lists (by its
    name in that base), else gone where it is the pack's by that place's list, else where it is. */
void settleEarlierRemovals (const juce::XmlElement& root, const InstallFolders& folders);
} // namespace packAreas
