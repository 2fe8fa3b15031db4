/*
 * Tests how add-on lesson packs merge into a user's built-in lesson outline, and how the merge
 * fails. The fixture creates a host user and its file, then removes the backup that creation left,
 * so each test can tell whether addLessonPack wrote a fresh one before changing anything. Inserted
 * lessons are placed by id and unlocked by their anchor. Swapped lessons stand in for a partner
 * only while their own pack is current. Failures come back as status strings, with "continue" as
 * success, and leave both the outline and the file as they were.
 */
#include "users/UserTestSupport.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileBackup.h"

class LessonPackIntegrationTest : public UserFileTest
{
protected:
    void SetUp() override
    {
        UserFileTest::SetUp();
        userFile = userFolder().getChildFile ("Host.syn");
        ASSERT_TRUE (createUser (*profile, "Host", userFile));
        // The backup path is built from the user file, the settings file and the current time, and
        // deleted here, so that any later check finding it again shows that addLessonPack wrote
        // it.
        backupFile = getUserBackupFile (userFile, gSettingsFile, juce::Time::getCurrentTime());
        ASSERT_TRUE (backupFile.deleteFile());
    }

    // Reaches the index-th lesson element of the first section under the master outline with no
    // null checks, so the host fixture must contain that section and enough children.
    juce::XmlElement& builtInLevel (int index) const
    {
        return *profile->getMaster()->getChildByName ("section")->getChildElement (index);
    }

    static juce::File addOn (const char* name)  { return getFixturesFolder().getChildFile ("users").getChildFile (name); }

    juce::File userFile, backupFile;
};

TEST_F (LessonPackIntegrationTest, InsertedLessonsLandAfterTheLastLowerId)
{
    EXPECT_EQ (profile->addLessonPack (addOn ("addon-insert.xml")), "continue");

    // The two inserted lessons land between the second built-in lesson and the quiz, after the
    // last lesson whose id is lower than theirs.
    EXPECT_EQ (lessonNames (builtInLevel (0)),
               juce::StringArray ({ "Meet the Oscillator", "Waveforms by Ear", "Ice 250", "Ice 260", "Quiz 1",
                                    "On Your Own 1", "Last Word" }));

    auto* ice = builtInLevel (0).getChildElement (2);
    juce::StringArray attributes;

    for (int i = 0; i < ice->getNumAttributes(); ++i)
        attributes.add (ice->getAttributeName (i));

    // The add-on's own attributes in its order, then the pack it came from.
    EXPECT_EQ (attributes, juce::StringArray ({ "name", "path", "id", "type", "ul", "finished", "trueLessonPack", "lessonPack" }));
    EXPECT_EQ (ice->getStringAttribute ("lessonPack"), "Frostline");
    // An inserted lesson starts locked because the lesson it is anchored after is not finished;
    // the next test finishes that anchor and sees the opposite.
    EXPECT_EQ (ice->getStringAttribute ("ul"), "false") << "its anchor is not finished";

    auto* lastWord = builtInLevel (0).getChildElement (6);
    EXPECT_EQ (lastWord->getStringAttribute ("lessonPack"), "Frostline");
    // The lessonPack attribute is stamped on a lesson at index 6 as well, but only attributes are
    // copied, so it has no children.
    EXPECT_EQ (lastWord->getNumChildElements(), 0) << "child elements are not copied";

    // Levels the add-on names but the host lacks add nothing; the others are untouched.
    EXPECT_EQ (builtInLevel (1).getNumChildElements(), 4);

    // Merged lessons and the pack's record reach the file together.
    auto saved = readBack (userFile);
    // Seven lessons in the saved first level show that the merged outline was written, not only
    // held in memory.
    EXPECT_EQ (saved->getChildByName ("master")->getChildByName ("section")->getChildElement (0)->getNumChildElements(), 7);
    EXPECT_TRUE (profile->isLessonPackLoaded ("Frostline"));
    // Two records of loaded packs: the host user's own pack plus the one just added.
    EXPECT_EQ (saved->getChildByName ("loadedPacks")->getNumChildElements(), 2);
    EXPECT_TRUE (backupFile.existsAsFile());

    // Which lessons show depends on the current pack: "Ice 260" carries "integration".
    profile->setCurrentLessonPack ("Brimvale");
    // The totals differ by one because "Ice 260" carries an integration attribute and is counted
    // only while its own pack is current; switching packs also rewrites currentSection in the
    // file.
    EXPECT_EQ (gCurrentSectionElement->getStringAttribute ("totalLessons"), "14");
    EXPECT_EQ (readBack (userFile)->getStringAttribute ("currentSection"), "Brimvale");
    profile->setCurrentLessonPack ("Frostline");
    EXPECT_EQ (gCurrentSectionElement->getStringAttribute ("totalLessons"), "15");
}

TEST_F (LessonPackIntegrationTest, ACopyAfterAFinishedLessonIsUnlocked)
{
    // Finishing the anchor before the merge is what lets the first copy start unlocked.
    builtInLevel (0).getChildElement (1)->setAttribute ("finished", "true");
    EXPECT_EQ (profile->addLessonPack (addOn ("addon-insert.xml")), "continue");

    EXPECT_EQ (builtInLevel (0).getChildElement (2)->getStringAttribute ("ul"), "true");
    // The second copy stays locked because its anchor is the first copy, which is not finished.
    EXPECT_EQ (builtInLevel (0).getChildElement (3)->getStringAttribute ("ul"), "false") << "anchored on Ice 250";
}

TEST_F (LessonPackIntegrationTest, SwappedLessonsReplaceTheirPartnerWhileTheirPackIsCurrent)
{
    // The partner is held by pointer through the merge; it gains the swap marking and the add-on's
    // pack name in place rather than being replaced.
    auto* partner = builtInLevel (1).getChildElement (1);
    partner->setAttribute ("ul", "true");
    EXPECT_EQ (profile->addLessonPack (addOn ("addon-swap.xml")), "continue");

    // The swapped lesson is inserted right after its partner, at index 2.
    EXPECT_EQ (lessonNames (builtInLevel (1)),
               juce::StringArray ({ "Cutoff and Resonance", "The Filter Envelope", "Envelope Redux", "Quiz 2", "On Your Own 2" }));
    EXPECT_EQ (partner->getStringAttribute ("integration"), "swap");
    EXPECT_EQ (partner->getStringAttribute ("lessonPack"), "Brimvale");
    // Because the partner was unlocked before the merge, its swapped lesson is unlocked too.
    EXPECT_EQ (builtInLevel (1).getChildElement (2)->getStringAttribute ("ul"), "true") << "the partner was unlocked";

    profile->setCurrentLevelAndLesson ("2. Shaping Brightness", "Cutoff and Resonance");
    // With the host's pack current, the next lesson is the original partner; once the add-on's
    // pack is current, findNextLesson returns the swapped lesson instead.
    EXPECT_EQ (profile->findNextLesson()->getStringAttribute ("name"), "The Filter Envelope");

    profile->setCurrentLessonPack ("Emberway");
    EXPECT_EQ (profile->findNextLesson()->getStringAttribute ("name"), "Envelope Redux");
}

TEST_F (LessonPackIntegrationTest, FinishingUnlocksBothLessonsOfASwappedPair)
{
    EXPECT_EQ (profile->addLessonPack (addOn ("addon-swap.xml")), "continue");
    profile->setCurrentLevelAndLesson ("2. Shaping Brightness", "Cutoff and Resonance");

    // markLessonFinished returns the name of the next lesson, and in the saved file it unlocks
    // both members of the swapped pair while the lesson after them stays locked.
    EXPECT_EQ (profile->markLessonFinished(), "The Filter Envelope");

    const auto saved = readBack (userFile);
    auto* level = saved->getChildByName ("master")->getChildByName ("section")->getChildElement (1);
    EXPECT_EQ (level->getChildElement (1)->getStringAttribute ("ul"), "true");
    EXPECT_EQ (level->getChildElement (2)->getStringAttribute ("ul"), "true");
    EXPECT_EQ (level->getChildElement (3)->getStringAttribute ("ul"), "false");
}

TEST_F (LessonPackIntegrationTest, PacksThatAddNothingOrCannotBeAdded)
{
    const auto outlineBefore = profile->getMaster()->toString();

    const auto standalone = writeFile ("standalone.xml", "<master name=\"Solo\"><level id=\"100\"><lesson id=\"250\" name=\"S\"/></level></master>");
    // A pack whose lessons match nothing still counts as loaded and is still backed up, yet it
    // leaves the outline text unchanged.
    EXPECT_EQ (profile->addLessonPack (standalone), "continue");
    EXPECT_TRUE (profile->isLessonPackLoaded ("Solo"));
    EXPECT_EQ (profile->getMaster()->toString(), outlineBefore);
    EXPECT_TRUE (backupFile.existsAsFile());
    ASSERT_TRUE (backupFile.deleteFile());

    const auto orphan = writeFile ("orphan.xml", "<master name=\"Stray\" trueLessonPack=\"Nowhere\"><level id=\"100\"><lesson id=\"250\" name=\"S\"/></level></master>");
    // A trueLessonPack that names no known host fails after the backup is made, and the pack is
    // not recorded as loaded.
    EXPECT_EQ (profile->addLessonPack (orphan), "Host pack missing");
    EXPECT_FALSE (profile->isLessonPackLoaded ("Stray"));
    EXPECT_TRUE (backupFile.existsAsFile()) << "the backup comes before the host is looked for";

    // A missing file and a default File give the same status, text with no element gives another,
    // and none of them reports a problem title to the user.
    EXPECT_EQ (profile->addLessonPack (userFolder().getChildFile ("absent.xml")), "Master file missing");
    EXPECT_EQ (profile->addLessonPack (juce::File()), "Master file missing");
    EXPECT_EQ (profile->addLessonPack (writeFile ("broken.xml", "no element here")), "Element missing or corrupt");

    EXPECT_EQ (profile->getMaster()->toString(), outlineBefore);
    EXPECT_TRUE (problems.titles.isEmpty());
}

TEST_F (LessonPackIntegrationTest, AFailedBackupStopsTheMerge)
{
    const auto outlineBefore = profile->getMaster()->toString();
    const auto fileBefore = userFile.loadFileAsString();

    // A file where the backup folder would go.
    ASSERT_TRUE (backupFile.getParentDirectory().deleteRecursively());
    // Putting a plain file where the backup folder belongs makes the backup impossible to create.
    ASSERT_TRUE (backupFile.getParentDirectory().replaceWithText ("in the way"));

    // A failed backup stops the merge before any change: one problem title is shown, and the
    // outline, the loaded packs and the user file stay as before.
    EXPECT_EQ (profile->addLessonPack (addOn ("addon-insert.xml")), "Backup failed");
    EXPECT_EQ (problems.titles, juce::StringArray ("Your user file could not be backed up"));
    EXPECT_EQ (profile->getMaster()->toString(), outlineBefore);
    EXPECT_FALSE (profile->isLessonPackLoaded ("Frostline"));
    EXPECT_EQ (userFile.loadFileAsString(), fileBefore);
}

TEST_F (LessonPackIntegrationTest, MinimumProgramVersion)
{
    struct Case { const char* text; const char* expected; };
    // One minimum asks for an update while the value just below it continues, so the program's own
    // version lies between them; a missing attribute, or text that is not an element, also
    // continues.
    const Case cases[] = {
        { "<master minimumVornixVersion=\"16601\"/>", "Update Vornix" },
        { "<master minimumVornixVersion=\"16600\"/>", "continue" },
        { "<master/>",                               "continue" },
        { "minimumVornixVersion=\"99999\"",         "continue" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (checkLessonPackMinimumVersion (writeFile ("version.xml", c.text)), c.expected) << c.text;

    // Unreadable files and the pack shipped in the program's resources all pass the check.
    EXPECT_EQ (checkLessonPackMinimumVersion (userFolder().getChildFile ("absent.xml")), "continue");
    EXPECT_EQ (checkLessonPackMinimumVersion (juce::File()), "continue");
    EXPECT_EQ (checkLessonPackMinimumVersion (getLessonPackMasterFile (getProgramResourcesFolder(), "Brimvale")), "continue");
}
