#pragma once

#include "online/packs/PackList.h"

#include <juce_core/juce_core.h>
#include <optional>

/*  The files a pack wrote into an installed item, and alike into the item's
    copy, as the download record keeps them: one "file" child ("path", "size",
    "crc") of the item's "installItem" per file, and "filesListed" on the
    entry. Of an item, the pack owns exactly those listed files that are still
    as it wrote them; every other file, folder or link at or inside it is the
    student's.
*/

/** Writes `files` into a record entry as its list, replacing any list it had. */
void writeFileList (juce::XmlElement& entry, const juce::Array<WrittenFile>& files);

/** The list of a record entry; none for an entry recorded before lists were kept, or whose list
    names a path that could lead out of the item. */
std::optional<juce::Array<WrittenFile>> readFileList (const juce::XmlElement& entry);

/** Whether `file` is a plain file (not a link) with the size and CRC-32 the pack wrote. */
bool isAsWritten (const juce::File& file, const WrittenFile& written);

/** The CRC-32 of a file's bytes; none when it cannot be read. */
std::optional<juce::uint32> readCrc32 (const juce::File& file);

/** An item in its place, sorted into what the pack wrote and what is the student's. */
struct ItemContents
{
    /** The listed files that are as the pack wrote them. */
    juce::Array<juce::File> packsFiles;
    /** Everything else at or inside the item: files not listed or changed, links, and folders in
        which no listed file lies. A folder holding these is not named itself. */
    juce::Array<juce::File> studentsEntries;

    bool isAllThePacks() const { return studentsEntries.isEmpty(); }
};

/** Sorts what stands at `item` (whose name is the first part of every listed path) by `files`.
    No link is followed. */
ItemContents sortItemContents (const juce::File& item, const juce::Array<WrittenFile>& files);

/** Deletes the pack's files of `contents`, then the folders of `item` (the item too) that only they
    filled, deepest first. What is the student's stays, with the folders that hold it. */
void deletePacksFiles (const juce::File& item, const ItemContents& contents);
