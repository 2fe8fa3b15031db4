#include "online/packs/PackOwnership.h"

#include "online/packs/InstalledItemPlace.h"

#include <set>

namespace
{
/** The folders `list` names as the pack's, each by its path from the item's parent: its folder
    rows, and every folder on the way to a row (the item's own folder among them). */
std::set<juce::String> listPacksFolders (const juce::Array<WrittenFile>& list)
{
    std::set<juce::String> folders;
    for (const auto& written : list)
    {
        if (written.isFolder)
            folders.insert (written.path);
        for (auto slash = written.path.lastIndexOfChar ('/'); slash > 0;
             slash = written.path.substring (0, slash).lastIndexOfChar ('/'))
            if (! folders.insert (written.path.substring (0, slash)).second)
                break;
    }
    return folders;
}

/** Whether a folder of the pack's stands at or inside `place` that holds nothing of the student's
    by `contents` (as sortItemContents sorted it): one emptied of the pack's files. A folder that
    holds something of the student's is theirs to keep, as a removal leaves it, under its name. */
bool holdsAnEmptiedFolder (const juce::File& place, const juce::Array<WrittenFile>& list, const ItemContents& contents)
{
    const auto parent = place.getParentDirectory();
    std::set<juce::String> holdingTheStudents;
    for (const auto& entry : contents.studentsEntries)
    {
        const auto path = getPathBelow (entry, parent);
        for (auto slash = path.lastIndexOfChar ('/'); slash > 0; slash = path.substring (0, slash).lastIndexOfChar ('/'))
            if (! holdingTheStudents.insert (path.substring (0, slash)).second)
                break;
    }
    for (const auto& folder : listPacksFolders (list))
        if (holdingTheStudents.count (folder) == 0)
            if (const auto found = parent.getChildFile (folder); found.isDirectory() && ! found.isSymbolicLink())
                return true;
    return false;
}

/** Whether anything at `place`, the place of an item or of its own copy, is the pack's by `list`:
    a listed file as written (the first found ends the search), or a folder of the pack's emptied
    of its files. */
bool placeHoldsAnythingOfThePacks (const juce::File& place, const std::optional<juce::Array<WrittenFile>>& list,
                                   const InstallFolders& folders)
{
    if (! list.has_value() || folders.isUpdateArea)
        return standsThere (place);
    if (holdsAPacksFile (place, *list))
        return true;
    return place.isDirectory() && ! place.isSymbolicLink() && holdsAnEmptiedFolder (place, *list, sortItemContents (place, *list));
}
} // namespace

ItemContents sortByOwner (const juce::File& place, const std::optional<juce::Array<WrittenFile>>& list,
                          const InstallFolders& folders)
{
    if (list.has_value() && ! folders.isUpdateArea)
        return sortItemContents (place, *list);

    ItemContents contents;
    if (standsThere (place))
        (folders.holdsStudentsFiles (place) ? contents.studentsEntries : contents.packsFiles).add (place);
    return contents;
}

ItemContents sortCopyByOwner (const InstalledItemPlace& place, const InstallFolders& folders)
{
    const auto ownCopy = place.locateOwnCopy (folders);
    if (ownCopy != juce::File() && place.writtenFiles.has_value())
        return sortByOwner (ownCopy, place.writtenFiles, folders);

    ItemContents contents;
    if (const auto copy = place.locateCopy (folders); standsThere (copy))
        (ownCopy == juce::File() ? contents.studentsEntries : contents.packsFiles).add (copy);
    return contents;
}

bool holdsAnythingOfThePacks (const InstalledItemPlace& place, const InstallFolders& folders)
{
    if (placeHoldsAnythingOfThePacks (place.locate (folders), place.writtenFiles, folders))
        return true;
    // Judged as sortCopyByOwner judges the copy: only the pack's own copy can hold the pack's.
    const auto ownCopy = place.locateOwnCopy (folders);
    return ownCopy != juce::File() && placeHoldsAnythingOfThePacks (ownCopy, place.writtenFiles, folders);
}

KeepingBeside planKeepingBeside (const juce::File& place, const ItemContents& contents, juce::StringArray& taken)
{
    KeepingBeside keeping;
    if (contents.isAllThePacks())
        return keeping;

    keeping.keptAs = makeKeptFileName (place, taken);
    taken.add (keeping.keptAs.getFullPathName());
    if (contents.studentsEntries.contains (place))
        keeping.moves.add ({ place, keeping.keptAs });
    else
        for (const auto& entry : contents.studentsEntries)
            keeping.moves.add ({ entry, keeping.keptAs.getChildFile (getPathBelow (entry, place)) });
    return keeping;
}
