/*
 * Merges an add-on lesson pack into its host pack's section of a course outline, checks a pack's
 * minimum program version and finds a pack's folder and master file. mergeAddOnLessons finds the
 * host section named by the pack root's "trueLessonPack" attribute. It pairs each add-on level
 * with the host level of the same "id" and hands both to mergeLevel. mergeLevel copies each new
 * lesson in after an anchor lesson or a swap partner, tagged with the pack's name. That tag is how
 * holdsLessonOfPack recognises lessons already merged, so running the merge again adds nothing
 * twice.
 */
#include "users/LessonPackIntegration.h"

#include "platform/ProgramVersion.h"
#include "platform/XmlReader.h"
#include "users/CourseOutline.h"
#include "users/UserFileXml.h"

namespace
{
// A lesson with no "lessonPack" attribute counts as the host's own.
bool belongsToHostPack (const juce::XmlElement& lesson, const juce::String& hostName)
{
    const auto pack = lesson.getStringAttribute ("lessonPack");
    return pack.isEmpty() || pack == hostName;
}

// An add-on level without an id is passed in as -1, so it matches only a host level whose id is
// explicitly -1.
juce::XmlElement* findHostLevel (const juce::XmlElement& hostSection, int levelId)
{
    for (auto* level : getLevels (hostSection))
        if (getIntAttributeOr (*level, "id", 0) == levelId)
            return level;

    return nullptr;
}

// The last host lesson with an id below `id` (lessons without one are passed over).
juce::XmlElement* findAnchor (const juce::XmlElement& hostLevel, int id)
{
    const auto lessons = getLessons (hostLevel);

    // Walking backwards returns the last lesson in document order that qualifies. With host ids
    // 100, 200 and 300, id 250 anchors after 200. Id 50 finds nothing, and mergeLevel then skips
    // that lesson.
    for (int i = lessons.size(); --i >= 0;)
    {
        const auto lessonId = getIntAttributeOr (*lessons[i], "id", -1);

        if (lessonId >= 0 && lessonId < id)
            return lessons[i];
    }

    return nullptr;
}

// The last lesson of the host pack itself that has exactly this id.
juce::XmlElement* findSwapPartner (const juce::XmlElement& hostLevel, int id, const juce::String& hostName)
{
    const auto lessons = getLessons (hostLevel);

    // Copies from other packs carry their own pack name, so they are passed over here unless that
    // name is the host's.
    for (int i = lessons.size(); --i >= 0;)
        if (belongsToHostPack (*lessons[i], hostName) && getIntAttributeOr (*lessons[i], "id", -1) == id)
            return lessons[i];

    return nullptr;
}

juce::XmlElement* copyLesson (const juce::XmlElement& lesson, const juce::String& packName)
{
    // Only the attributes are copied, not child elements.
    auto* copy = new juce::XmlElement ("lesson");

    for (int i = 0; i < lesson.getNumAttributes(); ++i)
        copy->setAttribute (lesson.getAttributeName (i), lesson.getAttributeValue (i));

    // Overwrites any pack name the add-on lesson carried, so holdsLessonOfPack finds this copy on
    // a later merge.
    copy->setAttribute ("lessonPack", packName);
    return copy;
}

// Whether the pack already put a lesson of this name anywhere in the host section: lessons are
// found by name, so a newer version of the pack adds only the lessons it brings.
bool holdsLessonOfPack (const juce::XmlElement& hostSection, const juce::String& lessonName,
                        const juce::String& packName)
{
    for (auto* level : getLevels (hostSection))
        for (auto* lesson : getLessons (*level))
            if (lesson->getStringAttribute ("name") == lessonName && lesson->getStringAttribute ("lessonPack") == packName)
                return true;

    return false;
}

// Whether a "lesson" of this name lies anywhere below `element` (an add-on's levels hold them
// directly, a pack with sections of its own one step further down).
bool listsLesson (const juce::XmlElement& element, const juce::String& lessonName)
{
    for (auto* child : element.getChildIterator())
        if ((child->hasTagName ("lesson") && child->getStringAttribute ("name") == lessonName)
            || listsLesson (*child, lessonName))
            return true;

    return false;
}

void mergeLevel (const juce::XmlElement& hostSection, juce::XmlElement& hostLevel, const juce::XmlElement& addOnLevel,
                 const juce::String& packName, const juce::String& hostName)
{
    for (auto* lesson : addOnLevel.getChildWithTagNameIterator ("lesson"))
    {
        // Lessons with no id, or with id -1, are never merged.
        if (! lesson->hasAttribute ("id") || lesson->getIntAttribute ("id") == -1)
            continue;

        if (holdsLessonOfPack (hostSection, lesson->getStringAttribute ("name"), packName))
            continue;

        const auto id = lesson->getIntAttribute ("id");

        // Any "integration" value other than "swap" takes the anchor path. A lesson with no anchor
        // in the host level is left out.
        if (lesson->getStringAttribute ("integration") != "swap")
        {
            if (auto* anchor = findAnchor (hostLevel, id))
            {
                auto* copy = copyLesson (*lesson, packName);

                // The copy starts unlocked when the host lesson before it was already finished.
                if (anchor->getStringAttribute ("finished") == "true")
                    copy->setAttribute ("ul", "true");

                insertChildAfter (hostLevel, *anchor, copy);
            }
        }
        else if (auto* partner = findSwapPartner (hostLevel, id, hostName))
        {
            auto* copy = copyLesson (*lesson, packName);

            // The copy inherits the partner's unlocked state, not its finished state.
            if (partner->getStringAttribute ("ul") == "true")
                copy->setAttribute ("ul", "true");

            insertChildAfter (hostLevel, *partner, copy);
            // Marks the host lesson as swapped and records the host's name as its pack explicitly;
            // belongsToHostPack still counts it as the host's own.
            partner->setAttribute ("integration", "swap");
            partner->setAttribute ("lessonPack", hostName);
        }
    }
}
} // namespace

// An empty path, a file that does not read, or a root without the attribute all lead to
// "continue". The last case compares the default minimum version against this program's version
// number.
juce::String checkLessonPackMinimumVersion (const juce::File& masterFile)
{
    if (masterFile.getFullPathName().isEmpty())
        return LessonPackResult::proceed;

    if (auto root = readXmlFileLoggingErrors (masterFile, kMaximumUserFileBytes))
        if (getIntAttributeOr (*root, "minimumVornixVersion", kDefaultMinimumProgramVersion) > getVersionNumber())
            return LessonPackResult::updateProgram;

    return LessonPackResult::proceed;
}

juce::String mergeAddOnLessons (juce::XmlElement& master, const juce::XmlElement& packRoot)
{
    // The host section is found by this name and the copies are tagged with the pack's "name". The
    // host section is looked up before anything changes, so a missing host leaves the outline
    // untouched.
    const auto hostName = packRoot.getStringAttribute ("trueLessonPack");
    const auto packName = packRoot.getStringAttribute ("name");
    auto* hostSection = findNamedChild (master, "section", hostName);

    if (hostSection == nullptr)
        return LessonPackResult::hostMissing;

    // Every direct child of the pack root is treated as a level, whatever its tag. Those with no
    // host level of the same id are skipped.
    for (auto* addOnLevel : packRoot.getChildIterator())
        if (auto* hostLevel = findHostLevel (*hostSection, getIntAttributeOr (*addOnLevel, "id", -1)))
            mergeLevel (*hostSection, *hostLevel, *addOnLevel, packName, hostName);

    return LessonPackResult::proceed;
}

int getLessonPackVersion (const juce::XmlElement& packRoot)
{
    return getIntAttributeOr (packRoot, "version", 0);
}

bool isLessonDroppedFromPack (const juce::File& masterFile, const juce::String& lessonName)
{
    // A missing or unnamed master file answers false, as does one that does not parse.
    if (masterFile.getFullPathName().isEmpty() || ! masterFile.existsAsFile())
        return false;

    const auto packRoot = readXmlFileLoggingErrors (masterFile, kMaximumUserFileBytes);
    return packRoot != nullptr && isLessonDroppedFromPack (*packRoot, lessonName);
}

bool isLessonDroppedFromPack (const juce::XmlElement& packRoot, const juce::String& lessonName)
{
    // listsLesson recurses through every depth, so lessons nested in a pack's own sections are
    // found too.
    return ! listsLesson (packRoot, lessonName);
}

juce::File getLessonPackFolder (const juce::File& resourcesFolder, const juce::String& packName)
{
    // Two checks: the name must be a single plain path component, and the resulting folder must
    // still lie inside the resources folder. Failing either gives a null File.
    if (! isSafePathComponent (packName))
        return {};

    const auto folder = resourcesFolder.getChildFile ("Challenges").getChildFile (packName);
    return isInsideFolder (folder, resourcesFolder) ? folder : juce::File();
}

juce::File getLessonPackMasterFile (const juce::File& resourcesFolder, const juce::String& packName)
{
    const auto folder = getLessonPackFolder (resourcesFolder, packName);
    // A null folder propagates as a null File instead of becoming a relative "Master.xml".
    return folder == juce::File() ? juce::File() : folder.getChildFile ("Master.xml");
}
