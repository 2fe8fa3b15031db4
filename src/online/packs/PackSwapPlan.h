#pragma once

#include "online/packs/InstallFolders.h"
#include "online/packs/PackJournal.h"

#include <juce_core/juce_core.h>

/** An update's swap, worked out before anything moves. */
struct SwapPlan
{
    /** The pack's record item as it will be once swapped. */
    std::unique_ptr<juce::XmlElement> newItem;
    juce::Array<PackJournal::Move> moves;
    /** What the moves keep of the student's beside, and where. */
    juce::Array<KeptFile> kept;
    /** Why the swap cannot be made (a staged item is gone); empty when it can. */
    juce::String failure;
};

/** The swap of the pending update of `packName` in the record `root` to `pack`, fully staged, as
    the steps it takes, each asking the one rule (sortByOwner) of whatever stands where it takes
    something away or puts something:
    1. the new version's record item: the installed item's attributes, then the pack's, with the
       kept items as recorded and the staged ones as they will be installed;
    2. each outgoing item and own copy: the student's entries kept beside ("<name> (your own)"),
       the rest into the update's "old" (or "old copies") area;
    3. each incoming item and copy: what stands at its place judged by the list of what this very
       update installs there (the student's kept beside, what is identical to it out of the way
       into "old"), then the item brought in from "new". */
SwapPlan planSwap (const juce::XmlElement& root, const juce::XmlElement& pack, const juce::String& packName,
                   const InstallFolders& folders);
