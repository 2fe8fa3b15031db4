#include "online/InstalledItemPlace.h"

#include "online/PackList.h"

namespace
{
void removeIfEmpty (const juce::File& folder)
{
    if (folder != juce::File() && folder.isDirectory() && ! folder.isSymbolicLink()
        && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
        folder.deleteFile();
}

/** Removes the folders an item's removal from `folders` may have left empty. */
void removeFoldersLeftEmpty (const InstalledItemPlace& place, const InstallFolders& folders)
{
    if (place.makeDir.isNotEmpty())
        removeIfEmpty (folders.locateItem (place.dir, place.path, place.makeDir, {}));

    // A group folder of its own goes when empty; a top-level folder such as "Challenges"
    // or "Help Videos" is shared with other packs and stays.
    if (place.path.contains ("/"))
        removeIfEmpty (folders.resolveInside (place.dir, place.path));
}

bool moveReplacing (const juce::File& source, const juce::File& target)
{
    if (source == juce::File() || target == juce::File() || ! source.exists())
        return false;
    if (! target.getParentDirectory().createDirectory())
        return false;
    // A link in the target's place goes as a link; nothing it leads to is touched.
    target.deleteRecursively (false);
    return source.moveFileTo (target);
}
} // namespace

std::optional<InstalledItemPlace> InstalledItemPlace::read (const juce::XmlElement& entry, const juce::String& dir,
                                                            const juce::String& path)
{
    const auto name = entry.getStringAttribute ("name");
    const auto makeDir = entry.getStringAttribute ("makeDir");
    const auto extension = entry.getStringAttribute ("fileExtension");
    const auto copiedTo = entry.getStringAttribute ("copiedTo");
    if (! isKnownInstallKey (dir) || ! isSafeRelativePath (path) || ! isSafeInstallName (name)
        || (makeDir.isNotEmpty() && ! isSafeInstallName (makeDir))
        || (extension.isNotEmpty() && ! isSafeInstallName (extension))
        || (copiedTo.isNotEmpty() && ! isKnownInstallKey (copiedTo)))
        return std::nullopt;

    InstalledItemPlace place;
    place.dir = dir;
    place.path = path;
    place.makeDir = makeDir;
    place.installedName = extension.isEmpty() ? name : name + "." + extension;
    place.copyKey = copiedTo;
    place.copyIsOwn = copiedTo.isNotEmpty() && entry.getBoolAttribute ("copiedWhereNothingStood");
    return place;
}

juce::File InstalledItemPlace::locate (const InstallFolders& folders) const
{
    return folders.locateItem (dir, path, makeDir, installedName);
}

juce::File InstalledItemPlace::locateCopy (const InstallFolders& folders) const
{
    if (copyKey.isEmpty())
        return {};
    return folders.locateItem (copyKey, {}, {}, installedName);
}

juce::File InstalledItemPlace::locateOwnCopy (const InstallFolders& folders) const
{
    return copyIsOwn ? locateCopy (folders) : juce::File();
}

void deleteInstalledItems (const juce::Array<InstalledItemPlace>& places, const InstallFolders& folders)
{
    for (const auto& place : places)
    {
        if (const auto copy = place.locateOwnCopy (folders); copy != juce::File())
            copy.deleteRecursively (false);

        const auto target = place.locate (folders);
        if (target == juce::File())
            continue;
        target.deleteRecursively (false);
        removeFoldersLeftEmpty (place, folders);
    }
}

bool moveInstalledItem (const InstalledItemPlace& place, const InstallFolders& from, const InstallFolders& to)
{
    if (! moveReplacing (place.locate (from), place.locate (to)))
        return false;

    // The copy travels with its item; one that is gone already (the user may delete
    // a preset) does not hold the item back.
    const auto copy = place.locateOwnCopy (from);
    if (copy.exists())
        moveReplacing (copy, place.locateOwnCopy (to));

    removeFoldersLeftEmpty (place, from);
    return true;
}
