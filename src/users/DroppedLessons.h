#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>

/*  Which lessons of a user's course outline an update of their pack dropped: the
    pack's installed master file no longer lists them. Such a lesson keeps its
    place and stars in the outline, but the course no longer counts or offers it.

    A lesson of the built-in pack is never dropped, nor one of a pack whose master
    file is missing or does not read: a pack that is not installed has not dropped
    anything. Each master file is read once, when a lesson of its pack is first
    asked about, so one object serves one walk over the outline and is then let
    go. Message thread only.
*/
class DroppedLessons
{
public:
    /** Where a pack's installed master file lies; a null File when the name names none. */
    using MasterFileOfPack = std::function<juce::File (const juce::String& packName)>;

    explicit DroppedLessons (MasterFileOfPack masterFileOfPack);

    bool isDropped (const juce::XmlElement& lesson);

private:
    const juce::XmlElement* findInstalledMaster (const juce::String& packName);

    MasterFileOfPack masterFileOf;
    /** Each pack asked about, with its master root; null when it has none that reads. */
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> masters;

    JUCE_DECLARE_NON_COPYABLE (DroppedLessons)
};
