/*
 * Checks how older user files are backed up and then migrated step by step. It covers the backup's
 * name and folder, a full migration of an old fixture, partly and fully updated files, a backup
 * that cannot be written, and single steps run alone through runMigrationStep. A load writes the
 * backup first and only then runs the steps not yet listed under "updates", recording each step's
 * number there as an updateID. When the backup fails, no step runs and a problem is reported. The
 * helpers read the migrated file back and find lessons by level and name, so each step's effect
 * can be checked on its own.
 */
#include "users/UserFileBackup.h"
#include "users/UserFileMigration.h"
#include "users/UserTestSupport.h"

namespace
{
// Looks only in the first section of the master and returns null when no level has the name.
juce::XmlElement* levelNamed (const juce::XmlElement& props, const juce::String& name)
{
    for (auto* level : props.getChildByName ("master")->getChildByName ("section")->getChildIterator())
        if (level->getStringAttribute ("name") == name)
            return level;

    return nullptr;
}

// Returns "<absent>" when the lesson lacks the attribute and "<no lesson>" when the level lacks
// the lesson, so the two cases fail with different values.
juce::String attributeOf (const juce::XmlElement& level, const juce::String& lesson, const char* attribute)
{
    for (auto* element : level.getChildIterator())
        if (element->getStringAttribute ("name") == lesson)
            return element->getStringAttribute (attribute, "<absent>");

    return "<no lesson>";
}

// The updateIDs in the order they sit under "updates". Comparing them with allSteps checks both
// that every step was recorded and their order.
juce::Array<int> recordedSteps (const juce::XmlElement& props)
{
    juce::Array<int> steps;

    for (auto* update : props.getChildByName ("updates")->getChildIterator())
        steps.add (update->getIntAttribute ("updateID"));

    return steps;
}

// The numbers 0 to kMigrationStepCount - 1: the list a file holds once every step is recorded.
juce::Array<int> allSteps()
{
    juce::Array<int> steps;

    for (int i = 0; i < kMigrationStepCount; ++i)
        steps.add (i);

    return steps;
}
} // namespace

TEST (UserFileBackupNames, DateStampIsMonthDayYear)
{
    struct Case { int year, month, day; const char* stamp; };

    // juce::Time counts months from 0, hence month - 1. The stamp is the zero-padded month and day
    // followed by the four-digit year, so 1 February 2021 becomes "02012021".
    for (const auto& c : { Case { 2019, 3, 7, "03072019" }, Case { 2020, 12, 25, "12252020" }, Case { 2021, 2, 1, "02012021" } })
        EXPECT_EQ (makeBackupDateStamp (juce::Time (c.year, c.month - 1, c.day, 12, 0, 0, 0, true)), c.stamp);
}

TEST (UserFileBackupNames, BackupsGoBesideTheSettingsOrTheUserFile)
{
    ScopedTemporaryHome home;
    const auto settingsFile = home.getFolder().getChildFile ("config/UsersMaster.xml");
    const auto users = home.getFolder().getChildFile ("users");
    // Month index 2 is March, so this day stamps as "03072019".
    const juce::Time day (2019, 2, 7, 9, 30, 0, 0, true);

    // Before the settings file exists, backups go into "Vornix User Backups" inside the user
    // file's own folder.
    EXPECT_EQ (getUserBackupFile (users.getChildFile ("User1.syn"), settingsFile, day),
               users.getChildFile ("Vornix User Backups/User1_backup_03072019.syn")) << "no settings file yet";

    ASSERT_TRUE (settingsFile.create().wasOk());

    // With the settings file present, backups go into "User Backups" beside it. The name is the
    // user file's name without its last extension, then "_backup_", the stamp and ".syn". So
    // "Ann.Lee.syn" keeps its inner dot, a name without an extension gains ".syn", and a name that
    // is only ".syn" is kept whole.
    struct Case { const char* userFile; const char* backup; };
    const Case cases[] = {
        { "User1.syn",        "User1_backup_03072019.syn" },
        { "Ann.Lee.syn",      "Ann.Lee_backup_03072019.syn" },
        { "NoExtension",      "NoExtension_backup_03072019.syn" },
        { ".syn",             ".syn_backup_03072019.syn" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getUserBackupFile (users.getChildFile (c.userFile), settingsFile, day),
                   settingsFile.getSiblingFile ("User Backups").getChildFile (c.backup)) << c.userFile;
}

TEST_F (UserFileTest, AnOldUserFileIsBackedUpThenMigrated)
{
    const auto file = copyFixture ("old-user.syn", "User1.syn");
    const auto original = file.loadFileAsString();
    ASSERT_TRUE (loadFile (*profile, file));

    // The backup carries today's stamp and sits beside the default settings file.
    const auto backup = getDefaultSettingsFile().getSiblingFile ("User Backups")
                            .getChildFile ("User1_backup_" + makeBackupDateStamp (juce::Time::getCurrentTime()) + ".syn");
    ASSERT_TRUE (backup.existsAsFile());
    EXPECT_EQ (backup.loadFileAsString(), original) << "the backup is the file as it was before the steps";

    auto props = readBack (file);
    ASSERT_NE (props, nullptr);
    // Every step ran and was recorded, in order.
    EXPECT_EQ (recordedSteps (*props), allSteps());

    // 0: "On Your Own" tasks, with the folder number of their level.
    EXPECT_EQ (attributeOf (*levelNamed (*props, "5. Brightness, Press and Release"), "On Your Own 5", "path"), "09 On Your Own");
    EXPECT_EQ (attributeOf (*levelNamed (*props, "32. The Pitch Wheel"), "On Your Own 32", "path"), "03 On Your Own");
    EXPECT_EQ (attributeOf (*levelNamed (*props, "32. The Pitch Wheel"), "On Your Own 32", "type"), "task");
    // 1: renamed lesson.
    auto* dirtying = levelNamed (*props, "25. Dirtying Up Your Sound");
    EXPECT_EQ (attributeOf (*dirtying, "Distortion and Oscillators", "path"), "02 Distortion and Oscillators");
    // 2 and 3: the misplaced quiz is gone, the task moved up.
    auto* swirl = levelNamed (*props, "27. Trippy Swirl");
    EXPECT_EQ (lessonNames (*swirl), juce::StringArray ("Group 26", "On Your Own 27"));
    EXPECT_EQ (attributeOf (*swirl, "On Your Own 27", "path"), "06 On Your Own");
    // 4: the quiz inserted at position 2, the lessons after it renumbered.
    auto* repeating = levelNamed (*props, "28. Repeating with More Control");
    EXPECT_EQ (lessonNames (*repeating), juce::StringArray ({ "Echo Basics", "Feedback", "Quiz 34", "Group 27", "On Your Own 28" }));
    EXPECT_EQ (attributeOf (*repeating, "Quiz 34", "type"), "quiz");
    EXPECT_EQ (attributeOf (*repeating, "Group 27", "path"), "04 Group");
    EXPECT_EQ (attributeOf (*repeating, "On Your Own 28", "path"), "05 On Your Own");
    // Recount after the last step that changes the number of lessons.
    EXPECT_EQ (props->getChildByName ("master")->getStringAttribute ("totalLessons"), "15");
    // 10: finished flags derived from the successor's lock.
    auto* brightness = levelNamed (*props, "5. Brightness, Press and Release");
    EXPECT_EQ (attributeOf (*brightness, "Brightness", "finished"), "true");
    EXPECT_EQ (attributeOf (*brightness, "Press", "finished"), "false");
    EXPECT_EQ (attributeOf (*dirtying, "Drive", "finished"), "true");
    EXPECT_EQ (attributeOf (*dirtying, "Distortion and Oscillators", "finished"), "false");
    // 11: the built-in pack's name.
    EXPECT_EQ (props->getStringAttribute ("currentSection"), "Brimvale");
    EXPECT_EQ (props->getChildByName ("master")->getChildByName ("section")->getStringAttribute ("name"), "Brimvale");
    // 12: ids by position.
    EXPECT_EQ (brightness->getStringAttribute ("id"), "100");
    EXPECT_EQ (repeating->getStringAttribute ("id"), "400");
    EXPECT_EQ (attributeOf (*repeating, "Quiz 34", "id"), "300");
    // 13: the built-in pack recorded.
    EXPECT_TRUE (profile->isLessonPackLoaded ("Brimvale"));

    // The stored lesson was renamed: the cursor falls back to the level's first lesson.
    EXPECT_EQ (gCurrentLevelElement->getStringAttribute ("name"), "25. Dirtying Up Your Sound");
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("name"), "Drive");
    EXPECT_TRUE (problems.titles.isEmpty());
}

TEST_F (UserFileTest, APartlyUpdatedFileRunsOnlyTheMissingSteps)
{
    // This fixture already lists steps 0 to 11, so only 12 and 13 run, and the recorded list still
    // ends up complete.
    const auto file = copyFixture ("updated-to-11.syn");
    ASSERT_TRUE (loadFile (*profile, file));

    auto props = readBack (file);
    EXPECT_EQ (recordedSteps (*props), allSteps());

    // Steps 0 to 11 were recorded already: the quiz step 2 would remove stays.
    EXPECT_EQ (lessonNames (*levelNamed (*props, "27. Trippy Swirl")),
               juce::StringArray ("Group 26", "Quiz 34", "On Your Own 27"));
    // Step 0 is listed as done and was not run again, so that level has no "On Your Own 32".
    EXPECT_EQ (attributeOf (*levelNamed (*props, "32. The Pitch Wheel"), "On Your Own 32", "path"), "<no lesson>");
    // Steps 12 and 13 ran.
    EXPECT_EQ (attributeOf (*levelNamed (*props, "27. Trippy Swirl"), "On Your Own 27", "id"), "300");
    EXPECT_NE (props->getChildByName ("loadedPacks"), nullptr);
}

TEST_F (UserFileTest, AFullyUpdatedFileLoadsWithoutBackupOrChange)
{
    const auto file = copyFixture ("walk.syn");
    const auto original = file.loadFileAsString();

    ASSERT_TRUE (loadFile (*profile, file));
    // With no step left to run, the file is not rewritten and no backup folder is created.
    EXPECT_EQ (file.loadFileAsString(), original);
    EXPECT_FALSE (getDefaultSettingsFile().getSiblingFile ("User Backups").exists());
}

TEST_F (UserFileTest, AFailedBackupStopsTheMigration)
{
    const auto backups = getDefaultSettingsFile().getSiblingFile ("User Backups");
    // A plain file at the path of the backups folder makes the backup fail.
    ASSERT_TRUE (backups.replaceWithText ("in the way"));

    const auto file = copyFixture ("old-user.syn");
    ASSERT_TRUE (loadFile (*profile, file)) << "the user still loads, unchanged";
    EXPECT_EQ (problems.titles, juce::StringArray ("Your user file could not be backed up"));

    auto props = readBack (file);
    // No step ran: there is no "updates" element, the quiz that step 2 removes is still there, and
    // the cursor keeps the lesson name from before step 1's rename.
    EXPECT_EQ (props->getChildByName ("updates"), nullptr);
    EXPECT_EQ (lessonNames (*levelNamed (*props, "27. Trippy Swirl")),
               juce::StringArray ("Group 26", "Quiz 34", "On Your Own 27"));
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("name"), "Distortion and Waveforms");

    // The next load, with the backup possible again, migrates.
    ASSERT_TRUE (backups.deleteFile());
    // A new profile loads the same file. This time the backup succeeds and every step is recorded.
    auto again = makeProfile();
    ASSERT_TRUE (loadFile (*again, file));
    EXPECT_EQ (recordedSteps (*readBack (file)), allSteps());
}

TEST (UserFileMigrationSteps, IdsSkipOtherPacksButCountTheirPositions)
{
    // a has no pack, b is another pack's and carries integration, c names Brimvale, and d already
    // has an id.
    auto props = juce::parseXML (R"(<props><master><section name="Brimvale">
        <level name="1">
          <lesson name="a"/><lesson name="b" lessonPack="Other" integration=""/><lesson name="c" lessonPack="Brimvale"/>
          <lesson name="d" id="7"/>
        </level></section></master></props>)");
    RecordingProblemReportHost problems;
    SettingsFile settings { problems };
    // runMigrationStep takes the step number, the props, a user file (empty here) and the
    // settings. Its result says whether the step is recorded, and it is false below when there is
    // no Brimvale section.
    ASSERT_TRUE (runMigrationStep (12, *props, {}, settings));

    auto* level = props->getChildByName ("master")->getChildByName ("section")->getChildByName ("level");
    // Ids count positions: a at 0 gets 100. b at 1 is skipped but still counted, so c at 2 gets
    // 300. d keeps its existing 7.
    EXPECT_EQ (level->getStringAttribute ("id"), "100");
    EXPECT_EQ (level->getChildElement (0)->getStringAttribute ("id"), "100");
    EXPECT_FALSE (level->getChildElement (1)->hasAttribute ("id"));
    EXPECT_EQ (level->getChildElement (2)->getStringAttribute ("id"), "300");
    EXPECT_EQ (level->getChildElement (3)->getStringAttribute ("id"), "7");

    auto noBuiltIn = juce::parseXML ("<props><master><section name=\"Other\"/></master></props>");
    EXPECT_FALSE (runMigrationStep (12, *noBuiltIn, {}, settings)) << "not recorded without the built-in section";
}

TEST (UserFileMigrationSteps, FinishedFlagsFollowTheSuccessorAcrossLevels)
{
    auto props = juce::parseXML (R"(<props><master><section name="Brimvale">
        <level name="1"><lesson name="a" ul="true"/><lesson name="b" ul="true"/></level>
        <level name="2"><lesson name="c" ul="false"/></level>
        <level name="3"><lesson name="d" ul="true"/><lesson name="e" ul="true" finished="false"/><lesson name="f"/></level>
        </section></master></props>)");
    RecordingProblemReportHost problems;
    SettingsFile settings { problems };
    // a counts as finished because its successor b is unlocked. b does not, because its successor
    // c, the first lesson of the next level, is locked: the successor lookup crosses level
    // boundaries.
    ASSERT_TRUE (runMigrationStep (10, *props, {}, settings));

    juce::StringArray flags;

    for (auto* level : props->getChildByName ("master")->getChildByName ("section")->getChildIterator())
        for (auto* lesson : level->getChildIterator())
            flags.add (lesson->getStringAttribute ("finished"));

    EXPECT_EQ (flags, juce::StringArray ({ "true", "false", "false", "true", "false", "true" }));
}

// Older settings named the last user by name. Loading that user's file is all it takes for
// the settings on disk to name the file instead: nobody else saves them afterwards.
TEST_F (UserFileTest, LoadingAnOldUserLeavesTheSettingsFileNamingItsPath)
{
    // The file's username is Ann, the same name the settings give as last user.
    const auto file = writeFile ("Ann.syn", R"(<props username="Ann"><master><section name="Brimvale">
        <level name="1. First Sounds"><lesson name="Meet the Oscillator" ul="true"/></level>
        </section></master></props>)");
    setLastUser ("Ann");
    settingsFile.save();

    ASSERT_TRUE (loadFile (*profile, file));
    // Messages the load posted are delivered before the settings are read from disk, so anything
    // they write has already happened.
    ASSERT_TRUE (deliverMessagesPostedSoFar());

    auto onDisk = juce::parseXML (gSettingsFile);
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (onDisk->getStringAttribute ("lastUser"), file.getFullPathName());
    EXPECT_TRUE (problems.titles.isEmpty());
}

TEST_F (UserFileTest, TheLastUserNamedByNameBecomesAPath)
{
    auto props = juce::parseXML ("<props username=\"Ann\"><master/></props>");
    const auto file = userFolder().getChildFile ("Ann.syn");

    setLastUser ("Someone else");
    // Step 9 replaces the last user only when it equals the file's username, so "Someone else"
    // stays.
    runMigrationStep (9, *props, file, settingsFile);
    EXPECT_EQ (getLastUser(), "Someone else");

    setLastUser ("Ann");
    // Here the last user matches Ann and becomes the user file's full path.
    runMigrationStep (9, *props, file, settingsFile);
    EXPECT_EQ (getLastUser(), file.getFullPathName());
}
