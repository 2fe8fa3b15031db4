#pragma once

#include "online/packs/PackList.h"

#include <juce_core/juce_core.h>
#include <optional>

/*  What a pack wrote into an installed item, and alike into the item's copy,
    as the download record keeps it: one "file" child ("path", "size", "crc")
    of the item's "installItem" per file, one "folder" child ("path") per
    folder its archive made, empty or not, and "filesListed" on the entry. A
    folder that holds a listed file or folder is listed too, so lists written
    before folders were are read right. Of an item, the pack owns exactly the
    listed files still as it wrote them and the listed folders; every other
    file, folder or link at or inside it is the student's.
*/

/** Writes `files` into a record entry as its list, replacing any list it had. */
void writeFileList (juce::XmlElement& entry, const juce::Array<WrittenFile>& files);

/** The list of a record entry; none for an entry recorded before lists were kept. A row whose
    path could lead out of the item (absolute, "." or "..", a backslash) or does not start with the
    item's installed name is ignored; the other rows stand. */
std::optional<juce::Array<WrittenFile>> readFileList (const juce::XmlElement& entry);

/** The CRC-32 of a file's bytes; none when it cannot be read. */
std::optional<juce::uint32> readCrc32 (const juce::File& file);

/** An item in its place, sorted into what the pack wrote and what is the student's. */
struct ItemContents
{
    /** The listed files that are as the pack wrote them. */
    juce::Array<juce::File> packsFiles;
    /** Everything else at or inside the item: files not listed or changed, links, folders the
        list does not name, and, whole, a folder that holds a name that is not UTF-8 or cannot be
        listed (the item's own folder too). Of a folder named here nothing inside it is named
        again. */
    juce::Array<juce::File> studentsEntries;

    bool isAllThePacks() const { return studentsEntries.isEmpty(); }
};

/** Sorts what stands at `item` (whose name is the first part of every listed path) by `files`.
    No link is followed, and no folder of the student's is looked into. Linear in the entries
    found and the rows listed. */
ItemContents sortItemContents (const juce::File& item, const juce::Array<WrittenFile>& files);

/** Whether at least one listed file stands at or inside `item` as the pack wrote it; stops at the
    first found. Names that are not UTF-8 are passed over. A folder of the pack's that cannot be
    listed may hold its files: then the answer is yes, and a removal or an update judges it. */
bool holdsAPacksFile (const juce::File& item, const juce::Array<WrittenFile>& files);
