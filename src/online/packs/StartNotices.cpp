/*
 * Writes, reads and removes the startNotice elements kept in the download record's root.
 * addStartNotice turns a StartNotice into one element with a place row per student's file, copying
 * the display name from the pack's record item while the record still has it. readStartNotices
 * rebuilds the notices in document order, and forgetStartNotice drops every notice of one pack and
 * kind. The kind is stored as the text "removed" or "updated".
 */
#include "online/packs/StartNotices.h"

#include "online/packs/DownloadRecord.h"

namespace
{
constexpr const char* kStartNoticeTag = "startNotice";
constexpr const char* kPlaceTag = "place";

const char* getKindName (StartNotice::Kind kind)
{
    // Only two kinds exist, so anything that is not removed is written as "updated";
    // readStartNotices likewise reads any other text as updated.
    return kind == StartNotice::Kind::removed ? "removed" : "updated";
}
} // namespace

void addStartNotice (juce::XmlElement& root, const StartNotice& notice)
{
    auto* element = root.createNewChildElement (kStartNoticeTag);
    element->setAttribute ("pack", notice.packName);
    // When the record item is already gone, no displayName is written, and reading falls back to
    // the pack name.
    if (const auto* item = findRecordItem (root, notice.packName))
        element->setAttribute ("displayName", item->getStringAttribute ("displayName", notice.packName));
    element->setAttribute ("kind", getKindName (notice.kind));
    // Flags are written only when true; getBoolAttribute reads a missing one as false.
    if (notice.finishedInRun)
        element->setAttribute ("finishedInRun", "true");
    if (notice.partly)
        element->setAttribute ("partly", "true");
    for (const auto& place : notice.studentsPlaces)
    {
        auto* row = element->createNewChildElement (kPlaceTag);
        row->setAttribute ("key", place.key);
        row->setAttribute ("path", place.path);
        row->setAttribute ("for", place.originalPath);
    }
}

juce::Array<StartNotice> readStartNotices (const juce::XmlElement& root)
{
    juce::Array<StartNotice> notices;
    for (auto* element : root.getChildWithTagNameIterator (kStartNoticeTag))
    {
        StartNotice notice;
        notice.packName = element->getStringAttribute ("pack");
        notice.displayName = element->getStringAttribute ("displayName", notice.packName);
        notice.kind = element->getStringAttribute ("kind") == "removed" ? StartNotice::Kind::removed
                                                                        : StartNotice::Kind::updated;
        notice.finishedInRun = element->getBoolAttribute ("finishedInRun");
        notice.partly = element->getBoolAttribute ("partly");
        for (auto* row : element->getChildWithTagNameIterator (kPlaceTag))
        {
            const KeptFile place { row->getStringAttribute ("key"), row->getStringAttribute ("path"),
                                   row->getStringAttribute ("for") };
            // An unsafe row is dropped alone; the notice and its other places are still kept.
            if (place.isSafe())
                notice.studentsPlaces.add (place);
        }
        notices.add (notice);
    }
    return notices;
}

bool forgetStartNotice (juce::XmlElement& root, const juce::String& packName, StartNotice::Kind kind)
{
    // The matches are gathered first and removed afterwards, so the walk over the children is not
    // changed under it.
    juce::Array<juce::XmlElement*> told;
    for (auto* element : root.getChildWithTagNameIterator (kStartNoticeTag))
        if (element->getStringAttribute ("pack") == packName && element->getStringAttribute ("kind") == getKindName (kind))
            told.add (element);
    for (auto* element : told)
        root.removeChildElement (element, true);
    // Duplicates of the same pack and kind all go; the answer is true if at least one was removed.
    return ! told.isEmpty();
}
