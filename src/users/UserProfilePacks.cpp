/*  The user profile's lesson packs: which ones its course outline holds, and
    merging an add-on pack's lessons into it. Message thread only.
*/

#include "users/UserProfile.h"

#include "platform/XmlReader.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileXml.h"

bool UserProfile::isLessonPackLoaded (const juce::String& packName) const
{
    if (props == nullptr)
        return false;

    if (auto* packs = props->getChildByName ("loadedPacks"))
        for (auto* pack : packs->getChildIterator())
            if (pack->getStringAttribute ("name") == packName)
                return true;

    return false;
}

juce::String UserProfile::addLessonPack (const juce::File& masterFile)
{
    if (props == nullptr || master == nullptr)
        return LessonPackResult::hostMissing;

    if (masterFile.getFullPathName().isEmpty() || ! masterFile.existsAsFile())
        return LessonPackResult::masterMissing;

    juce::String error;
    auto packRoot = readXmlFile (masterFile, kMaximumUserFileBytes, error);

    if (packRoot != nullptr && ! packRoot->hasTagName ("master"))
        error = masterFile.getFullPathName() + ": the root element is not \"master\"";

    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Could not read the lesson pack: " + error);
        return LessonPackResult::masterCorrupt;
    }

    if (! backUpUserFile())
        return LessonPackResult::backupFailed;

    if (packRoot->hasAttribute ("trueLessonPack"))
    {
        const auto result = mergeAddOnLessons (*master, *packRoot);

        if (result != LessonPackResult::proceed)
            return result;
    }

    // The merged lessons and the record of the pack reach the file in one
    // write, so a file never holds the lessons without the record that stops
    // them from being merged a second time.
    auto* packs = props->getChildByName ("loadedPacks");

    if (packs == nullptr)
        packs = props->createNewChildElement ("loadedPacks");

    packs->createNewChildElement ("pack")->setAttribute ("name", packRoot->getStringAttribute ("name"));
    save();
    return LessonPackResult::proceed;
}

void UserProfile::setCurrentLessonPack (const juce::String& packName)
{
    if (props == nullptr)
        return;

    props->setAttribute ("currentSection", packName);
    updateTotalLessons (packName);
    save();
}
