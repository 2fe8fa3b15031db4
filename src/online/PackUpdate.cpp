#include "online/PackUpdate.h"

#include "online/InstalledItemPlace.h"

namespace
{
bool isListed (const juce::XmlElement& pack, const juce::String& dir, const juce::String& path,
               const juce::XmlElement& recorded)
{
    for (auto* group : pack.getChildIterator())
        if (group->getStringAttribute ("dir") == dir && group->getStringAttribute ("path") == path)
            for (auto* item : group->getChildIterator())
                if (item->getStringAttribute ("name") == recorded.getStringAttribute ("name")
                    && item->getStringAttribute ("url") == recorded.getStringAttribute ("url"))
                    return true;
    return false;
}

bool listsGroup (const juce::XmlElement& pack, const juce::XmlElement& group)
{
    for (auto* serverGroup : pack.getChildIterator())
        if (serverGroup->getStringAttribute ("dir") == group.getStringAttribute ("dir")
            && serverGroup->getStringAttribute ("path") == group.getStringAttribute ("path"))
            return true;
    return false;
}

/** Removes the children of `parent` that `shouldGo` picks, given each child and its position. */
void removeChildrenWhere (juce::XmlElement& parent,
                          const std::function<bool (const juce::XmlElement&, int position)>& shouldGo)
{
    juce::Array<juce::XmlElement*> going;
    int position = 0;
    for (auto* child : parent.getChildIterator())
        if (shouldGo (*child, position++))
            going.add (child);
    for (auto* child : going)
        parent.removeChildElement (child, true);
}

/** A copy of `element` under another tag, with its position among its siblings. */
juce::XmlElement* makeKeptCopy (const juce::XmlElement& element, const char* tag, int position)
{
    auto* copy = new juce::XmlElement (element);
    copy->setTagName (tag);
    copy->setAttribute ("position", position);
    return copy;
}

/** Puts a kept copy back at its position, under `tag`, without the attributes `keptOnly` names. */
void putBackAtPosition (juce::XmlElement& parent, const juce::XmlElement& kept, const char* tag,
                        const juce::StringArray& keptOnly)
{
    auto* element = new juce::XmlElement (kept);
    element->setTagName (tag);
    const auto position = element->getIntAttribute ("position", -1);
    for (const auto& attribute : keptOnly)
        element->removeAttribute (attribute);
    element->removeAttribute ("position");
    parent.insertChildElement (element, position);
}
} // namespace

/** A replaced item of the pending update: where it lies, and whether the record lists an item
    of its name again (its new version, which then stands in its place). */
struct PackUpdate::ReplacedItem
{
    InstalledItemPlace place;
    bool nameRecordedAgain = false;
};

PackUpdate::PackUpdate (DownloadRecord& recordToUse, const juce::XmlElement& packToInstall,
                        const InstallFolders& foldersToUse)
    : record (recordToUse),
      pack (packToInstall),
      packName (packToInstall.getStringAttribute ("name")),
      folders (foldersToUse),
      setAside (foldersToUse.forSetAside (packName))
{
}

bool PackUpdate::isPending() const
{
    const auto tree = record.copyTree();
    return findPendingUpdate (*tree, packName) != nullptr;
}

juce::Array<PackUpdate::ReplacedItem> PackUpdate::readReplacedItems() const
{
    juce::Array<ReplacedItem> replacedItems;
    const auto tree = record.copyTree();
    const auto* update = findPendingUpdate (*tree, packName);
    if (update == nullptr)
        return replacedItems;

    const auto* item = findRecordItem (*tree, packName);
    for (auto* replaced : update->getChildWithTagNameIterator (kReplacedItemTag))
    {
        const auto dir = replaced->getStringAttribute ("dir");
        const auto path = replaced->getStringAttribute ("path");
        if (const auto place = InstalledItemPlace::read (*replaced, dir, path))
        {
            const auto* group = item != nullptr ? findRecordGroup (*item, dir, path) : nullptr;
            const bool recorded = group != nullptr
                                  && group->getChildByAttribute ("name", replaced->getStringAttribute ("name")) != nullptr;
            replacedItems.add ({ *place, recorded });
        }
    }
    return replacedItems;
}

void PackUpdate::begin()
{
    juce::Array<InstalledItemPlace> installedByEarlierRun;
    record.update ([this, &installedByEarlierRun] (juce::XmlElement& root) {
        auto* item = findRecordItem (root, packName);
        if (item == nullptr)
            return false;

        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
        {
            update = root.createNewChildElement (kPendingUpdateTag);
            update->setAttribute ("pack", packName);
            if (item->hasAttribute ("version"))
                update->setAttribute ("fromVersion", item->getStringAttribute ("version"));
        }

        for (auto* group : item->getChildIterator())
        {
            const auto dir = group->getStringAttribute ("dir");
            const auto path = group->getStringAttribute ("path");
            removeChildrenWhere (*group, [&] (const juce::XmlElement& recorded, int position) {
                if (isListed (pack, dir, path, recorded))
                    return false;

                // What an earlier run of this update brought is no one's to keep.
                if (recorded.getBoolAttribute ("installedByUpdate"))
                {
                    if (const auto place = InstalledItemPlace::read (recorded, dir, path))
                        installedByEarlierRun.add (*place);
                    return true;
                }

                auto* replaced = makeKeptCopy (recorded, kReplacedItemTag, position);
                replaced->setAttribute ("dir", dir);
                replaced->setAttribute ("path", path);
                update->addChildElement (replaced);
                return true;
            });
        }

        // A group the new version no longer has would keep the pack from counting as complete.
        removeChildrenWhere (*item, [this, update] (const juce::XmlElement& group, int position) {
            if (group.getNumChildElements() > 0 || listsGroup (pack, group))
                return false;
            if (! group.getBoolAttribute ("addedByUpdate"))
                update->addChildElement (makeKeptCopy (group, kReplacedGroupTag, position));
            return true;
        });
        return true;
    });

    deleteInstalledItems (installedByEarlierRun, folders);
    setAsideReplacedItems();
}

void PackUpdate::setAsideReplacedItems()
{
    for (const auto& replaced : readReplacedItems())
    {
        const auto place = replaced.place.locate (folders);
        const auto asideAt = replaced.place.locate (setAside);
        // An item set aside already is the installed version's; what stands in its place then is newer.
        if (! replaced.nameRecordedAgain && place.exists() && asideAt != juce::File() && ! asideAt.exists())
            moveInstalledItem (replaced.place, folders, setAside);
    }
}

void PackUpdate::putBackWherePlacesAreEmpty()
{
    for (const auto& replaced : readReplacedItems())
        if (! replaced.nameRecordedAgain && ! replaced.place.locate (folders).exists())
            moveInstalledItem (replaced.place, setAside, folders);
}

void PackUpdate::complete()
{
    // A replaced item in its place, unrecorded, is one the new version no longer has.
    juce::Array<InstalledItemPlace> dropped;
    for (const auto& replaced : readReplacedItems())
        if (! replaced.nameRecordedAgain)
            dropped.add (replaced.place);
    deleteInstalledItems (dropped, folders);

    record.update ([this] (juce::XmlElement& root) {
        if (auto* update = findPendingUpdate (root, packName))
            root.removeChildElement (update, true);
        if (auto* item = findRecordItem (root, packName))
            for (auto* group : item->getChildIterator())
            {
                group->removeAttribute ("addedByUpdate");
                for (auto* recorded : group->getChildIterator())
                    recorded->removeAttribute ("installedByUpdate");
            }
        return true;
    });
    removeSetAsideFolders();
}

void PackUpdate::abandon()
{
    juce::Array<InstalledItemPlace> installedByUpdate;
    record.update ([this, &installedByUpdate] (juce::XmlElement& root) {
        auto* item = findRecordItem (root, packName);
        if (item == nullptr || findPendingUpdate (root, packName) == nullptr)
            return false;

        for (auto* group : item->getChildIterator())
            removeChildrenWhere (*group, [&] (const juce::XmlElement& recorded, int) {
                if (! recorded.getBoolAttribute ("installedByUpdate"))
                    return false;
                if (const auto place = InstalledItemPlace::read (recorded, group->getStringAttribute ("dir"),
                                                                 group->getStringAttribute ("path")))
                    installedByUpdate.add (*place);
                return true;
            });
        return true;
    });
    deleteInstalledItems (installedByUpdate, folders);

    for (const auto& replaced : readReplacedItems())
        if (replaced.place.locate (setAside).exists())
            moveInstalledItem (replaced.place, setAside, folders);

    record.update ([this] (juce::XmlElement& root) {
        auto* update = findPendingUpdate (root, packName);
        if (update == nullptr)
            return false;

        if (auto* item = findRecordItem (root, packName))
        {
            removeChildrenWhere (*item, [] (const juce::XmlElement& group, int) {
                return group.getBoolAttribute ("addedByUpdate") && group.getNumChildElements() == 0;
            });

            // Each goes back where it was: the kept copies are in the order they were taken.
            for (auto* group : update->getChildWithTagNameIterator (kReplacedGroupTag))
                if (findRecordGroup (*item, group->getStringAttribute ("dir"), group->getStringAttribute ("path")) == nullptr)
                    putBackAtPosition (*item, *group, "installGroup", {});

            for (auto* replaced : update->getChildWithTagNameIterator (kReplacedItemTag))
            {
                const auto dir = replaced->getStringAttribute ("dir");
                const auto path = replaced->getStringAttribute ("path");
                auto* group = findRecordGroup (*item, dir, path);
                if (group == nullptr)
                {
                    group = item->createNewChildElement ("installGroup");
                    group->setAttribute ("dir", dir);
                    group->setAttribute ("path", path);
                }
                putBackAtPosition (*group, *replaced, "installItem", { "dir", "path" });
            }

            if (update->hasAttribute ("fromVersion"))
                item->setAttribute ("version", update->getStringAttribute ("fromVersion"));
            else
                item->removeAttribute ("version");
        }

        root.removeChildElement (update, true);
        return true;
    });
    removeSetAsideFolders();
}

void PackUpdate::removeSetAsideFolders()
{
    for (const auto& folder : setAside.getBases())
    {
        folder.deleteRecursively (false);
        // The set-aside folder of every pack goes once none of them uses it.
        folder.getParentDirectory().deleteFile();
    }
}
