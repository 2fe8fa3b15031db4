#include "online/packs/InstallFolders.h"

#include "online/packs/PackList.h"
#include "platform/FolderListing.h"
#include "platform/PlatformFolders.h"
#include "platform/TreeRemoval.h"
#include "shared/ResourcePaths.h"
#include "synthpanel/PresetBox.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

InstallFolders InstallFolders::forProgram()
{
    InstallFolders folders;
    folders.library = juce::File (gResourcesPath);
    folders.documents = getDocumentsFolder();
    folders.presets = PresetBox::getFactoryPresetFolder();
    return folders;
}

juce::File InstallFolders::resolve (const juce::String& key) const
{
    if (key == "library")
        return library;
    if (key == "documents")
        return documents;
    if (key == "globalPresets" || key == "globalPresetsPC64")
        return presets;
    return {};
}

juce::File InstallFolders::resolveInside (const juce::String& key, const juce::String& relativePath) const
{
    const auto base = resolve (key);
    if (base == juce::File() || relativePath.isEmpty())
        return {};

    // A link already on disk on the way could lead a write or delete outside the base. One at the
    // place itself is what stands there, renamed or deleted as itself and never followed.
    auto location = base;
    for (const auto& part : juce::StringArray::fromTokens (relativePath, "/", {}))
    {
        if (part.isEmpty())
            continue;
        if (location.isSymbolicLink())
            return {};
        location = location.getChildFile (part);
    }

    if (location == base || ! location.isAChildOf (base))
        return {};
    return location;
}

juce::File InstallFolders::locateItem (const juce::String& key, const juce::String& path, const juce::String& makeDir,
                                      const juce::String& installedName) const
{
    juce::StringArray parts;
    for (const auto& part : { path, makeDir, installedName })
        if (part.isNotEmpty())
            parts.add (part);
    return resolveInside (key, parts.joinIntoString ("/"));
}

InstallFolders InstallFolders::forUpdate (const juce::String& packName, const juce::String& area) const
{
    const auto parts = juce::StringArray::fromTokens (area, "/", {});
    auto areaIn = [&] (const juce::File& base) -> juce::File {
        if (base == juce::File() || ! isSafeInstallName (packName) || parts.isEmpty()
            || findUpdateFolderFault (base, packName).isNotEmpty())
            return {};
        auto folder = getUpdateFolder (base).getChildFile (packName);
        for (const auto& part : parts)
        {
            folder = folder.getChildFile (part);
            if (! isSafeInstallName (part) || findStagingFolderFault (folder).isNotEmpty())
                return {};
        }
        return folder;
    };
    InstallFolders staged { areaIn (library), areaIn (documents), areaIn (presets) };
    staged.isUpdateArea = true;
    return staged;
}

namespace
{
constexpr const char* kStagingFolderName = ".vornix-download-staging";
constexpr const char* kUpdateFolderName = ".vornix-update";

/** `place` with every link on its way, and "." or "..", resolved as the file system would: the
    deepest part that exists is resolved, the rest appended. As bytes: what the system resolves
    to may lie in a folder whose name is not UTF-8. */
DiskPath resolveOnDisk (const juce::File& place)
{
    juce::StringArray rest;
    auto existing = place;
    while (existing != juce::File() && ! existing.exists() && ! existing.isRoot())
    {
        rest.insert (0, existing.getFileName());
        existing = existing.getParentDirectory();
    }

    char resolved[PATH_MAX];
    if (existing == juce::File() || ::realpath (existing.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return DiskPath (place);

    auto result = DiskPath::fromBytes (resolved);
    for (const auto& part : rest)
        result = result.getChild (part.toStdString());
    return result;
}

/** Whether `place` is `folder` or lies below it. */
bool liesWithin (const DiskPath& place, const DiskPath& folder)
{
    const auto& path = place.getBytes();
    const auto& prefix = folder.getBytes();
    if (path == prefix)
        return true;
    const bool endsInSlash = ! prefix.empty() && prefix.back() == '/';
    return path.size() > prefix.size() && path.compare (0, prefix.size(), prefix) == 0
           && (endsInSlash || path[prefix.size()] == '/');
}
} // namespace

bool InstallFolders::holdsStudentsFiles (const juce::File& place) const
{
    if (isUpdateArea || place == juce::File())
        return false;

    // What stands at the place itself (a link too) is judged where it stands, not where it leads.
    // The bases may lie inside one another (the presets folder inside the program's, the
    // program's inside the documents folder, the documents folder the home folder): the deepest
    // that holds the place says whose it is.
    const auto resolved = resolveOnDisk (place.getParentDirectory()).getChild (place.getFileName().toStdString());
    std::optional<DiskPath> deepest;
    bool deepestIsStudents = false;
    for (const auto& [folder, isStudents] : { std::pair { library, false }, std::pair { documents, true },
                                              std::pair { presets, true } })
    {
        if (folder == juce::File())
            continue;
        const auto base = resolveOnDisk (folder);
        if (! liesWithin (resolved, base))
            continue;
        // Of two bases that are one folder, the student's says.
        if (! deepest.has_value() || (base != *deepest && liesWithin (base, *deepest)) || (base == *deepest && isStudents))
        {
            deepest = base;
            deepestIsStudents = isStudents;
        }
    }
    return deepestIsStudents && ! liesWithin (resolved, deepest->getChild (kStagingFolderName))
           && ! liesWithin (resolved, deepest->getChild (kUpdateFolderName));
}

juce::Array<juce::File> InstallFolders::getBases() const
{
    juce::Array<juce::File> bases;
    for (const auto& base : { library, documents, presets })
        if (base != juce::File())
            bases.addIfNotAlreadyThere (base);
    return bases;
}

juce::String getPathBelow (const juce::File& file, const juce::File& folder)
{
    const auto path = file.getFullPathName();
    const auto prefix = folder.getFullPathName() + "/";
    if (path.startsWith (prefix))
        return path.substring (prefix.length());
    return file.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
}

juce::File getStagingFolder (const juce::File& base)
{
    return base.getChildFile (kStagingFolderName);
}

juce::File getUpdateFolder (const juce::File& base)
{
    return base.getChildFile (kUpdateFolderName);
}

juce::File getLegacySetAsideFolder (const juce::File& base)
{
    return base.getChildFile (".vornix-update-set-aside");
}

juce::String findUpdateFolderFault (const juce::File& base, const juce::String& packName)
{
    const auto root = getUpdateFolder (base);
    for (const auto& folder : { root, root.getChildFile (packName) })
        if (const auto fault = findStagingFolderFault (folder); fault.isNotEmpty())
            return folder.getFullPathName() + " " + fault;
    return {};
}

juce::String findStagingFolderFault (const juce::File& staging)
{
    // A dangling link is a link too: creating the folder would create it wherever the link points.
    if (staging.isSymbolicLink())
        return "is a link";
    if (staging.exists() && ! staging.isDirectory())
        return "is not a folder";
    return {};
}

namespace
{
/** What a staged item's folder holds as the abandoned-staging sweep judges it. */
struct StagedTree
{
    /** The latest modification of the entry or of anything below it. */
    juce::Time lastChange;
    /** Whether a name below it is not UTF-8, or a folder below it cannot be read: no run of the
        program's wrote that (its names are text), so it is not the program's to delete. */
    bool holdsAForeignName = false;
};

StagedTree lookAtStagedTree (const juce::File& entry)
{
    StagedTree tree { entry.getLastModificationTime() };
    if (entry.isDirectory() && ! entry.isSymbolicLink())
    {
        const bool whole = visitTree (DiskPath (entry), [&tree] (const DiskPath& place, const FolderEntry& inside,
                                                                 const struct stat& status) {
            // A link is timed by what it leads to, as the framework's walk timed it.
            struct stat timed = status;
            if (inside.kind == EntryKind::link && ::stat (place.getRawPath(), &timed) != 0)
                timed = {};
            tree.lastChange = juce::jmax (tree.lastChange, juce::Time ((juce::int64) timed.st_mtime * 1000));
            tree.holdsAForeignName = tree.holdsAForeignName || ! inside.isUtf8();
            return true;
        });
        tree.holdsAForeignName = tree.holdsAForeignName || ! whole;
    }
    return tree;
}
} // namespace

StagingSweep removeAbandonedStaging (const juce::File& base, juce::Time now)
{
    const auto staging = getStagingFolder (base);
    StagingSweep sweep;
    sweep.refusal = findStagingFolderFault (staging);
    if (sweep.refusal.isNotEmpty())
        return sweep;

    const auto abandonedBefore = now - juce::RelativeTime::hours (kAbandonedStagingHours);
    for (const auto& name : listFolder (staging).entries)
    {
        if (! name.isUtf8())
            continue;
        const auto entry = name.locateIn (staging);
        const auto tree = lookAtStagedTree (entry);
        if (! tree.holdsAForeignName && tree.lastChange < abandonedBefore && deleteTree (entry))
            ++sweep.removed;
    }

    staging.deleteFile(); // only goes when empty
    return sweep;
}

void removeEmptyFolders (juce::Array<juce::File> candidates)
{
    // An inner folder goes before the one that holds it, which may then be empty too. Removing a
    // folder (rmdir) succeeds only when it is empty, and never removes a link, so nothing is
    // counted or looked at first.
    std::vector<std::pair<int, juce::File>> byDepth;
    byDepth.reserve ((size_t) candidates.size());
    for (const auto& folder : candidates)
        if (folder != juce::File())
            byDepth.emplace_back (folder.getFullPathName().getNumBytesAsUTF8(), folder);
    std::sort (byDepth.begin(), byDepth.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [length, folder] : byDepth)
        ::rmdir (folder.getFullPathName().toRawUTF8());
}

bool renameMakingFolders (const juce::File& from, const juce::File& to, RenameSync sync)
{
    // Mostly one system call: a journal makes thousands of these into folders that stand already.
    juce::Array<juce::File> made;
    const auto folder = to.getParentDirectory();
    if (::mkdir (folder.getFullPathName().toRawUTF8(), 0777) == 0)
    {
        made.add (folder);
    }
    else if (errno != EEXIST)
    {
        for (auto missing = folder; ! missing.isRoot() && ! missing.exists(); missing = missing.getParentDirectory())
            made.add (missing);
        if (! folder.createDirectory().wasOk())
        {
            removeEmptyFolders (made);
            return false;
        }
    }

    if (renameWithoutReplacing (from, to, sync))
        return true;
    removeEmptyFolders (made);
    return false;
}
