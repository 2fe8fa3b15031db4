/*
 * Decides for one lesson whether an update of its pack dropped it, reading each pack's installed
 * master at most once and caching it, null included, in a map keyed by pack name.
 */
#include "users/DroppedLessons.h"

#include "platform/XmlReader.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileXml.h"
#include "users/UserProfile.h"

DroppedLessons::DroppedLessons (MasterFileOfPack masterFileOfPack) : masterFileOf (std::move (masterFileOfPack)) {}

bool DroppedLessons::isDropped (const juce::XmlElement& lesson)
{
    const auto packName = lesson.getStringAttribute ("lessonPack");
    if (packName.isEmpty() || packName == kBuiltInLessonPackName)
        return false;

    const auto* master = findInstalledMaster (packName);
    return master != nullptr && isLessonDroppedFromPack (*master, lesson.getStringAttribute ("name"));
}

const juce::XmlElement* DroppedLessons::findInstalledMaster (const juce::String& packName)
{
    const auto known = masters.find (packName);
    if (known != masters.end())
        return known->second.get();

    std::unique_ptr<juce::XmlElement> master;
    const auto file = masterFileOf != nullptr ? masterFileOf (packName) : juce::File();
    // A null File has an empty path, so a pack with no master file location reads nothing and
    // drops no lesson.
    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        master = readXmlFileLoggingErrors (file, kMaximumUserFileBytes);

    return masters.emplace (packName, std::move (master)).first->second.get();
}
