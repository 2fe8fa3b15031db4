#include "gui/ScreenKind.h"
#include "lessons/HomeComponent.h"
#include "lessons/LessonFinishComponent.h"
#include "lessons/LessonTestSupport.h"
#include "lessons/QuizFinishComponent.h"
#include "platform/XmlReader.h"
#include "shared/ResourcePaths.h"
#include "support/LowEndPack.h"
#include "support/PackRecord.h"
#include "synthpanel/LessonPackBox.h"
#include "users/CourseOutline.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileMigration.h"
#include "users/UserFileXml.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

/*  The end of a course as a student reaches it in the real shell: the last
    lesson of the pack the student is in, finished on its real screen from the
    home screen's start key, and the home screen after it. The course is the
    pack's: its last lesson is the one after which the profile's next-lesson
    rule finds none, whatever lessons of other packs follow it in the outline.
*/

namespace
{
juce::Component* findChild (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

juce::String labelText (juce::Component& parent, const juce::String& name)
{
    auto* label = dynamic_cast<juce::Label*> (findChild (parent, name));
    return label != nullptr ? label->getText() : "<no " + name + ">";
}

bool isShown (juce::Component& parent, const juce::String& name)
{
    auto* child = findChild (parent, name);
    return child != nullptr && child->isVisible();
}

/** The home screen as the student reads it: the caption over the lesson, the lesson (or the
    course's end), the counter, whether the start key shows, and the header's guide line. */
juce::String describeHome (TopComponent& top)
{
    auto* home = dynamic_cast<HomeComponent*> (top.getCurrentModule());
    if (home == nullptr || ! top.isScreenShown())
        return "no home screen";

    return juce::StringArray { labelText (*home, "nextLessonLabel"), labelText (*home, "lessonNameLabel"),
                               labelText (*home, "lessonCountLabel"),
                               isShown (*home, "startLessonButton") ? "START LESSON" : "no start key",
                               top.getGuideText() }
        .joinIntoString (" | ");
}

/** A finish panel as the student reads it: its comment and the keys it shows. */
juce::String describeFinishPanel (FinishComponent& panel)
{
    juce::StringArray keys;
    for (auto* name : { "nextLessonButton", "tryAgainButton", "exitButton" })
        if (isShown (panel, name))
            keys.add (name);
    return labelText (panel, "commentLabel") + " | " + keys.joinIntoString (", ");
}

/** Clicks the home screen's start key, as the student does, and waits until the screen of the
    lesson it offers is shown. */
bool startLessonFromHome (TopComponent& top, int kind)
{
    auto* home = dynamic_cast<HomeComponent*> (top.getCurrentModule());
    auto* start = home != nullptr ? dynamic_cast<juce::Button*> (findChild (*home, "startLessonButton")) : nullptr;
    if (start == nullptr || ! start->isVisible())
        return false;

    LessonScreenDriver::click (start);
    return pumpMessagesUntil ([&] {
        return top.getModuleKind() == kind && top.isScreenShown() && top.getCurrentModule() != nullptr
            && top.getCurrentModule()->isVisible();
    }, 20000);
}

/** Clicks the finish panel's exit key and waits for the home screen. */
bool exitToHome (LessonsShell& lessons, FinishComponent& panel)
{
    LessonScreenDriver::click (dynamic_cast<juce::Button*> (findChild (panel, "exitButton")));
    return pumpMessagesUntil ([&] { return lessons.top().getModuleKind() == ScreenKind::home; })
        && lessons.shell.waitForHome();
}

const juce::String kStartGuide = "Click the \"Start Lesson\" button to begin.";
const juce::String kCourseFinished = "COURSE FINISHED | Congrats! You've finished. Now go forth and program...";

juce::String finishedGuide (const juce::String& pack)
{
    return "You have finished every lesson of " + pack + ". Any of them can be played again.";
}
} // namespace

// The course's last lesson is a challenge. Passed, its finish panel says the course is at its end and
// offers no next lesson, and the home screen after it says the course is finished, with no start key
// and a guide line that names the pack. Failed, the panel asks for a star to pass the last lesson,
// and the home screen offers it again.
TEST (CourseEndJack, TheLastChallengeOfTheCourseEndsItAndTheHomeScreenSaysSo)
{
    struct Case
    {
        bool right;
        juce::String panel;
        juce::String homeAfter;
    };
    const juce::String homeBefore = "NEXT LESSON: | Three Patches | 6/7 | START LESSON | " + kStartGuide;
    const Case cases[] = {
        { true, "CONGRATS! YOU HAVE REACHED THE END OF THE COURSE! | tryAgainButton, exitButton",
          kCourseFinished + " | 7/7 | no start key | " + finishedGuide ("Brimvale") },
        { false, "SORRY. YOU NEED TO AVERAGE AT LEAST 1 STAR TO PASS THE LAST LESSON OF THE COURSE. \nTRY AGAIN. | "
                 "tryAgainButton, exitButton",
          homeBefore },
    };

    // Every other lesson passed, and "Three Patches" moved to the end of the course.
    const auto lastLessonLeft = [] (juce::XmlElement& props) {
        auto* level = props.getChildByName ("master")->getChildByName ("section")->getChildByName ("level");
        auto* last = findLessonElement (props, LessonPackFixture::threePatches);
        level->removeChildElement (last, false);
        level->addChildElement (last);
        for (auto* lesson : getLessons (*level))
            lesson->setAttribute ("finished", lesson == last ? "false" : "true");
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.right ? "passed" : "failed");
        LessonShell shell;
        ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, lastLessonLeft));
        EXPECT_EQ (describeHome (shell.top()), homeBefore);

        ASSERT_TRUE (startLessonFromHome (shell.top(), ScreenKind::lesson));
        ASSERT_TRUE (shell.showChallengeView());
        ASSERT_TRUE (shell.playToTheEnd (c.right));
        auto* panel = shell.lesson()->getFinishPanel();
        EXPECT_EQ (describeFinishPanel (*panel), c.panel);
        if (c.right)
        {
            EXPECT_TRUE (saveScreenshot (shell.top(), "course_end_challenge").existsAsFile());
        }

        LessonScreenDriver::click (dynamic_cast<juce::Button*> (findChild (*panel, "exitButton")));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().getModuleKind() == ScreenKind::home; }));
        ASSERT_TRUE (shell.shell.waitForHome());
        EXPECT_EQ (describeHome (shell.top()), c.homeAfter);
        if (c.right)
        {
            EXPECT_TRUE (saveScreenshot (shell.top(), "course_end_home").existsAsFile());
        }
        EXPECT_TRUE (shell.shell.script->alertTitles.isEmpty()) << shell.shell.script->alertTitles.joinIntoString (" | ");
    }
}

// The course's last lesson is a quiz, followed in its level by a lesson of another pack. A quiz
// always passes its lesson: with stars or without, its finish panel says the course is at its end,
// offers no next lesson (not even the small key of a quiz without stars), and the home screen says
// the course is finished.
TEST (CourseEndJack, TheLastQuizOfTheCourseEndsItWithStarsOrWithout)
{
    struct Case
    {
        const char* name;
        std::vector<int> letters;  // the answers clicked, a = 0
        int stars;
        juce::String panel;
    };
    const Case cases[] = {
        { "every answer right", { 1, 0, 0 }, 3,
          "GREAT JOB! YOU HAVE REACHED THE END OF THE COURSE! | tryAgainButton, exitButton" },
        { "every answer wrong, twice", { 2, 2, 1, 2, 2, 1 }, 0,
          "YOU HAVE REACHED THE END OF THE COURSE, \nBUT YOU SHOULD TRY TO SCORE AT LEAST ONE STAR. | "
          "tryAgainButton, exitButton" },
    };

    // The first level's challenges passed; the second level gone, so the quiz ends the course and
    // only "Deep Bass", a lesson of another pack, follows it.
    const auto quizLastLeft = [] (juce::XmlElement& props) {
        auto* section = props.getChildByName ("master")->getChildByName ("section");
        section->removeChildElement (getLevels (*section)[1], true);
        section->setAttribute ("totalLessons", 3);
        for (auto* name : { "Saw Waves", "Square Waves" })
        {
            findLessonElement (props, name)->setAttribute ("finished", "true");
            findLessonElement (props, name)->deleteAllChildElements();
        }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LessonsShell lessons;
        lessons.writeQuizPack (getFixturesFolder().getChildFile ("lessons/quiz/wave-quiz.xml").loadFileAsString());
        ASSERT_TRUE (lessons.start ("sidebar-user.syn", {}, quizLastLeft));
        auto& top = lessons.top();
        EXPECT_EQ (describeHome (top), "NEXT LESSON: | Wave Quiz | 2/3 | START LESSON | " + kStartGuide);

        ASSERT_TRUE (startLessonFromHome (top, ScreenKind::quiz));
        auto* quiz = dynamic_cast<QuizComponent*> (top.getCurrentModule());
        ASSERT_NE (quiz, nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getStatusText() == "Question 1 of 3"; }));
        for (const int letter : c.letters)
        {
            quiz->getLetterButton (letter).triggerClick();
            quiz->getNextButton().triggerClick();
        }
        ASSERT_TRUE (pumpMessagesUntil ([&] { return quiz->isFinished(); }));

        auto& panel = quiz->getFinishPanel();
        EXPECT_EQ (panel.getStars(), c.stars);
        EXPECT_EQ (describeFinishPanel (panel), c.panel);
        EXPECT_FALSE (panel.getNextLessonButton().isVisible());

        ASSERT_TRUE (exitToHome (lessons, panel));
        EXPECT_EQ (describeHome (top), kCourseFinished + " | 3/3 | no start key | " + finishedGuide ("Brimvale"));
    }
}

namespace
{
/** A student of Brimvale with Low End merged in: every lesson of both packs passed but Brimvale's
    "Final Challenge" and Low End's "Bass Final Challenge", the last lesson of each course; Low End
    is the pack open. */
juce::File writeStudentBeforeBothFinalChallenges (ShellFixture& shell, const juce::File& resources)
{
    const auto file = shell.writeUserFile ("Ada", true);
    auto props = juce::parseXML (file);
    auto outline = readXmlFileLoggingErrors (getLessonPackMasterFile (resources, kBuiltInLessonPackName),
                                             kMaximumUserFileBytes);
    const auto lowEnd = readXmlFileLoggingErrors (getLessonPackMasterFile (resources, "Low End"), kMaximumUserFileBytes);
    if (props == nullptr || outline == nullptr || lowEnd == nullptr
        || mergeAddOnLessons (*outline, *lowEnd) != LessonPackResult::proceed)
        return {};

    props->replaceChildElement (props->getChildByName ("master"), outline.release());
    auto* record = props->getChildByName ("loadedPacks")->createNewChildElement ("pack");
    record->setAttribute ("name", "Low End");
    record->setAttribute ("version", getLessonPackVersion (*lowEnd));
    auto* updates = props->createNewChildElement ("updates");
    for (int step = 0; step < kMigrationStepCount; ++step)
        updates->createNewChildElement ("update")->setAttribute ("updateID", step);

    for (auto* section : getSections (*props->getChildByName ("master")))
        for (auto* level : getLevels (*section))
            for (auto* lesson : getLessons (*level))
            {
                const auto name = lesson->getStringAttribute ("name");
                const bool left = name == "Final Challenge" || name == "Bass Final Challenge";
                lesson->setAttribute ("ul", "true");
                lesson->setAttribute ("finished", left ? "false" : "true");
                lesson->setAttribute ("score", left || lesson->getStringAttribute ("type") == "task" ? 0 : 3);
            }

    props->setAttribute ("currentSection", "Low End");
    props->setAttribute ("currentLevel", "3. Movement and Space");
    props->setAttribute ("currentLesson", "Bass Final Challenge");
    return props->writeTo (file) ? file : juce::File();
}
} // namespace

// An add-on pack's course ends with its own last lesson. The student of Low End passes "Bass Final
// Challenge", which stands in Low End's course for Brimvale's "Final Challenge": the panel says the
// course is at its end and offers no next lesson, and home says Low End is finished. Brimvale's
// course, which shares the section, is not: in its view the home screen offers its "Final Challenge".
TEST (CourseEndJack, AnAddOnPacksCourseEndsWithItsOwnLastLesson)
{
    LessonsShell lessons;
    ASSERT_TRUE (getProgramResourcesFolder().getChildFile ("Challenges/Brimvale")
                     .copyDirectoryTo (lessons.resources.getChildFile ("Challenges/Brimvale")));
    ASSERT_TRUE (copyLowEndTree (lessons.resources));
    ASSERT_TRUE (recordPackInstalled (lessons.resources, *readLowEndEntry()));
    lessons.userFile = writeStudentBeforeBothFinalChallenges (lessons.shell, lessons.resources);
    ASSERT_TRUE (lessons.userFile.existsAsFile());
    lessons.shell.writeSettings (lessons.userFile, true);
    lessons.shell.start();
    gResourcesPath = lessons.resources.getFullPathName() + gPathSeparator;
    ASSERT_TRUE (lessons.shell.waitForHome() && lessons.shell.waitForAudioOutput());
    auto& top = lessons.top();
    ASSERT_EQ (top.getUserProfile().getCurrentLessonPack(), "Low End");
    EXPECT_EQ (describeHome (top), "NEXT LESSON: | Bass Final Challenge | 13/14 | START LESSON | " + kStartGuide);

    ASSERT_TRUE (startLessonFromHome (top, ScreenKind::lesson));
    LessonScreenDriver screen (top);
    ASSERT_TRUE (screen.showChallengeView());
    ASSERT_TRUE (screen.playToTheEnd (true));
    auto* panel = screen.lesson()->getFinishPanel();
    EXPECT_EQ (describeFinishPanel (*panel), "CONGRATS! YOU HAVE REACHED THE END OF THE COURSE! | tryAgainButton, exitButton");

    ASSERT_TRUE (exitToHome (lessons, *panel));
    EXPECT_EQ (describeHome (top), kCourseFinished + " | 14/14 | no start key | " + finishedGuide ("Low End"));

    // The pack box, as the student's pick in its menu: Brimvale's course is not finished.
    auto* box = top.getLessonPackBox();
    ASSERT_NE (box, nullptr);
    box->handleMenuChoice (box->getPackNames().indexOf (kBuiltInLessonPackName) + 1);
    ASSERT_TRUE (lessons.shell.waitForHome());
    ASSERT_EQ (top.getUserProfile().getCurrentLessonPack(), kBuiltInLessonPackName);
    // Low End's lessons that replace none belong to Brimvale's course too.
    EXPECT_EQ (describeHome (top), "NEXT LESSON: | Final Challenge | 13/14 | START LESSON | " + kStartGuide);
    EXPECT_TRUE (lessons.shell.script->alertTitles.isEmpty()) << lessons.shell.script->alertTitles.joinIntoString (" | ");
}

namespace
{
/** A student of Low End 100 who has passed every lesson of both packs, on the pack `currentPack`,
    at the course's last lesson of that pack. */
juce::File writeStudentWhoFinishedBothCourses (LessonsShell& lessons, const juce::String& currentPack)
{
    const auto file = writeStudentBeforeBothFinalChallenges (lessons.shell, lessons.resources);
    auto props = juce::parseXML (file);
    if (props == nullptr)
        return {};
    for (auto* name : { "Final Challenge", "Bass Final Challenge" })
    {
        findLessonElement (*props, name)->setAttribute ("finished", "true");
        findLessonElement (*props, name)->setAttribute ("score", 3);
    }
    props->setAttribute ("currentSection", currentPack);
    props->setAttribute ("currentLesson", currentPack == "Low End" ? "Bass Final Challenge" : "Final Challenge");
    return props->writeTo (file) ? file : juce::File();
}

/** Starts the shell on the lessons' own Resources folder, which holds Brimvale and Low End, at the
    home screen with an audio output. */
bool startWithLowEnd (LessonsShell& lessons, const juce::File& userFile)
{
    lessons.userFile = userFile;
    if (! userFile.existsAsFile())
        return false;
    lessons.shell.writeSettings (userFile, true);
    lessons.shell.start();
    gResourcesPath = lessons.resources.getFullPathName() + gPathSeparator;
    return lessons.shell.waitForHome() && lessons.shell.waitForAudioOutput();
}

bool layOutBrimvaleAndLowEnd (LessonsShell& lessons)
{
    return getProgramResourcesFolder().getChildFile ("Challenges/Brimvale")
               .copyDirectoryTo (lessons.resources.getChildFile ("Challenges/Brimvale"))
        && copyLowEndTree (lessons.resources) && recordPackInstalled (lessons.resources, *readLowEndEntry());
}
} // namespace

// An update that adds a lesson earlier in the course ("Sub Bass", after "Bass Waves") to a student
// who had finished Low End: home offers the new lesson; the student replays the course's last lesson
// from the table of contents and passes it, and the panel does not say the course is at its end, for
// it is not: it offers the next lesson, which, like EXIT, leads to the lesson left to finish.
TEST (CourseEndJack, ALessonAnUpdateAddsEarlierKeepsTheCoursesLastLessonFromEndingIt)
{
    for (const auto* key : { "nextLessonButton", "exitButton" })
    {
        SCOPED_TRACE (key);
        LessonsShell lessons;
        ASSERT_TRUE (layOutBrimvaleAndLowEnd (lessons));
        const auto userFile = writeStudentWhoFinishedBothCourses (lessons, "Low End");
        ASSERT_TRUE (makeLowEnd101 (lessons.resources));
        ASSERT_TRUE (startWithLowEnd (lessons, userFile));
        auto& top = lessons.top();
        ASSERT_EQ (top.getUserProfile().getCurrentLessonPack(), "Low End");
        const auto homeOffersSubBass = "NEXT LESSON: | Sub Bass | 13/14 | START LESSON | " + kStartGuide;
        EXPECT_EQ (describeHome (top), homeOffersSubBass);

        // The course's last lesson, launched from its row, replayed and passed.
        auto* row = lessons.lessonRow ("3. Movement and Space", "Bass Final Challenge");
        ASSERT_NE (row, nullptr);
        LessonScreenDriver::click (&row->getGoButton());
        ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getModuleKind() == ScreenKind::lesson && top.isScreenShown(); }, 20000));
        LessonScreenDriver screen (top);
        ASSERT_TRUE (screen.showChallengeView());
        ASSERT_TRUE (screen.playToTheEnd (true));
        auto* panel = screen.lesson()->getFinishPanel();
        EXPECT_EQ (describeFinishPanel (*panel),
                   "CONGRATS! YOU CAN NOW MOVE ON TO THE NEXT LESSON! | nextLessonButton, tryAgainButton, exitButton");
        saveScreenshot (top, "course_last_lesson_replayed_with_a_lesson_left");

        LessonScreenDriver::click (dynamic_cast<juce::Button*> (findChild (*panel, key)));
        if (juce::String (key) == "exitButton")
        {
            ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getModuleKind() == ScreenKind::home; }));
            ASSERT_TRUE (lessons.shell.waitForHome());
            EXPECT_EQ (describeHome (top), homeOffersSubBass);
        }
        else
        {
            ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getModuleKind() == ScreenKind::lesson && top.isScreenShown()
                                                         && top.getUserProfile().getCurrentLesson() == "Sub Bass"; }, 20000))
                << top.getUserProfile().getCurrentLesson();
        }
        EXPECT_TRUE (lessons.shell.script->alertTitles.isEmpty()) << lessons.shell.script->alertTitles.joinIntoString (" | ");
    }
}

// With every lesson finished the student is kept at the course's last lesson: in Brimvale's view
// that is its "Final Challenge", not Low End's "Bass Final Challenge" that ends the section they share.
TEST (CourseEndJack, AFinishedCourseKeepsTheStudentAtItsOwnLastLesson)
{
    LessonsShell lessons;
    ASSERT_TRUE (layOutBrimvaleAndLowEnd (lessons));
    ASSERT_TRUE (startWithLowEnd (lessons, writeStudentWhoFinishedBothCourses (lessons, "Brimvale")));
    auto& top = lessons.top();
    ASSERT_EQ (top.getUserProfile().getCurrentLessonPack(), kBuiltInLessonPackName);
    EXPECT_EQ (top.getUserProfile().getCurrentLesson(), "Final Challenge");
    EXPECT_EQ (describeHome (top), kCourseFinished + " | 14/14 | no start key | " + finishedGuide ("Brimvale"));
}
