/*
 * Finds and edits one pack's elements in the download record tree: its pending update, its removal
 * and the areas named to drop, each matched by its "pack" attribute. Item version keys let callers
 * compare a recorded version, a staged item and a work item field by field, so that items a new
 * version keeps are recognised. changePackRecord wraps every such edit: the change is saved, or
 * else the pack's elements in the tree are put back as they were before it.
 */
#include "online/packs/PackUpdateRecord.h"


namespace packUpdateRecord
{
// The first match wins; a second pending update for the same pack is never reached.
juce::XmlElement* findPendingUpdate (const juce::XmlElement& root, const juce::String& packName)
{
    for (auto* update : root.getChildWithTagNameIterator (kPendingUpdateTag))
        if (update->getStringAttribute ("pack") == packName)
            return update;
    return nullptr;
}

void nameAreaToDrop (juce::XmlElement& root, const juce::String& packName, const juce::String& areaId)
{
    // An area is named at most once per pack; an entry written without an id attribute reads back
    // as an empty id, so it is found here again too.
    for (auto* toDrop : root.getChildWithTagNameIterator (kOldVersionToDropTag))
        if (toDrop->getStringAttribute ("pack") == packName && readAreaId (toDrop) == areaId)
            return;
    auto* toDrop = root.createNewChildElement (kOldVersionToDropTag);
    toDrop->setAttribute ("pack", packName);
    if (areaId.isNotEmpty())
        toDrop->setAttribute (kAreaIdAttribute, areaId);
}

juce::XmlElement* findRemoval (const juce::XmlElement& root, const juce::String& packName)
{
    for (auto* removal : root.getChildWithTagNameIterator (kRemovalTag))
        if (removal->getStringAttribute ("pack") == packName)
            return removal;
    return nullptr;
}

// A pending update that is still fetching touches nothing installed; any other phase, such as
// kSwapping or kUndoing, counts as under way, as does any removal.
bool isJournalUnderWay (const juce::XmlElement& root, const juce::String& packName)
{
    const auto* update = findPendingUpdate (root, packName);
    return findRemoval (root, packName) != nullptr
           || (update != nullptr && update->getStringAttribute ("phase") != kFetching);
}

juce::String readAreaId (const juce::XmlElement* journal)
{
    return journal != nullptr ? journal->getStringAttribute (kAreaIdAttribute) : juce::String();
}

// Each id appears once, whichever kind of journal names it.
juce::StringArray findNamedAreaIds (const juce::XmlElement& root, const juce::String& packName)
{
    juce::StringArray ids;
    for (const auto* tag : { kPendingUpdateTag, kOldVersionToDropTag, kRemovalTag })
        for (auto* journal : root.getChildWithTagNameIterator (tag))
            if (journal->getStringAttribute ("pack") == packName)
                ids.addIfNotAlreadyThere (readAreaId (journal));
    return ids;
}

// Two items share a key only when all six fields match. For example dir "a", path "b" and name "c"
// with the other three empty give "a\nb\nc\n\n\n".
juce::String makeItemVersionKey (const juce::String& dir, const juce::String& path, const juce::XmlElement& element)
{
    juce::StringArray parts { dir, path };
    for (const auto* attribute : { "name", "url", "makeDir", "fileExtension" })
        parts.add (element.getStringAttribute (attribute));
    return parts.joinIntoString ("\n");
}

// Must join the same six fields in the same order as the element form, or a work item's key never
// matches a recorded one.
juce::String makeItemVersionKey (const InstallItem& item)
{
    return juce::StringArray { item.dir, item.path, item.name, item.url, item.makeDir, item.fileExtension }
        .joinIntoString ("\n");
}

// A record item's children are groups carrying dir and path, and their children are the items; a
// later item with the same key replaces the earlier.
std::map<juce::String, RecordedItem> keyRecordedItems (const juce::XmlElement* item)
{
    std::map<juce::String, RecordedItem> keyed;
    if (item != nullptr)
        for (auto* group : item->getChildIterator())
        {
            const auto dir = group->getStringAttribute ("dir");
            const auto path = group->getStringAttribute ("path");
            for (auto* recorded : group->getChildIterator())
                keyed[makeItemVersionKey (dir, path, *recorded)] = { recorded, dir, path };
        }
    return keyed;
}

std::map<juce::String, const juce::XmlElement*> keyStagedItems (const juce::XmlElement* update)
{
    std::map<juce::String, const juce::XmlElement*> keyed;
    if (update != nullptr)
        for (auto* staged : update->getChildWithTagNameIterator (kStagedItemTag))
            keyed[makeItemVersionKey (staged->getStringAttribute ("dir"), staged->getStringAttribute ("path"), *staged)] = staged;
    return keyed;
}

std::unique_ptr<juce::XmlElement> makeInstallEntry (const juce::XmlElement& staged)
{
    // The copy loses dir and path, which the group it joins carries.
    auto entry = std::make_unique<juce::XmlElement> (staged);
    entry->setTagName ("installItem");
    entry->removeAttribute ("dir");
    entry->removeAttribute ("path");
    return entry;
}

namespace
{
/** Whether a child of the record's root is one of the pack's: its item, or a journal, kept file or
    notice of it. */
bool isPacksElement (const juce::XmlElement& element, const juce::String& packName)
{
    return element.hasTagName ("item") ? element.getStringAttribute ("name") == packName
                                        : element.getStringAttribute ("pack") == packName;
}
} // namespace

bool changePackRecord (DownloadRecord& record, const juce::String& packName,
                       const std::function<bool (juce::XmlElement&)>& change)
{
    // Copies of the pack's elements are taken inside the same update, just before the change runs,
    // so they match what was last saved.
    juce::OwnedArray<juce::XmlElement> before;
    const bool saved = record.update ([&] (juce::XmlElement& root) {
        for (auto* element : root.getChildIterator())
            if (isPacksElement (*element, packName))
                before.add (new juce::XmlElement (*element));
        return change (root);
    });
    if (saved)
        return true;

    // The file still says what it said: so does the tree again.
    record.update ([&] (juce::XmlElement& root) {
        juce::Array<juce::XmlElement*> now;
        for (auto* element : root.getChildIterator())
            if (isPacksElement (*element, packName))
                now.add (element);
        for (auto* element : now)
            root.removeChildElement (element, true);
        // removeAndReturn hands each copy to the root in its original order.
        while (! before.isEmpty())
            root.addChildElement (before.removeAndReturn (0));
        return false;
    });
    return false;
}
} // namespace packUpdateRecord
