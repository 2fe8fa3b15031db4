#include "online/packs/PackUpdateTestSupport.h"
#include "online/packs/StartNotices.h"
#include "shell/InterfaceLanguage.h"
#include "support/TestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class PackUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override { demo.installVersion1(); }

    juce::File lesson (const juce::String& path) const
    {
        return fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (path);
    }

    juce::StringArray describeFiles() const { return describeFilesButRecord (fixture.root); }

    /** The record read again from its file, as the next window or start reads it. */
    juce::String describeRecordFile() const
    {
        DownloadRecord again (record.getFile());
        return describeRecordedPack (again);
    }

    /** Version 2 staged whole, ready to swap. */
    void stageVersion2 (PackUpdate& update)
    {
        ASSERT_TRUE (update.begin (*demo.version2).wasOk());
        demo.stage (update, "Lesson2");
        demo.stage (update, "Lesson3");
        ASSERT_TRUE (update.isReadyToSwap (*demo.version2));
    }

    /** The fixture's tree once version 2 is in place, with the student's files. */
    static juce::StringArray version2Tree()
    {
        return { "Documents", "Documents/Demo", "Outside", "Presets", "Presets/Mine.syn", "Resources",
                 "Resources/Challenges", "Resources/Challenges/Demo", "Resources/Challenges/Demo/Extra",
                 "Resources/Challenges/Demo/Extra/Lesson3", "Resources/Challenges/Demo/Lesson1",
                 "Resources/Challenges/Demo/Lesson2", "Resources/Challenges/Demo/Notes.txt",
                 "Resources/localDownloadRecord.xml" };
    }

    ScopedTemporaryHome home; // a folder below it may be made unwritable
    PackFixture fixture;
    DownloadRecord record { fixture.getRecordFile() };
    DemoPackVersions demo { fixture.folders, record };
};
} // namespace

// While an update fetches, the installed version stays whole and in place: the new items wait in a
// staging area, items the new version keeps are not fetched, and only once the whole new version is
// there does it go in, in one journalled swap. What the new version dropped goes with its copy, and
// nothing of the update is left.
TEST_F (PackUpdateTest, TheInstalledVersionStaysWholeUntilTheWholeNewVersionIsSwappedIn)
{
    const auto filesBefore = describeFiles();
    PackUpdate update (record, "Demo", fixture.folders);
    ASSERT_TRUE (update.begin (*demo.version2).wasOk());
    EXPECT_TRUE (update.isPending());

    juce::StringArray toFetch;
    for (const auto& item : update.makeWorkList (*demo.version2))
        if (! item.alreadyInstalled)
            toFetch.add (item.name);
    EXPECT_EQ (juce::StringArray ({ "Lesson2", "Lesson3" }), toFetch) << "Lesson1 is kept as it is";

    demo.stage (update, "Lesson2");
    EXPECT_FALSE (update.isReadyToSwap (*demo.version2));
    EXPECT_NEAR (2.0f, update.getReadySizeMB (*demo.version2), 1.0e-4f) << "Lesson1 in place, Lesson2 staged";
    EXPECT_EQ (filesBefore, withoutUpdateFolders (describeFiles())) << "nothing installed is touched before the swap";
    EXPECT_EQ (3, record.getRowState (*demo.version2)) << "the record holds the installed version";

    demo.stage (update, "Lesson3");
    const auto outcome = update.swapIn (*demo.version2);
    ASSERT_TRUE (outcome.swapped) << outcome.failure;
    EXPECT_TRUE (outcome.keptUserFiles.isEmpty());

    EXPECT_FALSE (update.isPending());
    EXPECT_EQ (version2Tree(), fixture.listTree()) << fixture.listTree().joinIntoString (", ");
    EXPECT_EQ (juce::String ("version 1 of Lesson1"), lesson ("Lesson1").loadFileAsString());
    EXPECT_EQ (juce::String ("version 2 of Lesson2"), lesson ("Lesson2").loadFileAsString());
    EXPECT_EQ (2, record.getRowState (*demo.version2));
    const auto recorded = describeRecordFile();
    EXPECT_TRUE (recorded.contains ("version=\"2\"") && recorded.contains ("2b.zip")) << recorded;
    EXPECT_FALSE (recorded.contains ("pendingUpdate") || recorded.contains ("w.zip")) << recorded;
}

// What an update has ready is reckoned as the pack's total is, so that once every item is ready it
// comes to that total: here the sizes, each with the allowance, would add up to a tenth less.
TEST_F (PackUpdateTest, AnUpdateWithEveryItemReadyComesToThePacksTotal)
{
    auto version2 = std::make_unique<juce::XmlElement> (*demo.version2);
    for (auto* group : version2->getChildIterator())
        for (auto* item : group->getChildIterator())
            if (item->getStringAttribute ("name") != "Lesson1")
                item->setAttribute ("size", item->getStringAttribute ("name") == "Lesson2" ? "0.15" : "2.6");
    ASSERT_NEAR (3.9f, getTotalSizeMB (*version2), 1.0e-4f) << "3.75 MB listed";

    PackUpdate update (record, "Demo", fixture.folders);
    ASSERT_TRUE (update.begin (*version2).wasOk());
    EXPECT_NEAR (1.0f, update.getReadySizeMB (*version2), 1.0e-4f) << "Lesson1 in place";
    demo.stage (update, "Lesson2");
    EXPECT_NEAR (1.1f, update.getReadySizeMB (*version2), 1.0e-4f) << "and Lesson2 staged";
    demo.stage (update, "Lesson3");
    ASSERT_TRUE (update.isReadyToSwap (*version2));
    EXPECT_EQ (getTotalSizeMB (*version2), update.getReadySizeMB (*version2));
}

// An update given up (its archive refused, or REMOVE) leaves every file of the installed version,
// its copy among them, and the record byte for byte as they were, and nothing of itself.
TEST_F (PackUpdateTest, AnUpdateGivenUpLeavesTheInstalledVersionAsItWas)
{
    const auto filesBefore = describeFiles();
    const auto recordBefore = describeRecordFile();

    PackUpdate update (record, "Demo", fixture.folders);
    ASSERT_TRUE (update.begin (*demo.version2).wasOk());
    demo.stage (update, "Lesson2");
    EXPECT_NE (recordBefore, describeRecordFile()) << "the staged item is recorded";

    EXPECT_TRUE (update.giveUp());
    EXPECT_FALSE (update.isPending());
    EXPECT_EQ (filesBefore, describeFiles());
    EXPECT_EQ (recordBefore, describeRecordFile());
    EXPECT_EQ (3, record.getRowState (*demo.version2)) << "the update is offered again";
}

// What stands where the new version goes without the record naming it is the student's in their
// own folders, and is kept beside under a name that says so; a copy the pack made and the student
// changed since is theirs too: an update that drops it keeps it beside, and a removal takes
// neither, but gives each its name back once the pack's is gone.
TEST_F (PackUpdateTest, TheStudentsFilesStayWhateverAnUpdateOrARemovalDoes)
{
    // Version 2 brings a preset folder of the name the student gave their own.
    auto version2 = std::make_unique<juce::XmlElement> (*demo.version2);
    auto* presets = version2->createNewChildElement ("installGroup");
    presets->setAttribute ("dir", "globalPresets");
    auto* bass = presets->createNewChildElement ("installItem");
    bass->setAttribute ("name", "Bass Patches");
    bass->setAttribute ("url", "https://x/b.zip");
    bass->setAttribute ("size", 1);
    const auto theirs = fixture.folders.presets.getChildFile ("Bass Patches");
    ASSERT_TRUE (theirs.getChildFile ("Deep.syn").create().wasOk());
    const auto copy = fixture.folders.presets.getChildFile ("Warm.syn");
    ASSERT_TRUE (copy.replaceWithText ("warmer, as I like it"));

    PackUpdate update (record, "Demo", fixture.folders);
    ASSERT_TRUE (update.begin (*version2).wasOk());
    demo.stage (update, "Lesson2");
    demo.stage (update, "Lesson3");
    DemoPackVersions::install (update.getStagingFolders(), DemoPackVersions::itemNamed (*version2, "Bass Patches"),
                               "the pack's", [&update] (auto& item, auto& made) { update.recordStagedItem (item, made); });
    const auto outcome = update.swapIn (*version2);
    ASSERT_TRUE (outcome.swapped) << outcome.failure;

    const auto keptCopy = fixture.folders.presets.getChildFile ("Warm (your own).syn");
    const auto keptFolder = fixture.folders.presets.getChildFile ("Bass Patches (your own)");
    EXPECT_EQ (juce::Array<juce::File> ({ keptCopy, keptFolder }), outcome.keptUserFiles);
    EXPECT_TRUE (keptFolder.getChildFile ("Deep.syn").existsAsFile());
    EXPECT_EQ (juce::String ("the pack's"), theirs.loadFileAsString());
    EXPECT_EQ (juce::String ("warmer, as I like it"), keptCopy.loadFileAsString()) << "the dropped preset's changed copy";
    EXPECT_FALSE (copy.exists());

    // Version 2 removed: the pack's own goes, the student's stays, under its own names again.
    EXPECT_EQ (juce::Array<juce::File> ({ copy, theirs }), update.removePack().studentsPlaces);
    EXPECT_EQ (juce::StringArray ({ "Documents", "Documents/Demo", "Outside", "Presets", "Presets/Bass Patches",
                                    "Presets/Bass Patches/Deep.syn", "Presets/Mine.syn", "Presets/Warm.syn",
                                    "Resources", "Resources/Challenges", "Resources/Challenges/Demo",
                                    "Resources/Challenges/Demo/Notes.txt", "Resources/localDownloadRecord.xml" }),
               fixture.listTree()) << fixture.listTree().joinIntoString (", ");
    EXPECT_EQ (juce::String ("warmer, as I like it"), copy.loadFileAsString());
    EXPECT_FALSE (describeRecordFile().contains ("keptFile")) << "each has its name back";
}

// REMOVE takes back a copy the pack made only while it is as the pack made it: one the student has
// changed since stays, and the removal names it for the alert.
TEST_F (PackUpdateTest, ARemovalKeepsACopyTheStudentChangedAndNamesIt)
{
    const auto copy = fixture.folders.presets.getChildFile ("Warm.syn");
    ASSERT_TRUE (copy.replaceWithText ("warmer, as I like it"));
    EXPECT_EQ (juce::Array<juce::File> ({ copy }), PackUpdate (record, "Demo", fixture.folders).removePack().studentsPlaces);
    EXPECT_EQ (juce::String ("warmer, as I like it"), copy.loadFileAsString());
    EXPECT_FALSE (fixture.folders.documents.getChildFile ("Demo/Sounds").exists());
}

// A file operation an update cannot make, or a record it cannot write, gives the update up whole:
// the student keeps the installed version byte for byte and is told why; nothing of the update, nor
// anything an earlier one left, is ever put in place.
TEST_F (PackUpdateTest, AStepThatCannotBeMadeGivesTheUpdateUpWholeAndSaysWhy)
{
    const auto updates = fixture.folders.library.getChildFile (".vornix-update");

    struct Case
    {
        const char* fault;
        std::function<void()> plant;
        /** Where the fault bites: "begin" or "swap". */
        const char* when;
        const char* told;
    };
    const Case cases[] = {
        { "a plain file where the update folder goes", [&] { updates.replaceWithText ("x"); }, "begin",
          "Vornix cannot use the folder" },
        { "a dangling link where the pack's update folder goes",
          [&] { updates.createDirectory();
                fixture.root.getChildFile ("gone").createSymbolicLink (updates.getChildFile ("Demo"), true); },
          "begin", "Vornix cannot use the folder" },
        { "a plain file where the new version's group folder goes",
          [&] { lesson ("Extra").replaceWithText ("the student's file"); }, "swap", "Vornix cannot move Lesson3." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fault);
        const auto filesBefore = describeFiles();
        c.plant();
        const auto plantedFiles = describeFiles();
        const auto recordBefore = describeRecordFile();

        PackUpdate update (record, "Demo", fixture.folders);
        const auto begun = update.begin (*demo.version2);
        juce::String told = begun.getErrorMessage();
        if (juce::String (c.when) == "swap")
        {
            ASSERT_TRUE (begun.wasOk());
            demo.stage (update, "Lesson2");
            demo.stage (update, "Lesson3");
            const auto outcome = update.swapIn (*demo.version2);
            EXPECT_FALSE (outcome.swapped);
            told = outcome.failure;
        }

        EXPECT_TRUE (told.startsWith (c.told)) << told;
        EXPECT_FALSE (update.isPending());
        EXPECT_EQ (plantedFiles, describeFiles()) << describeFiles().joinIntoString ("\n");
        EXPECT_EQ (recordBefore, describeRecordFile());

        updates.deleteRecursively (false);
        lesson ("Extra").deleteFile();
        ASSERT_EQ (filesBefore, describeFiles());
    }

    // A lesson an earlier update (of the earlier design, without an area of its own) left in its
    // staging area is that update's: never put back.
    PackUpdate update (record, "Demo", fixture.folders);
    const auto stale = updates.getChildFile ("Demo/new/Challenges/Demo/Lesson2");
    ASSERT_TRUE (stale.getParentDirectory().createDirectory().wasOk() && stale.replaceWithText ("stale"));
    ASSERT_TRUE (update.begin (*demo.version2).wasOk());
    EXPECT_FALSE (updates.exists()) << "cleared when the update begins";
    update.giveUp();
    EXPECT_EQ (juce::String ("version 1 of Lesson2"), lesson ("Lesson2").loadFileAsString());
}

// A download record that cannot be written stops an update before anything moves, whether the
// folder cannot take the file or the disk is full, and the record in memory says what the file says.
TEST_F (PackUpdateTest, ARecordThatCannotBeWrittenStopsTheUpdateBeforeAnythingMoves)
{
    // The record in a folder of its own below the home, so that folder alone can fail.
    const auto recordFile = home.getFolder().getChildFile ("Record").getChildFile (DownloadRecord::kFileName);
    ASSERT_TRUE (recordFile.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (fixture.getRecordFile().copyFileTo (recordFile));
    DownloadRecord own (recordFile);
    const auto recordBefore = describeRecordedPack (own);

    {
        ScopedUnwritableFolder unwritable (recordFile.getParentDirectory());
        ASSERT_TRUE (unwritable.isUnwritable());
        PackUpdate update (own, "Demo", fixture.folders);
        const auto begun = update.begin (*demo.version2);
        EXPECT_EQ (juce::String ("Vornix cannot write its download record."), begun.getErrorMessage());
        EXPECT_FALSE (update.isPending());
        EXPECT_EQ (recordBefore, describeRecordedPack (own));
    }

    // Staged whole, then the disk fills up (a file-size limit in a process of its own) before the
    // swap's journal is written: nothing moves, and the record on disk still holds the update.
    PackUpdate update (own, "Demo", fixture.folders);
    ASSERT_TRUE (update.begin (*demo.version2).wasOk());
    demo.stage (update, "Lesson2");
    demo.stage (update, "Lesson3");
    const auto staged = describeFiles();
    const auto recordStaged = juce::String (recordFile.loadFileAsString());

    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        ::signal (SIGXFSZ, SIG_IGN);
        const rlimit full { (rlim_t) recordFile.getSize(), (rlim_t) recordFile.getSize() };
        ::setrlimit (RLIMIT_FSIZE, &full);
        const auto outcome = update.swapIn (*demo.version2);
        std::_Exit (! outcome.swapped && outcome.failure == "Vornix cannot write its download record." ? 0 : 1);
    }
    int status = 0;
    ::waitpid (child, &status, 0);
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << status;
    EXPECT_EQ (staged, describeFiles()) << describeFiles().joinIntoString ("\n");
    EXPECT_EQ (recordStaged, recordFile.loadFileAsString());

    // Given up (its archive refused) while the record cannot be written: the update stays, as the
    // file says, with what it staged, and nothing installed has moved. Once the record can be
    // written again the update carries on from there and ends whole.
    {
        ScopedUnwritableFolder unwritable (recordFile.getParentDirectory());
        EXPECT_FALSE (update.giveUp());
        EXPECT_TRUE (update.isPending());
    }
    EXPECT_EQ (staged, describeFiles());
    EXPECT_EQ (recordStaged, recordFile.loadFileAsString());
    ASSERT_TRUE (update.isReadyToSwap (*demo.version2));
    EXPECT_TRUE (update.swapIn (*demo.version2).swapped);
}

// A record of the program's earlier design, whose update set the replaced lesson aside and was cut
// short: the next start puts the lesson back into its place and its record, keeps what the update
// had brought whole, offers the update again, and leaves no set-aside folder.
TEST_F (PackUpdateTest, AStartPutsBackWhatAnUpdateOfTheEarlierDesignSetAside)
{
    const auto setAside = fixture.folders.library.getChildFile (".vornix-update-set-aside/Demo/Challenges/Demo/Lesson2");
    ASSERT_TRUE (setAside.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (lesson ("Lesson2").moveFileTo (setAside));
    record.update ([] (juce::XmlElement& root) {
        auto* item = root.getChildByName ("item");
        item->setAttribute ("version", 2);
        auto* group = item->getChildByName ("installGroup");
        auto* lesson2 = group->getChildByAttribute ("name", "Lesson2");
        auto* update = root.createNewChildElement ("pendingUpdate");
        update->setAttribute ("pack", "Demo");
        update->setAttribute ("fromVersion", 1);
        auto* replaced = new juce::XmlElement (*lesson2);
        replaced->setTagName ("replacedItem");
        replaced->setAttribute ("dir", "library");
        replaced->setAttribute ("path", "Challenges/Demo");
        replaced->setAttribute ("position", 1);
        update->addChildElement (replaced);
        group->removeChildElement (lesson2, true);
        return true;
    });

    PackUpdate::finishInterruptedUpdates (record, fixture.folders);

    EXPECT_EQ (juce::String ("version 1 of Lesson2"), lesson ("Lesson2").loadFileAsString());
    EXPECT_FALSE (fixture.folders.library.getChildFile (".vornix-update-set-aside").exists());
    EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson2"));
    EXPECT_EQ (3, record.getRowState (*demo.version2));
    EXPECT_FALSE (describeRecordFile().contains ("pendingUpdate"));
}

// A kill during a save of the download record leaves the save's temporary file beside it: the next
// start removes each of those, however new, and nothing else, however alike.
TEST_F (PackUpdateTest, AStartSweepsTheTemporaryFilesThatKilledSavesOfTheRecordLeft)
{
    const auto resources = fixture.folders.library;
    const juce::StringArray leftovers { ".localDownloadRecord.xml.0a1b2c3d.tmp", ".localDownloadRecord.xml.ffffffff.tmp" };
    const juce::StringArray others { ".settings.xml.0a1b2c3d.tmp", "localDownloadRecord.xml.0a1b2c3d.tmp",
                                     ".localDownloadRecord.xml.0a1b2c3.tmp", ".localDownloadRecord.xml.0a1b2c3g.tmp",
                                     ".localDownloadRecord.xml.unreadable", ".localDownloadRecord.xml.0a1b2c3d.tmp.mine" };
    auto planted = leftovers;
    planted.addArray (others);
    for (const auto& name : planted)
        ASSERT_TRUE (resources.getChildFile (name).replaceWithText ("x"));

    PackUpdate::finishInterruptedUpdates (record, fixture.folders);

    for (const auto& name : leftovers)
        EXPECT_FALSE (resources.getChildFile (name).exists()) << name;
    for (const auto& name : others)
        EXPECT_TRUE (resources.getChildFile (name).existsAsFile()) << name;
    EXPECT_TRUE (fixture.getRecordFile().existsAsFile());
}

// The swap takes away only what the pack wrote: a lesson the student changed, a note at the place
// of a lesson the new version adds, and a dropped preset the student changed in Documents are kept
// beside under names that say so, and the swap names them. A name too long to take the suffix
// (counted in bytes, so characters of more than one byte too) is kept beside shortened.
TEST_F (PackUpdateTest, TheSwapKeepsWhatTheStudentChangedOrPutWhereThePackGoesBeside)
{
    const auto longName = juce::String::repeatedString ("L", 250);
    const auto longWideName = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 125); // 250 bytes
    const auto longCjkName = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe9\x9f\xb3"), 83); // 249 bytes
    struct Case
    {
        const char* what;
        juce::String changed;
        juce::String keptAs;
        juce::String newLesson = "Lesson3";
        bool folder = false;
    };
    const Case cases[] = {
        { "a lesson changed", "Resources/Challenges/Demo/Lesson2", "Lesson2 (your own)" },
        { "a note where a new lesson goes", "Resources/Challenges/Demo/Extra/Lesson3", "Lesson3 (your own)" },
        { "a dropped preset changed in Documents", "Documents/Demo/Sounds/Warm.syn", "Warm (your own).syn" },
        { "a note with a long name where a new lesson goes", "Resources/Challenges/Demo/Extra/" + longName,
          juce::String::repeatedString ("L", 244) + " (your own)", longName },
        { "a folder with a long two-byte name where a new lesson goes", "Resources/Challenges/Demo/Extra/" + longWideName,
          longWideName.substring (0, 122) + " (your own)", longWideName, true },
        { "a note with a long three-byte name where a new lesson goes", "Resources/Challenges/Demo/Extra/" + longCjkName,
          longCjkName.substring (0, 81) + " (your own)", longCjkName },
    };
    for (const auto& change : cases)
    {
        SCOPED_TRACE (change.what);
        PackFixture caseFixture;
        DownloadRecord caseRecord (caseFixture.getRecordFile());
        DemoPackVersions versions (caseFixture.folders, caseRecord, "https://x/", change.newLesson);
        versions.installVersion1();
        const auto changed = caseFixture.root.getChildFile (change.changed);
        const auto mine = change.folder ? changed.getChildFile ("Mine.txt") : changed;
        ASSERT_TRUE (mine.getParentDirectory().createDirectory().wasOk() && DemoPackVersions::writeInPlace (mine, "mine"));

        PackUpdate update (caseRecord, "Demo", caseFixture.folders);
        ASSERT_TRUE (update.begin (*versions.version2).wasOk());
        versions.stage (update, "Lesson2");
        versions.stage (update, change.newLesson);
        const auto outcome = update.swapIn (*versions.version2);
        ASSERT_TRUE (outcome.swapped) << outcome.failure;

        const auto keptAs = changed.getSiblingFile (change.keptAs);
        EXPECT_EQ (juce::Array<juce::File> ({ keptAs }), outcome.keptUserFiles);
        EXPECT_LE (keptAs.getFileName().getNumBytesAsUTF8(), (size_t) 255);
        EXPECT_EQ (juce::String ("mine"),
                   (change.folder ? keptAs.getChildFile ("Mine.txt") : keptAs).loadFileAsString());
        EXPECT_FALSE (changed.getFileName().startsWith ("Warm") && changed.exists()) << "the dropped preset's place is free";
        EXPECT_EQ (juce::String ("version 2 of Lesson2"), caseFixture.folders.library.getChildFile ("Challenges/Demo/Lesson2").loadFileAsString());
        EXPECT_EQ ("version 2 of " + change.newLesson,
                   caseFixture.folders.library.getChildFile ("Challenges/Demo/Extra/" + change.newLesson).loadFileAsString());
    }
}

namespace
{
/** Low End at version 100 with the student's files, and an update to 101 staged whole. */
struct LowEndUpdate
{
    LowEndUpdate()
    {
        lowEnd.install();
        EXPECT_TRUE (update.begin (*lowEnd.version101).wasOk());
    }

    /** Stages the rest and swaps it in. */
    PackUpdate::SwapOutcome swap()
    {
        lowEnd.stageTheRest (update);
        return update.swapIn (*lowEnd.version101);
    }

    juce::String describeRecordFile() const { return describeRecordedPack (DownloadRecord (record.getFile()), "Low End"); }

    PackFixture fixture;
    DownloadRecord record { fixture.getRecordFile() };
    LowEndPack lowEnd { fixture.folders, record };
    PackUpdate update { record, "Low End", fixture.folders };
};
} // namespace

// An outgoing item or copy keeps beside only what the student put into it or changed: the pack's
// unchanged presets go with the version that dropped them, and are never shown as the student's.
// What the swap keeps beside it notes in the record, so that a removal gives each its name back,
// beside a place the new version dropped too.
TEST (PackUpdateOwnership, AnOutgoingItemOrCopyKeepsBesideOnlyTheStudentsEntries)
{
    LowEndUpdate scene;
    const auto presetsKept = scene.fixture.folders.presets.getChildFile ("Low End Bass (your own)");
    const auto documentsKept = scene.fixture.folders.documents.getChildFile ("Low End Bass (your own)");

    const auto outcome = scene.swap();
    ASSERT_TRUE (outcome.swapped) << outcome.failure;
    const auto notesKept = scene.lowEnd.lesson ("05 Bass Waves (your own)");
    EXPECT_EQ (juce::Array<juce::File> ({ presetsKept, documentsKept, notesKept }), outcome.keptUserFiles);
    EXPECT_EQ (juce::StringArray ({ "Mine.syn = " + juce::String::toHexString ("my own bass", 11, 0) }),
               describeTree (presetsKept));
    EXPECT_EQ (juce::StringArray ({ "Sub.syn = " + juce::String::toHexString ("a deeper sub, as I like it", 26, 0) }),
               describeTree (documentsKept));
    EXPECT_FALSE (scene.fixture.folders.presets.getChildFile ("Low End Bass").exists());
    EXPECT_FALSE (scene.fixture.folders.documents.getChildFile ("Low End Bass").exists());

    const auto recorded = scene.describeRecordFile();
    // Noted with the mark each keep wrote, beside a place the new version no longer has.
    EXPECT_TRUE (recorded.contains ("<keptFile pack=\"Low End\" key=\"globalPresets\" path=\"Low End Bass (your own)\" "
                                    "for=\"Low End Bass\" mark=\"your own\"/>"))
        << recorded;
    EXPECT_TRUE (recorded.contains ("<keptFile pack=\"Low End\" key=\"documents\" path=\"Low End Bass (your own)\" "
                                    "for=\"Low End Bass\" mark=\"your own\"/>"))
        << recorded;
    EXPECT_TRUE (recorded.contains ("<startNotice pack=\"Low End\" displayName=\"Low End Course\" kind=\"updated\" "
                                    "finishedInRun=\"true\">"))
        << "kept until the window has told the student: " << recorded;
    scene.update.forgetToldNotice (StartNotice::Kind::updated);
    EXPECT_FALSE (scene.describeRecordFile().contains ("startNotice"));

    // REMOVE gives each its name back.
    PackUpdate (scene.record, "Low End", scene.fixture.folders).removePack();
    EXPECT_TRUE (scene.fixture.folders.presets.getChildFile ("Low End Bass/Mine.syn").existsAsFile());
    EXPECT_TRUE (scene.fixture.folders.documents.getChildFile ("Low End Bass/Sub.syn").existsAsFile());
    EXPECT_TRUE (scene.lowEnd.lesson ("05 Bass Waves/My notes.txt").existsAsFile());
    EXPECT_FALSE (presetsKept.exists() || documentsKept.exists() || notesKept.exists());
}

// What stands where a new item goes is judged by what this very update installs there: what is
// byte-identical to it (what a killed run of the pack's own left) is the pack's, goes out of the
// way and is never named; anything else is the student's, kept beside and named.
TEST (PackUpdateOwnership, WhatStandsWhereANewItemGoesIsJudgedByWhatTheUpdateInstallsThere)
{
    for (const bool withANoteOfTheirs : { false, true })
    {
        SCOPED_TRACE (withANoteOfTheirs ? "with a note of the student's" : "only what the update installs");
        LowEndUpdate scene;
        const auto place = scene.lowEnd.lesson ("06 Final Challenge");
        LowEndPack::write (place.getChildFile ("Master.xml"),
                           LowEndPack::textOf (*scene.lowEnd.version101, "06 Final Challenge", "Master.xml"));
        if (withANoteOfTheirs)
            LowEndPack::write (place.getChildFile ("My idea.txt"), "try a slower attack");

        const auto outcome = scene.swap();
        ASSERT_TRUE (outcome.swapped) << outcome.failure;
        const auto kept = place.getSiblingFile ("06 Final Challenge (your own)");
        for (const auto& file : LowEndPack::filesOf ("06 Final Challenge"))
            EXPECT_EQ (LowEndPack::textOf (*scene.lowEnd.version101, "06 Final Challenge", file),
                       place.getChildFile (file).loadFileAsString());
        EXPECT_EQ (withANoteOfTheirs, outcome.keptUserFiles.contains (kept));
        if (withANoteOfTheirs)
        {
            EXPECT_EQ (juce::StringArray ({ "My idea.txt = " + juce::String::toHexString ("try a slower attack", 19, 0) }),
                       describeTree (kept));
        }
        else
        {
            EXPECT_FALSE (kept.exists());
        }
        EXPECT_FALSE (getUpdateFolder (scene.fixture.folders.library).exists());
    }
}

// Whose a name is never depends on the interface's language: what an update kept beside in one
// language ("Low End Bass (propio)" in Spanish) takes its name back at a REMOVE in the other, and
// the removal leaves what it leaves in English after an English update.
TEST (PackUpdateOwnership, AKeepMadeInOneLanguageTakesItsNameBackAtARemovalInTheOther)
{
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };
    struct Case
    {
        const char *updatedIn, *removedIn, *keptAs;
    };
    const Case cases[] = {
        { "C", "C", "Low End Bass (your own)" },
        { "es_ES.UTF-8", "C", "Low End Bass (propio)" },
        { "C", "es_ES.UTF-8", "Low End Bass (your own)" },
    };
    juce::StringArray removedInEnglish;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("updated in ") + c.updatedIn + ", removed in " + c.removedIn);
        LowEndUpdate scene;
        installInterfaceLanguage (c.updatedIn);
        const auto outcome = scene.swap();
        ASSERT_TRUE (outcome.swapped) << outcome.failure;
        EXPECT_TRUE (outcome.keptUserFiles.contains (scene.fixture.folders.presets.getChildFile (c.keptAs)));
        scene.update.forgetToldNotice (StartNotice::Kind::updated);

        installInterfaceLanguage (c.removedIn);
        PackUpdate removal (scene.record, "Low End", scene.fixture.folders);
        const auto places = removal.removePack().studentsPlaces;
        removal.forgetToldNotice (StartNotice::Kind::removed);
        EXPECT_TRUE (places.contains (scene.fixture.folders.presets.getChildFile ("Low End Bass")))
            << "named as it is on disk";
        EXPECT_EQ (juce::String(), scene.describeRecordFile()) << "every name given back, nothing left of the pack";
        const auto removed = describeFilesButRecord (scene.fixture.root);
        if (removedInEnglish.isEmpty())
            removedInEnglish = removed;
        EXPECT_EQ (removedInEnglish, removed) << removed.joinIntoString ("\n");
    }
}

// The swap names only places that hold what it kept there: a keep whose files the student took
// away themselves after the swap was planned made nothing, and is not named.
TEST (PackUpdateOwnership, ASwapNamesOnlyThePlacesThatHoldWhatItKept)
{
    LowEndUpdate scene;
    scene.update.setStepObserver ([&scene] (const juce::String& step) {
        if (step == "journalled")
        {
            scene.lowEnd.lesson ("05 Bass Waves/My notes.txt").deleteFile();
            scene.lowEnd.lesson ("05 Bass Waves/Slides/Notes on slide 2.txt").deleteFile();
        }
    });
    const auto outcome = scene.swap();
    ASSERT_TRUE (outcome.swapped) << outcome.failure;
    EXPECT_EQ (juce::Array<juce::File> ({ scene.fixture.folders.presets.getChildFile ("Low End Bass (your own)"),
                                          scene.fixture.folders.documents.getChildFile ("Low End Bass (your own)") }),
               outcome.keptUserFiles);
    EXPECT_FALSE (standsThere (scene.lowEnd.lesson ("05 Bass Waves (your own)")));
}

// A swap a start finishes after a kill notes what it kept beside and leaves the student a notice
// of where it now is, in the same save as its commit.
TEST (PackUpdateOwnership, ASwapTheStartFinishesLeavesTheStudentANoticeOfWhatItKeptBeside)
{
    LowEndUpdate scene;
    scene.lowEnd.stageTheRest (scene.update);
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        DownloadRecord current (scene.fixture.getRecordFile());
        PackUpdate update (current, "Low End", scene.fixture.folders);
        update.setStepObserver ([] (const juce::String& step) {
            if (step == "moved 3")
                ::raise (SIGKILL);
        });
        update.swapIn (*scene.lowEnd.version101);
        std::_Exit (0);
    }
    int status = 0;
    ::waitpid (child, &status, 0);
    ASSERT_TRUE (WIFSIGNALED (status));

    DownloadRecord atStart (scene.fixture.getRecordFile());
    PackUpdate::finishInterruptedUpdates (atStart, scene.fixture.folders);
    const auto tree = DownloadRecord (scene.fixture.getRecordFile()).copyTree();
    const auto notices = readStartNotices (*tree);
    ASSERT_EQ (1, notices.size());
    EXPECT_EQ (StartNotice::Kind::updated, notices[0].kind);
    EXPECT_EQ (juce::String ("Low End"), notices[0].packName);
    juce::StringArray told;
    for (const auto& place : notices[0].studentsPlaces)
        told.add (place.key + ": " + place.path + " for " + place.originalPath);
    EXPECT_EQ (juce::StringArray ({ "globalPresets: Low End Bass (your own) for Low End Bass",
                                    "documents: Low End Bass (your own) for Low End Bass",
                                    "library: Challenges/Low End/05 Bass Waves (your own) for Challenges/Low End/05 Bass Waves" }),
               told);
    const auto noted = readKeptFiles (*tree, "Low End");
    for (const auto& place : notices[0].studentsPlaces)
        EXPECT_TRUE (noted.contains (place)) << place.path;
    EXPECT_EQ (101, findRecordItem (*tree, "Low End")->getIntAttribute ("version"));
}

// Each update works in an area of its own that its record names. What an earlier update left in an
// area no record names (here the earlier design's "old", without an id) blocks no later UPDATE, and
// neither UPDATE, REMOVE, a start nor DOWNLOAD ever puts it back into a place the record does not
// list empty: it goes only where it is the pack's by the record's lists, and stays where it waits
// otherwise, never written into.
TEST_F (PackUpdateTest, AnAreaNoRecordNamesBlocksNoUpdateAndItsStaleLessonNeverComesBack)
{
    const auto unnamed = fixture.folders.library.getChildFile (".vornix-update/Demo");
    const auto stale = unnamed.getChildFile ("old/Challenges/Demo/Lesson2");
    const auto asInstalled = unnamed.getChildFile ("old/Challenges/Demo/Lesson1");
    const auto fetched = unnamed.getChildFile ("0123abcd/new/Challenges/Demo/Lesson3");
    for (const auto& [file, text] : { std::pair { stale, "an earlier version of Lesson2" },
                                      std::pair { asInstalled, "version 1 of Lesson1" },
                                      std::pair { fetched, "what a forgotten run fetched" } })
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk() && DemoPackVersions::writeInPlace (file, text));
    auto staleStaysAsItWas = [&] (const char* when) {
        EXPECT_EQ (juce::String ("an earlier version of Lesson2"), stale.loadFileAsString()) << when;
        EXPECT_EQ (1, unnamed.getChildFile ("old").findChildFiles (juce::File::findFiles, true).size()) << when;
    };

    // UPDATE: swapped whole, in an area of its own; of the unnamed area only the pack's goes.
    PackUpdate update (record, "Demo", fixture.folders);
    stageVersion2 (update);
    EXPECT_FALSE (asInstalled.exists()) << "the pack's by Lesson1's list, its place taken";
    EXPECT_FALSE (fetched.exists()) << "a run's, whose update no record names";
    const auto outcome = update.swapIn (*demo.version2);
    ASSERT_TRUE (outcome.swapped) << outcome.failure;
    EXPECT_EQ (juce::String ("version 2 of Lesson2"), lesson ("Lesson2").loadFileAsString());
    staleStaysAsItWas ("after UPDATE");

    // REMOVE empties Lesson2's place; neither it, nor the start after it, nor DOWNLOAD puts the
    // earlier version there.
    update.removePack();
    EXPECT_FALSE (lesson ("Lesson2").exists());
    staleStaysAsItWas ("after REMOVE");
    PackUpdate::finishInterruptedUpdates (record, fixture.folders);
    EXPECT_FALSE (lesson ("Lesson2").exists());
    staleStaysAsItWas ("after a start");
    demo.installVersion1();
    PackUpdate::finishInterruptedUpdates (record, fixture.folders);
    EXPECT_EQ (juce::String ("version 1 of Lesson2"), lesson ("Lesson2").loadFileAsString());
    staleStaysAsItWas ("after DOWNLOAD and a start");
}

// A removal of the earlier design renamed each item into the staging folder before deleting it: a
// kill in between left the item there for good while the record still listed it. The next start
// puts it back into its empty place; where that is taken, what is the pack's by its list goes and
// anything else stays where it is.
TEST_F (PackUpdateTest, AStartSettlesWhatAKilledRemovalOfTheEarlierDesignLeftInStaging)
{
    const auto staging = fixture.folders.library.getChildFile (".vornix-download-staging");
    const auto cutShort = staging.getChildFile ("removed-0a1b/Lesson2");
    const auto asInstalled = staging.getChildFile ("removed-0a1c/Lesson1");
    const auto changed = staging.getChildFile ("removed-0a1d/Lesson1");
    ASSERT_TRUE (cutShort.getParentDirectory().createDirectory().wasOk() && lesson ("Lesson2").moveFileTo (cutShort));
    for (const auto& [file, text] : { std::pair { asInstalled, "version 1 of Lesson1" }, std::pair { changed, "my Lesson1" } })
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk() && DemoPackVersions::writeInPlace (file, text));

    PackUpdate::finishInterruptedUpdates (record, fixture.folders);
    EXPECT_EQ (juce::String ("version 1 of Lesson2"), lesson ("Lesson2").loadFileAsString());
    EXPECT_FALSE (cutShort.getParentDirectory().exists() || asInstalled.getParentDirectory().exists());
    EXPECT_EQ (juce::String ("my Lesson1"), changed.loadFileAsString());
    EXPECT_EQ (juce::String ("version 1 of Lesson1"), lesson ("Lesson1").loadFileAsString());
}
