/*
 * Applies the numbered update steps that bring an older user file's outline and settings up to
 * date. runMigrationStep dispatches a step number to one routine, which changes the "props"
 * document in place. Most routines look up levels and lessons by name or level number and skip
 * quietly when they are absent. Steps that add or remove lessons finish by rewriting the master's
 * "totalLessons". isMigrationStepRecorded decides whether a step has run by the position of its
 * record under "updates".
 */
#include "users/UserFileMigration.h"

#include "users/CourseOutline.h"
#include "users/UserProfile.h"
#include "users/UserSettings.h"

namespace
{
// Step 0 adds an "On Your Own" task to the levels numbered 5 to 32; the number
// in its folder name is the position it takes in that level.
constexpr int kFirstOnYourOwnLevel = 5;
// Indexed by level number minus kFirstOnYourOwnLevel; its 28 entries cover levels 5 to 32. Level 5
// takes the first entry, 9, and so gets the path "09 On Your Own".
constexpr int kOnYourOwnFolderNumbers[] = { 9, 7, 6, 7, 6, 8, 7, 6, 5, 7, 6, 6, 6, 6,
                                            5, 6, 7, 7, 4, 6, 6, 6, 7, 4, 6, 5, 5, 3 };

// Only the first "section" of "master" is searched; the helpers below built on it see no other
// section.
juce::XmlElement* getFirstSection (juce::XmlElement& props)
{
    if (auto* master = props.getChildByName ("master"))
        return master->getChildByName ("section");

    return nullptr;
}

juce::XmlElement* findLevel (juce::XmlElement& props, const juce::String& levelName)
{
    if (auto* section = getFirstSection (props))
        return findNamedChild (*section, "level", levelName);

    return nullptr;
}

/*  The old outline's levels are known by their full titles, "<number>. <title>".
    Only the number identifies a level here: the titles of most were never
    written down, and every title begins with its number. The built-in course
    therefore keeps its level numbers below 5, or new users' files would gain
    these tasks too. */
juce::XmlElement* findNumberedLevel (juce::XmlElement& props, int number)
{
    if (auto* section = getFirstSection (props))
        for (auto* level : getLevels (*section))
            if (level->getStringAttribute ("name").startsWith (juce::String (number) + ". "))
                return level;

    return nullptr;
}

// Counts every child element of each level, not just "lesson" ones. With no section the total is
// 0; with no master nothing is written.
void recountLessons (juce::XmlElement& props)
{
    auto* master = props.getChildByName ("master");
    auto* section = getFirstSection (props);

    if (master == nullptr)
        return;

    int total = 0;

    if (section != nullptr)
        for (auto* level : getLevels (*section))
            total += level->getNumChildElements();

    master->setAttribute ("totalLessons", total);
}

void setPathOfLessons (juce::XmlElement& level, const juce::String& lessonName, const juce::String& path)
{
    // Every lesson of that name gets the path, not just the first.
    for (auto* lesson : getLessons (level))
        if (lesson->getStringAttribute ("name") == lessonName)
            lesson->setAttribute ("path", path);
}

juce::XmlElement* makeQuizLesson (const juce::String& name, const juce::String& path)
{
    auto* lesson = new juce::XmlElement ("lesson");
    lesson->setAttribute ("name", name);
    lesson->setAttribute ("path", path);
    lesson->setAttribute ("type", "quiz");
    lesson->setAttribute ("score", "0");
    lesson->setAttribute ("ul", "false");
    return lesson;
}

// One level's change: new paths for its group and "On Your Own" lessons, and the quiz to insert at
// quizPosition.
struct RenumberedLevel
{
    const char* levelName;
    const char* groupName;
    const char* groupPath;
    const char* onYourOwnName;
    const char* onYourOwnPath;
    const char* quizName;
    const char* quizPath;
    int quizPosition;
};

// Steps 4 to 7: a quiz was added to each of these levels, moving the lessons after it.
constexpr RenumberedLevel kRenumberedLevels[] = {
    { "28. Repeating with More Control", "Group 27", "04 Group", "On Your Own 28", "05 On Your Own", "Quiz 34", "03 Quiz", 2 },
    { "29. The Mod Wheel",               "Group 28", "06 Group", "On Your Own 29", "07 On Your Own", "Quiz 35", "05 Quiz", 4 },
    { "30. Balancing Brightness",        "Group 29", "05 Group", "On Your Own 30", "06 On Your Own", "Quiz 36", "04 Quiz", 3 },
    { "31. How Hard You Hit The Key",    "Group 30", "05 Group", "On Your Own 31", "06 On Your Own", "Quiz 37", "04 Quiz", 3 },
};

void addOnYourOwnLessons (juce::XmlElement& props)
{
    for (int i = 0; i < (int) std::size (kOnYourOwnFolderNumbers); ++i)
    {
        const int number = kFirstOnYourOwnLevel + i;
        auto* level = findNumberedLevel (props, number);
        const auto name = "On Your Own " + juce::String (number);

        // Skipping levels that are missing or already hold the task makes the step harmless to
        // repeat.
        if (level == nullptr || findNamedChild (*level, "lesson", name) != nullptr)
            continue;

        auto* lesson = level->createNewChildElement ("lesson");
        lesson->setAttribute ("name", name);
        // Every table entry is a single digit, so the "0" gives a two-digit folder number.
        lesson->setAttribute ("path", "0" + juce::String (kOnYourOwnFolderNumbers[i]) + " On Your Own");
        lesson->setAttribute ("type", "task");
        lesson->setAttribute ("launched", "false");
        lesson->setAttribute ("ul", "false");
    }

    // The count is refreshed even when nothing was added.
    recountLessons (props);
}

void renameDistortionLesson (juce::XmlElement& props)
{
    if (auto* level = findLevel (props, "25. Dirtying Up Your Sound"))
    {
        // Every lesson with the old name is renamed and given the new folder.
        for (auto* lesson : getLessons (*level))
        {
            if (lesson->getStringAttribute ("name") == "Distortion and Waveforms")
            {
                lesson->setAttribute ("name", "Distortion and Oscillators");
                lesson->setAttribute ("path", "02 Distortion and Oscillators");
            }
        }
    }
}

void removeMisplacedQuiz (juce::XmlElement& props)
{
    if (auto* level = findLevel (props, "27. Trippy Swirl"))
        for (auto* lesson : getLessons (*level))
            if (lesson->getStringAttribute ("name") == "Quiz 34")
                level->removeChildElement (lesson, true);

    recountLessons (props);
}

void moveOnYourOwn27 (juce::XmlElement& props)
{
    // Only the path changes; the lesson stays where it is.
    if (auto* level = findLevel (props, "27. Trippy Swirl"))
        setPathOfLessons (*level, "On Your Own 27", "06 On Your Own");
}

void addLevelQuiz (juce::XmlElement& props, const RenumberedLevel& change)
{
    if (auto* level = findLevel (props, change.levelName))
    {
        // The paths are rewritten even when the quiz is already there; only the insertion is
        // guarded.
        setPathOfLessons (*level, change.groupName, change.groupPath);
        setPathOfLessons (*level, change.onYourOwnName, change.onYourOwnPath);

        if (findNamedChild (*level, "lesson", change.quizName) == nullptr)
            insertLessonAtPosition (*level, makeQuizLesson (change.quizName, change.quizPath), change.quizPosition);
    }

    recountLessons (props);
}

void addFinalOnYourOwn (juce::XmlElement& props)
{
    if (auto* level = findLevel (props, "33. Final Challenges"))
    {
        if (findNamedChild (*level, "lesson", "On Your Own 33") == nullptr)
        {
            auto* lesson = new juce::XmlElement ("lesson");
            lesson->setAttribute ("name", "On Your Own 33");
            lesson->setAttribute ("path", "05 On Your Own");
            lesson->setAttribute ("type", "task");
            lesson->setAttribute ("score", "0");
            lesson->setAttribute ("ul", "false");
            lesson->setAttribute ("launched", "false");
            // Inserted at position 4 of the level rather than appended.
            insertLessonAtPosition (*level, lesson, 4);
        }
    }

    recountLessons (props);
}

void storeLastUserAsPath (juce::XmlElement& props, const juce::File& userFile, UserSettings& settings)
{
    // Old settings named the last user by name; they now hold the file's path.
    if (settings.isAvailable() && settings.getLastUser() == props.getStringAttribute ("username"))
        settings.setLastUser (userFile.getFullPathName());
}

void deriveFinishedFlags (juce::XmlElement& props)
{
    auto* section = getFirstSection (props);

    if (section == nullptr)
        return;

    juce::Array<juce::XmlElement*> lessons;

    // Flattening all levels into one list makes the first lesson of the next level the successor
    // of a level's last lesson.
    for (auto* level : getLevels (*section))
        lessons.addArray (getLessons (*level));

    // A lesson was passed when its successor (the next lesson of its level, or
    // the first lesson of the following level) has been unlocked.
    for (int i = 0; i < lessons.size(); ++i)
    {
        auto* lesson = lessons[i];

        // A lesson that already has the flag keeps it.
        if (lesson->hasAttribute ("finished"))
            continue;

        bool finished = true;

        // A locked lesson is unfinished. Otherwise it is finished only when its successor's "ul"
        // is "true". The very last lesson, if not locked, counts as finished. A lesson without
        // "ul" is treated as not locked.
        if (lesson->getStringAttribute ("ul") == "false")
            finished = false;
        else if (i + 1 < lessons.size())
            finished = lessons[i + 1]->getStringAttribute ("ul") == "true";

        lesson->setAttribute ("finished", finished ? "true" : "false");
    }
}

void restoreBuiltInSectionName (juce::XmlElement& props)
{
    // The current section is set to the built-in pack unconditionally, even if no section is
    // renamed.
    props.setAttribute ("currentSection", kBuiltInLessonPackName);

    if (auto* master = props.getChildByName ("master"))
        for (auto* section : getSections (*master))
            if (section->getStringAttribute ("name") == juce::String (kBuiltInLessonPackName).toUpperCase())
                section->setAttribute ("name", kBuiltInLessonPackName);
}

bool belongsToBuiltInPack (const juce::XmlElement& element)
{
    const auto pack = element.getStringAttribute ("lessonPack");
    return pack.isEmpty() || pack == kBuiltInLessonPackName;
}

// Gives every child without an id "id" = 100 x (its position + 1); children of
// other packs keep no id but still take up their position.
void assignIds (juce::XmlElement& parent, juce::StringRef tag)
{
    int position = 0;

    // Position counts every child element, so ids follow document order. With children built-in A,
    // another pack's lesson and built-in B, A gets 100, the other none, and B 300.
    for (auto* child = parent.getFirstChildElement(); child != nullptr; child = child->getNextElement(), ++position)
        if (child->hasTagName (tag) && ! child->hasAttribute ("id") && belongsToBuiltInPack (*child))
            child->setAttribute ("id", 100 * (position + 1));
}

bool assignBuiltInIds (juce::XmlElement& props)
{
    auto* master = props.getChildByName ("master");
    // Looked up by the pack name among master's sections, unlike the steps above that use the
    // first section.
    auto* section = master != nullptr ? findNamedChild (*master, "section", kBuiltInLessonPackName) : nullptr;

    // Answering false keeps this step unrecorded.
    if (section == nullptr)
        return false;

    assignIds (*section, "level");

    for (auto* level : getLevels (*section))
        assignIds (*level, "lesson");

    return true;
}

void recordBuiltInPack (juce::XmlElement& props)
{
    // Only a document with no "loadedPacks" element at all gains one; an existing list is left as
    // it is.
    if (props.getChildByName ("loadedPacks") == nullptr)
        props.createNewChildElement ("loadedPacks")
             ->createNewChildElement ("pack")
             ->setAttribute ("name", kBuiltInLessonPackName);
}
} // namespace

bool isMigrationStepRecorded (const juce::XmlElement& updates, int step)
{
    // The record must sit at the step's own index. If "updates" holds records 0, 1 and 3, step 2
    // finds updateID 3 at index 2 and is not recorded, and step 3 finds no child at index 3.
    if (auto* record = updates.getChildElement (step))
        return record->getIntAttribute ("updateID") == step;

    return false;
}

bool runMigrationStep (int step, juce::XmlElement& props, const juce::File& userFile, UserSettings& settings)
{
    switch (step)
    {
        case 0:  addOnYourOwnLessons (props); break;
        case 1:  renameDistortionLesson (props); break;
        case 2:  removeMisplacedQuiz (props); break;
        case 3:  moveOnYourOwn27 (props); break;
        case 4:
        case 5:
        case 6:
        // Steps 4 to 7 map to table entries 0 to 3 in order.
        case 7:  addLevelQuiz (props, kRenumberedLevels[step - 4]); break;
        case 8:  addFinalOnYourOwn (props); break;
        case 9:  storeLastUserAsPath (props, userFile, settings); break;
        case 10: deriveFinishedFlags (props); break;
        case 11: restoreBuiltInSectionName (props); break;
        case 12: return assignBuiltInIds (props);
        case 13: recordBuiltInPack (props); break;
        // A step number outside 0 to 13 changes nothing but is still reported as one to record.
        default: break;
    }

    return true;
}
