#include "support/LowEndPack.h"

#include "platform/XmlReader.h"
#include "support/TestSupport.h"

juce::File getLowEndPackFolder()
{
    return getFixturesFolder().getParentDirectory().getParentDirectory().getChildFile ("resources/AddOnPacks/Low End");
}

std::unique_ptr<juce::XmlElement> readLowEndEntry()
{
    return readXmlFileLoggingErrors (getLowEndPackFolder().getChildFile ("pack-list-entry.xml"), 1 << 20);
}

juce::Array<InstallItem> installItemsOf (const juce::XmlElement& entry)
{
    return makeInstallItems (entry,
                             [] (const juce::String&, const juce::String&, const juce::String&) { return false; });
}

juce::File targetOf (const InstallItem& item, const juce::File& root)
{
    return root.getChildFile (item.path).getChildFile (item.getInstalledName());
}

juce::MemoryBlock makeArchive (const juce::File& target)
{
    juce::ZipFile::Builder builder;
    const auto base = target.getParentDirectory();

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

    for (auto* group : entry.getChildIterator())
        for (auto* element : group->getChildIterator())
        {
            const auto name = "low-end-" + juce::String (index) + ".zip";

            if (! service.replyData (name, makeArchive (targetOf (items[index++], pack))))
                return false;

            element->setAttribute ("url", service.getRoot() + name);
        }

    return true;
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
            if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
                folder.deleteFile();
        }
}
