/*  The user profile's lesson packs: which ones its course outline holds and at
    which version, and merging an add-on pack's lessons into it. Message thread only.
*/

#include "users/UserProfile.h"

#include "platform/XmlReader.h"
#include "users/CourseOutline.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileXml.h"

namespace
{
// The pack's master root, or null (with the reason logged) when the file does not read as one.
std::unique_ptr<juce::XmlElement> readPackRoot (const juce::File& masterFile)
{
    juce::String error;
    auto packRoot = readXmlFile (masterFile, kMaximumUserFileBytes, error);

    if (packRoot != nullptr && ! packRoot->hasTagName ("master"))
        error = masterFile.getFullPathName() + ": the root element is not \"master\"";

    if (error.isEmpty())
        return packRoot;

    juce::Logger::writeToLog ("Could not read the lesson pack: " + error);
    return nullptr;
}
} // namespace

juce::XmlElement* UserProfile::findLoadedPackEntry (const juce::String& packName) const
{
    if (props == nullptr)
        return nullptr;

    if (auto* packs = props->getChildByName ("loadedPacks"))
        for (auto* pack : packs->getChildIterator())
            if (pack->getStringAttribute ("name") == packName)
                return pack;

    return nullptr;
}

bool UserProfile::isLessonPackLoaded (const juce::String& packName) const
{
    return findLoadedPackEntry (packName) != nullptr;
}

bool UserProfile::hasNewerLessonPackVersion (const juce::File& masterFile) const
{
    if (masterFile.getFullPathName().isEmpty() || ! masterFile.existsAsFile())
        return false;

    const auto packRoot = readPackRoot (masterFile);
    if (packRoot == nullptr || ! packRoot->hasAttribute ("trueLessonPack"))
        return false;

    // Files written before versions were recorded name the pack alone: they read as merged at
    // version 0, so their students get what a later version added (the merge adds no lesson twice).
    if (auto* entry = findLoadedPackEntry (packRoot->getStringAttribute ("name")))
        return getLessonPackVersion (*packRoot) > getIntAttributeOr (*entry, "version", 0);

    return false;
}

juce::String UserProfile::addLessonPack (const juce::File& masterFile)
{
    if (props == nullptr || master == nullptr)
        return LessonPackResult::hostMissing;

    if (masterFile.getFullPathName().isEmpty() || ! masterFile.existsAsFile())
        return LessonPackResult::masterMissing;

    const auto packRoot = readPackRoot (masterFile);
    if (packRoot == nullptr)
        return LessonPackResult::masterCorrupt;

    if (! backUpUserFile())
        return LessonPackResult::backupFailed;

    if (packRoot->hasAttribute ("trueLessonPack"))
    {
        const auto result = mergeAddOnLessons (*master, *packRoot);

        if (result != LessonPackResult::proceed)
            return result;
    }

    // The merged lessons and the record of the pack with the version merged reach the file in one
    // write, so a file never holds the lessons of a version without the record that says so.
    const auto packName = packRoot->getStringAttribute ("name");
    auto* entry = findLoadedPackEntry (packName);

    if (entry == nullptr)
    {
        auto* packs = props->getChildByName ("loadedPacks");

        if (packs == nullptr)
            packs = props->createNewChildElement ("loadedPacks");

        entry = packs->createNewChildElement ("pack");
        entry->setAttribute ("name", packName);
    }

    entry->setAttribute ("version", getLessonPackVersion (*packRoot));
    save();
    return LessonPackResult::proceed;
}

void UserProfile::setCurrentLessonPack (const juce::String& packName)
{
    if (props == nullptr)
        return;

    props->setAttribute ("currentSection", packName);
    // The stars and lessons passed are those of this pack's course from now on, as is the total.
    recountCourse();
    save();
}
