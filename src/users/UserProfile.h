#pragma once

#include <juce_core/juce_core.h>
#include "platform/PlatformFolders.h"
#include "shared/OutlineCursors.h"
#include "users/CourseLessons.h"

class ProblemReportHost;
class TableOfContentsListener;
class UsageAnalytics;
class UserSettings;

/** The current lesson's "type" ("quiz", "task" or anything else for a challenge); empty without one. */
juce::String getCurrentLessonType();

/** Marks the current lesson unlocked ("ul" = "true") in memory; the next save writes it. */
void unlockCurrentLesson();

/** The name of the built-in lesson pack, and of its section in every user file. */
extern const char* const kBuiltInLessonPackName;

/*  The current user's file and progress: the parsed user document ("props" with
    its copy of the course outline), where it lives, the lesson cursors, scores,
    finished and unlock flags, the saved state of an interrupted challenge,
    lesson-pack integration, backups and the migration of older files.

    Loading and creating are all-or-nothing: a file that cannot be read or is not
    a user file leaves the current user (file, document, cursors and the
    settings' last user) exactly as it was. Every write goes through a temporary
    file and a rename; a failed write of the user file is reported through the
    ProblemReportHost (the settings tell their own).
    Every operation does nothing while no document is loaded. Message thread only.
*/
class UserProfile
{
public:
    /** `settings` and `analytics` must outlive the profile; `resourcesFolder` holds "Challenges"
        with one folder per lesson pack. */
    UserProfile (UserSettings& settings, UsageAnalytics& analytics,
                 const juce::File& resourcesFolder = getProgramResourcesFolder());
    ~UserProfile();

    /** Where failures are shown; null restores the program's alert dialog. */
    void setProblemReportHost (ProblemReportHost* host);

    /** The table of contents to keep in step; null when there is none. */
    void setTableOfContents (TableOfContentsListener* listener);

    //==============================================================================
    // The file

    /** Names the file that the next createNewUserFile or load works on. Returns true when
        `mustExist` is false, else whether the path names an existing file. The loaded
        user's file changes only when that create or load succeeds. */
    bool setFile (const juce::String& path, bool mustExist);

    /** Builds a new user document for `username` and `autoLaunchHelpVids` from the built-in
        pack's outline and writes it to the file named by setFile; only once it is written does
        it become the current user and the settings' last user. False (reported) when the
        outline cannot be read or the file cannot be written. */
    bool createNewUserFile();

    /** Loads the file named by setFile. True when a user was loaded; on false nothing changed. */
    bool load();

    /** Writes the whole document to the user file; false (and reported) when the write failed. */
    bool save();

    bool isLoaded() const noexcept                { return props != nullptr; }
    juce::File getFile() const                    { return userFile; }
    juce::File getRequestedFile() const           { return requestedFile; }
    juce::XmlElement* getProps() const noexcept   { return props.get(); }
    juce::XmlElement* getMaster() const noexcept  { return master; }

    /** The e-mail address stored in the program's settings (it names this machine's users). */
    juce::String getStoredEmail() const;

    //==============================================================================
    // Attributes of "props"

    bool isAutoPlayEnabled() const;
    bool isTryAgainEnabled() const;
    float getResponseVolume() const;
    int getKeyWidth() const;
    juce::String getCurrentLessonPack() const;
    juce::String getCurrentLesson() const;
    bool isVideoSpeedWarningShown() const;
    /** Records that the demonstration-speed warning was shown, and saves the user file. */
    void setVideoSpeedWarningShown();

    void setAutoPlayEnabled (bool enabled);
    void setTryAgainEnabled (bool enabled);
    void setLoopEnabled (bool enabled);
    void setSidebarVisible (bool visible);
    void setChangeKnobNotches (bool changed);
    void setKeyWidth (int width);
    void setKeyboardLocked (bool locked);

    bool isVideoWatched (const juce::String& flagName);
    void setVideoWatched (const juce::String& flagName);

    //==============================================================================
    // Cursors and progress

    bool findCurrentSection();
    void findCurrentLevelAndLesson();
    void setCurrentLevelAndLesson (const juce::String& levelName, const juce::String& lessonName);
    void goToFirstUnfinishedLesson();

    /** Whether the course of the current pack holds no lesson left to finish, so there is none
        to offer: goToFirstUnfinishedLesson finds none. The section's "finished" cannot tell, for
        the packs that share a section share it, and a pack merged in later adds lessons to it.
        The one question of the course's end: the home screen asks it. */
    bool isCourseFinished() const;

    /** isCourseFinished, the current lesson taken as finished: whether the course ends with the
        current lesson, nothing else of it left to finish. What the finish panels and the task
        screen ask of the lesson they end, whether or not it passed; wherever the lesson lies in
        the outline (a lesson an update added earlier in it may be left). */
    bool isCourseFinishedBesidesCurrentLesson() const;
    juce::XmlElement* findNextLesson() const;
    /** Moves the current lesson on: to the next lesson of the course, or past the course's last
        lesson to the first it has left to finish; nowhere when nothing is left. */
    void advanceToNextLesson();

    /** Marks the current lesson finished and unlocks its successor; answers the successor's name. */
    juce::String markLessonFinished();

    /** Whether `lessonName` names the course's last lesson in the outline (findLastCourseLesson),
        after which no lesson comes next in order. */
    bool isLastLessonOfSection (const juce::String& lessonName) const;

    /** Keeps the higher of the stored and the new score. */
    void setScore (double score);

    void updateLessonsPassed();
    void updateTotalLessons (const juce::String& packName);
    void updateCurrentLessonPath();

    /** The current level's and lesson's folders, each followed by a separator; empty when
        either "path" is not a plain folder name. */
    juce::String getCurrentLessonPath() const     { return currentLessonPath; }
    int getCurrentLevelNumber() const noexcept    { return currentLevelNumber; }

    /** The current lesson's folder inside the named pack folder of the resources;
        a null File when a name is unusable or the result would lie outside the resources. */
    juce::File getCurrentLessonFolder (const juce::String& packFolderName) const;

    /** Whether the current lesson holds a saved challenge record (its child "progress"). */
    bool hasLessonProgress() const;
    /** The current lesson's saved challenge record, nullptr when there is none. */
    const juce::XmlElement* getLessonProgress() const;
    void clearLessonProgress();
    /** Replaces the current lesson's record with `progress` and writes the user file once. */
    void saveLessonProgress (std::unique_ptr<juce::XmlElement> progress);

    juce::String getCurrentLessonLessonPack() const;
    /** Whether the current lesson is one the current pack's course counts and offers (see
        CourseLessons): not of a pack removed since, nor dropped by an update of its pack. */
    bool isCurrentLessonInCourse() const;
    /** Whether an update of the current lesson's pack dropped it (see CourseLessons). */
    bool isCurrentLessonDropped() const;
    bool isHelpVideoPlayerLesson() const;
    bool isCurrentLessonFinished() const;

    //==============================================================================
    // Lesson packs

    bool isLessonPackLoaded (const juce::String& packName) const;

    /** Where the installed packs' master files lie, which tell the lessons that an update of a pack
        dropped: those the course no longer counts or offers. Until this is called, in the
        resources folder given to the constructor. */
    void setLessonPackMasterFiles (CourseLessons::MasterFileOfPack masterFileOfPack);

    /** Which packs are installed, as the download record says: the course lists, counts and
        offers only their lessons (and the built-in pack's). Until this is called, every pack's. */
    void setInstalledLessonPacks (CourseLessons::IsPackInstalled isPackInstalled);

    /** Which lessons make the course of a pack (see CourseLessons), for one walk over the outline;
        read afresh for each, as a pack may have been installed, updated or removed since the last. */
    CourseLessons findCourseLessons() const;

    /** Counts the current pack's course again (its lessons, those passed, and each level's stars),
        as it stands now: which lessons make it changes when a pack is installed, updated or
        removed. Saves. */
    void recountCourse();

    /** Whether the master file is that of an add-on pack this file has merged, at a "version" newer
        than the one recorded in "loadedPacks" (an entry without a version reads as version 0). */
    bool hasNewerLessonPackVersion (const juce::File& masterFile) const;

    /** Merges an add-on pack into its host's section (or just records a standalone pack) and records
        the version merged; a pack merged before gets only the lessons it did not have yet. Backs the
        user file up first. Answers "continue" or the reason it did nothing. */
    juce::String addLessonPack (const juce::File& masterFile);

    void setCurrentLessonPack (const juce::String& packName);
    void goToLesson (const juce::String& lessonName);

    //==============================================================================
    // Backups and migration

    /** Copies the user file to the day's backup; false (reported) when it could not. */
    bool backUpUserFile();

    /** Runs the migration steps not yet recorded in the file. */
    void applyLessonUpdates();

    /** Analytics start-up for the user just loaded or created: asks for consent once (the answer
        is kept in the settings), then, when allowed, identifies the user and logs "startup". */
    void initialiseAnalytics();

    //==============================================================================
    bool analyticsEnabled = false;
    juce::String username;
    bool autoLaunchHelpVids = true;

    /** Whether a lesson belongs to a pack: it carries no "integration", or its "lessonPack" is the pack. */
    static bool lessonBelongsToPack (const juce::XmlElement& lesson, const juce::String& packName);

private:
    void replaceDocument (std::unique_ptr<juce::XmlElement> newProps, const juce::File& file);
    void clearCursors();
    void restoreLoadedUserDetails();
    bool cursorsPointIntoDocument() const;
    void reportProblem (const juce::String& title, const juce::String& message);
    bool askYesNo (const juce::String& title, const juce::String& message, const juce::String& yesWord,
                   const juce::String& noWord);
    void setPropsFlag (const juce::String& name, bool value, bool saveNow);
    juce::String getStoredPackName() const;
    juce::XmlElement* findLoadedPackEntry (const juce::String& packName) const;
    static const char* boolText (bool value);

    struct LessonPlace
    {
        juce::XmlElement* level = nullptr;
        juce::XmlElement* lesson = nullptr;
    };

    /** The first lesson of the current pack's course whose "finished" is "false" (an absent flag
        does not count), in outline order, `passedOver` left out; an empty place when none is left. */
    LessonPlace findFirstUnfinishedLesson (const juce::XmlElement* passedOver = nullptr) const;

    /** The last lesson of the current pack's course in outline order (its last lesson counted and
        offered, see CourseLessons); an empty place when the course has none. */
    LessonPlace findLastCourseLesson() const;

    juce::File resourcesFolder;
    CourseLessons::MasterFileOfPack packMasterFiles;
    CourseLessons::IsPackInstalled installedPacks;
    juce::File userFile, requestedFile;
    std::unique_ptr<juce::XmlElement> props;
    juce::XmlElement* master = nullptr;
    juce::String currentLessonPath;
    int currentLevelNumber = 0;

    UserSettings& settings;
    UsageAnalytics& analytics;
    ProblemReportHost* problemHost = nullptr;
    TableOfContentsListener* tableOfContents = nullptr;
    bool lastSaveFailed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserProfile)
};
