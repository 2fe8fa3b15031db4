/*
 * Checks that every reader of the program's files refuses hostile input. Each test loops over the
 * hostile kinds, naming each kind with SCOPED_TRACE. It times the bare refusal with
 * millisecondsFor against kRefusalBudgetMs. Then it checks the reader's own error, alert or
 * result, and compares a folder snapshot taken before the refusal with one taken after. Several
 * tests add an "another root" case, a well-formed file whose root element is not the one the
 * reader expects.
 */
#include "lessons/ChallengeDefinition.h"
#include "online/packs/DownloadRecord.h"
#include "online/PackListRequest.h"
#include "platform/XmlReader.h"
#include "shell/SettingsFile.h"
#include "support/HostileFiles.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/PresetHandler.h"
#include "synthpanel/SynthComponent.h"
#include "users/LessonPackIntegration.h"
#include "users/UserFileXml.h"
#include "users/UserTestSupport.h"

#include <gtest/gtest.h>

/*  Every file the program reads may be hostile. Each reader is given each file
    that once stopped, froze or crashed one, and the kinds no reader may trust:
    each must be refused with that reader's own error, quickly, with nothing
    written and nothing lost.
*/
namespace
{
// A guard against a reader that hangs or takes in the whole hostile input (a billion
// laughs expanded, a 1 GB file read), not a measure of speed: a sound refusal takes a
// few milliseconds, XmlReaderBenchmarks measures it, and a test run on two busy cores
// may stall any thread for a tenth of a second.
constexpr double kRefusalBudgetMs = 1000.0;

// Runs the callable once and returns the elapsed wall-clock time in milliseconds from the
// high-resolution counter. Callers capture their results by reference so they can check them after
// timing.
template <typename Refusal>
double millisecondsFor (Refusal&& refusal)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    refusal();
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace

TEST (HostileFiles, TheReaderRefusesEachQuicklyAndSaysWhy)
{
    ScopedTemporaryHome home;

    // makeHostileFiles writes every hostile kind into the folder with the given extension and
    // returns each as a pair of what and file.
    for (const auto& hostile : makeHostileFiles (home.getFolder().getChildFile ("in"), ".xml"))
    {
        SCOPED_TRACE (hostile.what.toStdString());
        juce::String error;
        std::unique_ptr<juce::XmlElement> root;

        // The user-file size cap bounds the read, so an oversized input is refused before it is
        // taken in.
        EXPECT_LT (millisecondsFor ([&] { root = readXmlFile (hostile.file, kMaximumUserFileBytes, error); }),
                   kRefusalBudgetMs);
        EXPECT_EQ (root, nullptr);
        // Streaming the error makes a failure show the message that lacked the path prefix.
        EXPECT_TRUE (error.startsWith (hostile.file.getFullPathName() + ": ")) << error;
    }
}

// The members are built in declaration order, and the panel and handler take pointers to the ones
// above them, so this order must stay.
class HostilePresetTest : public WithProgramLook
{
protected:
    ScopedTemporaryHome home;
    RecordingSynthOwner owner;
    SynthComponent panel { &owner };
    PresetHandler handler { &panel, &owner };
};

TEST_F (HostilePresetTest, PresetsAndTheResetFileAreRefusedWithTheirAlerts)
{
    const auto folder = home.getFolder().getChildFile ("presets");

    for (const auto& hostile : makeHostileFiles (folder, ".syn"))
    {
        SCOPED_TRACE (hostile.what.toStdString());
        // The snapshot is taken after every kind is written, so it shows only what this kind's
        // refusals change.
        const auto before = takeFolderSnapshot (home.getFolder());

        EXPECT_LT (millisecondsFor ([&] { EXPECT_EQ (PresetFile::read (hostile.file), nullptr); }), kRefusalBudgetMs);

        {
            // Each responder lives in its own block, so its titles hold only the alerts of one
            // call, and exactly one alert is expected.
            AlertResponder responder;
            EXPECT_FALSE (handler.loadPresetFile (hostile.file));
            EXPECT_EQ (responder.titles, juce::StringArray ("Invalid File Choice"));
        }
        {
            AlertResponder responder;
            handler.setResetFile (hostile.file.getFullPathName());
            EXPECT_FALSE (handler.resetSynth (false));
            EXPECT_EQ (responder.titles, juce::StringArray ("Cannot reset synth. Reset file is corrupt."));
        }

        // An empty list shows that no hostile preset or reset file reached the synth owner.
        EXPECT_TRUE (owner.appliedPatches.empty());
        EXPECT_EQ (takeFolderSnapshot (home.getFolder()), before);
    }
}

TEST_F (UserFileTest, HostileUserFilesLeaveTheCurrentUserAndEveryFileAsTheyWere)
{
    // A good user is loaded first, so each refusal can be checked to leave that user's file,
    // document and last-user setting in place.
    const auto current = copyFixture ("walk.syn", "Walk.syn");
    ASSERT_TRUE (loadFile (*profile, current));
    const auto lastUser = getLastUser();
    const auto* document = profile->getProps();

    for (const auto& hostile : makeHostileFiles (home.getFolder().getChildFile ("in"), ".syn"))
    {
        SCOPED_TRACE (hostile.what.toStdString());
        const auto before = takeFolderSnapshot (home.getFolder());
        juce::String error;

        EXPECT_LT (millisecondsFor ([&] { EXPECT_EQ (readUserFile (hostile.file, error), nullptr); }), kRefusalBudgetMs);
        profile->setFile (hostile.file.getFullPathName(), true);
        EXPECT_FALSE (profile->load());

        EXPECT_EQ (profile->getFile(), current);
        // This compares pointers, which shows that the loaded document object itself was not
        // replaced.
        EXPECT_EQ (profile->getProps(), document);
        EXPECT_EQ (getLastUser(), lastUser);
        EXPECT_EQ (takeFolderSnapshot (home.getFolder()), before);
    }
}

TEST_F (UserFileTest, HostileLessonPacksAreElementMissingOrCorrupt)
{
    ASSERT_TRUE (loadFile (*profile, copyFixture ("walk.syn", "Walk.syn")));

    auto kinds = makeHostileFiles (home.getFolder().getChildFile ("packs"), ".xml");
    // This is a well-formed props root naming a pack, added as one more hostile kind. It must be
    // refused as masterCorrupt, the same as an unparsable file.
    const auto wrongRoot = writeFile ("Props.xml", "<props name=\"Frostline\" trueLessonPack=\"Brimvale\"/>");
    kinds.push_back ({ "another root", wrongRoot });

    for (const auto& hostile : kinds)
    {
        SCOPED_TRACE (hostile.what.toStdString());
        const auto before = takeFolderSnapshot (home.getFolder());

        EXPECT_EQ (profile->addLessonPack (hostile.file), LessonPackResult::masterCorrupt);
        // "Frostline" is the name the wrong-root file gives, so this checks that nothing of it was
        // taken in.
        EXPECT_FALSE (profile->isLessonPackLoaded ("Frostline"));
        EXPECT_EQ (takeFolderSnapshot (home.getFolder()), before);
    }
}

TEST_F (UserFileTest, AHostileBuiltInOutlineMakesNoUser)
{
    ASSERT_TRUE (loadFile (*profile, copyFixture ("walk.syn", "Walk.syn")));
    const auto lastUser = getLastUser();
    const auto resources = home.getFolder().getChildFile ("Resources");
    const auto master = resources.getChildFile ("Challenges/Brimvale/Master.xml");

    // getHostileFileKinds gives only the names; makeHostileFile writes one named kind at a chosen
    // path.
    auto kinds = getHostileFileKinds();
    kinds.add ("another root");

    for (const auto& what : kinds)
    {
        SCOPED_TRACE (what.toStdString());
        // Deleting Resources each round leaves only this round's Master.xml for the new profile to
        // find.
        resources.deleteRecursively();

        if (what == "another root")
            ASSERT_TRUE (writeFile ("../../Resources/Challenges/Brimvale/Master.xml",
                                    "<props><section name=\"Brimvale\"><level name=\"1\"><lesson name=\"a\"/></level></section></props>")
                             .existsAsFile());
        else
            ASSERT_TRUE (makeHostileFile (what, master));

        const auto before = takeFolderSnapshot (home.getFolder());
        // Clearing the titles leaves only this creation's problem report to compare.
        problems.titles.clear();

        UserProfile creator (settingsFile, analyticsSession, resources);
        creator.setProblemReportHost (&problems);
        EXPECT_FALSE (createUser (creator, "Eve", userFolder().getChildFile ("Eve.syn")));

        EXPECT_EQ (problems.titles, juce::StringArray ("The course outline is missing or damaged"));
        EXPECT_EQ (getLastUser(), lastUser);
        EXPECT_EQ (takeFolderSnapshot (home.getFolder()), before);
    }
}

TEST (HostileFiles, ASettingsFileThatCannotBeReadIsKeptAsideAndReplaced)
{
    auto kinds = getHostileFileKinds();
    kinds.add ("another root");

    for (const auto& what : kinds)
    {
        SCOPED_TRACE (what.toStdString());
        // A fresh home for each kind keeps an earlier kind's .unreadable copy from satisfying this
        // round's check.
        ScopedTemporaryHome home;
        const auto file = getDefaultSettingsFile();

        if (what == "another root")
            ASSERT_TRUE (file.create().wasOk() && file.replaceWithText ("<props username=\"Ann\"><master/></props>"));
        else
            ASSERT_TRUE (makeHostileFile (what, file));

        // These are the hostile file's bytes before SettingsHolder sees it, to be matched against
        // the copy it keeps aside.
        const auto original = takeFolderSnapshot (file.getParentDirectory()).at (file.getFileName());
        juce::String error;
        EXPECT_LT (millisecondsFor ([&] { readXmlFile (file, kMaximumSettingsFileBytes, error); }), kRefusalBudgetMs);

        {
            // The holder is scoped so that it is destroyed before the folder is inspected. While
            // it lives, the settings must be a bare users root; an "another root" file's username
            // must not carry over.
            SettingsHolder holder (file);
            ASSERT_NE (gSettingsXml, nullptr);
            EXPECT_TRUE (gSettingsXml->hasTagName ("users"));
            EXPECT_EQ (gSettingsXml->getNumAttributes(), 0);
        }

        // The bad file is kept, unchanged, beside the fresh one.
        const auto snapshot = takeFolderSnapshot (file.getParentDirectory());
        EXPECT_EQ (snapshot.at ("UsersMaster.xml.unreadable"), original);
        // The replacement on disk must itself read back under the settings cap with a users root.
        auto fresh = readXmlFile (file, kMaximumSettingsFileBytes, error);
        ASSERT_NE (fresh, nullptr) << error;
        EXPECT_TRUE (fresh->hasTagName ("users"));
    }
}

TEST (HostileFiles, AnElementOverTheAttributeLimitIsRefusedByTheLessonAndDownloadReaders)
{
    ScopedTemporaryHome home;

    // Each reader is handed a file whose root is rootName with more attributes than allowed. Each
    // lambda answers true when the reader refuses that file in its own way.
    struct Reader
    {
        const char* what;
        const char* rootName;
        std::function<bool (const juce::File&)> refuses;
    };

    const Reader readers[] = {
        { "challenge index", "challenge", [] (const juce::File& file) { return ChallengeDefinition::read (file) == nullptr; } },
        { "pack list", "downloads", [] (const juce::File& file) { return readPackList (file.loadFileAsString()) == nullptr; } },
        { "download record", "downloads", [] (const juce::File& file) {
              // The download record refuses differently. It stays usable, holds no attribute a0
              // from the overfull file, and keeps the original text unchanged in a sibling ending
              // in .unreadable.
              const auto original = file.loadFileAsString();
              DownloadRecord record (file);
              const auto setAside = file.getSiblingFile (file.getFileName() + ".unreadable");
              return record.isFileUsable() && ! record.copyTree()->hasAttribute ("a0")
                     && setAside.loadFileAsString() == original;
          } },
    };

    for (const auto& reader : readers)
    {
        SCOPED_TRACE (reader.what);
        // Each reader gets its own folder, so the record's set-aside copy cannot be mistaken for
        // another reader's file.
        const auto file = home.getFolder().getChildFile (reader.what).getChildFile ("file.xml");
        ASSERT_TRUE (file.create().wasOk() && file.replaceWithText (makeOverfullElementText (reader.rootName)));

        EXPECT_TRUE (reader.refuses (file));
    }
}

TEST_F (UserFileTest, TheUserChooserListsOnlyUserFiles)
{
    const auto folder = userFolder();
    // The folder ends up with two user files and a preset with a Vornix root. It also holds a
    // dotted temporary copy of Walk.syn and every hostile kind as .syn. Only the two user files
    // may be listed.
    copyFixture ("walk.syn", "Walk.syn");
    copyFixture ("old-user.syn", "Old.syn");
    writeFile ("Preset.syn", "<Vornix cutoff=\"0.5\"/>");
    writeFile (".Walk.syn.0123abcd.tmp", juce::File (folder.getChildFile ("Walk.syn")).loadFileAsString());
    makeHostileFiles (folder, ".syn");

    // The chooser's own listing: the framework's directory list on a scanning thread.
    UserFileFilter filter;
    juce::TimeSliceThread scanner ("scanner");
    scanner.startThread();
    juce::DirectoryContentsList list (&filter, scanner);
    // This lists files but not subdirectories, with the framework's arguments being
    // includeDirectories and then includeFiles.
    list.setDirectory (folder, false, true);
    // The scan runs on the scanner thread and posts its results as messages, so messages are
    // pumped for up to 5000 ms until loading ends.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! list.isStillLoading(); }, 5000));

    juce::StringArray listed;
    for (int i = 0; i < list.getNumFiles(); ++i)
        listed.add (list.getFile (i).getFileName());

    // A case-sensitive sort makes the comparison independent of the order the scan found the
    // files.
    listed.sort (false);
    EXPECT_EQ (listed, juce::StringArray ({ "Old.syn", "Walk.syn" }));
}
