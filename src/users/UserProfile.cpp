/*  The user profile's course position and progress: the lesson cursors and
    moving them, the attributes of "props", scores, finished and unlock flags,
    and the saved state of an interrupted challenge. The file, lesson packs and
    analytics have files of their own (UserProfileFile, UserProfilePacks,
    UserProfileAnalytics). Message thread only.
*/

#include "users/UserProfile.h"

#include "controls/SupportContact.h"
#include "gui/TranslatedSentence.h"
#include "users/AlertProblemReportHost.h"
#include "users/CourseOutline.h"
#include "users/LessonPackIntegration.h"
#include "users/ProblemReportHost.h"
#include "users/TableOfContentsListener.h"
#include "users/UserFileXml.h"

// Also the fallback of getCurrentLessonPack when "currentSection" is absent, and of
// getCurrentLessonLessonPack when a lesson carries no "lessonPack".
const char* const kBuiltInLessonPackName = "Brimvale";

namespace
{

// Returned by getResponseVolume only when no document is loaded or "responseVolume" is absent; a
// stored value, even 0, is returned as it stands.
constexpr float kDefaultResponseVolume = 0.4f;
// getKeyWidth's answer when no document is loaded or the "keyWidth" attribute is absent.
constexpr int kDefaultKeyWidth = 25;

// Depth-first search of root's subtree, root included, for the very element by address; a null
// element never matches. cursorsPointIntoDocument uses it to tell whether the shared cursors lie
// in this profile's tree, and its cost grows with the size of the whole tree.
bool containsElement (const juce::XmlElement& root, const juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    if (element == &root)
        return true;

    for (auto* child : root.getChildIterator())
        if (containsElement (*child, element))
            return true;

    return false;
}
} // namespace

// Reads the shared global cursor, so callers need no profile; empty when no lesson is current.
juce::String getCurrentLessonType()
{
    return gCurrentLessonElement != nullptr ? gCurrentLessonElement->getStringAttribute ("type") : juce::String();
}

// Does nothing when no lesson is current.
void unlockCurrentLesson()
{
    if (gCurrentLessonElement != nullptr)
        gCurrentLessonElement->setAttribute ("ul", "true");
}

//==============================================================================
UserProfile::UserProfile (UserSettings& settingsToUse, UsageAnalytics& analyticsToUse, const juce::File& resources)
    : resourcesFolder (resources),
      packMasterFiles ([resources] (const juce::String& packName) { return getLessonPackMasterFile (resources, packName); }),
      settings (settingsToUse),
      analytics (analyticsToUse)
{
    // The cursors are globals; starting them cleared means none points into a tree this profile
    // does not hold until findCurrentSection and findCurrentLevelAndLesson set them.
    clearCursors();
}

UserProfile::~UserProfile()
{
    // The cursors are shared globals: they are cleared only when one of them lies inside this
    // profile's tree, which is freed with props, so cursors set into another tree are left alone.
    if (cursorsPointIntoDocument())
        clearCursors();
}

const char* UserProfile::boolText (bool value)  { return value ? "true" : "false"; }

void UserProfile::setProblemReportHost (ProblemReportHost* host)      { problemHost = host; }
void UserProfile::setTableOfContents (TableOfContentsListener* toc)  { tableOfContents = toc; }

// Resets the three global cursors together with the level number and lesson path derived from
// them, so the derived state never describes a lesson that is no longer current.
void UserProfile::clearCursors()
{
    gCurrentSectionElement = nullptr;
    gCurrentLevelElement = nullptr;
    gCurrentLessonElement = nullptr;
    currentLevelNumber = 0;
    currentLessonPath.clear();
}

// False with no document; true as soon as any one of the three cursors lies in props.
bool UserProfile::cursorsPointIntoDocument() const
{
    if (props == nullptr)
        return false;

    return containsElement (*props, gCurrentSectionElement)
        || containsElement (*props, gCurrentLevelElement)
        || containsElement (*props, gCurrentLessonElement);
}

void UserProfile::reportProblem (const juce::String& title, const juce::String& message)
{
    if (problemHost != nullptr)
    {
        problemHost->reportProblem (title, message);
        return;
    }

    // With no host set, a temporary alert host on the stack shows the problem.
    AlertProblemReportHost alert;
    alert.reportProblem (title, message);
}

bool UserProfile::askYesNo (const juce::String& title, const juce::String& message, const juce::String& yesWord,
                            const juce::String& noWord)
{
    if (problemHost != nullptr)
        return problemHost->askYesNo (title, message, yesWord, noWord);

    // With no host set, a temporary alert host on the stack asks and answers.
    AlertProblemReportHost alert;
    return alert.askYesNo (title, message, yesWord, noWord);
}

void UserProfile::replaceDocument (std::unique_ptr<juce::XmlElement> newProps, const juce::File& file)
{
    // The cursors and the table of contents go first: nothing may point into the tree being freed.
    if (tableOfContents != nullptr)
        tableOfContents->documentReplaced();
    clearCursors();
    props = std::move (newProps);
    // master is a raw pointer into props, taken after the move so it belongs to the new tree; null
    // when newProps is null or has no "master" child.
    master = props != nullptr ? props->getChildByName ("master") : nullptr;
    userFile = file;
    // A newly installed document starts with no failed save on record.
    lastSaveFailed = false;
}

//==============================================================================
bool UserProfile::isAutoPlayEnabled() const
{
    // Opt-out: no document or an absent attribute reads as enabled, and only the exact text
    // "false" turns it off.
    return props == nullptr || props->getStringAttribute ("autoPlayEnabled") != "false";
}

bool UserProfile::isTryAgainEnabled() const
{
    // Opt-in, unlike auto-play: only the exact text "true" enables it, so an absent attribute
    // reads as off.
    return props != nullptr && props->getStringAttribute ("tryAgainEnabled") == "true";
}

float UserProfile::getResponseVolume() const
{
    if (props == nullptr || ! props->hasAttribute ("responseVolume"))
        return kDefaultResponseVolume;

    return (float) props->getDoubleAttribute ("responseVolume");
}

int UserProfile::getKeyWidth() const
{
    return props != nullptr ? props->getIntAttribute ("keyWidth", kDefaultKeyWidth) : kDefaultKeyWidth;
}

juce::String UserProfile::getCurrentLessonPack() const
{
    return props != nullptr ? props->getStringAttribute ("currentSection", kBuiltInLessonPackName)
                            : juce::String (kBuiltInLessonPackName);
}

// Unlike getCurrentLessonPack, no built-in default: empty when absent, so section lookups and
// course counts compare against exactly what the file holds.
juce::String UserProfile::getStoredPackName() const
{
    return props != nullptr ? props->getStringAttribute ("currentSection") : juce::String();
}

juce::String UserProfile::getCurrentLesson() const
{
    return props != nullptr ? props->getStringAttribute ("currentLesson") : juce::String();
}

bool UserProfile::isVideoSpeedWarningShown() const
{
    return props != nullptr && props->getStringAttribute ("videoSpeedWarning") == "true";
}

void UserProfile::setVideoSpeedWarningShown() { setPropsFlag ("videoSpeedWarning", true, true); }

// Writes "true" or "false" as text; saveNow decides whether the file is written at once. The
// auto-play and try-again setters leave writing to a later save, the other flag setters save
// straight away.
void UserProfile::setPropsFlag (const juce::String& name, bool value, bool saveNow)
{
    if (props == nullptr)
        return;

    props->setAttribute (name, boolText (value));

    if (saveNow)
        save();
}

void UserProfile::setAutoPlayEnabled (bool enabled)   { setPropsFlag ("autoPlayEnabled", enabled, false); }
void UserProfile::setTryAgainEnabled (bool enabled)   { setPropsFlag ("tryAgainEnabled", enabled, false); }
void UserProfile::setLoopEnabled (bool enabled)       { setPropsFlag ("isLoopEnabled", enabled, true); }
void UserProfile::setSidebarVisible (bool visible)    { setPropsFlag ("sidebarIsVisible", visible, true); }
void UserProfile::setChangeKnobNotches (bool changed) { setPropsFlag ("changeKnobNotches", changed, true); }
void UserProfile::setKeyboardLocked (bool locked)     { setPropsFlag ("isKeyboardLocked", locked, true); }

void UserProfile::setKeyWidth (int width)
{
    if (props == nullptr)
        return;

    props->setAttribute ("keyWidth", width);
    save();
}

// May change the document: for a file without "finishVidWatched" the derived answer is stored in
// memory (not saved here), so later calls read the attribute directly. Example: "miscVidWatched"
// absent and "quizVidWatched" "true" give true; either one "false" gives false.
bool UserProfile::isVideoWatched (const juce::String& flagName)
{
    if (props == nullptr)
        return false;

    if (props->getStringAttribute (flagName) == "true")
        return true;

    // Files from before the finish video had its own flag: it counts as seen
    // when the two videos it grew out of were not refused.
    if (flagName == "finishVidWatched" && ! props->hasAttribute (flagName))
    {
        const bool derived = props->getStringAttribute ("miscVidWatched") != "false"
                          && props->getStringAttribute ("quizVidWatched") != "false";
        props->setAttribute (flagName, boolText (derived));
        return derived;
    }

    return false;
}

void UserProfile::setVideoWatched (const juce::String& flagName)
{
    // An empty flag name is ignored.
    if (props != nullptr && flagName.isNotEmpty())
        props->setAttribute (flagName, "true");
}

//==============================================================================
bool UserProfile::lessonBelongsToPack (const juce::XmlElement& lesson, const juce::String& packName)
{
    return isLessonOfPack (lesson, packName);
}

void UserProfile::setLessonPackMasterFiles (CourseLessons::MasterFileOfPack masterFileOfPack)
{
    packMasterFiles = std::move (masterFileOfPack);
}

void UserProfile::setInstalledLessonPacks (CourseLessons::IsPackInstalled isPackInstalled)
{
    installedPacks = std::move (isPackInstalled);
}

CourseLessons UserProfile::findCourseLessons() const
{
    return CourseLessons (packMasterFiles, installedPacks);
}

// Matches master's children by "name" against the stored pack name. With no match the cursor falls
// back to the first section (null when master has none) and the answer is false, so the caller
// learns the stored pack was not found while a section is still current. The level and lesson
// cursors are not touched.
bool UserProfile::findCurrentSection()
{
    if (master == nullptr)
        return false;

    const auto sectionName = getStoredPackName();

    for (auto* section : master->getChildIterator())
    {
        if (section->getStringAttribute ("name") == sectionName)
        {
            gCurrentSectionElement = section;
            return true;
        }
    }

    gCurrentSectionElement = master->getFirstChildElement();
    return false;
}

// The level is matched by name, else the first level is kept; currentLevelNumber is 1-based and 0
// when the section has no levels. Example: levels A, B, C with "currentLevel" "C" give level
// number 3. The lesson is matched by name within that level, else its first "lesson" child.
void UserProfile::findCurrentLevelAndLesson()
{
    if (props == nullptr || gCurrentSectionElement == nullptr)
        return;

    const auto levels = getLevels (*gCurrentSectionElement);
    const auto levelName = props->getStringAttribute ("currentLevel");
    const auto lessonName = props->getStringAttribute ("currentLesson");

    gCurrentLevelElement = levels.getFirst();
    currentLevelNumber = levels.isEmpty() ? 0 : 1;

    for (int i = 0; i < levels.size(); ++i)
    {
        if (levels[i]->getStringAttribute ("name") == levelName)
        {
            gCurrentLevelElement = levels[i];
            currentLevelNumber = i + 1;
            break;
        }
    }

    // Reset before the search so a lesson of the previous level never stays current when the new
    // level has none.
    gCurrentLessonElement = nullptr;

    if (gCurrentLevelElement != nullptr)
    {
        gCurrentLessonElement = findNamedChild (*gCurrentLevelElement, "lesson", lessonName);

        if (gCurrentLessonElement == nullptr)
            gCurrentLessonElement = gCurrentLevelElement->getChildByName ("lesson");
    }

    updateCurrentLessonPath();
}

// Stores the names and saves before resolving the cursors from them; names that match nothing fall
// back as in findCurrentLevelAndLesson, while the stored names stay as given.
void UserProfile::setCurrentLevelAndLesson (const juce::String& levelName, const juce::String& lessonName)
{
    if (props == nullptr)
        return;

    props->setAttribute ("currentLevel", levelName);
    props->setAttribute ("currentLesson", lessonName);
    save();
    findCurrentLevelAndLesson();
}

UserProfile::LessonPlace UserProfile::findFirstUnfinishedLesson (const juce::XmlElement* passedOver) const
{
    if (props == nullptr || gCurrentSectionElement == nullptr)
        return {};

    const auto pack = getStoredPackName();
    // One CourseLessons for the whole walk; lessons it does not count (another pack's, or dropped
    // by an update) are skipped.
    auto course = findCourseLessons();

    for (auto* level : getLevels (*gCurrentSectionElement))
        for (auto* lesson : getLessons (*level))
            if (lesson != passedOver && lesson->getStringAttribute ("finished") == "false" && course.isCounted (*lesson, pack))
                return { level, lesson };

    return {};
}

UserProfile::LessonPlace UserProfile::findLastCourseLesson() const
{
    if (props == nullptr || gCurrentSectionElement == nullptr)
        return {};

    const auto pack = getStoredPackName();
    auto course = findCourseLessons();
    const auto levels = getLevels (*gCurrentSectionElement);

    // Walks back from the last level and its last lesson, so the first counted lesson met is the
    // last in outline order; a level with no counted lesson is passed over.
    for (int i = levels.size(); --i >= 0;)
    {
        const auto lessons = getLessons (*levels[i]);
        for (int j = lessons.size(); --j >= 0;)
            if (course.isCounted (*lessons[j], pack))
                return { levels[i], lessons[j] };
    }
    return {};
}

bool UserProfile::isCourseFinished() const
{
    return props != nullptr && gCurrentSectionElement != nullptr && findFirstUnfinishedLesson().lesson == nullptr;
}

bool UserProfile::isCourseFinishedBesidesCurrentLesson() const
{
    return props != nullptr && gCurrentSectionElement != nullptr
        && findFirstUnfinishedLesson (gCurrentLessonElement).lesson == nullptr;
}

void UserProfile::goToFirstUnfinishedLesson()
{
    if (props == nullptr || gCurrentSectionElement == nullptr)
        return;

    auto place = findFirstUnfinishedLesson();
    const bool courseFinished = place.lesson == nullptr;

    // With nothing left to finish, the student stays at the course's last lesson: not a lesson an
    // update dropped, nor another pack's that ends the section.
    if (courseFinished)
        place = findLastCourseLesson();

    // When the course counts no lesson at all both places are empty, and the stored level and
    // lesson names are left as they were.
    if (place.lesson != nullptr)
    {
        props->setAttribute ("currentLevel", place.level->getStringAttribute ("name"));
        props->setAttribute ("currentLesson", place.lesson->getStringAttribute ("name"));
    }

    // The section's flag is only ever set here, never cleared.
    if (courseFinished)
        gCurrentSectionElement->setAttribute ("finished", "true");

    save();
    findCurrentLevelAndLesson();
}

juce::XmlElement* UserProfile::findNextLesson() const
{
    if (props == nullptr || gCurrentLevelElement == nullptr || gCurrentLessonElement == nullptr)
        return nullptr;

    const auto pack = getStoredPackName();
    const auto lessons = getLessons (*gCurrentLevelElement);
    // The position is that of the first lesson in the level carrying the current lesson's name; -1
    // when none carries it, and then there is no next lesson.
    const auto current = lessons.indexOf (findNamedChild (*gCurrentLevelElement, "lesson",
                                                          gCurrentLessonElement->getStringAttribute ("name")));

    if (current < 0)
        return nullptr;

    auto course = findCourseLessons();

    // Only lessons after the current one that the course counts; the search stays within the
    // current level, so at its end the answer is null even when later levels hold lessons.
    for (int i = current + 1; i < lessons.size(); ++i)
        if (course.isCounted (*lessons[i], pack))
            return lessons[i];

    return nullptr;
}

void UserProfile::advanceToNextLesson()
{
    if (props == nullptr || gCurrentSectionElement == nullptr || gCurrentLessonElement == nullptr)
        return;

    // Checked first: at the course's last lesson, moving on in order would leave the course.
    if (isLastLessonOfSection (getCurrentLesson()))
    {
        // Past the course's last lesson comes what is left of it to finish (a lesson an update
        // added earlier in the course, say); with nothing left the student stays where they are.
        const auto left = findFirstUnfinishedLesson (gCurrentLessonElement);
        if (left.lesson != nullptr)
        {
            setCurrentLevelAndLesson (left.level->getStringAttribute ("name"), left.lesson->getStringAttribute ("name"));
            if (tableOfContents != nullptr)
                tableOfContents->refreshItems();
        }
        return;
    }

    if (auto* next = findNextLesson())
    {
        gCurrentLessonElement = next;
    }
    else
    {
        // Next level in order; its first "lesson" child is taken as it stands, without asking
        // CourseLessons whether it counts.
        const auto levels = getLevels (*gCurrentSectionElement);
        auto* nextLevel = levels[levels.indexOf (gCurrentLevelElement) + 1];
        auto* firstLesson = nextLevel != nullptr ? nextLevel->getChildByName ("lesson") : nullptr;

        // When there is no next level or it holds no lesson, nothing moves but the file is still
        // saved.
        if (firstLesson == nullptr)
        {
            save();
            return;
        }

        // Keeps the 1-based level number in step with the new level cursor.
        ++currentLevelNumber;
        gCurrentLevelElement = nextLevel;
        props->setAttribute ("currentLevel", nextLevel->getStringAttribute ("name"));
        gCurrentLessonElement = firstLesson;
    }

    // The cursors were moved directly rather than through findCurrentLevelAndLesson, so the stored
    // name is written here, then saved, and the table of contents and lesson path are refreshed
    // after.
    props->setAttribute ("currentLesson", gCurrentLessonElement->getStringAttribute ("name"));
    save();

    if (tableOfContents != nullptr)
        tableOfContents->refreshItems();

    updateCurrentLessonPath();
}

// Finds the successor as advanceToNextLesson does: the next counted lesson of the level, else the
// first lesson of the next level. Empty when there is none, though the finished flag is still
// saved.
juce::String UserProfile::markLessonFinished()
{
    if (props == nullptr || gCurrentSectionElement == nullptr || gCurrentLessonElement == nullptr)
        return {};

    gCurrentLessonElement->setAttribute ("finished", "true");

    auto* next = findNextLesson();
    juce::XmlElement* nextLevel = gCurrentLevelElement;

    if (next == nullptr)
    {
        const auto levels = getLevels (*gCurrentSectionElement);
        nextLevel = levels[levels.indexOf (gCurrentLevelElement) + 1];
        next = nextLevel != nullptr ? nextLevel->getChildByName ("lesson") : nullptr;
    }

    if (next == nullptr)
    {
        save();
        return {};
    }

    next->setAttribute ("ul", "true");

    // Unlocking one lesson of a replaced pair unlocks its partner too,
    // whichever pack is current.
    const auto id = next->getIntAttribute ("id");

    for (auto* lesson : getLessons (*nextLevel))
        if (lesson->getIntAttribute ("id") == id && lesson->getStringAttribute ("integration") == "swap")
            lesson->setAttribute ("ul", "true");

    save();
    return next->getStringAttribute ("name");
}

bool UserProfile::isLastLessonOfSection (const juce::String& lessonName) const
{
    const auto last = findLastCourseLesson();
    // Compares names only, so any lesson named like the last counted lesson matches.
    return last.lesson != nullptr && last.lesson->getStringAttribute ("name") == lessonName;
}

void UserProfile::setScore (double score)
{
    if (props == nullptr || gCurrentLessonElement == nullptr)
        return;

    // Only a higher score is written, saved and counted again; the table of contents is rebuilt
    // either way. Example: stored 80, new 65 writes nothing; new 90 writes "90" and recounts.
    if (gCurrentLessonElement->getIntAttribute ("score") < score)
    {
        gCurrentLessonElement->setAttribute ("score", formatNumberForFile (score));
        save();
        updateLessonsPassed();
    }

    if (tableOfContents != nullptr)
        tableOfContents->rebuildTree();
}

void UserProfile::updateLessonsPassed()
{
    if (props == nullptr || master == nullptr || gCurrentSectionElement == nullptr)
        return;

    const auto pack = getStoredPackName();
    auto course = findCourseLessons();
    // Only lessons the current pack's course counts enter the totals; one CourseLessons serves the
    // whole walk.
    const auto countsInCourse = [&pack, &course] (const juce::XmlElement& lesson) { return course.isCounted (lesson, pack); };
    int sectionScore = 0;
    int sectionPassed = 0;

    for (auto* level : getLevels (*gCurrentSectionElement))
    {
        int levelScore = 0;

        for (auto* lesson : getLessons (*level))
        {
            if (! countsInCourse (*lesson))
                continue;

            // A level's score is the sum of its counted lessons' scores. Example: counted lessons
            // scoring 3 and 5 give the level 8, added to the section's score.
            levelScore += lesson->getIntAttribute ("score");

            // Read as a boolean attribute, unlike the exact "false" test of
            // findFirstUnfinishedLesson.
            if (lesson->getBoolAttribute ("finished"))
                ++sectionPassed;
        }

        level->setAttribute ("score", levelScore);
        // The pack's lessons may have changed since the level was last counted (an add-on pack
        // merged its lessons in, an update of it dropped some, or another pack became current), so
        // the stars it can give are counted again with its score.
        level->setAttribute ("totalStars", countLevelStars (*level, countsInCourse));
        sectionScore += levelScore;
    }

    gCurrentSectionElement->setAttribute ("score", sectionScore);
    gCurrentSectionElement->setAttribute ("lessonsPassed", sectionPassed);

    int allPassed = 0;

    // Sums every section's stored count; sections other than the current one keep the values they
    // last had.
    for (auto* section : master->getChildIterator())
        allPassed += section->getIntAttribute ("lessonsPassed");

    master->setAttribute ("lessonsPassed", allPassed);
    save();
}

void UserProfile::updateTotalLessons (const juce::String& packName)
{
    if (props == nullptr || gCurrentSectionElement == nullptr)
        return;

    auto course = findCourseLessons();
    // Counts with the pack given, which need not be the stored pack.
    gCurrentSectionElement->setAttribute ("totalLessons", countLessons (*gCurrentSectionElement, [&] (const juce::XmlElement& lesson) {
                                              return course.isCounted (lesson, packName);
                                          }));
    save();
}

void UserProfile::recountCourse()
{
    if (props == nullptr || gCurrentSectionElement == nullptr)
        return;

    // The lesson total first, then the passed counts and scores, each saving on its own.
    updateTotalLessons (getStoredPackName());
    updateLessonsPassed();
}

void UserProfile::updateCurrentLessonPath()
{
    // Cleared first, so a rejected folder name leaves the path empty rather than stale.
    currentLessonPath.clear();

    if (gCurrentLevelElement == nullptr || gCurrentLessonElement == nullptr)
        return;

    const auto levelPath = gCurrentLevelElement->getStringAttribute ("path");
    const auto lessonPath = gCurrentLessonElement->getStringAttribute ("path");

    // The folders come from the user file: only plain folder names may become
    // part of a path.
    if (isSafePathComponent (levelPath) && isSafePathComponent (lessonPath))
    {
        const auto separator = juce::File::getSeparatorString();
        // Example: "Level1" and "Intro" give "Level1/Intro/" where the separator is "/".
        currentLessonPath = levelPath + separator + lessonPath + separator;
    }
}

juce::File UserProfile::getCurrentLessonFolder (const juce::String& packFolderName) const
{
    // A non-empty currentLessonPath means both "path" values passed isSafePathComponent; the
    // folder is then rebuilt from the attributes and checked again against the resources folder.
    if (currentLessonPath.isEmpty() || gCurrentLevelElement == nullptr || gCurrentLessonElement == nullptr)
        return {};

    const auto packFolder = getLessonPackFolder (resourcesFolder, packFolderName);

    // A null File here means the pack folder name could not be used.
    if (packFolder == juce::File())
        return {};

    const auto folder = packFolder.getChildFile (gCurrentLevelElement->getStringAttribute ("path"))
                                  .getChildFile (gCurrentLessonElement->getStringAttribute ("path"));

    return isInsideFolder (folder, resourcesFolder) ? folder : juce::File();
}

//==============================================================================
bool UserProfile::hasLessonProgress() const
{
    return getLessonProgress() != nullptr;
}

const juce::XmlElement* UserProfile::getLessonProgress() const
{
    if (props == nullptr || gCurrentLessonElement == nullptr)
        return nullptr;
    // The first "progress" child; the record stays owned by the lesson element.
    return gCurrentLessonElement->getChildByName ("progress");
}

void UserProfile::clearLessonProgress()
{
    if (props == nullptr || gCurrentLessonElement == nullptr)
        return;

    // Removes every "progress" child, not just the first, and saves even when none existed.
    gCurrentLessonElement->deleteAllChildElementsWithTagName ("progress");
    save();
}

void UserProfile::saveLessonProgress (std::unique_ptr<juce::XmlElement> progress)
{
    if (props == nullptr || gCurrentLessonElement == nullptr || progress == nullptr)
        return;

    // Old records go first so exactly one remains; ownership of `progress` passes to the lesson
    // element.
    gCurrentLessonElement->deleteAllChildElementsWithTagName ("progress");
    gCurrentLessonElement->addChildElement (progress.release());
    save();
}

juce::String UserProfile::getCurrentLessonLessonPack() const
{
    if (props == nullptr || gCurrentLessonElement == nullptr)
        return {};

    const auto pack = gCurrentLessonElement->getStringAttribute ("lessonPack");
    // A lesson without "lessonPack" belongs to the built-in pack.
    return pack.isNotEmpty() ? pack : juce::String (kBuiltInLessonPackName);
}

bool UserProfile::isCurrentLessonInCourse() const
{
    return props != nullptr && gCurrentLessonElement != nullptr
        && findCourseLessons().isCounted (*gCurrentLessonElement, getStoredPackName());
}

bool UserProfile::isCurrentLessonDropped() const
{
    return props != nullptr && gCurrentLessonElement != nullptr && findCourseLessons().isDropped (*gCurrentLessonElement);
}

bool UserProfile::isHelpVideoPlayerLesson() const
{
    return props != nullptr && gCurrentLessonElement != nullptr
        && gCurrentLessonElement->getStringAttribute ("useHelpVideoPlayer") == "true";
}

bool UserProfile::isCurrentLessonFinished() const
{
    return props != nullptr && gCurrentLessonElement != nullptr
        && gCurrentLessonElement->getStringAttribute ("finished") == "true";
}

void UserProfile::goToLesson (const juce::String& lessonName)
{
    if (props == nullptr || gCurrentSectionElement == nullptr)
        return;

    // Levels are searched in order and the first holding a lesson of that name wins.
    for (auto* level : getLevels (*gCurrentSectionElement))
    {
        if (findNamedChild (*level, "lesson", lessonName) != nullptr)
        {
            setCurrentLevelAndLesson (level->getStringAttribute ("name"), lessonName);
            return;
        }
    }

    // No level holds the lesson: the cursors stay as they were and the user is told, with the
    // lesson's name in the title.
    reportProblem (translateWithName ("Level for <lesson> not found", "lesson", lessonName), getSupportRequest());
}
