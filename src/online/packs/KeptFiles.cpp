/*
 * Keeps the record's list of kept files: one child element per keep, tagged with its pack, holding
 * paths relative to the install key's folder. Rows are written only when no equal row is noted
 * already, read back only when they pass isSafe, and removed when equal to a given keep; equality
 * ignores the mark.
 */
#include "online/packs/KeptFiles.h"

#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackList.h"

namespace
{
constexpr const char* kKeptFileTag = "keptFile";
constexpr const char* kMarkAttribute = "mark";

KeptFile readRow (const juce::XmlElement& element)
{
    return { element.getStringAttribute ("key"), element.getStringAttribute ("path"),
             element.getStringAttribute ("for"), element.getStringAttribute (kMarkAttribute) };
}

// Empty for a key that resolves to no folder or a file outside it; the empty path then fails
// isSafe, so makeKeptFile gives none.
juce::String relativePathIn (const InstallFolders& folders, const juce::String& key, const juce::File& file)
{
    const auto base = folders.resolve (key);
    if (base == juce::File() || ! file.isAChildOf (base))
        return {};
    return getPathBelow (file, base);
}
} // namespace

bool KeptFile::isSafe() const
{
    return isKnownInstallKey (key) && path.isNotEmpty() && originalPath.isNotEmpty() && isSafeRelativePath (path)
           && isSafeRelativePath (originalPath);
}

juce::File KeptFile::locate (const InstallFolders& folders) const
{
    return folders.resolveInside (key, path);
}

juce::File KeptFile::locateOriginal (const InstallFolders& folders) const
{
    return folders.resolveInside (key, originalPath);
}

std::optional<KeptFile> makeKeptFile (const InstallFolders& folders, const juce::String& key, const juce::File& file,
                                      const juce::File& keptAs)
{
    // The kept name goes into path and the place it was made beside into originalPath; the mark is
    // empty when keptAs is no name makeKeptFileName would give beside file.
    KeptFile kept { key, relativePathIn (folders, key, keptAs), relativePathIn (folders, key, file),
                    findKeptNameMark (keptAs, file) };
    if (! kept.isSafe())
        return std::nullopt;
    return kept;
}

void noteKeptFiles (juce::XmlElement& root, const juce::String& packName, const juce::Array<KeptFile>& kept)
{
    // Compared by key and both paths, so a keep noted earlier without a mark is not noted a second
    // time with one.
    const auto noted = readKeptFiles (root, packName);
    for (const auto& file : kept)
    {
        if (noted.contains (file))
            continue;
        auto* element = root.createNewChildElement (kKeptFileTag);
        element->setAttribute ("pack", packName);
        element->setAttribute ("key", file.key);
        element->setAttribute ("path", file.path);
        element->setAttribute ("for", file.originalPath);
        if (file.mark.isNotEmpty())
            element->setAttribute (kMarkAttribute, file.mark);
    }
}

juce::Array<KeptFile> readKeptFiles (const juce::XmlElement& root, const juce::String& packName)
{
    juce::Array<KeptFile> kept;
    for (auto* element : root.getChildWithTagNameIterator (kKeptFileTag))
    {
        if (element->getStringAttribute ("pack") != packName)
            continue;
        if (const auto file = readRow (*element); file.isSafe())
            kept.add (file);
    }
    return kept;
}

void forgetKeptFiles (juce::XmlElement& root, const juce::String& packName, const juce::Array<KeptFile>& kept)
{
    // Collected first and removed after the walk, since removing and deleting a child during the
    // iteration would leave the iterator on a deleted element.
    juce::Array<juce::XmlElement*> forgotten;
    for (auto* element : root.getChildWithTagNameIterator (kKeptFileTag))
        if (element->getStringAttribute ("pack") == packName && kept.contains (readRow (*element)))
            forgotten.add (element);
    for (auto* element : forgotten)
        root.removeChildElement (element, true);
}
