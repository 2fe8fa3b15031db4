#include "users/UserTestSupport.h"
#include "support/LowEndPack.h"
#include "users/CourseOutline.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileBackup.h"

namespace
{
/** A new user of the built-in course, and Low End's tree (version 100) in a folder of the test's own. */
class LessonPackUpdateTest : public UserFileTest
{
protected:
    void SetUp() override
    {
        UserFileTest::SetUp();
        userFile = userFolder().getChildFile ("Ada.syn");
        ASSERT_TRUE (createUser (*profile, "Ada", userFile));
        ASSERT_TRUE (copyLowEndTree (tree));
        masterFile = tree.getChildFile ("Challenges/Low End/Master.xml");
        backupFile = getUserBackupFile (userFile, gSettingsFile, juce::Time::getCurrentTime());
    }

    juce::XmlElement& level (int index) const
    {
        return *profile->getMaster()->getChildByName ("section")->getChildElement (index);
    }

    juce::XmlElement* findLesson (const juce::String& name) const
    {
        for (auto* eachLevel : getLevels (*profile->getMaster()->getChildByName ("section")))
            if (auto* lesson = findNamedChild (*eachLevel, "lesson", name))
                return lesson;
        return nullptr;
    }

    /** Low End's entry of "loadedPacks" in the user file as it is on disk, as one line. */
    juce::String describeSavedEntry() const
    {
        const auto saved = readBack (userFile);
        juce::StringArray entries;
        if (auto* packs = saved != nullptr ? saved->getChildByName ("loadedPacks") : nullptr)
            for (auto* pack : packs->getChildIterator())
                if (pack->getStringAttribute ("name") == "Low End")
                    entries.add (pack->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        return entries.joinIntoString (" | ");
    }

    /** The student of Low End 100: two lessons passed, stars on the quiz, a challenge half done. */
    void giveProgressInLowEnd100()
    {
        ASSERT_EQ (profile->addLessonPack (masterFile), "continue");
        for (auto* name : { "Meet the Oscillator", "Waveforms by Ear", "Low End Quiz" })
        {
            auto* lesson = findLesson (name);
            ASSERT_NE (lesson, nullptr) << name;
            lesson->setAttribute ("ul", "true");
            lesson->setAttribute ("finished", "true");
            lesson->setAttribute ("score", juce::String (name) == "Low End Quiz" ? 2 : 3);
        }
        auto* bassWaves = findLesson ("Bass Waves");
        ASSERT_NE (bassWaves, nullptr);
        bassWaves->setAttribute ("ul", "true");
        bassWaves->addChildElement (juce::parseXML ("<progress presetCount=\"2\" isRetrying=\"0\"/>").release());
        ASSERT_TRUE (profile->save());
    }

    juce::File userFile, backupFile;
    juce::File tree = home.getFolder().getChildFile ("Low End tree");
    juce::File masterFile;
};
} // namespace

// Version 101 of Low End adds "Sub Bass" and drops "Low End Quiz". Merged over the student's
// version 100, Sub Bass lands after Bass Waves as at a first install, nothing else is added or
// taken, every lesson keeps its stars and progress, the file records version 101 and the backup
// holds the file as it was before the merge.
TEST_F (LessonPackUpdateTest, ANewerVersionAddsItsNewLessonsOnceAndKeepsEveryLessonsProgress)
{
    ASSERT_NO_FATAL_FAILURE (giveProgressInLowEnd100());
    EXPECT_EQ (describeSavedEntry(), "<pack name=\"Low End\" version=\"100\"/>");
    EXPECT_FALSE (profile->hasNewerLessonPackVersion (masterFile));

    ASSERT_TRUE (makeLowEnd101 (tree));
    EXPECT_TRUE (profile->hasNewerLessonPackVersion (masterFile));
    const auto fileBefore = userFile.loadFileAsString();
    ASSERT_TRUE (backupFile.deleteFile());

    EXPECT_EQ (profile->addLessonPack (masterFile), "continue");

    EXPECT_EQ (lessonNames (level (0)), juce::StringArray ({ "Meet the Oscillator", "Waveforms by Ear", "Bass Waves",
                                                             "Sub Bass", "Quiz 1", "On Your Own 1" }));
    EXPECT_EQ (lessonNames (level (1)), juce::StringArray ({ "Cutoff and Resonance", "The Filter Envelope", "Quiz 2",
                                                             "Low End Quiz", "On Your Own 2" }));
    EXPECT_EQ (lessonNames (level (2)), juce::StringArray ({ "The LFO", "Delay and Reverb", "Quiz 3", "Final Challenge",
                                                             "Bass Final Challenge" }));
    EXPECT_EQ (findLesson ("Sub Bass")->getStringAttribute ("lessonPack"), "Low End");
    EXPECT_EQ (findLesson ("Sub Bass")->getStringAttribute ("ul"), "false") << "Bass Waves is not finished";
    EXPECT_EQ (findLesson ("Low End Quiz")->getStringAttribute ("score"), "2");
    EXPECT_EQ (findLesson ("Meet the Oscillator")->getStringAttribute ("score"), "3");
    EXPECT_NE (findLesson ("Bass Waves")->getChildByName ("progress"), nullptr);

    EXPECT_EQ (describeSavedEntry(), "<pack name=\"Low End\" version=\"101\"/>");
    EXPECT_TRUE (readBack (userFile)->toString().contains ("Sub Bass"));
    EXPECT_EQ (backupFile.loadFileAsString(), fileBefore);
    EXPECT_FALSE (profile->hasNewerLessonPackVersion (masterFile));

    // Merged again (as a pack change without the version check would), nothing is added.
    const auto outline = profile->getMaster()->toString();
    EXPECT_EQ (profile->addLessonPack (masterFile), "continue");
    EXPECT_EQ (profile->getMaster()->toString(), outline);
    EXPECT_TRUE (problems.titles.isEmpty()) << problems.titles.joinIntoString (" | ");
}

// Which versions call for a merge. A file written before versions were recorded names the pack
// alone: it reads as merged at version 0, so its student gets what the installed version adds,
// and the merge adds none of the lessons the file already holds.
TEST_F (LessonPackUpdateTest, ANewerInstalledVersionOfAMergedAddOnCallsForAMerge)
{
    ASSERT_NO_FATAL_FAILURE (giveProgressInLowEnd100());
    auto* entry = profile->getProps()->getChildByName ("loadedPacks")->getChildByAttribute ("name", "Low End");
    ASSERT_NE (entry, nullptr);
    auto master = juce::parseXML (masterFile);
    ASSERT_NE (master, nullptr);

    struct Case { const char* recorded; const char* installed; bool newer; };
    const Case cases[] = {
        { nullptr, "100",   true },
        { "100",   "100",   false },
        { "100",   "101",   true },
        { "101",   "100",   false },
        { nullptr, nullptr, false },
        { "100",   nullptr, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("recorded ") + (c.recorded != nullptr ? c.recorded : "none") + ", installed "
                      + (c.installed != nullptr ? c.installed : "none"));
        if (c.recorded != nullptr)
            entry->setAttribute ("version", c.recorded);
        else
            entry->removeAttribute ("version");
        if (c.installed != nullptr)
            master->setAttribute ("version", c.installed);
        else
            master->removeAttribute ("version");
        ASSERT_TRUE (master->writeTo (masterFile));

        EXPECT_EQ (profile->hasNewerLessonPackVersion (masterFile), c.newer);
    }

    // The file from before versions were recorded, merged with the version it has: nothing doubles.
    entry->removeAttribute ("version");
    master->setAttribute ("version", 100);
    ASSERT_TRUE (master->writeTo (masterFile));
    const auto outline = profile->getMaster()->toString();
    EXPECT_EQ (profile->addLessonPack (masterFile), "continue");
    EXPECT_EQ (profile->getMaster()->toString(), outline);
    EXPECT_EQ (describeSavedEntry(), "<pack name=\"Low End\" version=\"100\"/>");

    // A pack the file never merged is the first merge's business; the built-in pack, which the
    // file records without a version, merges nothing.
    const auto builtIn = getLessonPackMasterFile (getProgramResourcesFolder(), "Brimvale");
    const auto builtInRoot = juce::parseXML (builtIn);
    ASSERT_TRUE (builtInRoot != nullptr && builtInRoot->hasAttribute ("version"));
    EXPECT_FALSE (profile->hasNewerLessonPackVersion (builtIn));
    master->setAttribute ("name", "Not Merged");
    master->setAttribute ("version", 200);
    ASSERT_TRUE (master->writeTo (masterFile));
    EXPECT_FALSE (profile->hasNewerLessonPackVersion (masterFile));
    EXPECT_FALSE (profile->hasNewerLessonPackVersion (tree.getChildFile ("absent.xml")));
}

TEST_F (LessonPackUpdateTest, ALessonIsDroppedOnlyWhenTheInstalledMasterFileNoLongerListsIt)
{
    ASSERT_TRUE (makeLowEnd101 (tree));
    const auto unreadable = tree.getChildFile ("Broken.xml");
    ASSERT_TRUE (unreadable.replaceWithText ("<master name=\"Low End\""));

    struct Case { juce::File master; const char* lesson; bool dropped; };
    const Case cases[] = {
        { masterFile,                         "Low End Quiz",         true },
        { masterFile,                         "Sub Bass",             false },
        { masterFile,                         "Bass Final Challenge", false },
        { tree.getChildFile ("Absent.xml"),   "Low End Quiz",         false },
        { unreadable,                         "Low End Quiz",         false },
        { juce::File(),                       "Low End Quiz",         false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isLessonDroppedFromPack (c.master, c.lesson), c.dropped) << c.master.getFileName() << ": " << c.lesson;
}

// Low End 101 dropped "Low End Quiz", which the student passed with 2 stars. The quiz keeps its
// place and stars in the outline, but Low End's course no longer counts it (its lessons, the lessons
// passed, the stars of the quiz's level) nor chooses it as the next lesson, however the course moves
// on; a dropped last lesson does not end the section. A pack not installed has dropped nothing.
TEST_F (LessonPackUpdateTest, ADroppedLessonKeepsItsStarsButIsNeitherCountedNorOffered)
{
    const juce::String levelTwo { "2. Shaping Brightness" };
    ASSERT_NO_FATAL_FAILURE (giveProgressInLowEnd100());
    ASSERT_TRUE (makeLowEnd101 (tree));
    profile->setLessonPackMasterFiles ([this] (const juce::String& pack) { return getLessonPackMasterFile (tree, pack); });
    ASSERT_EQ (profile->addLessonPack (masterFile), "continue");
    profile->setCurrentLessonPack ("Low End");
    profile->updateLessonsPassed();

    const auto& section = *profile->getMaster()->getChildByName ("section");
    EXPECT_EQ (section.getIntAttribute ("totalLessons"), 14) << "16 lessons: Final Challenge is Brimvale's alone";
    EXPECT_EQ (section.getIntAttribute ("lessonsPassed"), 2);
    EXPECT_EQ (level (1).getIntAttribute ("score"), 0);
    EXPECT_EQ (level (1).getIntAttribute ("totalStars"), 9) << "Cutoff and Resonance, The Filter Envelope, Quiz 2";
    ASSERT_NE (findLesson ("Low End Quiz"), nullptr);
    EXPECT_EQ (findLesson ("Low End Quiz")->getIntAttribute ("score"), 2);

    // From the lesson before it: the next lesson, the one finishing unlocks, the one moved on to.
    profile->setCurrentLevelAndLesson (levelTwo, "Quiz 2");
    EXPECT_FALSE (profile->isCurrentLessonDropped());
    ASSERT_NE (profile->findNextLesson(), nullptr);
    EXPECT_EQ (profile->findNextLesson()->getStringAttribute ("name"), "On Your Own 2");
    EXPECT_EQ (profile->markLessonFinished(), "On Your Own 2");
    profile->advanceToNextLesson();
    EXPECT_EQ (profile->getCurrentLesson(), "On Your Own 2");

    // The first unfinished lesson, with every lesson before the quiz finished and none from it on.
    bool beforeTheQuiz = true;
    for (auto* eachLevel : getLevels (section))
        for (auto* lesson : getLessons (*eachLevel))
        {
            beforeTheQuiz = beforeTheQuiz && lesson->getStringAttribute ("name") != "Low End Quiz";
            lesson->setAttribute ("finished", beforeTheQuiz ? "true" : "false");
        }
    profile->goToFirstUnfinishedLesson();
    EXPECT_EQ (profile->getCurrentLesson(), "On Your Own 2");

    // GO on its row makes it current: it is told apart from the lessons of the course.
    profile->setCurrentLevelAndLesson (levelTwo, "Low End Quiz");
    EXPECT_TRUE (profile->isCurrentLessonDropped());

    // A version that also drops the section's last lesson: Quiz 3 ends Low End's course.
    EXPECT_FALSE (profile->isLastLessonOfSection ("Quiz 3"));
    auto master = juce::parseXML (masterFile);
    ASSERT_NE (master, nullptr);
    auto* levelThree = master->getChildByAttribute ("id", "300");
    ASSERT_NE (levelThree, nullptr);
    levelThree->deleteAllChildElements();
    ASSERT_TRUE (master->writeTo (masterFile));
    EXPECT_TRUE (profile->isLastLessonOfSection ("Quiz 3"));

    // Low End no longer installed: every lesson of it counts again.
    ASSERT_TRUE (masterFile.deleteFile());
    profile->updateTotalLessons ("Low End");
    EXPECT_EQ (section.getIntAttribute ("totalLessons"), 15);
    EXPECT_FALSE (profile->isCurrentLessonDropped());
}
