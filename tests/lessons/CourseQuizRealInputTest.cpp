#include "platform/XmlReader.h"
#include "shell/ShellTestSupport.h"
#include "support/RealProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>

/*  The shipped program, as a newcomer uses it: with the built-in course beside
    it, Quiz 1 of "Brimvale" opens from the table of contents with a mouse
    click and is answered with the letter keys and the NEXT button, one answer
    wrong and retried, to the finish panel; the stars land in the user file.
*/

namespace
{
/** Makes the fixture user's outline the built-in course's, unlocked up to Quiz 1, which is current. */
void giveUserTheBuiltInCourse (const juce::File& userFile)
{
    auto props = juce::parseXML (userFile);
    ASSERT_NE (props, nullptr);
    const auto outline = readXmlFileLoggingErrors (
        juce::File (VORNIX_PROGRAM_PATH).getSiblingFile ("Resources").getChildFile ("Challenges/Brimvale/Master.xml"),
        1 << 20);
    ASSERT_NE (outline, nullptr);

    auto* master = props->getChildByName ("master");
    master->setAttribute ("name", outline->getStringAttribute ("name"));
    master->setAttribute ("version", outline->getStringAttribute ("version"));
    auto* section = master->getChildByName ("section");
    section->deleteAllChildElements();
    section->setAttribute ("lessonsPassed", 0);

    int lessons = 0;
    bool unlocked = true;
    for (auto* level : outline->getChildByName ("section")->getChildIterator())
    {
        auto* copy = section->createNewChildElement ("level");
        copy->setAttribute ("name", level->getStringAttribute ("name"));
        copy->setAttribute ("path", level->getStringAttribute ("path"));
        copy->setAttribute ("id", level->getStringAttribute ("id"));
        for (auto* lesson : level->getChildIterator())
        {
            auto* entry = copy->createNewChildElement ("lesson");
            for (auto* name : {"name", "path", "type", "id"})
                entry->setAttribute (name, lesson->getStringAttribute (name));
            entry->setAttribute ("ul", unlocked ? "true" : "false");
            entry->setAttribute ("finished", "false");
            entry->setAttribute ("score", 0);
            unlocked = unlocked && lesson->getStringAttribute ("name") != "Quiz 1";
            ++lessons;
        }
    }
    section->setAttribute ("totalLessons", lessons);
    props->setAttribute ("currentLevel", "1. First Sounds");
    props->setAttribute ("currentLesson", "Quiz 1");
    ASSERT_TRUE (props->writeTo (userFile));
}

/** The attributes of a lesson in the user file as the program last wrote it. */
juce::String lessonAttribute (const juce::File& userFile, const juce::String& lessonName, const juce::String& attribute)
{
    const auto props = juce::parseXML (userFile);
    if (props == nullptr)
        return {};
    for (auto* level : props->getChildByName ("master")->getChildByName ("section")->getChildIterator())
        if (auto* lesson = level->getChildByAttribute ("name", lessonName))
            return lesson->getStringAttribute (attribute);
    return {};
}
} // namespace

TEST (CourseQuizRealInput, ANewcomerAnswersQuizOneWithKeysInTheRealProgram)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";
    if (!canIsolateInstanceLock() && !waitUntilNoOtherInstanceRuns())
        GTEST_SKIP() << "another Vornix kept running on this machine";

    ShellFixture files;
    const auto userFile = files.writeUserFile ("Ada", true);
    giveUserTheBuiltInCourse (userFile);
    if (testing::Test::HasFatalFailure())
        return;
    files.writeSettings (userFile, true);

    RealProgram program (files.home.getFolder());
    const auto mainWindow = program.waitForWindowTitled ("Vornix", 20000);
    ASSERT_TRUE (mainWindow.isNotEmpty()) << program.getLog().loadFileAsString();
    juce::Thread::sleep (1500);

    // Positions within the main window with the table of contents shown.
    const auto click = [&] (int x, int y)
    {
        EXPECT_TRUE (clickInWindow (mainWindow, {x, y}));
        juce::Thread::sleep (900);
    };
    const auto quizOneGoButton = juce::Point<int> (38, 141);
    const auto nextButton = juce::Point<int> (660, 597);

    click (quizOneGoButton.x, quizOneGoButton.y);
    juce::Thread::sleep (1000);
    saveScreenshot (captureDisplay(), "course_quiz_real_program_question");

    // Quiz 1's answers: d b a c c b; the third is answered wrong, then right on its retry.
    for (const auto* key : {"d", "b", "b", "c", "c", "b", "a"})
    {
        EXPECT_TRUE (typeOnDisplay ({"key", key}));
        juce::Thread::sleep (700);
        click (nextButton.x, nextButton.y);
    }

    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (lessonAttribute (userFile, "Quiz 1", "finished") != "true" && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (100);
    saveScreenshot (captureDisplay(), "course_quiz_real_program_finish");

    EXPECT_EQ (lessonAttribute (userFile, "Quiz 1", "finished"), "true") << program.getLog().loadFileAsString();
    EXPECT_EQ (lessonAttribute (userFile, "Quiz 1", "score"), "3");
    EXPECT_EQ (lessonAttribute (userFile, "On Your Own 1", "ul"), "true") << "passing the quiz unlocks the next lesson";

    program.interrupt();
    EXPECT_EQ (program.waitForExit (5000), 0) << program.getLog().loadFileAsString();
}
