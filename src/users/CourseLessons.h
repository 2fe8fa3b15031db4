#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>

/*  Which lessons of a user's course outline make the course of a pack, the one question that the
    counts, the next-lesson rules, the course's end and the table of contents ask:

    - listed: the lesson belongs to the pack (isLessonOfPack) and its own pack (its "lessonPack",
      the built-in pack when it names none) is installed, as the download record says. A removed
      pack's lessons stay in the outline with their stars, but no course lists them, whatever their
      folders still hold;
    - counted and offered: listed, and not dropped: an update of its pack no longer lists it (the
      pack's installed master file has no lesson of its name). Such a lesson keeps its place and
      stars in the outline and the table of contents, but the course no longer counts or offers it.
      A lesson of the built-in pack is never dropped, nor one of a pack whose master file is missing
      or does not read.

    Each master file is read once, and each pack asked about once, when a lesson of it is first
    asked about, so one object serves one walk over the outline and is then let go. Message thread
    only.
*/
class CourseLessons
{
public:
    /** Where a pack's installed master file lies; a null File when the name names none. */
    using MasterFileOfPack = std::function<juce::File (const juce::String& packName)>;
    /** Whether a pack is installed; null for every pack. */
    using IsPackInstalled = std::function<bool (const juce::String& packName)>;

    CourseLessons (MasterFileOfPack masterFileOfPack, IsPackInstalled isPackInstalled);

    bool isListed (const juce::XmlElement& lesson, const juce::String& packName);
    bool isCounted (const juce::XmlElement& lesson, const juce::String& packName);
    bool isDropped (const juce::XmlElement& lesson);

private:
    const juce::XmlElement* findInstalledMaster (const juce::String& packName);

    MasterFileOfPack masterFileOf;
    IsPackInstalled isInstalled;
    /** Each pack asked about, with its master root; null when it has none that reads. */
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> masters;
    std::map<juce::String, bool> installed;

    JUCE_DECLARE_NON_COPYABLE (CourseLessons)
};
