#include "online/packs/InstalledItemPlace.h"

#include "online/packs/WrittenFiles.h"
#include "platform/SafeFileWriter.h"

#include <sys/stat.h>

namespace
{
/** The longest name, in bytes, that the file systems the program runs on take. */
constexpr int kLongestFileNameBytes = 255;

/** The mark a kept thing's name carries, by the interface language the keep was made in. A name
    on disk is data: it is read by a program that may run in any language later, so a mark once
    shipped is recognised for good, and a language the interface gains brings its mark here. */
struct KeptNameMark
{
    const char* language;
    const char* mark;
};
constexpr KeptNameMark kKeptNameMarks[] = {
    { "English", "your own" },
    { "Spanish", "propio" },
};

/** The name of the `number`th thing kept beside a place named `stem` + `extension`: " (<mark>)",
    or " (<mark> <number>)" from 2 on, before the extension; a stem too long for the file system to
    take with it is shortened, a character at a time, to one it can. */
juce::String makeKeptName (const juce::String& stem, const juce::String& extension, const juce::String& mark, int number)
{
    const auto suffix = number == 1 ? " (" + mark + ")" : " (" + mark + " " + juce::String (number) + ")";
    auto shortened = stem;
    while (shortened.isNotEmpty()
           && (shortened + suffix + extension).getNumBytesAsUTF8() > (size_t) kLongestFileNameBytes)
        shortened = shortened.dropLastCharacters (1);
    return shortened + suffix + extension;
}

/** The folders an item's removal from `folders` may leave empty: the one its "makeDir" names, and
    its group's folder when that lies below the top level ("Challenges" or "Help Videos" is shared
    with other packs and stays). */
void addFoldersItLeaves (const InstalledItemPlace& place, const InstallFolders& folders, juce::Array<juce::File>& found)
{
    if (place.makeDir.isNotEmpty())
        found.addIfNotAlreadyThere (folders.locateItem (place.dir, place.path, place.makeDir, {}));
    if (place.path.contains ("/"))
        found.addIfNotAlreadyThere (folders.resolveInside (place.dir, place.path));
}

std::optional<CopyFingerprint> readFingerprint (const juce::XmlElement& entry)
{
    if (! entry.hasAttribute ("copiedBytes") || ! entry.hasAttribute ("copiedTime"))
        return std::nullopt;
    return CopyFingerprint { entry.getStringAttribute ("copiedBytes").getLargeIntValue(),
                             entry.getStringAttribute ("copiedTime").getLargeIntValue() };
}
} // namespace

bool standsThere (const juce::File& place)
{
    // One lstat: anything at all, a dangling link too. Asked of every move of a journal, twice.
    struct stat info {};
    return place != juce::File() && ::lstat (place.getFullPathName().toRawUTF8(), &info) == 0;
}

juce::Array<InstalledItemPlace> readGroupPlaces (const juce::XmlElement& item)
{
    juce::Array<InstalledItemPlace> places;
    for (auto* group : item.getChildIterator())
    {
        InstalledItemPlace place;
        place.dir = group->getStringAttribute ("dir");
        place.path = group->getStringAttribute ("path");
        if (isKnownInstallKey (place.dir) && isSafeRelativePath (place.path))
            places.add (place);
    }
    return places;
}

juce::StringArray getKeptNameMarks()
{
    juce::StringArray marks;
    for (const auto& known : kKeptNameMarks)
        marks.add (known.mark);
    return marks;
}

juce::String getKeptNameMark (const juce::String& languageName)
{
    for (const auto& known : kKeptNameMarks)
        if (languageName == known.language)
            return known.mark;
    return kKeptNameMarks[0].mark;
}

juce::String getKeptNameMarkOfTheInterface()
{
    // The table installed at the start names its language; without one the interface is English.
    const auto* mappings = juce::LocalisedStrings::getCurrentMappings();
    return getKeptNameMark (mappings != nullptr ? mappings->getLanguageName() : juce::String ("English"));
}

juce::File makeKeptFileName (const juce::File& file, const juce::StringArray& taken)
{
    const auto mark = getKeptNameMarkOfTheInterface();
    const bool folder = file.isDirectory();
    const auto stem = folder ? file.getFileName() : file.getFileNameWithoutExtension();
    const auto extension = folder ? juce::String() : file.getFileExtension();
    for (int number = 1;; ++number)
    {
        const auto candidate = file.getSiblingFile (makeKeptName (stem, extension, mark, number));
        if (! standsThere (candidate) && ! taken.contains (candidate.getFullPathName()))
            return candidate;
    }
}

juce::String findKeptNameMark (const juce::File& candidate, const juce::File& file)
{
    if (candidate.getParentDirectory() != file.getParentDirectory())
        return {};
    const auto name = candidate.getFileName();
    const auto wholeName = file.getFileName();
    for (const auto& mark : getKeptNameMarks())
        for (const auto& [stem, extension] : { std::pair { wholeName, juce::String() },
                                               std::pair { file.getFileNameWithoutExtension(), file.getFileExtension() } })
        {
            const auto opening = " (" + mark;
            const auto closing = ")" + extension;
            const auto markAt = name.lastIndexOf (opening);
            if (markAt < 0 || ! name.endsWith (closing) || markAt + opening.length() > name.length() - closing.length())
                continue;
            // Nothing, or " <number>", between the mark and the closing bracket; the name must
            // then be the very one makeKeptName gives for that number.
            const auto numberText = name.substring (markAt + opening.length(), name.length() - closing.length());
            const int number = numberText.isEmpty() ? 1 : numberText.startsWithChar (' ') ? numberText.substring (1).getIntValue() : 0;
            if (number >= 1 && name == makeKeptName (stem, extension, mark, number))
                return mark;
        }
    return {};
}

bool isKeptFileNameOf (const juce::File& candidate, const juce::File& file)
{
    return findKeptNameMark (candidate, file).isNotEmpty();
}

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
    place.installedName = makeInstalledName (name, extension);
    place.copyKey = copiedTo;
    place.copyIsOwn = copiedTo.isNotEmpty() && entry.getBoolAttribute ("copiedWhereNothingStood");
    place.copyFingerprint = readFingerprint (entry);
    place.writtenFiles = readFileList (entry);
    return place;
}

juce::String InstalledItemPlace::getRelativePath() const
{
    juce::StringArray parts;
    for (const auto& part : { path, makeDir, installedName })
        if (part.isNotEmpty())
            parts.add (part);
    return parts.joinIntoString ("/");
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
    if (! copyIsOwn)
        return {};
    const auto copy = locateCopy (folders);
    if (! writtenFiles.has_value() && copyFingerprint.has_value() && standsThere (copy)
        && ! (CopyFingerprint::of (copy) == *copyFingerprint))
        return {};
    return copy;
}

void removeFoldersLeftEmpty (const juce::Array<InstalledItemPlace>& places, const InstallFolders& folders)
{
    juce::Array<juce::File> foldersLeft;
    for (const auto& place : places)
        addFoldersItLeaves (place, folders, foldersLeft);
    removeEmptyFolders (foldersLeft);
}
