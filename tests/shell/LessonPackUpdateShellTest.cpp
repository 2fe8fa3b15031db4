#include "shell/ShellTestSupport.h"

#include "gui/ScreenKind.h"
#include "lessons/LessonTestSupport.h"
#include "lessons/OVTreeLevelComp.h"
#include "lessons/OVTreeViewItem.h"
#include "lessons/SidebarComponent.h"
#include "online/DownloadEnvironment.h"
#include "online/DownloadWindow.h"
#include "online/packs/PackUpdate.h"
#include "platform/PlatformFolders.h"
#include "platform/XmlReader.h"
#include "shared/ResourcePaths.h"
#include "shared/ServiceAddresses.h"
#include "shell/InterfaceLanguage.h"
#include "shell/MainWindow.h"
#include "shell/ModalDriver.h"
#include "support/LocalWebService.h"
#include "support/LowEndPack.h"
#include "support/PackRecord.h"
#include "support/ProgramResources.h"
#include "synthpanel/LessonPackBox.h"
#include "users/CourseOutline.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileMigration.h"
#include "users/UserFileXml.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const juce::String kLowEnd { "Low End" };
const juce::String kBuiltIn { "Brimvale" };
const juce::String kLevelOne { "1. First Sounds" };
const juce::String kLevelTwo { "2. Shaping Brightness" };

/** The course once Low End 101 has merged over Low End 100, level by level. */
const juce::StringArray kCourseWithLowEnd101 {
    "Meet the Oscillator", "Waveforms by Ear", "Bass Waves", "Sub Bass", "Quiz 1", "On Your Own 1",
    "Cutoff and Resonance", "The Filter Envelope", "Quiz 2", "Low End Quiz", "On Your Own 2",
    "The LFO", "Delay and Reverb", "Quiz 3", "Final Challenge", "Bass Final Challenge"
};

/** The ways the shell comes to change to a pack. */
enum class Change
{
    atStartUp,        // the pack is the user's current one when the program starts
    inThePackBox,     // the student chooses it in the header's pack box
    afterDownloading, // the download window, which installed the update, closes and opens the pack
    afterUpdatingOpen // the pack is open; the download window that updated it closes without reopening it
};

juce::XmlElement* findLesson (const juce::XmlElement& props, const juce::String& name)
{
    if (auto* master = props.getChildByName ("master"))
        for (auto* section : getSections (*master))
            for (auto* level : getLevels (*section))
                if (auto* lesson = findNamedChild (*level, "lesson", name))
                    return lesson;
    return nullptr;
}

/** A student of Low End 100 as a program that did not record versions left the user file: the
    pack's lessons merged and the pack recorded by name alone; two lessons passed, stars on the
    quiz, the challenge "Bass Waves" half done. `currentPack` is the pack the student left open. */
juce::File writeStudentOfLowEnd100 (ShellFixture& shell, const juce::String& currentPack)
{
    const auto file = shell.writeUserFile ("Ada", true);
    auto props = juce::parseXML (file);
    auto outline = readXmlFileLoggingErrors (getLessonPackMasterFile (getProgramResourcesFolder(), kBuiltIn),
                                             kMaximumUserFileBytes);
    const auto lowEnd = readXmlFileLoggingErrors (getLowEndPackFolder().getChildFile ("Challenges/Low End/Master.xml"),
                                                  kMaximumUserFileBytes);
    if (props == nullptr || outline == nullptr || lowEnd == nullptr
        || mergeAddOnLessons (*outline, *lowEnd) != LessonPackResult::proceed)
        return {};

    props->replaceChildElement (props->getChildByName ("master"), outline.release());
    props->getChildByName ("loadedPacks")->createNewChildElement ("pack")->setAttribute ("name", kLowEnd);

    // Every step that brings an older file up to date has run on it already.
    auto* updates = props->createNewChildElement ("updates");
    for (int step = 0; step < kMigrationStepCount; ++step)
        updates->createNewChildElement ("update")->setAttribute ("updateID", step);

    for (auto* name : { "Meet the Oscillator", "Waveforms by Ear", "Low End Quiz" })
    {
        auto* lesson = findLesson (*props, name);
        if (lesson == nullptr)
            return {};
        lesson->setAttribute ("ul", "true");
        lesson->setAttribute ("finished", "true");
        lesson->setAttribute ("score", juce::String (name) == "Low End Quiz" ? 2 : 3);
    }

    auto* bassWaves = findLesson (*props, "Bass Waves");
    if (bassWaves == nullptr)
        return {};
    bassWaves->setAttribute ("ul", "true");
    bassWaves->addChildElement (juce::parseXML ("<progress presetCount=\"2\" isRetrying=\"0\">"
                                                "<randInts p0=\"3\" p1=\"0\" p2=\"4\" p3=\"1\" p4=\"2\"/>"
                                                "<scores p0=\"3\" p1=\"0\" p2=\"0\" p3=\"0\" p4=\"0\"/></progress>")
                                    .release());

    props->setAttribute ("currentSection", currentPack);
    props->setAttribute ("currentLevel", kLevelOne);
    props->setAttribute ("currentLesson", "Bass Waves");
    return props->writeTo (file) ? file : juce::File();
}

/** The user file as it is on disk: every lesson of the outline in order, the stars of the lessons
    that have them, Low End's record and whether "Bass Waves" holds its half-done challenge. */
juce::String describeStudent (const juce::File& userFile)
{
    const auto props = juce::parseXML (userFile);
    if (props == nullptr)
        return "no user file";

    juce::StringArray lessons, stars, records;
    for (auto* section : getSections (*props->getChildByName ("master")))
        for (auto* level : getLevels (*section))
            for (auto* lesson : getLessons (*level))
            {
                lessons.add (lesson->getStringAttribute ("name"));
                if (lesson->getIntAttribute ("score") > 0)
                    stars.add (lesson->getStringAttribute ("name") + " " + lesson->getStringAttribute ("score"));
            }

    if (auto* packs = props->getChildByName ("loadedPacks"))
        for (auto* pack : packs->getChildIterator())
            if (pack->getStringAttribute ("name") == kLowEnd)
                records.add (pack->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));

    const auto* bassWaves = findLesson (*props, "Bass Waves");
    return "lessons: " + lessons.joinIntoString (", ") + "\nstars: " + stars.joinIntoString (", ")
           + "\nrecord: " + records.joinIntoString (" | ") + "\nBass Waves half done: "
           + (bassWaves != nullptr && bassWaves->getChildByName ("progress") != nullptr ? "yes" : "no");
}

const juce::String kStudentWithLowEnd101 = "lessons: " + kCourseWithLowEnd101.joinIntoString (", ")
                                           + "\nstars: Meet the Oscillator 3, Waveforms by Ear 3, Low End Quiz 2"
                                             "\nrecord: <pack name=\"Low End\" version=\"101\"/>"
                                             "\nBass Waves half done: yes";

/** A student whose file merged Low End 101 over 100 before it counted dropped lessons apart: Sub
    Bass in, Low End Quiz still in the outline and the file at version 101. Every lesson before the
    quiz is passed (with 3 stars where a lesson gives stars), the quiz and every lesson after it not. */
juce::File writeStudentUpToTheDroppedQuiz (LessonsShell& lessons)
{
    const auto file = writeStudentOfLowEnd100 (lessons.shell, kLowEnd);
    auto props = juce::parseXML (file);
    const auto lowEnd101 = readXmlFileLoggingErrors (getLessonPackMasterFile (lessons.resources, kLowEnd),
                                                     kMaximumUserFileBytes);
    if (props == nullptr || lowEnd101 == nullptr
        || mergeAddOnLessons (*props->getChildByName ("master"), *lowEnd101) != LessonPackResult::proceed)
        return {};

    props->getChildByName ("loadedPacks")->getChildByAttribute ("name", kLowEnd)->setAttribute ("version", 101);

    bool beforeTheQuiz = true;
    for (auto* section : getSections (*props->getChildByName ("master")))
        for (auto* level : getLevels (*section))
            for (auto* lesson : getLessons (*level))
            {
                beforeTheQuiz = beforeTheQuiz && lesson->getStringAttribute ("name") != "Low End Quiz";
                lesson->setAttribute ("ul", beforeTheQuiz || lesson->getStringAttribute ("name") == "Low End Quiz" ? "true" : "false");
                lesson->setAttribute ("finished", beforeTheQuiz ? "true" : "false");
                lesson->setAttribute ("score", beforeTheQuiz && lesson->getStringAttribute ("type") != "task" ? 3 : 0);
                lesson->deleteAllChildElements();
            }

    return props->writeTo (file) ? file : juce::File();
}

/** The text of the home screen's label of this name; empty while another screen shows. */
juce::String homeLabelText (TopComponent& top, const juce::String& labelName)
{
    if (top.getModuleKind() == ScreenKind::home && top.getCurrentModule() != nullptr)
        for (auto* child : top.getCurrentModule()->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && child->getName() == labelName)
                return label->getText();
    return {};
}

/** The lessons that the table of contents lists in a level. */
juce::StringArray listedLessons (TopComponent& top, const juce::String& levelName)
{
    juce::StringArray names;
    auto* root = top.getSidebar() != nullptr ? top.getSidebar()->getRootItem() : nullptr;
    if (auto* level = root != nullptr ? root->findChildItem (levelName) : nullptr)
    {
        level->setOpen (true);
        for (int i = 0; i < level->getNumSubItems(); ++i)
            if (auto* lesson = dynamic_cast<OVTreeViewItem*> (level->getSubItem (i)))
                names.add (lesson->name);
    }
    return names;
}

/** Chooses a pack in the header's pack box, as the student's pick in its menu does, and waits
    until the pack's home screen shows. */
bool chooseInPackBox (ShellFixture& shell, const juce::String& pack)
{
    auto* box = shell.top().getLessonPackBox();
    if (box == nullptr || ! box->getPackNames().contains (pack))
        return false;

    box->handleMenuChoice (box->getPackNames().indexOf (pack) + 1);
    return shell.waitForHome() && shell.top().getUserProfile().getCurrentLessonPack() == pack;
}

/** Low End's pack list as the local service offers it, the settings pointing at the service. */
bool offerLowEndFrom (LocalWebService& service, const juce::File& settingsFile)
{
    auto settings = juce::parseXML (settingsFile);
    const auto entry = readLowEndEntry();
    if (settings == nullptr || entry == nullptr)
        return false;

    settings->setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
    return settings->writeTo (settingsFile)
        && service.reply ("scripts/app/infoRetriever.php",
                          "<download>" + entry->toString (juce::XmlElement::TextFormat().withoutHeader()) + "</download>");
}

/** Starts (or starts again) the shell on the lessons' own Resources folder, at the home screen
    with an audio output. */
bool startShell (LessonsShell& lessons)
{
    lessons.shell.start();
    // The shell has set its paths; the start-up itself runs once messages flow.
    gResourcesPath = lessons.resources.getFullPathName() + gPathSeparator;
    return lessons.shell.waitForHome() && lessons.shell.waitForAudioOutput();
}
} // namespace

// A student of Low End 100 (stars, a challenge half done) whose Low End is updated to version 101,
// which adds "Sub Bass" and drops "Low End Quiz". However the shell comes to change to Low End, Sub
// Bass joins the table of contents after Bass Waves, every lesson keeps its stars and progress, and
// the user file records version 101; changing away and back, or starting again, adds no lesson
// twice; and GO on Low End Quiz says that it is no longer part of the pack instead of offering a
// download.
TEST (LessonPackUpdateShellOnJack, AnUpdatedPacksNewLessonsReachTheCourseHoweverTheShellChangesToIt)
{
    LocalWebService service;

    struct Case { const char* name; Change change; const juce::String& packAtStart; };
    const Case cases[] = {
        { "at start-up",                                  Change::atStartUp,         kLowEnd },
        { "chosen in the pack box",                       Change::inThePackBox,      kBuiltIn },
        { "after the download window closes",             Change::afterDownloading,  kBuiltIn },
        { "after the download window closes on the pack", Change::afterUpdatingOpen, kLowEnd },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LessonsShell lessons;
        auto& shell = lessons.shell;
        ASSERT_TRUE (getProgramResourcesFolder().getChildFile ("Challenges/Brimvale")
                         .copyDirectoryTo (lessons.resources.getChildFile ("Challenges/Brimvale")));
        ASSERT_TRUE (copyLowEndTree (lessons.resources));
        ASSERT_TRUE (recordPackInstalled (lessons.resources, *readLowEndEntry()));
        const bool updatedByTheWindow = c.change == Change::afterDownloading || c.change == Change::afterUpdatingOpen;
        if (! updatedByTheWindow)
        {
            ASSERT_TRUE (makeLowEnd101 (lessons.resources));
        }

        lessons.userFile = writeStudentOfLowEnd100 (shell, c.packAtStart);
        ASSERT_TRUE (lessons.userFile.existsAsFile());
        shell.writeSettings (lessons.userFile, true);

        if (updatedByTheWindow)
        {
            ASSERT_TRUE (LocalWebService::isAvailable()) << "scripts/test starts the local web service";
            ASSERT_TRUE (offerLowEndFrom (service, shell.getSettingsFile()));
            // The download window stands in for one that updates Low End to 101 and then asks the
            // shell to open it, or (an update that did not install the pack's launch video again)
            // does not.
            const bool reopens = c.change == Change::afterDownloading;
            shell.script->onDownloadWindow = [&lessons, reopens] (const juce::String&, bool, const juce::String&) {
                return makeLowEnd101 (lessons.resources) && reopens ? kLowEnd : juce::String();
            };
        }

        ASSERT_TRUE (startShell (lessons));
        auto& top = shell.top();

        if (c.change == Change::inThePackBox)
        {
            ASSERT_TRUE (chooseInPackBox (shell, kLowEnd));
        }

        if (updatedByTheWindow)
        {
            top.handleCommand (MainWindow::downloadPacksCommand);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.script->downloadWindows == 1; }, 30000));
            ASSERT_TRUE (shell.waitForHome());
        }

        EXPECT_EQ (top.getUserProfile().getCurrentLessonPack(), kLowEnd) << shell.script->alertTitles.joinIntoString (" | ");
        EXPECT_EQ (listedLessons (top, kLevelOne), juce::StringArray ({ "Meet the Oscillator", "Waveforms by Ear",
                                                                        "Bass Waves", "Sub Bass", "Quiz 1", "On Your Own 1" }));
        EXPECT_EQ (describeStudent (lessons.userFile), kStudentWithLowEnd101);

        // Away and back, then a new start of the program: nothing is added twice.
        ASSERT_TRUE (chooseInPackBox (shell, kBuiltIn));
        ASSERT_TRUE (chooseInPackBox (shell, kLowEnd));
        EXPECT_EQ (describeStudent (lessons.userFile), kStudentWithLowEnd101) << "after changing away and back";

        shell.window.reset();
        ASSERT_TRUE (startShell (lessons));
        EXPECT_EQ (shell.top().getUserProfile().getCurrentLessonPack(), kLowEnd);
        EXPECT_TRUE (listedLessons (shell.top(), kLevelOne).contains ("Sub Bass"));
        EXPECT_EQ (describeStudent (lessons.userFile), kStudentWithLowEnd101) << "after a new start";

        // GO on the lesson that version 101 dropped.
        auto* quizRow = lessons.lessonRow (kLevelTwo, "Low End Quiz");
        ASSERT_NE (quizRow, nullptr);
        ASSERT_TRUE (quizRow->getGoButton().isVisible());
        shell.script->alertTitles.clear();
        shell.script->alertMessages.clear();
        const auto windowsBefore = shell.script->downloadWindows;
        quizRow->getGoButton().triggerClick();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! shell.script->alertTitles.isEmpty(); }, 5000));

        EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "This lesson is no longer part of Low End" }));
        EXPECT_EQ (shell.script->alertMessages, juce::StringArray ({ "Its stars stay in your progress." }));
        EXPECT_TRUE (shell.waitForHome());
        EXPECT_EQ (shell.script->downloadWindows, windowsBefore);
        EXPECT_EQ (describeStudent (lessons.userFile), kStudentWithLowEnd101) << "after GO on Low End Quiz";
    }
}

// Low End 101 dropped "Low End Quiz". However far the student has come, the home screen's counter
// counts Low End's lessons without it, the bar of its level in the table of contents fills with the
// stars of the level's other lessons, and a student who has passed every lesson before it is offered
// the lesson after it. The quiz keeps its row and its stars.
TEST (LessonPackUpdateShellOnJack, ADroppedLessonIsNeitherCountedNorOfferedByTheHomeScreen)
{
    constexpr int kBarTrackWidth = 40;

    struct Case
    {
        const char* name;
        bool passedUpToTheQuiz;
        const char* counter;
        const char* offered;
        int levelTwoBarFill;
        int quizStars;
    };
    const Case cases[] = {
        { "the quiz passed with 2 stars, Bass Waves next", false, "2/14", "Bass Waves",    0,              2 },
        { "every lesson before the quiz passed",          true,  "9/14", "On Your Own 2", kBarTrackWidth, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LessonsShell lessons;
        ASSERT_TRUE (getProgramResourcesFolder().getChildFile ("Challenges/Brimvale")
                         .copyDirectoryTo (lessons.resources.getChildFile ("Challenges/Brimvale")));
        ASSERT_TRUE (copyLowEndTree (lessons.resources));
        ASSERT_TRUE (recordPackInstalled (lessons.resources, *readLowEndEntry()));
        ASSERT_TRUE (makeLowEnd101 (lessons.resources));

        lessons.userFile = c.passedUpToTheQuiz ? writeStudentUpToTheDroppedQuiz (lessons)
                                               : writeStudentOfLowEnd100 (lessons.shell, kLowEnd);
        ASSERT_TRUE (lessons.userFile.existsAsFile());
        lessons.shell.writeSettings (lessons.userFile, true);
        ASSERT_TRUE (startShell (lessons));
        auto& top = lessons.top();
        ASSERT_EQ (top.getUserProfile().getCurrentLessonPack(), kLowEnd);

        EXPECT_EQ (homeLabelText (top, "lessonCountLabel"), c.counter);
        EXPECT_EQ (homeLabelText (top, "lessonNameLabel"), c.offered);

        auto* levelTwo = lessons.levelItem (kLevelTwo);
        ASSERT_NE (levelTwo, nullptr);
        EXPECT_EQ (OVTreeLevelComp::getBarFillWidth (levelTwo->element, kBarTrackWidth), c.levelTwoBarFill);
        auto* quiz = lessons.lessonItem (kLevelTwo, "Low End Quiz");
        ASSERT_NE (quiz, nullptr);
        EXPECT_EQ (quiz->element.getIntAttribute ("score"), c.quizStars);
    }
}

namespace
{
/** A newcomer of Brimvale, as creating a user leaves the file: the built-in outline, nothing
    passed yet; its sidebar shown. */
juce::File writeNewStudentOfBrimvale (ShellFixture& shell)
{
    const auto file = shell.writeUserFile ("Ada", true);
    auto props = juce::parseXML (file);
    auto outline = readXmlFileLoggingErrors (getLessonPackMasterFile (getProgramResourcesFolder(), kBuiltIn),
                                             kMaximumUserFileBytes);
    if (props == nullptr || outline == nullptr)
        return {};

    props->replaceChildElement (props->getChildByName ("master"), outline.release());
    auto* updates = props->createNewChildElement ("updates");
    for (int step = 0; step < kMigrationStepCount; ++step)
        updates->createNewChildElement ("update")->setAttribute ("updateID", step);
    props->setAttribute ("currentLevel", kLevelOne);
    props->setAttribute ("currentLesson", "Meet the Oscillator");
    return props->writeTo (file) ? file : juce::File();
}

/** Low End offered on `service` with its archives, the settings pointing at the service. */
bool serveLowEndFrom (LocalWebService& service, const juce::File& settingsFile)
{
    auto settings = juce::parseXML (settingsFile);
    const auto entry = readLowEndEntry();
    if (settings == nullptr || entry == nullptr || ! serveLowEnd (service, *entry))
        return false;

    settings->setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
    return settings->writeTo (settingsFile)
        && service.reply ("scripts/app/infoRetriever.php",
                          "<download>" + entry->toString (juce::XmlElement::TextFormat().withoutHeader()) + "</download>");
}

/** The download window the shell opens, as the program's own holds it, its first row's primary key
    clicked once as the student does (DOWNLOAD or REMOVE), closed once the row shows `stateAfter`.
    Answers the pack the window has the shell open then. */
juce::String playDownloadWindow (const juce::String& listText, int stateAfter)
{
    DownloadComponent content (listText, false, {}, DownloadEnvironment::forProgram());
    content.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    content.setVisible (true);
    auto* row = content.getList().getRow (0);
    if (row == nullptr)
        return {};

    row->getPrimaryButton().triggerClick();
    pumpMessagesUntil ([row, stateAfter] { return ! row->isDownloadRunning() && row->getState() == stateAfter
                                                  && row->getPrimaryButton().isEnabled(); }, 30000);
    return content.getPendingLessonPackName();
}
} // namespace

// REMOVE takes a pack's lessons out of the course whatever their folders still hold (here the
// student's notes in "Bass Waves", and in the pack's own folder, which stays): the course follows
// the download record. A newcomer of Brimvale
// (12 lessons) downloads Low End, which opens (14), and removes it in the download window, either on
// Low End or back on Brimvale (whose course counted Low End's two lessons that replace none): the
// student is on Brimvale's 12 lessons at once, and again after a new start, and its table of contents
// lists no lesson of Low End; no alert of the shell's.
TEST (LessonPackRemovalShellOnJack, ARemovedPacksLessonsLeaveTheCourseWhateverTheirFoldersHold)
{
    const juce::StringArray brimvaleLevelOne { "Meet the Oscillator", "Waveforms by Ear", "Quiz 1", "On Your Own 1" };
    for (const auto& packWhenRemoved : { kLowEnd, kBuiltIn })
    {
        SCOPED_TRACE ("on " + packWhenRemoved + " when Low End is removed");
        ASSERT_TRUE (LocalWebService::isAvailable()) << "scripts/test starts the local web service";
        LocalWebService service;
        LessonsShell lessons;
        auto& shell = lessons.shell;
        ModalDriver driver; // answers the row's alert of where the notes stay
        ASSERT_TRUE (getProgramResourcesFolder().getChildFile ("Challenges/Brimvale")
                         .copyDirectoryTo (lessons.resources.getChildFile ("Challenges/Brimvale")));
        lessons.userFile = writeNewStudentOfBrimvale (shell);
        ASSERT_TRUE (lessons.userFile.existsAsFile());
        shell.writeSettings (lessons.userFile, true);
        ASSERT_TRUE (serveLowEndFrom (service, shell.getSettingsFile()));
        ASSERT_TRUE (startShell (lessons));
        auto& top = shell.top();
        EXPECT_EQ (homeLabelText (top, "lessonCountLabel"), "0/12");

        // DOWNLOAD: the window has the shell open Low End.
        shell.script->onDownloadWindow = [] (const juce::String& list, bool, const juce::String&) {
            return playDownloadWindow (list, 2);
        };
        top.handleCommand (MainWindow::downloadPacksCommand);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.script->downloadWindows == 1; }, 30000));
        ASSERT_TRUE (shell.waitForHome());
        ASSERT_EQ (top.getUserProfile().getCurrentLessonPack(), kLowEnd);
        EXPECT_EQ (homeLabelText (top, "lessonCountLabel"), "0/14");
        if (packWhenRemoved == kBuiltIn)
        {
            ASSERT_TRUE (chooseInPackBox (shell, kBuiltIn));
            EXPECT_EQ (homeLabelText (top, "lessonCountLabel"), "0/14");
            EXPECT_TRUE (listedLessons (top, kLevelOne).contains ("Bass Waves"));
        }

        // Notes in a lesson's folder, and beside the pack's master file, which keeps its folder.
        const auto notes = lessons.resources.getChildFile ("Challenges/Brimvale/01 First Sounds/05 Bass Waves/My notes.txt");
        ASSERT_TRUE (notes.replaceWithText ("my notes on bass waves"));
        const auto packNotes = lessons.resources.getChildFile ("Challenges/Low End/My notes.txt");
        ASSERT_TRUE (packNotes.replaceWithText ("my notes on low end"));

        // REMOVE: the student is on Brimvale's course, which the notes do not change.
        shell.script->onDownloadWindow = [] (const juce::String& list, bool, const juce::String&) {
            return playDownloadWindow (list, 0);
        };
        top.handleCommand (MainWindow::downloadPacksCommand);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.script->downloadWindows == 2; }, 30000));
        ASSERT_TRUE (shell.waitForHome());
        EXPECT_EQ (juce::String ("my notes on bass waves"), notes.loadFileAsString());
        EXPECT_EQ (juce::String ("my notes on low end"), packNotes.loadFileAsString());
        EXPECT_EQ (top.getUserProfile().getCurrentLessonPack(), kBuiltIn);
        EXPECT_EQ (homeLabelText (top, "lessonCountLabel"), "0/12");
        EXPECT_EQ (listedLessons (top, kLevelOne), brimvaleLevelOne);
        saveScreenshot (top, "course_after_low_end_removed_on_" + packWhenRemoved.removeCharacters (" ").toLowerCase());

        // A new start says nothing of it and counts the same.
        shell.window.reset();
        shell.script->alertTitles.clear();
        ASSERT_TRUE (startShell (lessons));
        ASSERT_TRUE (waitForTwoTimerPeriods (300));
        EXPECT_EQ (shell.top().getUserProfile().getCurrentLessonPack(), kBuiltIn);
        EXPECT_EQ (homeLabelText (shell.top(), "lessonCountLabel"), "0/12");
        EXPECT_EQ (listedLessons (shell.top(), kLevelOne), brimvaleLevelOne);
        EXPECT_TRUE (shell.script->alertTitles.isEmpty()) << shell.script->alertTitles.joinIntoString (" | ");
        shell.window.reset();
    }
}

namespace
{
/** Removes Low End installed in `folders` in a process of its own that a kill ends once every
    move is made, before the commit: the record holds the removal under way. */
bool removeLowEndKilledBeforeTheCommit (const juce::File& recordFile, const InstallFolders& folders)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        DownloadRecord record (recordFile);
        PackUpdate update (record, kLowEnd, folders);
        update.setStepObserver ([] (const juce::String& step) {
            if (step == "moves made")
                ::_exit (0);
        });
        update.removePack();
        ::_exit (1);
    }
    int status = 0;
    return child > 0 && ::waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
} // namespace

// A start that finds the pack the student was on removed (a removal a kill cut short, which the
// start finishes; one the run ended and told, killed or crashed with its download window still
// open; or one killed before its alert was shown, whose notice the record keeps) opens Brimvale's
// course before the main window shows, counts it as Brimvale's, and says only that the pack is
// removed, once, over the main window, in either language: never that it has not been downloaded
// yet. The next start says nothing.
TEST (LessonPackRemovalShellOnJack, AStartThatFindsTheStudentsPackRemovedOpensTheBuiltInCourseAndSaysOnlyThat)
{
    enum class Removal
    {
        killedMidway,
        endedAndTold,
        endedUntold
    };
    struct Case
    {
        const char* what;
        Removal removal;
        bool spanish;
        juce::String title, message;
    };
    const Case cases[] = {
        { "a removal a kill cut short", Removal::killedMidway, false, "Low End is removed",
          "Removing it was cut short. Vornix finished it as it started." },
        { "a removal the run ended and told", Removal::endedAndTold, false, "Low End is removed", "" },
        { "a removal the run ended and told, in Spanish", Removal::endedAndTold, true,
          juce::String::fromUTF8 ("Se ha quitado Low End"), "" },
        { "a removal the run ended, killed before telling it", Removal::endedUntold, false, "Low End is removed", "" },
    };
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        installInterfaceLanguage (c.spanish ? "es_ES.UTF-8" : "C");
        ScopedProgramResources programResources { getProgramResourcesFolder(), removeLowEnd };
        const auto& resources = programResources.resources;
        ASSERT_TRUE (copyLowEndTree (resources));
        ASSERT_TRUE (recordPackInstalled (resources, *readLowEndEntry()));
        const InstallFolders folders { resources, getDocumentsFolder(), resources.getChildFile ("Presets") };
        if (c.removal == Removal::killedMidway)
        {
            ASSERT_TRUE (removeLowEndKilledBeforeTheCommit (programResources.record, folders));
            ASSERT_TRUE (programResources.record.loadFileAsString().contains ("packRemoval"));
        }
        else
        {
            DownloadRecord record (programResources.record);
            PackUpdate update (record, kLowEnd, folders);
            ASSERT_EQ ((int) RemovalOutcome::Result::removed, (int) update.removePack().result);
            // The row has nothing of the student's to tell of; it takes the notice out at once.
            if (c.removal == Removal::endedAndTold)
                update.forgetToldNotice (StartNotice::Kind::removed);
            EXPECT_EQ (c.removal == Removal::endedUntold, programResources.record.loadFileAsString().contains ("startNotice"));
        }

        ShellFixture shell;
        const auto userFile = writeStudentOfLowEnd100 (shell, kLowEnd);
        ASSERT_TRUE (userFile.existsAsFile());
        shell.writeSettings (userFile, true);
        juce::Array<bool> windowShowing;
        shell.script->whileAlertShows = [&] { windowShowing.add (shell.window != nullptr && shell.window->isShowing()); };
        shell.start();
        ASSERT_TRUE (shell.waitForHome());
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! shell.script->alertTitles.isEmpty(); }, 10000));
        ASSERT_TRUE (waitForTwoTimerPeriods (300));

        EXPECT_EQ (juce::StringArray (c.title), shell.script->alertTitles);
        EXPECT_EQ (juce::StringArray (c.message), shell.script->alertMessages);
        EXPECT_EQ (juce::Array<bool> ({ true }), windowShowing) << "told over the main window";
        auto& top = shell.top();
        EXPECT_EQ (top.getUserProfile().getCurrentLessonPack(), kBuiltIn);
        // Meet the Oscillator and Waveforms by Ear passed; Low End's quiz no longer counts.
        EXPECT_EQ (homeLabelText (top, "lessonCountLabel"), "2/12");
        EXPECT_FALSE (listedLessons (top, kLevelOne).contains ("Bass Waves"));
        EXPECT_FALSE (DownloadRecord (programResources.record).hasItem (kLowEnd));

        shell.window.reset();
        shell.script->alertTitles.clear();
        shell.start();
        ASSERT_TRUE (shell.waitForHome());
        ASSERT_TRUE (waitForTwoTimerPeriods (300));
        EXPECT_TRUE (shell.script->alertTitles.isEmpty()) << shell.script->alertTitles.joinIntoString (" | ");
        EXPECT_EQ (shell.top().getUserProfile().getCurrentLessonPack(), kBuiltIn);
        shell.window.reset();
    }
}
