/*
 * Exercises UserProfile's user files end to end: creating, saving and loading them, refusing bad
 * or oversized ones, migrating older contents and surviving a killed writer. Each test works
 * through the fixture's profile, its recording problem host and the shared settings document. The
 * tests expect the global section, level and lesson cursors to point into the profile's current
 * document after every load or failure. Two helpers read a settings attribute and test that the
 * cursors form a chain inside that document.
 */
#include "users/UserTestSupport.h"
#include "users/LessonPackIntegration.h"
#include "platform/SafeFileWriter.h"
#include "users/UserFileXml.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Yields an empty string when no settings document is held, so a missing one fails the comparison
// rather than crashing.
juce::String settingsAttribute (const char* name)
{
    return gSettingsXml != nullptr ? gSettingsXml->getStringAttribute (name) : juce::String();
}

// True only when all three cursors are set and chained: the section lies anywhere under the
// profile's document, the level is a direct child of the section, and the lesson is a direct child
// of the level.
bool cursorsLieIn (const UserProfile& profile)
{
    auto* props = profile.getProps();

    if (props == nullptr || gCurrentSectionElement == nullptr || gCurrentLevelElement == nullptr || gCurrentLessonElement == nullptr)
        return false;

    return props->findParentElementOf (gCurrentSectionElement) != nullptr
        && gCurrentSectionElement->containsChildElement (gCurrentLevelElement)
        && gCurrentLevelElement->containsChildElement (gCurrentLessonElement);
}
} // namespace

TEST_F (UserFileTest, NewUserFileHoldsDefaultsOutlineAndRecords)
{
    // Makes the new file record the sidebar as visible, which is checked below as "true".
    tableOfContents.visible = true;
    const auto file = userFolder().getChildFile ("Nora.syn");
    ASSERT_TRUE (createUser (*profile, "Nora", file));

    auto saved = readBack (file);
    ASSERT_NE (saved, nullptr);
    ASSERT_TRUE (saved->hasTagName ("props"));

    // StringArray equality also checks order, so the file must write exactly these attributes, in
    // this sequence, and no others.
    const juce::StringArray expectedAttributes { "username", "autoLaunchHelpVids", "introVidWatched", "demoVidWatched",
                                                 "chal1VidWatched", "chal2VidWatched", "finishVidWatched", "miscVidWatched",
                                                 "quizVidWatched", "standaloneVidWatched", "sidebarIsVisible", "isLoopEnabled",
                                                 "currentSection", "currentLevel", "currentLesson" };
    juce::StringArray attributes;

    for (int i = 0; i < saved->getNumAttributes(); ++i)
        attributes.add (saved->getAttributeName (i));

    EXPECT_EQ (attributes, expectedAttributes);
    EXPECT_EQ (saved->getStringAttribute ("username"), "Nora");
    EXPECT_EQ (saved->getStringAttribute ("demoVidWatched"), "false");
    EXPECT_EQ (saved->getStringAttribute ("sidebarIsVisible"), "true");
    EXPECT_EQ (saved->getStringAttribute ("currentSection"), "Brimvale");
    EXPECT_EQ (saved->getStringAttribute ("currentLevel"), "1. First Sounds");
    EXPECT_EQ (saved->getStringAttribute ("currentLesson"), "Meet the Oscillator");

    // Children in order: the outline, the pack record, the migration record.
    ASSERT_EQ (saved->getNumChildElements(), 3);
    EXPECT_TRUE (saved->getChildElement (0)->hasTagName ("master"));
    EXPECT_TRUE (saved->getChildElement (1)->hasTagName ("loadedPacks"));
    EXPECT_TRUE (saved->getChildElement (2)->hasTagName ("updates"));
    EXPECT_EQ (saved->getChildElement (1)->getChildElement (0)->getStringAttribute ("name"), "Brimvale");
    // The migration record holds 14 entries for a brand-new file.
    EXPECT_EQ (saved->getChildElement (2)->getNumChildElements(), 14);

    auto* section = saved->getChildByName ("master")->getChildByName ("section");
    EXPECT_EQ (section->getStringAttribute ("totalLessons"), "12");
    // The update steps for older files found nothing to add to the built-in course.
    EXPECT_EQ (saved->getChildByName ("master")->getStringAttribute ("totalLessons"), "12");
    // Two challenges, a quiz and a task: the task earns no stars.
    EXPECT_EQ (section->getChildElement (0)->getStringAttribute ("totalStars"), "9");
    EXPECT_EQ (section->getChildElement (2)->getStringAttribute ("totalStars"), "12");

    // The file is written with CRLF line endings.
    EXPECT_TRUE (file.loadFileAsString().contains ("\r\n"));

    // The new file is the settings' last user, and its folder the last one saved to.
    EXPECT_EQ (settingsAttribute ("lastUser"), file.getFullPathName());
    EXPECT_EQ (settingsAttribute ("lastSavedDirectory"), userFolder().getFullPathName());

    EXPECT_EQ (profile->getFile(), file);
    EXPECT_TRUE (cursorsLieIn (*profile));
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("name"), "Meet the Oscillator");
    EXPECT_EQ (profile->getCurrentLevelNumber(), 1);
    // The path uses folder-style names that differ from the display names checked above.
    EXPECT_EQ (profile->getCurrentLessonPath(), "01 First Sounds/01 Meet the Oscillator/");
    EXPECT_TRUE (profile->getCurrentLessonFolder ("Brimvale").isDirectory());
    EXPECT_TRUE (problems.titles.isEmpty());
}

TEST_F (UserFileTest, SavedProgressLoadsBackUnchanged)
{
    const auto file = userFolder().getChildFile ("Round Trip.syn");
    ASSERT_TRUE (createUser (*profile, "Round Trip", file));

    // Scoring, finishing and advancing move the current lesson on, so the reload below must land
    // on "Waveforms by Ear".
    profile->setScore (3);
    profile->markLessonFinished();
    profile->advanceToNextLesson();
    profile->setKeyWidth (40);
    profile->setLoopEnabled (false);
    profile->setTryAgainEnabled (true);
    auto progress = std::make_unique<juce::XmlElement> ("progress");
    progress->setAttribute ("presetCount", 2);
    // Progress is stored under the already prefixed name p0, since a bare number is not a valid
    // XML name.
    progress->createNewChildElement ("randInts")->setAttribute ("p0", 1);
    profile->saveLessonProgress (std::move (progress));

    // Read back straight from disk, so the comparisons use what was written rather than the
    // in-memory document.
    const auto written = readBack (file);
    ASSERT_NE (written, nullptr);

    auto reloaded = makeProfile();
    ASSERT_TRUE (loadFile (*reloaded, file));

    // Passing false as the second argument makes the comparison also require the attributes in the
    // same order.
    EXPECT_TRUE (reloaded->getProps()->isEquivalentTo (written.get(), false));
    EXPECT_EQ (reloaded->username, "Round Trip");
    EXPECT_EQ (reloaded->getKeyWidth(), 40);
    EXPECT_TRUE (reloaded->isTryAgainEnabled());
    EXPECT_EQ (reloaded->getCurrentLesson(), "Waveforms by Ear");
    EXPECT_TRUE (cursorsLieIn (*reloaded));
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("name"), "Waveforms by Ear");
    EXPECT_TRUE (reloaded->hasLessonProgress());

    // Saving what was loaded writes the same document again.
    ASSERT_TRUE (reloaded->save());
    EXPECT_TRUE (readBack (file)->isEquivalentTo (written.get(), false));
}

TEST_F (UserFileTest, ElementsTheProgramDoesNotReadSurvive)
{
    // The fixture carries an unknownThing element and a responseVolume attribute that a load and
    // save must carry through untouched.
    const auto file = copyFixture ("walk.syn");
    ASSERT_TRUE (loadFile (*profile, file));
    ASSERT_TRUE (profile->save());

    auto saved = readBack (file);
    auto* unknown = saved->getChildByName ("unknownThing");
    ASSERT_NE (unknown, nullptr);
    EXPECT_EQ (unknown->getStringAttribute ("keep"), "me");
    EXPECT_NE (unknown->getChildByName ("inner"), nullptr);
    EXPECT_EQ (saved->getStringAttribute ("responseVolume"), "0.25");
}

TEST_F (UserFileTest, FailedLoadLeavesTheCurrentUserUntouched)
{
    // Each text fails to load for a different reason: it is unparsable, empty, has the wrong root,
    // lacks a master outline, has a DOCTYPE with an entity, or is cut off mid-element.
    struct BadFile { const char* name; juce::String text; };
    const BadFile badFiles[] = {
        { "not xml",      "this is not a user file <props" },
        { "empty",        "" },
        { "foreign root", "<?xml version=\"1.0\"?><users lastUser=\"x\"/>" },
        { "no master",    "<props username=\"Nobody\"><loadedPacks/></props>" },
        { "doctype",      "<?xml version=\"1.0\"?><!DOCTYPE props [<!ENTITY e \"x\">]><props username=\"&e;\"><master/></props>" },
        { "truncated",    "<props username=\"Half\"><master><section name=\"Brimvale\">" },
    };

    const auto current = copyFixture ("walk.syn");
    ASSERT_TRUE (loadFile (*profile, current));
    const auto currentText = current.loadFileAsString();
    const auto lastUser = settingsAttribute ("lastUser");
    // These pointers are kept before the failures so the checks below prove the cursors and the
    // document are the very same objects, not reloaded copies.
    auto* section = gCurrentSectionElement;
    auto* level = gCurrentLevelElement;
    auto* lesson = gCurrentLessonElement;
    auto* document = profile->getProps();

    for (const auto& bad : badFiles)
    {
        SCOPED_TRACE (bad.name);
        const auto badFile = writeFile (juce::String (bad.name) + ".syn", bad.text);

        profile->setFile (badFile.getFullPathName(), true);
        EXPECT_FALSE (profile->load());

        EXPECT_EQ (profile->getFile(), current);
        EXPECT_EQ (profile->getProps(), document);
        EXPECT_EQ (gCurrentSectionElement, section);
        EXPECT_EQ (gCurrentLevelElement, level);
        EXPECT_EQ (gCurrentLessonElement, lesson);
        EXPECT_EQ (profile->username, "Walker");
        EXPECT_EQ (settingsAttribute ("lastUser"), lastUser);

        // The next save still goes to the current user's own file.
        profile->setKeyWidth (32);
        EXPECT_EQ (badFile.loadFileAsString(), bad.text);
    }

    EXPECT_NE (current.loadFileAsString(), currentText);
    EXPECT_EQ (readBack (current)->getStringAttribute ("username"), "Walker");

    // A file too large to be a user file is refused unread, and so is one that is not there.
    const auto huge = userFolder().getChildFile ("huge.syn");
    {
        juce::FileOutputStream out (huge);
        out << "<props><master/>";
        const juce::String padding = juce::String::repeatedString ("<x/>", 1024);

        // Pads 4096 bytes at a time until the size passes kMaximumUserFileBytes; the <= keeps
        // writing at exactly the limit, so the file ends strictly larger while staying
        // well-formed.
        while (out.getPosition() <= kMaximumUserFileBytes)
            out << padding;

        out << "</props>";
    }
    profile->setFile (huge.getFullPathName(), true);
    EXPECT_FALSE (profile->load());
    // setFile itself reports false for a file that is not there, and a load after it still keeps
    // the current user.
    EXPECT_FALSE (profile->setFile (userFolder().getChildFile ("absent.syn").getFullPathName(), true));
    EXPECT_FALSE (profile->load());
    EXPECT_EQ (profile->getFile(), current);
    EXPECT_EQ (profile->getProps(), document);
}

TEST_F (UserFileTest, FailedCreationLeavesTheCurrentUserUntouched)
{
    const auto current = copyFixture ("walk.syn");
    ASSERT_TRUE (loadFile (*profile, current));
    const auto lastUser = settingsAttribute ("lastUser");
    auto* document = profile->getProps();

    // A folder that cannot be made: a file stands where it would go.
    const auto blocker = writeFile ("blocker", "a file, not a folder");
    EXPECT_FALSE (createUser (*profile, "Blocked", blocker.getChildFile ("Blocked.syn")));

    // Exactly one problem is reported.
    EXPECT_EQ (problems.titles, juce::StringArray ("The new user could not be saved"));
    EXPECT_EQ (profile->getProps(), document);
    EXPECT_EQ (profile->getFile(), current);
    EXPECT_EQ (profile->username, "Walker");
    EXPECT_TRUE (cursorsLieIn (*profile));
    EXPECT_EQ (settingsAttribute ("lastUser"), lastUser);

    // Without the built-in course outline there is nothing to start a user with.
    const auto emptyResources = home.getFolder().getChildFile ("EmptyResources");
    emptyResources.createDirectory();
    // A profile whose resources folder is empty has no built-in outline to copy.
    UserProfile withoutCourse (settingsFile, analyticsSession, emptyResources);
    withoutCourse.setProblemReportHost (&problems);
    withoutCourse.username = "Lost";
    withoutCourse.setFile (userFolder().getChildFile ("Lost.syn").getFullPathName(), false);
    EXPECT_FALSE (withoutCourse.createNewUserFile());
    EXPECT_FALSE (withoutCourse.isLoaded());
    EXPECT_FALSE (userFolder().getChildFile ("Lost.syn").exists());
    // Index 1 is used because the recorder still holds the title from the blocked creation above.
    EXPECT_EQ (problems.titles[1], "The course outline is missing or damaged");
}

TEST_F (UserFileTest, LoadingAnotherUserMovesEveryCursorIntoTheNewDocument)
{
    ASSERT_TRUE (loadFile (*profile, copyFixture ("walk.syn")));
    EXPECT_TRUE (cursorsLieIn (*profile));
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("name"), "A");

    ASSERT_TRUE (createUser (*profile, "Second", userFolder().getChildFile ("Second.syn")));
    EXPECT_TRUE (cursorsLieIn (*profile));
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("name"), "Meet the Oscillator");

    ASSERT_TRUE (loadFile (*profile, userFolder().getChildFile ("walk.syn")));
    EXPECT_TRUE (cursorsLieIn (*profile));
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("name"), "A");

    // Destroying the profile must null every shared cursor so that none points into a freed
    // document.
    profile.reset();
    EXPECT_EQ (gCurrentSectionElement, nullptr);
    EXPECT_EQ (gCurrentLevelElement, nullptr);
    EXPECT_EQ (gCurrentLessonElement, nullptr);
}

TEST_F (UserFileTest, OldProgressNamesAreRenamedOnlyInsideProgressRecords)
{
    ASSERT_TRUE (loadFile (*profile, copyFixture ("old-user.syn")));

    auto* props = profile->getProps();
    // This is the second child of the first section, then that child's second child, where the old
    // fixture keeps a progress record.
    auto* progress = props->getChildByName ("master")->getChildByName ("section")
                          ->getChildElement (1)->getChildElement (1)->getChildByName ("progress");
    ASSERT_NE (progress, nullptr);
    auto* randInts = progress->getChildByName ("randInts");

    juce::StringArray names, values;

    for (int i = 0; i < randInts->getNumAttributes(); ++i)
    {
        names.add (randInts->getAttributeName (i));
        values.add (randInts->getAttributeValue (i));
    }

    // Every numeric name takes the prefix, in place and with its value: a bare
    // number is no XML name, so a file keeping one could never be read again.
    EXPECT_EQ (names, juce::StringArray ("p0", "p1", "p12", "p100"));
    EXPECT_EQ (values, juce::StringArray ("2", "0", "3", "1"));
    EXPECT_EQ (progress->getStringAttribute ("presetCount"), "2");

    // Text elsewhere that merely looks like an old name is left alone.
    EXPECT_EQ (props->getStringAttribute ("username"), "Ann 7=Lee");
    EXPECT_EQ (props->getChildByName ("hints")->getStringAttribute ("shown"), "a 5=b and 12=c");
}

TEST_F (UserFileTest, AttributeGettersAndTheirDefaults)
{
    // A minimal file sets only username and autoLaunchHelpVids, so every other getter falls back
    // to its default.
    ASSERT_TRUE (loadFile (*profile, writeFile ("bare.syn", "<props username=\"Bare\" autoLaunchHelpVids=\"True\"><master/></props>")));

    EXPECT_FLOAT_EQ (profile->getResponseVolume(), 0.4f);
    EXPECT_EQ (profile->getKeyWidth(), 25);
    EXPECT_TRUE (profile->isAutoPlayEnabled());
    EXPECT_FALSE (profile->isTryAgainEnabled());
    EXPECT_EQ (profile->getCurrentLessonPack(), "Brimvale");
    EXPECT_FALSE (profile->autoLaunchHelpVids) << "only the exact text \"true\" counts";
    EXPECT_FALSE (profile->isVideoSpeedWarningShown());

    // The setter takes effect in memory straight away.
    profile->setAutoPlayEnabled (false);
    EXPECT_FALSE (profile->isAutoPlayEnabled());

    // Values present in the fixture override those defaults.
    ASSERT_TRUE (loadFile (*profile, copyFixture ("walk.syn")));
    EXPECT_FLOAT_EQ (profile->getResponseVolume(), 0.25f);
    EXPECT_EQ (profile->getKeyWidth(), 31);
    EXPECT_TRUE (profile->autoLaunchHelpVids);
}

TEST_F (UserFileTest, FinishVideoFlagIsDerivedForOlderFiles)
{
    struct Case { const char* misc; const char* quiz; bool expected; };
    // Each case writes the misc and quiz flags, leaving out any given as null. For example, no
    // misc flag with quiz "true" yields a finish flag of true, while misc "false" with no quiz
    // flag yields false.
    const Case cases[] = { { "true", "true", true }, { "true", "false", false }, { nullptr, "true", true }, { "false", nullptr, false } };

    for (const auto& c : cases)
    {
        juce::XmlElement props ("props");

        if (c.misc != nullptr) props.setAttribute ("miscVidWatched", c.misc);
        if (c.quiz != nullptr) props.setAttribute ("quizVidWatched", c.quiz);

        props.createNewChildElement ("master");
        const auto file = userFolder().getChildFile ("video.syn");
        // Written directly rather than through a profile, so the file holds no finishVidWatched
        // attribute before the load.
        ASSERT_TRUE (writeXmlFileSafely (props, file));
        ASSERT_TRUE (loadFile (*profile, file));

        EXPECT_EQ (profile->isVideoWatched ("finishVidWatched"), c.expected);
        // The derived value is also stored in the document as the text true or false.
        EXPECT_EQ (profile->getProps()->getStringAttribute ("finishVidWatched"), c.expected ? "true" : "false");
    }

    profile->setVideoWatched ("demoVidWatched");
    EXPECT_TRUE (profile->isVideoWatched ("demoVidWatched"));
    EXPECT_FALSE (profile->isVideoWatched ("chal1VidWatched"));
}

TEST_F (UserFileTest, EveryOperationIsANoOpWithoutADocument)
{
    // The fixture's profile holds no document yet, so each call below must return quietly or
    // report failure.
    EXPECT_FALSE (profile->save());
    profile->setLoopEnabled (true);
    profile->setKeyWidth (30);
    profile->setVideoWatched ("introVidWatched");
    profile->findCurrentLevelAndLesson();
    profile->goToFirstUnfinishedLesson();
    profile->advanceToNextLesson();
    EXPECT_EQ (profile->markLessonFinished(), "");
    profile->setScore (3);
    profile->updateLessonsPassed();
    profile->updateTotalLessons ("Brimvale");
    profile->clearLessonProgress();
    profile->saveLessonProgress (std::make_unique<juce::XmlElement> ("progress"));
    profile->setCurrentLessonPack ("Brimvale");
    profile->goToLesson ("Anything");
    profile->applyLessonUpdates();
    EXPECT_FALSE (profile->backUpUserFile());
    // Any result other than "continue" shows the pack was not added.
    EXPECT_NE (profile->addLessonPack (getFixturesFolder().getChildFile ("users/addon-insert.xml")), "continue");

    EXPECT_FALSE (profile->isLoaded());
    EXPECT_EQ (profile->findNextLesson(), nullptr);
    EXPECT_FALSE (profile->hasLessonProgress());
    EXPECT_EQ (profile->getCurrentLessonLessonPack(), "");
    EXPECT_EQ (gCurrentSectionElement, nullptr);
    EXPECT_EQ (gCurrentLessonElement, nullptr);
    EXPECT_EQ (getCurrentLessonType(), "");
    // None of these calls reports a problem or creates the user folder.
    EXPECT_TRUE (problems.titles.isEmpty());
    EXPECT_FALSE (userFolder().exists());
}

TEST_F (UserFileTest, WholeNumbersAreWrittenWithoutAFraction)
{
    // Whole values lose the fraction while others keep it: for example, -3.0 becomes -3 and 2.5
    // stays 2.5.
    EXPECT_EQ (formatNumberForFile (1.0), "1");
    EXPECT_EQ (formatNumberForFile (0.0), "0");
    EXPECT_EQ (formatNumberForFile (-3.0), "-3");
    EXPECT_EQ (formatNumberForFile (2.5), "2.5");
    EXPECT_EQ (formatNumberForFile (0.25), "0.25");

    const auto file = userFolder().getChildFile ("Scores.syn");
    ASSERT_TRUE (createUser (*profile, "Scores", file));
    profile->setScore (3.0);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("name=\"Meet the Oscillator\"")) << text;
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("score"), "3");
    EXPECT_FALSE (text.contains ("score=\"3.0\""));
}

TEST_F (UserFileTest, AFailedSaveIsReportedOnceAndKeepsTheDocument)
{
    const auto file = copyFixture ("walk.syn");
    ASSERT_TRUE (loadFile (*profile, file));

    // The user file's folder disappears and a file takes its place.
    ASSERT_TRUE (userFolder().deleteRecursively());
    // A file now sits at the folder's path, so every save to the user file fails.
    ASSERT_TRUE (userFolder().replaceWithText ("in the way"));

    EXPECT_FALSE (profile->save());
    // setKeyWidth saves again and fails again, yet only one problem title is recorded.
    profile->setKeyWidth (44);
    EXPECT_EQ (problems.titles, juce::StringArray ("Your progress could not be saved"));
    // The failed saves leave the new value in the document.
    EXPECT_EQ (profile->getKeyWidth(), 44);

    // Once the folder is back, the next save writes everything.
    ASSERT_TRUE (userFolder().deleteFile());
    // With neither a file nor a folder left at that path, save succeeds, so it makes the folder
    // itself.
    ASSERT_TRUE (profile->save());
    EXPECT_EQ (readBack (file)->getStringAttribute ("keyWidth"), "44");
}

TEST_F (UserFileTest, SettingsThatCannotBeSavedAreReportedOnce)
{
    const auto file = copyFixture ("walk.syn");
    // The usage question is still open, so the load saves the settings twice: its last user and the answer.
    gSettingsXml->removeAttribute ("analyticsOK");
    settingsFile.save();
    // Flushes anything the earlier save posted, so the recorder starts empty.
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    ASSERT_TRUE (problems.titles.isEmpty());

    bool loaded = false;
    {
        // Makes the settings folder unwritable only for this block; it is writable again once the
        // guard goes out of scope.
        ScopedUnwritableFolder unwritable (gSettingsFile.getParentDirectory());
        ASSERT_TRUE (unwritable.isUnwritable());
        loaded = loadFile (*profile, file);
        // The reports arrive as queued messages, so none is visible until they are delivered
        // below.
        EXPECT_TRUE (problems.titles.isEmpty()) << "told once the load has returned";
        ASSERT_TRUE (deliverMessagesPostedSoFar());
    }

    ASSERT_TRUE (loaded) << "the user loads all the same";
    EXPECT_EQ (problems.questions, juce::StringArray ("Can we collect usage information?"));
    // Two failed settings saves still give a single title.
    EXPECT_EQ (problems.titles, juce::StringArray ("Your settings could not be saved"));
    EXPECT_EQ (settingsAttribute ("lastUser"), file.getFullPathName()) << "kept in memory";

    // With the folder writable again the next load writes what was kept; nothing more is shown.
    ASSERT_TRUE (loadFile (*profile, file));
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    EXPECT_EQ (problems.titles.size(), 1);
    auto onDisk = juce::parseXML (gSettingsFile);
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (onDisk->getStringAttribute ("lastUser"), file.getFullPathName());
    // The usage answer recorded during the failed load is written too.
    EXPECT_EQ (onDisk->getStringAttribute ("analyticsOK"), "false");
}

TEST_F (UserFileTest, NamesFromTheFileBecomePathsOnlyAsPlainFolderNames)
{
    // Empty and dot names, either slash, a drive prefix, a control character and the tilde forms
    // are all refused, and no pack folder is built from them.
    for (auto* bad : { "", ".", "..", "a/b", "a\\b", "C:", "../Brimvale", "bad\nname", "~", "~root" })
    {
        EXPECT_FALSE (isSafePathComponent (bad)) << bad;
        EXPECT_EQ (getLessonPackFolder (getProgramResourcesFolder(), bad), juce::File()) << bad;
    }

    EXPECT_TRUE (isSafePathComponent ("01 First Sounds"));
    EXPECT_EQ (getLessonPackMasterFile (getProgramResourcesFolder(), "Brimvale"),
               getProgramResourcesFolder().getChildFile ("Challenges/Brimvale/Master.xml"));

    // An outline whose level and lesson paths climb out with "..", to be loaded and then refused
    // as paths.
    const auto text = juce::String (R"(<props currentSection="Brimvale" currentLevel="Up" currentLesson="Out">
        <master><section name="Brimvale">
          <level name="Up" path=".." id="100"><lesson name="Out" path="../../etc" id="100"/></level>
        </section></master></props>)");
    ASSERT_TRUE (loadFile (*profile, writeFile ("climb.syn", text)));

    // The path built from those entries is refused and comes back empty.
    EXPECT_EQ (profile->getCurrentLessonPath(), "");
    EXPECT_EQ (profile->getCurrentLessonFolder ("Brimvale"), juce::File());
    // A pack name of ".." gives no folder either.
    EXPECT_EQ (profile->getCurrentLessonFolder (".."), juce::File());
}

TEST_F (UserFileTest, AProcessKilledWhileSavingAlwaysLeavesAFileThatLoads)
{
    const auto file = userFolder().getChildFile ("Crash.syn");
    ASSERT_TRUE (createUser (*profile, "Crash", file));

    // A big outline makes each write take long enough to be interrupted.
    auto* level = gCurrentLevelElement;

    // The level already holds 4 lessons, so after these 3000 fillers it holds 3004, the count each
    // reload below checks.
    for (int i = 0; i < 3000; ++i)
    {
        auto* lesson = level->createNewChildElement ("lesson");
        lesson->setAttribute ("name", "Filler " + juce::String (i));
        lesson->setAttribute ("path", juce::String::repeatedString ("x", 64));
    }

    ASSERT_TRUE (profile->save());
    // A fixed seed makes the kill delays repeat from run to run.
    juce::Random random (1234);

    for (int round = 0; round < 25; ++round)
    {
        // The forked child gets a copy of the profile and saves it with a changing key width until
        // it is killed; it never leaves the loop.
        const pid_t child = fork();
        ASSERT_GE (child, 0);

        if (child == 0)
        {
            // Saves without pause until it is killed.
            for (int n = 0;; ++n)
            {
                profile->getProps()->setAttribute ("keyWidth", n);
                profile->save();
            }
        }

        // Waits 2000 to 61999 microseconds, so the kills land at different points of a write.
        usleep ((useconds_t) (2000 + random.nextInt (60000)));
        kill (child, SIGKILL);
        int status = 0;
        // Reaps the child before the file is read.
        waitpid (child, &status, 0);

        auto survivor = makeProfile();
        // Whatever point the write was cut at, the file must still load whole.
        ASSERT_TRUE (loadFile (*survivor, file)) << "round " << round;
        EXPECT_EQ (survivor->username, "Crash");
        EXPECT_EQ (gCurrentLevelElement->getNumChildElements(), 3004);
        // The survivor is destroyed first because destroying a profile clears the shared cursors;
        // reloading into profile afterwards leaves them in its document for the next child.
        survivor.reset();
        ASSERT_TRUE (loadFile (*profile, file));
    }
}
