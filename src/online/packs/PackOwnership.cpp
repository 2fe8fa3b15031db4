#include "online/packs/PackOwnership.h"

#include "online/packs/InstalledItemPlace.h"

#include <algorithm>

namespace
{
bool namesAFile (const juce::Array<WrittenFile>& list)
{
    return std::any_of (list.begin(), list.end(), [] (const WrittenFile& written) { return ! written.isFolder; });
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

bool holdsAnythingOfThePacks (const juce::File& place, const std::optional<juce::Array<WrittenFile>>& list,
                              const InstallFolders& folders)
{
    if (! list.has_value() || folders.isUpdateArea)
        return standsThere (place);
    // An archive of nothing but folders leaves nothing to tell them by but the place.
    return namesAFile (*list) ? holdsAPacksFile (place, *list) : place.isDirectory() && ! place.isSymbolicLink();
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
