/*
 * Builds the text of one lesson-pack list entry from a pack source. make parses the pack JSON,
 * checks its folder and name, and collects install items in order: the pack's Challenges folder,
 * then each lesson and demonstration folder found among the recorded outputs, then the launch
 * video last. It then checks that the outline and launch video exist and that an item covers every
 * file in the pack folder. Only without new errors does it fill in the entry's path and sources
 * and turn the items into an XML item with install groups and sizes.
 */
#include "PackListEntry.h"

#include <cmath>

namespace
{
// Decimal megabytes, not 2^20 bytes.
constexpr double kBytesPerMegabyte = 1000000.0;
constexpr double kSizeStepsPerMegabyte = 100.0; // sizes are listed to 0.01 MB

/** One thing the pack creates: a folder, or a file named `name` + "." + `extension`. */
struct PackItem
{
    juce::String groupPath, name, extension;

    // A folder item has no extension and is installed under its bare name.
    juce::String getInstalledName() const { return extension.isEmpty() ? name : name + "." + extension; }
    juce::String getRelativePath() const { return groupPath + "/" + getInstalledName(); }
};

// A file gives its own size, and a folder gives the recursive total of its files; a missing target
// gives 0.
juce::int64 bytesIn (const juce::File& target)
{
    if (target.existsAsFile())
        return target.getSize();

    juce::int64 total = 0;

    for (const auto& file : target.findChildFiles (juce::File::findFiles, true))
        total += file.getSize();

    return total;
}

/** The unpacked size as the list gives it: MB, rounded up to 0.01, never 0 for a file with bytes. */
juce::String listedSize (juce::int64 bytes)
{
    // For example, 1,234,567 bytes gives 123.4567 steps, rounded up to 124, listed as "1.24". Zero
    // bytes gives 0 steps, raised to 1, listed as "0.01".
    const auto steps = std::ceil ((double)bytes / kBytesPerMegabyte * kSizeStepsPerMegabyte);
    return juce::String (juce::jmax (1.0, steps) / kSizeStepsPerMegabyte, 2);
}

/** The lesson and demonstration folders of the outputs that lie inside the pack's folder,
    relative to it: lessons first, then demonstrations, each in path order. */
juce::Array<PackItem> findLessonItems (const juce::String& packFolder,
                                          const juce::Array<CourseOutputs::Entry>& outputs)
{
    juce::StringArray lessons, demonstrations;

    for (const auto& output : outputs)
    {
        const auto& path = output.output.relativePath;

        // The trailing "/" stops a pack folder "packs/A" from matching outputs under "packs/AB".
        if (!path.startsWith (packFolder + "/"))
            continue;

        const auto inPack = path.substring (packFolder.length() + 1);
        const auto folder = inPack.upToLastOccurrenceOf ("/", false, false);

        // Index.xml marks a lesson folder and Demo.mp4 a demonstration folder; each folder is
        // counted once however many files it holds.
        if (inPack.endsWith ("/Index.xml"))
            lessons.addIfNotAlreadyThere (folder);
        else if (inPack.endsWith ("/Demo.mp4"))
            demonstrations.addIfNotAlreadyThere (folder);
    }

    // The sort is case-sensitive, which keeps the item order the same from run to run.
    lessons.sort (false);
    demonstrations.sort (false);
    lessons.addArray (demonstrations);

    juce::Array<PackItem> items;

    // "Challenges/Pack/Lesson1" becomes the group "Challenges/Pack" with the item name "Lesson1".
    for (const auto& folder : lessons)
        items.add (
            {folder.upToLastOccurrenceOf ("/", false, false), folder.fromLastOccurrenceOf ("/", false, false), {}});

    return items;
}

std::unique_ptr<juce::XmlElement> makeEntryXml (const juce::var& pack, const juce::File& packRoot,
                                                const juce::Array<PackItem>& items)
{
    auto entry = std::make_unique<juce::XmlElement> ("item");

    // Pack properties that are missing become empty attributes.
    for (const auto* attribute : {"name", "displayName", "version", "minimumVornixVersion", "description"})
        entry->setAttribute (attribute, pack.getProperty (attribute, {}).toString());

    // Items of one folder share a group: the download record finds a group by its path.
    juce::XmlElement* group = nullptr;

    for (const auto& item : items)
    {
        // A group is reused only for items next to each other, so items with the same path are
        // grouped only if the item order keeps them together.
        if (group == nullptr || group->getStringAttribute ("path") != item.groupPath)
        {
            group = entry->createNewChildElement ("installGroup");
            group->setAttribute ("dir", "library");
            group->setAttribute ("path", item.groupPath);
        }

        auto* element = group->createNewChildElement ("installItem");
        element->setAttribute ("name", item.name);

        if (item.extension.isNotEmpty())
            element->setAttribute ("fileExtension", item.extension);

        // The url is the item's relative archive path; the header says the service replaces it.
        element->setAttribute ("url", item.groupPath + "/" + item.name + ".zip");
        // Sizes are measured in the pack's source tree, not from any archive.
        element->setAttribute ("size", listedSize (bytesIn (packRoot.getChildFile (item.getRelativePath()))));
    }

    return entry;
}

juce::String toText (const juce::XmlElement& entry)
{
    juce::XmlElement::TextFormat format;
    // A fixed "\n" keeps the text the same on every platform.
    format.newLineChars = "\n";
    // The custom header replaces JUCE's default XML declaration, so the declaration must be
    // written here.
    format.customHeader =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
        "<!-- One item of the lesson-pack list: what a lesson-pack service offers for this pack,\n"
        "     written by scripts/course. Each install item is one ZIP archive that creates the file or\n"
        "     folder it is named after, inside the Resources folder (\"library\") at its group's path;\n"
        "     the service builds each archive from this tree and fills in the url. Sizes are the\n"
        "     unpacked sizes in MB, rounded up. The launch video, the item \"Launch\", comes last:\n"
        "     once it is installed the download window opens the pack. -->";
    return entry.toString (format);
}
} // namespace

namespace PackListEntry
{
juce::String make (const juce::File& packSource, const juce::File& projectRoot,
                   const juce::Array<CourseOutputs::Entry>& outputs, CourseOutputs::Entry& entry,
                   juce::StringArray& errors)
{
    const auto where = packSource.getRelativePathFrom (projectRoot);
    juce::var pack;
    const auto parsed = juce::JSON::parse (packSource.loadFileAsString(), pack);
    const auto folder = pack.getProperty ("folder", {}).toString();
    const auto name = pack.getProperty ("name", {}).toString();

    // One message covers a parse failure, a missing name, and an empty or ".." folder.
    if (parsed.failed() || folder.isEmpty() || folder.contains ("..") || name.isEmpty())
    {
        errors.add (where + ": a pack needs its \"folder\" inside the project and its \"name\"");
        return {};
    }

    const auto packRoot = projectRoot.getChildFile (folder);
    const auto errorsBefore = errors.size();

    juce::Array<PackItem> items;
    // The order sets the install order: the pack's Challenges folder first, then lessons and
    // demonstrations, then the launch video last.
    items.add ({"Challenges", name, {}});
    items.addArray (findLessonItems (folder, outputs));
    items.add ({"Demonstrations/" + name, kLaunchItemName, "mp4"});

    const auto outline = packRoot.getChildFile ("Challenges").getChildFile (name).getChildFile ("Master.xml");
    // The launch item is last, so getLast gives "Demonstrations/<name>/<launch name>.mp4" inside
    // the pack.
    const auto launchVideo = packRoot.getChildFile (items.getLast().getRelativePath());

    for (const auto& needed : {outline, launchVideo})
        if (!needed.existsAsFile())
            errors.add (where + ": the pack has no " + needed.getRelativePathFrom (projectRoot));

    // Whatever lies in the pack's folder reaches a student only through an item.
    for (const auto& file : packRoot.findChildFiles (juce::File::findFiles, true))
    {
        const auto covered = std::any_of (items.begin(), items.end(),
                                          [&] (const PackItem& item)
                                          {
                                              const auto target = packRoot.getChildFile (item.getRelativePath());
                                              return file == target || file.isAChildOf (target);
                                          });

        // The entry file itself lives in the pack folder and is not installed, so it is exempt.
        if (!covered && file.getFileName() != kFileName)
            errors.add (where + ": no install item holds " + file.getRelativePathFrom (projectRoot));
    }

    // No text and no entry update when any check above failed; the caller sees an empty string.
    if (errors.size() != errorsBefore)
        return {};

    // The entry is recorded with only the pack source as its source.
    entry.output.relativePath = folder + "/" + kFileName;
    entry.output.sources = {where};
    return toText (*makeEntryXml (pack, packRoot, items));
}
} // namespace PackListEntry
