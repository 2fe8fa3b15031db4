#pragma once

#include "online/packs/PackList.h"
#include "support/LocalWebService.h"

#include <juce_core/juce_core.h>

/*  The add-on pack "Low End" as the course ships it (resources/AddOnPacks/Low
    End): its tree, its pack-list entry, and the archives a lesson-pack
    service would build from them.
*/

/** The pack's tree in the repository. */
juce::File getLowEndPackFolder();

/** Low End's pack-list entry, as the course ships it. */
std::unique_ptr<juce::XmlElement> readLowEndEntry();

/** The work list of a pack-list entry as the download thread gets it, nothing installed yet. */
juce::Array<InstallItem> installItemsOf (const juce::XmlElement& entry);

/** The file or folder an install item creates inside `root` (a pack's tree or a Resources folder). */
juce::File targetOf (const InstallItem& item, const juce::File& root);

/** A ZIP archive that creates `target` (a file, or a folder with everything in it) in its parent. */
juce::MemoryBlock makeArchive (const juce::File& target);

/** Offers Low End on `service` as a lesson-pack service would: one archive per install item,
    built from the pack's tree, with the entry's urls pointing at them ("low-end-<n>.zip", n
    counting the items from 0). */
bool serveLowEnd (LocalWebService& service, juce::XmlElement& entry);

/** Lays Low End's tree (its "Challenges" and "Demonstrations") into `folder`, a pack's tree or a
    Resources folder, as installing version 100 leaves it. */
bool copyLowEndTree (const juce::File& folder);

/** Makes the Low End laid in `folder` (by copyLowEndTree) version 101: its master file at "version"
    101 with a new challenge "Sub Bass" (id 260 in level 100, after "Bass Waves"; its lesson folder
    and demonstration copies of those of "Bass Waves") and without "Low End Quiz" (its lesson folder
    gone too). The pack-list entry is not part of it. */
bool makeLowEnd101 (const juce::File& folder);

/** What Low End installs in a Resources folder, removed (for ScopedProgramResources: a killed run
    may have left it). */
void removeLowEnd (const juce::File& resources);
