/*
 * Builds test fixtures from the "Low End" pack tree in the repository. It locates the tree
 * relative to the fixtures folder, turns the pack-list entry into install items, zips each item's
 * file or folder, and serves those archives through LocalWebService with the entry's urls
 * rewritten. It can also copy the tree into a folder, turn that copy into version 101, and remove
 * an installed copy from a Resources folder. serveLowEnd pairs install items with the entry's
 * grandchild elements by position, so both must come in the same order.
 */
#include "support/LowEndPack.h"

#include "platform/XmlReader.h"
#include "support/TestSupport.h"

juce::File getLowEndPackFolder()
{
    // The pack is looked up under the folder two levels above the fixtures folder.
    return getFixturesFolder().getParentDirectory().getParentDirectory().getChildFile ("resources/AddOnPacks/Low End");
}

std::unique_ptr<juce::XmlElement> readLowEndEntry()
{
    return readXmlFileLoggingErrors (getLowEndPackFolder().getChildFile ("pack-list-entry.xml"), 1 << 20);
}

juce::Array<InstallItem> installItemsOf (const juce::XmlElement& entry)
{
    // The callback answers false to every query, which yields the full work list.
    return makeInstallItems (entry,
                             [] (const juce::String&, const juce::String&, const juce::String&) { return false; });
}

juce::File targetOf (const InstallItem& item, const juce::File& root)
{
    // The item's path names a folder under root, and its installed name names the file or folder
    // inside that.
    return root.getChildFile (item.path).getChildFile (item.getInstalledName());
}

juce::MemoryBlock makeArchive (const juce::File& target)
{
    juce::ZipFile::Builder builder;
    const auto base = target.getParentDirectory();

    // For a folder, every file is stored relative to the folder's parent, so each name starts with
    // the folder's own name and unpacking into the parent recreates it. Empty subfolders are not
    // stored, since only files are listed. Every file uses compression level 9.
    if (target.isDirectory())
    {
        for (const auto& file : target.findChildFiles (juce::File::findFiles, true))
            builder.addFile (file, 9, file.getRelativePathFrom (base));
    }
    else
    {
        builder.addFile (target, 9, target.getFileName());
    }

    juce::MemoryOutputStream stream;
    builder.writeToStream (stream, nullptr);
    return stream.getMemoryBlock();
}

bool serveLowEnd (LocalWebService& service, juce::XmlElement& entry)
{
    const auto pack = getLowEndPackFolder();
    const auto items = installItemsOf (entry);
    int index = 0;

    // Walks the grandchildren in document order, taking the next install item for each.
    for (auto* group : entry.getChildIterator())
        for (auto* element : group->getChildIterator())
        {
            // For example, the third element is served as "low-end-2.zip".
            const auto name = "low-end-" + juce::String (index) + ".zip";

            // The first refused archive stops the loop with false; urls already rewritten stay
            // changed.
            if (! service.replyData (name, makeArchive (targetOf (items[index++], pack))))
                return false;

            element->setAttribute ("url", service.getRoot() + name);
        }

    return true;
}

bool copyLowEndTree (const juce::File& folder)
{
    const auto pack = getLowEndPackFolder();
    for (const auto* top : { "Challenges", "Demonstrations" })
        for (const auto& file : pack.getChildFile (top).findChildFiles (juce::File::findFiles, true))
        {
            const auto target = folder.getChildFile (file.getRelativePathFrom (pack));
            // The parent folder is created before each copy, and the first failure returns false,
            // leaving a partial tree.
            if (! target.getParentDirectory().createDirectory() || ! file.copyFileTo (target))
                return false;
        }

    return true;
}

bool makeLowEnd101 (const juce::File& folder)
{
    const auto masterFile = folder.getChildFile ("Challenges/Low End/Master.xml");
    auto master = readXmlFileLoggingErrors (masterFile, 1 << 20);
    if (master == nullptr)
        return false;

    auto* levelOne = master->getChildByAttribute ("id", "100");
    auto* levelTwo = master->getChildByAttribute ("id", "200");
    auto* quiz = levelTwo != nullptr ? levelTwo->getChildByAttribute ("name", "Low End Quiz") : nullptr;
    // Every lookup is checked before anything is changed, so a missing level or quiz leaves both
    // the file and the folder untouched.
    if (levelOne == nullptr || quiz == nullptr)
        return false;

    master->setAttribute ("version", 101);
    levelTwo->removeChildElement (quiz, true);
    // release hands ownership of the parsed lesson to levelOne, where it becomes the last child.
    levelOne->addChildElement (juce::parseXML ("<lesson name=\"Sub Bass\" path=\"06 Sub Bass\" type=\"challenge\" "
                                               "id=\"260\" ul=\"false\" finished=\"false\" score=\"0\"/>").release());

    for (const auto* top : { "Challenges", "Demonstrations" })
    {
        const auto level = folder.getChildFile (top).getChildFile ("Brimvale/01 First Sounds");
        // Copies "05 Bass Waves" to "06 Sub Bass" in both Challenges and Demonstrations; the first
        // failure returns false before the master is written.
        if (! level.getChildFile ("05 Bass Waves").copyDirectoryTo (level.getChildFile ("06 Sub Bass")))
            return false;
    }

    // Because of &&, the changed master is written only if the quiz folder was deleted.
    return folder.getChildFile ("Challenges/Brimvale/02 Shaping Brightness/05 Low End Quiz").deleteRecursively()
        && master->writeTo (masterFile);
}

void removeLowEnd (const juce::File& resources)
{
    if (const auto entry = readLowEndEntry())
        for (const auto& item : installItemsOf (*entry))
        {
            const auto target = targetOf (item, resources);
            target.deleteRecursively();

            // A folder of the pack's own ("Demonstrations/Low End") goes with its last item.
            const auto folder = target.getParentDirectory();
            // The parent folder is removed only once it is empty, so folders that still hold other
            // content stay.
            if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
                folder.deleteFile();
        }
}
