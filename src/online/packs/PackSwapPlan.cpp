#include "online/packs/PackSwapPlan.h"

#include "gui/TranslatedSentence.h"
#include "online/packs/DownloadRecord.h"
#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackAreas.h"
#include "online/packs/PackOwnership.h"
#include "online/packs/PackUpdateRecord.h"

#include <set>
#include <vector>

using namespace packAreas;
using namespace packUpdateRecord;

namespace
{
void copyAttributes (const juce::XmlElement& from, juce::XmlElement& to)
{
    for (int i = 0; i < from.getNumAttributes(); ++i)
        to.setAttribute (from.getAttributeName (i), from.getAttributeValue (i));
}

void dropCopy (juce::XmlElement& entry)
{
    for (const auto* attribute : { "copiedTo", "copiedWhereNothingStood", "copiedBytes", "copiedTime" })
        entry.removeAttribute (attribute);
}

/** What stands at a place, all of it the student's: nothing says the pack wrote any of it. */
ItemContents allTheStudents (const juce::File& place)
{
    ItemContents contents;
    contents.studentsEntries.add (place);
    return contents;
}

/** Works out one swap, step by step (see planSwap). */
class SwapPlanner
{
public:
    SwapPlanner (const juce::XmlElement& rootToUse, const juce::String& name, const InstallFolders& foldersToUse)
        : packName (name),
          folders (foldersToUse),
          installed (findRecordItem (rootToUse, packName)),
          update (findPendingUpdate (rootToUse, packName)),
          staging (locateArea (folders, packName, readAreaId (update), kNewArea)),
          recorded (keyRecordedItems (installed)),
          staged (keyStagedItems (update)),
          journal (folders)
    {
    }

    SwapPlan make (const juce::XmlElement& pack)
    {
        SwapPlan plan;
        if (installed == nullptr || update == nullptr)
        {
            plan.failure = TRANS ("Vornix cannot write its download record.");
            return plan;
        }
        const auto incoming = listNewVersion (pack);
        plan.newItem = describeNewVersion (pack);
        sendOutgoingItems (incoming);
        plan.failure = bringIncomingItems (incoming, *plan.newItem);
        plan.moves = journal.moves;
        plan.kept = journal.kept;
        return plan;
    }

private:
    /** An item of the new version, with its group's place in the pack. */
    struct NewVersionItem
    {
        int groupIndex;
        juce::String dir, path, key;
        const juce::XmlElement* serverItem;
    };

    /** The new version's items in the pack's order, each with the key that tells its version from
        another (makeItemVersionKey). */
    static std::vector<NewVersionItem> listNewVersion (const juce::XmlElement& pack)
    {
        std::vector<NewVersionItem> items;
        int groupIndex = 0;
        for (auto* serverGroup : pack.getChildIterator())
        {
            const auto dir = serverGroup->getStringAttribute ("dir");
            const auto path = serverGroup->getStringAttribute ("path");
            for (auto* serverItem : serverGroup->getChildIterator())
                items.push_back ({ groupIndex, dir, path, makeItemVersionKey (dir, path, *serverItem), serverItem });
            ++groupIndex;
        }
        return items;
    }

    /** Step 1: the record item once swapped, with the pack's groups, their items to come. */
    std::unique_ptr<juce::XmlElement> describeNewVersion (const juce::XmlElement& pack) const
    {
        auto newItem = std::make_unique<juce::XmlElement> (kNewItemTag);
        copyAttributes (*installed, *newItem);
        copyAttributes (pack, *newItem);
        for (auto* serverGroup : pack.getChildIterator())
            copyAttributes (*serverGroup, *newItem->createNewChildElement ("installGroup"));
        return newItem;
    }

    /** Step 2: each item the new version does not keep, with its copy. */
    void sendOutgoingItems (const std::vector<NewVersionItem>& incoming)
    {
        std::set<juce::String> incomingKeys;
        for (const auto& item : incoming)
            incomingKeys.insert (item.key);
        for (const auto& [key, item] : recorded)
            if (incomingKeys.count (key) == 0)
                if (const auto place = item.readPlace())
                {
                    sendOutgoingItem (*place);
                    sendOutgoingCopy (*place);
                }
    }

    void sendOutgoingItem (const InstalledItemPlace& place)
    {
        const auto located = place.locate (folders);
        if (! standsThere (located))
            return;
        const auto contents = sortByOwner (located, place.writtenFiles, folders);
        if (journal.keepStudentsEntriesBeside (place.dir, located, contents))
            journal.moveBetweenAreas (place.dir, place.getRelativePath(), kInstalledArea, kOldArea);
        vacated.add (located.getFullPathName());
    }

    /** A copy goes as its item does while it is the pack's own; one made over something that stood
        there stays where it is, as a removal leaves it. */
    void sendOutgoingCopy (const InstalledItemPlace& place)
    {
        const auto copy = place.locateCopy (folders);
        if (! standsThere (copy) || place.locateOwnCopy (folders) == juce::File())
            return;
        if (journal.keepStudentsEntriesBeside (place.copyKey, copy, sortCopyByOwner (place, folders)))
            journal.moveBetweenAreas (place.copyKey, place.installedName, kInstalledArea, kOldCopiesArea);
        vacated.add (copy.getFullPathName());
    }

    /** Step 3: each item of the new version, kept as recorded or brought in from the update's
        area. Answers why the swap cannot be made, or nothing. */
    juce::String bringIncomingItems (const std::vector<NewVersionItem>& incoming, juce::XmlElement& newItem)
    {
        for (const auto& item : incoming)
        {
            auto* group = newItem.getChildElement (item.groupIndex);
            if (const auto kept = recorded.find (item.key); kept != recorded.end())
                group->addChildElement (new juce::XmlElement (*kept->second.entry));
            else if (auto entry = bringIncomingItem (staged.find (item.key), item.dir, item.path))
                group->addChildElement (entry.release());
            else
                return translateWithName ("<file> of the update is gone.", "file", item.serverItem->getStringAttribute ("name"));
        }
        return {};
    }

    /** The record entry of a staged item once brought in; none when it is gone. */
    std::unique_ptr<juce::XmlElement> bringIncomingItem (std::map<juce::String, const juce::XmlElement*>::const_iterator found,
                                                         const juce::String& dir, const juce::String& path)
    {
        const auto place = found != staged.end() ? InstalledItemPlace::read (*found->second, dir, path) : std::nullopt;
        if (! place.has_value() || ! standsThere (place->locate (staging)))
            return {};

        // Its copy comes along where the run made one: the pack's own, as nothing is left standing
        // in its way.
        const bool withCopy = place->copyKey.isNotEmpty() && standsThere (place->locateCopy (staging));
        auto entry = makeInstallEntry (*found->second);
        if (withCopy)
            entry->setAttribute ("copiedWhereNothingStood", "true");
        else
            dropCopy (*entry);

        clearIncomingPlace (dir, place->locate (folders), place->writtenFiles);
        journal.moveBetweenAreas (dir, place->getRelativePath(), kNewArea, kInstalledArea, true);
        if (withCopy)
        {
            clearIncomingPlace (place->copyKey, place->locateCopy (folders), place->writtenFiles);
            journal.moveBetweenAreas (place->copyKey, place->installedName, kNewArea, kInstalledArea);
        }
        return entry;
    }

    /** What stands where an incoming item or copy goes, and is not going out, is judged by what
        this update installs there: the student's is kept beside, what is identical goes out of the
        way. Without that list, nothing of it is the pack's. */
    void clearIncomingPlace (const juce::String& key, const juce::File& place,
                             const std::optional<juce::Array<WrittenFile>>& incomingList)
    {
        if (! standsThere (place) || vacated.contains (place.getFullPathName()))
            return;
        const auto contents = incomingList.has_value() ? sortByOwner (place, incomingList, folders) : allTheStudents (place);
        if (journal.keepStudentsEntriesBeside (key, place, contents))
            journal.moveBetweenAreas (key, journal.pathBelow (key, place), kInstalledArea, kOldArea);
    }

    const juce::String packName;
    const InstallFolders folders;
    const juce::XmlElement* installed;
    const juce::XmlElement* update;
    const InstallFolders staging;
    const std::map<juce::String, RecordedItem> recorded;
    const std::map<juce::String, const juce::XmlElement*> staged;

    JournalPlan journal;
    /** The places an outgoing item or copy leaves (full paths). */
    juce::StringArray vacated;
};
} // namespace

SwapPlan planSwap (const juce::XmlElement& root, const juce::XmlElement& pack, const juce::String& packName,
                   const InstallFolders& folders)
{
    SwapPlanner planner (root, packName, folders);
    return planner.make (pack);
}
