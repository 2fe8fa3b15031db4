/*
 * Answers whether a lesson of the outline is listed, counted or dropped for a pack, caching each
 * pack's installed flag and master file in maps so each pack is looked up once per object.
 * isCounted combines isListed with isDropped, and isDropped reads the pack's master through
 * findInstalledMaster before asking isLessonDroppedFromPack.
 */
#include "users/CourseLessons.h"

#include "platform/XmlReader.h"
#include "users/CourseOutline.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileXml.h"
#include "users/UserProfile.h"

namespace
{
/** The pack a lesson came with: the one it names, else the built-in pack. */
juce::String getOwnPack (const juce::XmlElement& lesson)
{
    const auto packName = lesson.getStringAttribute ("lessonPack");
    return packName.isEmpty() ? juce::String (kBuiltInLessonPackName) : packName;
}
} // namespace

CourseLessons::CourseLessons (MasterFileOfPack masterFileOfPack, IsPackInstalled isPackInstalled)
    : masterFileOf (std::move (masterFileOfPack)), isInstalled (std::move (isPackInstalled))
{
}

bool CourseLessons::isListed (const juce::XmlElement& lesson, const juce::String& packName)
{
    if (! isLessonOfPack (lesson, packName))
        return false;

    const auto ownPack = getOwnPack (lesson);
    // The built-in pack is always listed, and with no installed check every pack counts as
    // installed.
    if (ownPack == kBuiltInLessonPackName || isInstalled == nullptr)
        return true;

    const auto known = installed.find (ownPack);
    if (known != installed.end())
        return known->second;
    // The first answer for a pack is stored, so later lessons of that pack skip the callback;
    // emplace hands back the new entry.
    return installed.emplace (ownPack, isInstalled (ownPack)).first->second;
}

bool CourseLessons::isCounted (const juce::XmlElement& lesson, const juce::String& packName)
{
    return isListed (lesson, packName) && ! isDropped (lesson);
}

bool CourseLessons::isDropped (const juce::XmlElement& lesson)
{
    const auto packName = lesson.getStringAttribute ("lessonPack");
    // A lesson with no pack name belongs to the built-in pack and is never dropped.
    if (packName.isEmpty() || packName == kBuiltInLessonPackName)
        return false;

    const auto* master = findInstalledMaster (packName);
    return master != nullptr && isLessonDroppedFromPack (*master, lesson.getStringAttribute ("name"));
}

const juce::XmlElement* CourseLessons::findInstalledMaster (const juce::String& packName)
{
    const auto known = masters.find (packName);
    if (known != masters.end())
        return known->second.get();

    std::unique_ptr<juce::XmlElement> master;
    const auto file = masterFileOf != nullptr ? masterFileOf (packName) : juce::File();
    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        master = readXmlFileLoggingErrors (file, kMaximumUserFileBytes);

    // A missing or unreadable master is cached as null too, so its file is not tried again.
    return masters.emplace (packName, std::move (master)).first->second.get();
}
