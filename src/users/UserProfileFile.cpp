/*  The user profile's file: naming, creating, loading and saving it, its
    backups, and the migration of an older file's course outline. Message
    thread only.
*/

#include "users/UserProfile.h"

#include "controls/SupportContact.h"
#include "gui/TranslatedSentence.h"
#include "platform/SafeFileWriter.h"
#include "platform/XmlReader.h"
#include "shared/ResourcePaths.h"
#include "shared/SettingsDocument.h"
#include "users/CourseOutline.h"
#include "users/LessonPackIntegration.h"
#include "users/TableOfContentsListener.h"
#include "users/UserFileBackup.h"
#include "users/UserFileMigration.h"
#include "users/UserFileXml.h"
#include "users/UserSettings.h"

namespace
{
const char* const kVideoFlags[] = { "introVidWatched", "demoVidWatched", "chal1VidWatched", "chal2VidWatched",
                                    "finishVidWatched", "miscVidWatched", "quizVidWatched", "standaloneVidWatched" };
} // namespace

bool UserProfile::setFile (const juce::String& path, bool mustExist)
{
    requestedFile = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

    if (! mustExist)
        return true;

    return requestedFile != juce::File() && requestedFile.existsAsFile();
}

bool UserProfile::save()
{
    if (props == nullptr)
        return false;

    if (writeXmlFileSafely (*props, userFile))
    {
        lastSaveFailed = false;
        return true;
    }

    // One report per run of failures: a full disk would otherwise raise an
    // alert for every setter.
    if (! lastSaveFailed)
        reportProblem ("Your progress could not be saved",
                       translateWithName ("Vornix could not write the user file\n<file>\nCheck that its folder exists "
                                          "and that you may write to it.",
                                          "file", userFile.getFullPathName()));

    lastSaveFailed = true;
    return false;
}

void UserProfile::restoreLoadedUserDetails()
{
    // The shell fills in the new user's details before asking for the file;
    // when that fails the loaded user keeps its own.
    if (props != nullptr)
    {
        username = props->getStringAttribute ("username");
        autoLaunchHelpVids = props->getStringAttribute ("autoLaunchHelpVids") == "true";
    }
}

bool UserProfile::createNewUserFile()
{
    const auto newFile = requestedFile;
    const auto outlineFile = getLessonPackMasterFile (resourcesFolder, kBuiltInLessonPackName);
    juce::String readError;
    auto outline = readXmlFile (outlineFile, kMaximumUserFileBytes, readError);

    // Only an outline with the "master" root can become the user's "master" child.
    if (outline != nullptr && ! outline->hasTagName ("master"))
        outline.reset();

    auto* builtInSection = outline != nullptr ? findNamedChild (*outline, "section", kBuiltInLessonPackName) : nullptr;
    auto* firstLevel = builtInSection != nullptr ? builtInSection->getChildByName ("level") : nullptr;
    auto* firstLesson = firstLevel != nullptr ? firstLevel->getChildByName ("lesson") : nullptr;

    if (firstLesson == nullptr)
    {
        if (readError.isNotEmpty())
            juce::Logger::writeToLog ("Could not read the course outline: " + readError);

        reportProblem ("The course outline is missing or damaged",
                       translateWithName ("Vornix could not read its lessons from\n<file>\nPlease reinstall Vornix.",
                                          "file", outlineFile.getFullPathName())
                           + " " + getSupportRequest());
        restoreLoadedUserDetails();
        return false;
    }

    // The whole document is built and written before it replaces the current
    // user, and only a written file becomes the settings' last user.
    auto newProps = std::make_unique<juce::XmlElement> ("props");
    newProps->setAttribute ("username", username);
    newProps->setAttribute ("autoLaunchHelpVids", boolText (autoLaunchHelpVids));

    for (auto* flag : kVideoFlags)
        newProps->setAttribute (flag, "false");

    newProps->setAttribute ("sidebarIsVisible",
                            boolText (tableOfContents != nullptr && tableOfContents->isTableOfContentsVisible()));
    newProps->setAttribute ("isLoopEnabled", "true");

    for (auto* section : getSections (*outline))
        for (auto* level : getLevels (*section))
            level->setAttribute ("totalStars", getLevelStarsOfPack (*level, section->getStringAttribute ("name")));

    builtInSection->setAttribute ("totalLessons", countLessonsOfPack (*builtInSection, kBuiltInLessonPackName));
    newProps->setAttribute ("currentSection", builtInSection->getStringAttribute ("name"));
    newProps->setAttribute ("currentLevel", firstLevel->getStringAttribute ("name"));
    newProps->setAttribute ("currentLesson", firstLesson->getStringAttribute ("name"));

    newProps->addChildElement (outline.release());
    newProps->createNewChildElement ("loadedPacks")
            ->createNewChildElement ("pack")
            ->setAttribute ("name", kBuiltInLessonPackName);

    if (! writeXmlFileSafely (*newProps, newFile))
    {
        reportProblem ("The new user could not be saved",
                       translateWithName ("Vornix could not write the user file\n<file>\nPlease choose a folder you "
                                          "may write to.",
                                          "file", newFile.getFullPathName()));
        restoreLoadedUserDetails();
        return false;
    }

    replaceDocument (std::move (newProps), newFile);
    gCurrentSectionElement = findNamedChild (*master, "section", kBuiltInLessonPackName);
    gCurrentLevelElement = gCurrentSectionElement->getChildByName ("level");
    gCurrentLessonElement = gCurrentLevelElement->getChildByName ("lesson");
    currentLevelNumber = 1;
    updateCurrentLessonPath();

    if (settings.isAvailable())
        settings.rememberSavedUserFile (userFile);

    applyLessonUpdates();
    initialiseAnalytics();
    return true;
}

bool UserProfile::load()
{
    juce::String error;
    auto loaded = readUserFile (requestedFile, error);

    if (loaded != nullptr && loaded->getChildByName ("master") == nullptr)
        error = requestedFile.getFullPathName() + ": no \"master\" element";

    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Could not load the user file: " + error);
        initialiseAnalytics();
        return false;
    }

    // Everything that can refuse the file has been checked on a tree of its
    // own; only now do the file, document, cursors and last user change, together.
    replaceDocument (std::move (loaded), requestedFile);
    applyLessonUpdates();
    master = props->getChildByName ("master");
    findCurrentSection();
    findCurrentLevelAndLesson();

    username = props->getStringAttribute ("username");
    autoLaunchHelpVids = props->getStringAttribute ("autoLaunchHelpVids") == "true";

    if (settings.isAvailable())
        settings.setLastUserAndSave (userFile.getFullPathName());

    initialiseAnalytics();
    return true;
}

bool UserProfile::backUpUserFile()
{
    if (props == nullptr)
        return false;

    const auto backup = getUserBackupFile (userFile, gSettingsFile, juce::Time::getCurrentTime());

    if (copyFileSafely (userFile, backup))
        return true;

    reportProblem ("Your user file could not be backed up",
                   translateWithName ("Vornix could not write the backup\n<file>\nYour file was left unchanged.",
                                      "file", backup.getFullPathName()));
    return false;
}

void UserProfile::applyLessonUpdates()
{
    if (props == nullptr)
        return;

    auto* updates = props->getChildByName ("updates");

    if (updates != nullptr && updates->getNumChildElements() >= kMigrationStepCount)
        return;

    // The copy is taken before anything is written, so it holds the file
    // exactly as the user had it.
    if (! backUpUserFile())
        return;

    if (updates == nullptr)
    {
        updates = props->createNewChildElement ("updates");
        save();
    }

    // A step may rename or remove the very lessons the cursors name; they are
    // found again by name once the steps are done.
    gCurrentLevelElement = nullptr;
    gCurrentLessonElement = nullptr;

    for (int step = 0; step < kMigrationStepCount; ++step)
    {
        if (isMigrationStepRecorded (*updates, step))
            continue;

        if (runMigrationStep (step, *props, userFile, settings))
            updates->createNewChildElement ("update")->setAttribute ("updateID", step);

        save();
    }

    findCurrentLevelAndLesson();
}
