/*
 * Exercises UserProfile's lesson cursor and progress bookkeeping over the walk.syn fixture. Its
 * one section holds level "1. One" with A, B and C and level "2. Two" with D and E, and B belongs
 * to pack X alone. Each test loads the fixture into the shared profile and moves the cursor with
 * setCurrentLevelAndLesson or the walking methods. It then checks the globals
 * gCurrentLevelElement, gCurrentLessonElement and gCurrentSectionElement, the file read back from
 * disk, and the refresh and rebuild counts of the table of contents. Which lessons make up the
 * course depends on the pack stored in "currentSection" and, where a master-file lookup is set, on
 * the lessons that pack's installed master still lists.
 */
#include "users/UserTestSupport.h"

namespace
{
juce::String currentLessonName()
{
    return gCurrentLessonElement != nullptr ? gCurrentLessonElement->getStringAttribute ("name") : juce::String ("<none>");
}

// The same for the level cursor.
juce::String currentLevelName()
{
    return gCurrentLevelElement != nullptr ? gCurrentLevelElement->getStringAttribute ("name") : juce::String ("<none>");
}

// Searches every section, level and lesson of the outline and returns null when no lesson has the
// name. The found == nullptr guard keeps the first match in document order.
juce::XmlElement* lessonNamed (const UserProfile& profile, const juce::String& name)
{
    juce::XmlElement* found = nullptr;

    for (auto* section : profile.getMaster()->getChildIterator())
        for (auto* level : section->getChildIterator())
            for (auto* lesson : level->getChildIterator())
                if (found == nullptr && lesson->getStringAttribute ("name") == name)
                    found = lesson;

    return found;
}
} // namespace

// Each test gets its own copy of walk.syn, loaded into the profile. Every save the profile makes
// is written to that copy, which readBack then reads.
class LessonProgressTest : public UserFileTest
{
protected:
    void SetUp() override
    {
        UserFileTest::SetUp();
        walkFile = copyFixture ("walk.syn");
        ASSERT_TRUE (loadFile (*profile, walkFile));
    }

    // setCurrentLevelAndLesson falls back to a first level or lesson on unknown names rather than
    // failing. This asserts that the cursor really landed on the requested lesson.
    void goTo (const juce::String& level, const juce::String& lesson)
    {
        profile->setCurrentLevelAndLesson (level, lesson);
        ASSERT_EQ (currentLessonName(), lesson);
    }

    juce::File walkFile;
};

TEST_F (LessonProgressTest, PackMembershipDecidesTheNextLesson)
{
    // The lesson after A depends on the current pack. Under Brimvale or the empty pack, B is
    // skipped and C follows; under X, B follows.
    struct Case { const char* pack; const char* next; };

    // B carries "integration" and belongs to pack X only.
    for (const auto& c : { Case { "Brimvale", "C" }, Case { "X", "B" }, Case { "", "C" } })
    {
        profile->getProps()->setAttribute ("currentSection", c.pack);
        goTo ("1. One", "A");
        auto* next = profile->findNextLesson();
        ASSERT_NE (next, nullptr) << c.pack;
        EXPECT_EQ (next->getStringAttribute ("name"), c.next) << c.pack;
    }

    // A lesson carrying "integration" and no pack matches only the empty pack name. A lesson with
    // neither attribute matches any pack.
    juce::XmlElement noPack ("lesson");
    noPack.setAttribute ("integration", "");
    EXPECT_FALSE (UserProfile::lessonBelongsToPack (noPack, "Brimvale"));
    EXPECT_TRUE (UserProfile::lessonBelongsToPack (noPack, ""));
    EXPECT_TRUE (UserProfile::lessonBelongsToPack (juce::XmlElement ("lesson"), "Anything"));
}

TEST_F (LessonProgressTest, AdvancingWalksAcrossLevelsAndStopsAtTheSectionEnd)
{
    goTo ("1. One", "A");

    // Each advance moves the cursors, saves the file and refreshes the table of contents once, so
    // the three advances below bring the refresh count to 3.
    profile->advanceToNextLesson();
    EXPECT_EQ (currentLessonName(), "C");

    profile->advanceToNextLesson();
    EXPECT_EQ (currentLevelName(), "2. Two");
    EXPECT_EQ (currentLessonName(), "D");
    EXPECT_EQ (profile->getCurrentLevelNumber(), 2);
    EXPECT_EQ (profile->getCurrentLessonPath(), "L2/D/");

    // The advance reached disk too, as the currentLevel and currentLesson attributes of the root.
    auto saved = readBack (walkFile);
    EXPECT_EQ (saved->getStringAttribute ("currentLevel"), "2. Two");
    EXPECT_EQ (saved->getStringAttribute ("currentLesson"), "D");

    profile->advanceToNextLesson();
    EXPECT_EQ (currentLessonName(), "E");
    // E is the section's last lesson and D is not.
    EXPECT_TRUE (profile->isLastLessonOfSection ("E"));
    EXPECT_FALSE (profile->isLastLessonOfSection ("D"));
    EXPECT_EQ (tableOfContents.refreshes, 3);

    // Past the course's last lesson comes the first it has left to finish (B is pack X's).
    profile->advanceToNextLesson();
    // A is unfinished in the fixture, so passing E wraps back to it. The move back to level 1 is
    // saved and refreshes once more.
    EXPECT_EQ (currentLessonName(), "A");
    EXPECT_EQ (profile->getCurrentLevelNumber(), 1);
    EXPECT_EQ (readBack (walkFile)->getStringAttribute ("currentLesson"), "A");
    EXPECT_EQ (tableOfContents.refreshes, 4);

    // With nothing else left the student stays at the course's end.
    for (const auto* name : { "A", "C", "D" })
        lessonNamed (*profile, name)->setAttribute ("finished", "true");
    // With A, C and D finished and B outside the course, only E itself is left. The advance keeps
    // the cursors on E and does not refresh, so the count stays 4.
    goTo ("2. Two", "E");
    profile->advanceToNextLesson();
    EXPECT_EQ (currentLessonName(), "E");
    EXPECT_EQ (profile->getCurrentLevelNumber(), 2);
    EXPECT_EQ (tableOfContents.refreshes, 4);
}

TEST_F (LessonProgressTest, UnknownStoredNamesFallBackToTheFirstLevelAndLesson)
{
    // An unknown level falls back to the first level. The lesson is then looked up in that level
    // only, so D, which lives in level 2, falls back to A.
    profile->setCurrentLevelAndLesson ("No such level", "D");
    EXPECT_EQ (currentLevelName(), "1. One");
    EXPECT_EQ (currentLessonName(), "A") << "D is not in the first level";
    EXPECT_EQ (profile->getCurrentLevelNumber(), 1);

    // A known level with an unknown lesson keeps the level and takes its first lesson.
    profile->setCurrentLevelAndLesson ("2. Two", "No such lesson");
    EXPECT_EQ (currentLevelName(), "2. Two");
    EXPECT_EQ (currentLessonName(), "D");
}

TEST_F (LessonProgressTest, FinishingUnlocksTheSuccessorEvenInTheNextLevel)
{
    // markLessonFinished returns the name of the lesson it unlocks, here D in the next level.
    goTo ("1. One", "C");
    EXPECT_EQ (profile->markLessonFinished(), "D");
    EXPECT_EQ (currentLessonName(), "C") << "finishing does not move the cursors";

    auto saved = readBack (walkFile);
    // On disk, D (level 2's first lesson) now carries ul="true", and C (child 2 of level 1)
    // carries finished="true".
    auto* level2 = saved->getChildByName ("master")->getChildElement (0)->getChildElement (1);
    EXPECT_EQ (level2->getChildElement (0)->getStringAttribute ("ul"), "true");
    EXPECT_EQ (saved->getChildByName ("master")->getChildElement (0)->getChildElement (0)
                    ->getChildElement (2)->getStringAttribute ("finished"), "true");
    EXPECT_TRUE (profile->isCurrentLessonFinished());

    goTo ("1. One", "A");
    // From A the unlocked successor is C, because B is outside the Brimvale course.
    EXPECT_EQ (profile->markLessonFinished(), "C");

    goTo ("2. Two", "E");
    // E has no successor, so the empty string comes back, yet E is still marked finished on disk.
    EXPECT_EQ (profile->markLessonFinished(), "");
    EXPECT_EQ (readBack (walkFile)->getChildByName ("master")->getChildElement (0)->getChildElement (1)
                   ->getChildElement (1)->getStringAttribute ("finished"), "true");
}

TEST_F (LessonProgressTest, ScoresOnlyRiseAndTheTotalsFollow)
{
    goTo ("1. One", "A");
    // Each setScore call rebuilds the table of contents, so this first call brings the count to 1.
    profile->setScore (1);
    EXPECT_EQ (tableOfContents.rebuilds, 1);

    goTo ("1. One", "C");
    gCurrentLessonElement->setAttribute ("finished", "1");
    // The scores are summed upward: A's 1 plus C's 3 gives 4 for level 1 and 4 for the section.
    profile->setScore (3);

    auto* section = gCurrentSectionElement;
    EXPECT_EQ (section->getChildElement (0)->getStringAttribute ("score"), "4");
    EXPECT_EQ (section->getStringAttribute ("score"), "4");
    // "1" reads as finished when passed lessons are counted ...
    EXPECT_EQ (section->getStringAttribute ("lessonsPassed"), "1");
    EXPECT_EQ (profile->getMaster()->getStringAttribute ("lessonsPassed"), "1");
    // ... but the current lesson counts as finished only with the exact text.
    EXPECT_FALSE (profile->isCurrentLessonFinished());

    const auto before = walkFile.loadFileAsString();
    // A lower score keeps the stored 3 and leaves the file untouched, but the call still rebuilds,
    // taking the count from 2 to 3.
    profile->setScore (2);
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("score"), "3");
    EXPECT_EQ (walkFile.loadFileAsString(), before) << "a lower score writes nothing";
    EXPECT_EQ (tableOfContents.rebuilds, 3) << "but the table of contents is still rebuilt";

    // Lessons of another pack are not summed.
    lessonNamed (*profile, "B")->setAttribute ("score", 3);
    // B is pack X's, so its 3 stars stay out of the Brimvale totals and the section score stays at
    // 4.
    profile->updateLessonsPassed();
    EXPECT_EQ (section->getStringAttribute ("score"), "4");

    // totalLessons counts the lessons of the named pack: 4 for Brimvale (A, C, D, E) and 5 for X,
    // which adds B.
    profile->updateTotalLessons ("Brimvale");
    EXPECT_EQ (section->getStringAttribute ("totalLessons"), "4");
    profile->updateTotalLessons ("X");
    EXPECT_EQ (section->getStringAttribute ("totalLessons"), "5");
}

TEST_F (LessonProgressTest, FirstUnfinishedLessonSkipsLessonsWithoutTheFlag)
{
    lessonNamed (*profile, "A")->setAttribute ("finished", "true");
    lessonNamed (*profile, "C")->removeAttribute ("finished");
    goTo ("1. One", "A");

    // C has no "finished" attribute and is passed over like a finished lesson. The first
    // unfinished lesson is therefore D in level 2, and the move is saved.
    profile->goToFirstUnfinishedLesson();
    EXPECT_EQ (currentLevelName(), "2. Two");
    EXPECT_EQ (currentLessonName(), "D");
    EXPECT_EQ (readBack (walkFile)->getStringAttribute ("currentLesson"), "D");

    for (auto* name : { "B", "D", "E" })
        lessonNamed (*profile, name)->setAttribute ("finished", "true");

    // With every lesson finished, the walk stops at the section's last lesson, E, and sets the
    // section's "finished" to "true".
    profile->goToFirstUnfinishedLesson();
    EXPECT_EQ (currentLessonName(), "E");
    EXPECT_EQ (gCurrentSectionElement->getStringAttribute ("finished"), "true");
}

// The course is the current pack's: it is finished once the pack holds no lesson left to finish, as
// the walk to the first unfinished lesson finds. The section's own "finished" says nothing of it (the
// packs that share the section share it), nor does a lesson of another pack, one an update of its
// pack dropped, or one without the flag.
TEST_F (LessonProgressTest, TheCourseIsFinishedOnceItsPackHoldsNoLessonLeftToFinish)
{
    // pack becomes "currentSection". packXDropsB makes the master lookup return a master for X
    // that no longer lists B, so B counts as dropped.
    struct Case
    {
        const char* pack;
        const char* unfinished;  // the one lesson left with "finished"="false"
        bool packXDropsB;
        bool courseFinished;
    };
    const Case cases[] = {
        { "Brimvale", "", false, true },
        { "Brimvale", "E", false, false },
        { "Brimvale", "B", false, true },   // B is X's alone
        { "X", "B", false, false },
        { "X", "B", true, true },           // X's update dropped B
        { "X", "A", true, false },
    };

    // X's master holds only "Another". In any case without packXDropsB the lookup returns an empty
    // File: no installed master, so nothing is dropped.
    const auto xMaster = writeFile ("X/Master.xml", "<master name=\"X\" trueLessonPack=\"Brimvale\"><level id=\"100\">"
                                                    "<lesson name=\"Another\" id=\"150\"/></level></master>");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pack) + ", unfinished \"" + c.unfinished + "\""
                      + (c.packXDropsB ? ", B dropped" : ""));
        profile->setLessonPackMasterFiles ([&c, xMaster] (const juce::String& pack) {
            return c.packXDropsB && pack == "X" ? xMaster : juce::File();
        });
        profile->getProps()->setAttribute ("currentSection", c.pack);

        for (auto* name : { "A", "B", "C", "D", "E" })
            lessonNamed (*profile, name)->setAttribute ("finished",
                                                        juce::String (name) == c.unfinished ? "false" : "true");
        // C is left without the flag in every case, and such a lesson never keeps the course open.
        lessonNamed (*profile, "C")->removeAttribute ("finished");
        // The section flag is set to the opposite of the expected result, so the expectation shows
        // that isCourseFinished ignores it.
        gCurrentSectionElement->setAttribute ("finished", c.courseFinished ? "false" : "true");

        EXPECT_EQ (profile->isCourseFinished(), c.courseFinished);

        goTo ("1. One", "A");
        // The walk agrees with isCourseFinished: a finished course ends at E, and otherwise the
        // one lesson left unfinished becomes current.
        profile->goToFirstUnfinishedLesson();
        EXPECT_EQ (currentLessonName(), c.courseFinished ? "E" : c.unfinished) << "the lesson the home screen offers";
    }
}

TEST_F (LessonProgressTest, TheProgressSlotHoldsOneRecord)
{
    goTo ("1. One", "C");
    EXPECT_FALSE (profile->hasLessonProgress());

    for (int count = 1; count <= 2; ++count)
    {
        auto progress = std::make_unique<juce::XmlElement> ("progress");
        progress->setAttribute ("presetCount", count);
        // Each save replaces the previous record instead of adding one. After two saves, C
        // therefore holds one child, with presetCount 2.
        profile->saveLessonProgress (std::move (progress));
    }

    const auto saved = readBack (walkFile);
    // Child 2 of level 1 is C, the current lesson.
    auto* lesson = saved->getChildByName ("master")->getChildElement (0)->getChildElement (0)->getChildElement (2);
    ASSERT_EQ (lesson->getNumChildElements(), 1);
    EXPECT_EQ (lesson->getChildElement (0)->getStringAttribute ("presetCount"), "2");
    EXPECT_TRUE (profile->hasLessonProgress());

    // Clearing removes the record and writes the file, as the read-back shows.
    profile->clearLessonProgress();
    EXPECT_FALSE (profile->hasLessonProgress());
    EXPECT_EQ (readBack (walkFile)->getChildByName ("master")->getChildElement (0)->getChildElement (0)
                   ->getChildElement (2)->getNumChildElements(), 0);
}

TEST_F (LessonProgressTest, CurrentLessonQueries)
{
    goTo ("2. Two", "E");
    // Before the attributes below are set, E reads as a task of the Brimvale pack.
    EXPECT_EQ (getCurrentLessonType(), "task");
    EXPECT_EQ (profile->getCurrentLessonLessonPack(), "Brimvale");
    EXPECT_FALSE (profile->isHelpVideoPlayerLesson());

    // useHelpVideoPlayer="true" makes E a help-video lesson, and "lessonPack" changes the pack it
    // reports.
    gCurrentLessonElement->setAttribute ("useHelpVideoPlayer", "true");
    gCurrentLessonElement->setAttribute ("lessonPack", "Frostline");
    EXPECT_TRUE (profile->isHelpVideoPlayerLesson());
    EXPECT_EQ (profile->getCurrentLessonLessonPack(), "Frostline");

    unlockCurrentLesson();
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("ul"), "true");
}

TEST_F (LessonProgressTest, GoToLessonPicksTheFirstLevelThatHoldsIt)
{
    // Renaming E to A leaves a lesson named A in each level.
    lessonNamed (*profile, "E")->setAttribute ("name", "A");
    goTo ("2. Two", "D");

    // goToLesson takes the first level in order that holds the name, so the cursor moves from
    // level 2 to level 1.
    profile->goToLesson ("A");
    EXPECT_EQ (currentLevelName(), "1. One");
    EXPECT_EQ (currentLessonName(), "A");

    // An unknown name leaves the cursor where it was and reports a problem whose title names the
    // lesson.
    profile->goToLesson ("Nowhere");
    EXPECT_EQ (currentLessonName(), "A");
    EXPECT_EQ (problems.titles, juce::StringArray ("Level for Nowhere not found"));
}
