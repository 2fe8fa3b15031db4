#include "online/packs/PackUpdateRecord.h"
#include "online/packs/PackUpdateTestSupport.h"
#include "online/packs/StartNotices.h"
#include "support/TestSupport.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

/*  REMOVE of a pack whose lessons and preset folders hold the student's files, journalled as a
    swap is: what the student has afterwards, where the removal says it is, and what a fault
    leaves. The kills at every step are PackUpdateKillTest's.
*/
namespace
{
/** Low End installed in a fixture's folders, its record where `recordFile` says. */
struct RemovalScene
{
    explicit RemovalScene (const juce::File& recordFile = {})
        : record (recordFile != juce::File() ? recordFile : fixture.getRecordFile())
    {
        lowEnd.install();
    }

    juce::StringArray listTree() const { return fixture.listTree(); }

    /** The fixture's tree once Low End is removed: the student's files, each where it was. */
    juce::StringArray removedTree() const
    {
        juce::StringArray tree { "Documents", "Documents/Low End Bass", "Documents/Low End Bass/Sub.syn", "Outside",
                                 "Presets", "Presets/Bass Patches", "Presets/Bass Patches/Old Growl.syn",
                                 "Presets/Low End Bass", "Presets/Low End Bass/Mine.syn", "Resources",
                                 "Resources/Challenges", "Resources/Challenges/Low End",
                                 "Resources/Challenges/Low End/05 Bass Waves",
                                 "Resources/Challenges/Low End/05 Bass Waves/My notes.txt",
                                 "Resources/Challenges/Low End/05 Bass Waves/Slides",
                                 "Resources/Challenges/Low End/05 Bass Waves/Slides/Notes on slide 2.txt" };
        if (record.getFile() == fixture.getRecordFile())
            tree.add ("Resources/localDownloadRecord.xml");
        return tree;
    }

    /** Where the removal says the student's files now are. */
    juce::Array<juce::File> studentsPlaces() const
    {
        return { lowEnd.lesson ("05 Bass Waves"), fixture.folders.presets.getChildFile ("Low End Bass"),
                 fixture.folders.documents.getChildFile ("Low End Bass"),
                 fixture.folders.presets.getChildFile ("Bass Patches") };
    }

    /** The pack's elements of the record file, one line each. */
    juce::String describeRecordFile() const { return describeRecordedPack (DownloadRecord (record.getFile()), "Low End"); }

    /** The area of the removal the record file names, in the program's folder. */
    juce::File removalArea() const
    {
        const auto tree = DownloadRecord (record.getFile()).copyTree();
        const auto id = packUpdateRecord::readAreaId (packUpdateRecord::findRemoval (*tree, "Low End"));
        return fixture.folders.library.getChildFile (".vornix-update/Low End").getChildFile (id).getChildFile ("removed");
    }

    bool anyAreaOrStagingLeft() const
    {
        for (const auto& base : fixture.folders.getBases())
            if (getUpdateFolder (base).exists() || getStagingFolder (base).exists())
                return true;
        return false;
    }

    PackFixture fixture;
    DownloadRecord record;
    LowEndPack lowEnd { fixture.folders, record };
};

class PackRemovalTest : public ::testing::Test
{
protected:
    ScopedTemporaryHome home; // a folder below it may be made unwritable
    RemovalScene scene;
    LowEndPack& lowEnd = scene.lowEnd;
    PackFixture& fixture = scene.fixture;
};
} // namespace

// Each lesson and preset folder goes whole, and what the student put into it or changed stays
// where it was, under its own name; their own "Bass Patches", which a download kept beside, has its
// name back once the pack's is gone. The removal is in the record before anything moves, answers
// each place, and leaves nothing of itself.
TEST_F (PackRemovalTest, ARemovalLeavesTheStudentsFilesWhereTheyWereUnderTheirOwnNames)
{
    const auto before = scene.listTree();
    bool journalledFirst = false;
    PackUpdate update (scene.record, "Low End", fixture.folders);
    update.setStepObserver ([&] (const juce::String& step) {
        if (step == "removal journalled")
            journalledFirst = scene.listTree() == before && scene.describeRecordFile().contains ("phase=\"removing\"");
    });

    EXPECT_EQ (scene.studentsPlaces(), update.removePack().studentsPlaces);
    EXPECT_TRUE (journalledFirst);
    EXPECT_EQ (scene.removedTree(), scene.listTree()) << scene.listTree().joinIntoString ("\n");
    EXPECT_EQ (juce::String ("my notes on bass waves"), lowEnd.lesson ("05 Bass Waves/My notes.txt").loadFileAsString());
    EXPECT_EQ (juce::String ("a deeper sub, as I like it"),
               fixture.folders.documents.getChildFile ("Low End Bass/Sub.syn").loadFileAsString());
    EXPECT_EQ (0, scene.record.getRowState (*lowEnd.version100));
    EXPECT_FALSE (scene.anyAreaOrStagingLeft());

    // Its notice stays for a program that ends before the run has told the student; once told, the
    // run takes it out.
    const auto notices = readStartNotices (*scene.record.copyTree());
    ASSERT_EQ (1, notices.size());
    EXPECT_TRUE (notices[0].finishedInRun);
    EXPECT_EQ (StartNotice::Kind::removed, notices[0].kind);
    update.forgetToldNotice (StartNotice::Kind::removed);
    EXPECT_EQ (juce::String(), scene.describeRecordFile()) << "no item, kept file, journal or notice is left";
}

// A name that is not free once the pack's is gone stays "(your own)", and the record notes it
// for a later removal: here the student saved a preset inside the pack's "Bass Patches", which
// takes that name back first; or made a folder of a lesson's name while REMOVE ran.
TEST_F (PackRemovalTest, ANameThatIsNotFreeStaysYourOwnAndNoted)
{
    struct Case
    {
        const char* what;
        /** Where the student's file that takes the name is, and the step at which it comes. */
        juce::String taker;
        const char* step;
        /** What stays kept beside, below the fixture's root, noted as the record line says. */
        juce::String keptAs, noted;
    };
    const Case cases[] = {
        { "a preset saved inside the pack's folder", "Presets/Bass Patches/Mi Lead.syn", "",
          "Presets/Bass Patches (your own)",
          "<keptFile pack=\"Low End\" key=\"globalPresets\" path=\"Bass Patches (your own)\" for=\"Bass Patches\" "
          "mark=\"your own\"/>" },
        { "a folder of the lesson's name made while REMOVE runs", "Resources/Challenges/Low End/05 Bass Waves/New.txt",
          "moved 2", "Resources/Challenges/Low End/05 Bass Waves (your own)",
          "<keptFile pack=\"Low End\" key=\"library\" path=\"Challenges/Low End/05 Bass Waves (your own)\" "
          "for=\"Challenges/Low End/05 Bass Waves\" mark=\"your own\"/>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RemovalScene caseScene;
        const auto taker = caseScene.fixture.root.getChildFile (c.taker);
        PackUpdate update (caseScene.record, "Low End", caseScene.fixture.folders);
        if (juce::String (c.step).isEmpty())
            LowEndPack::write (taker, "mine");
        else
            update.setStepObserver ([&] (const juce::String& step) {
                if (step == c.step)
                    LowEndPack::write (taker, "mine");
            });

        const auto places = update.removePack().studentsPlaces;
        const auto kept = caseScene.fixture.root.getChildFile (c.keptAs);
        EXPECT_TRUE (places.contains (kept));
        EXPECT_EQ (juce::String ("mine"), taker.loadFileAsString());
        EXPECT_TRUE (kept.isDirectory());
        EXPECT_TRUE (caseScene.describeRecordFile().contains (c.noted)) << caseScene.describeRecordFile();
        EXPECT_FALSE (caseScene.anyAreaOrStagingLeft());
    }
}

// A step that cannot be made: what the student has then, what REMOVE answers and what the window
// reads from the record. Nothing is ever lost or left half: an item whose move cannot be made stays
// whole and recorded (the pack partly installed, REMOVE offered again), and a record that cannot be
// written either stops the removal before anything moves or leaves it to the next start, which
// finishes it and leaves the student a notice of where their files are. A plain file where the
// removal's area goes is cleared as a start clears it, and the removal goes on.
TEST_F (PackRemovalTest, AStepThatCannotBeMadeLeavesEachItemWholeAndTheRecordSayingSo)
{
    // The record in a folder of its own below the home, so that folder alone can fail.
    const auto recordFile = home.getFolder().getChildFile ("Record").getChildFile (DownloadRecord::kFileName);
    using Fault = std::unique_ptr<ScopedUnwritableFolder>;

    struct Case
    {
        const char* fault;
        /** The step at which the fault comes (before REMOVE when empty), and what it does. */
        const char* step;
        std::function<Fault (RemovalScene&)> plant;
        /** What REMOVE answers, whether with the student's places, and what stays installed then. */
        RemovalOutcome::Result result;
        bool answersPlaces;
        juce::StringArray staysInstalled;
        /** The record still holds the removal: the next start finishes it. */
        bool leftToTheStart;
    };
    using Result = RemovalOutcome::Result;
    auto areaRefused = [] (RemovalScene& refused) {
        // A plain file where the removal's area goes in the program's folder.
        LowEndPack::write (refused.removalArea().getChildFile ("Challenges"), "in the way");
        return Fault();
    };
    auto recordUnwritable = [&recordFile] (RemovalScene&) {
        return std::make_unique<ScopedUnwritableFolder> (recordFile.getParentDirectory());
    };
    auto updateFolderTaken = [] (RemovalScene& taken) {
        // What a kill or another program may leave: a plain file of the update folder's name.
        LowEndPack::write (getUpdateFolder (taken.fixture.folders.library), "in the way");
        return Fault();
    };
    const juce::StringArray everything { "05 Bass Waves", "Low End Quiz", "Low End Bass", "Bass Patches" };
    const Case cases[] = {
        { "the program's folder refuses the removal's area", "removal journalled", areaRefused, Result::partlyRemoved,
          true, { "05 Bass Waves", "Low End Quiz" }, false },
        { "a plain file stands where the update folders go", "", updateFolderTaken, Result::removed, true, {}, false },
        { "the record cannot take the journal", "", recordUnwritable, Result::nothingRemoved, false, everything, false },
        { "the record cannot take the commit", "moves made", recordUnwritable, Result::finishesAtNextStart, true, {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fault);
        ASSERT_TRUE (recordFile.getParentDirectory().createDirectory().wasOk());
        recordFile.deleteFile();
        RemovalScene faulty (recordFile);
        const auto installed = describeFilesButRecord (faulty.fixture.root);

        Fault fault;
        bool faulted = false;
        auto faultNow = [&] {
            fault = c.plant (faulty);
            faulted = true;
        };
        PackUpdate update (faulty.record, "Low End", faulty.fixture.folders);
        if (juce::String (c.step).isEmpty())
            faultNow();
        else
            update.setStepObserver ([&] (const juce::String& step) {
                if (step == c.step)
                    faultNow();
            });
        const auto removal = update.removePack();
        const auto& places = removal.studentsPlaces;
        ASSERT_TRUE (faulted);
        fault.reset();
        EXPECT_EQ ((int) c.result, (int) removal.result);
        EXPECT_EQ (c.result == Result::nothingRemoved || c.result == Result::finishesAtNextStart,
                   removal.failure == "Vornix cannot write its download record.")
            << removal.failure;
        EXPECT_EQ (c.answersPlaces, ! places.isEmpty());
        for (const auto& place : places)
            EXPECT_TRUE (standsThere (place)) << place.getFullPathName();

        // What stays installed is whole, with the student's files in it, and the record says so.
        DownloadRecord after (recordFile);
        for (const auto& item : DemoPackVersions::itemsOf (*faulty.lowEnd.version100))
        {
            const auto place = faulty.fixture.folders.locateItem (item.dir, item.path, {}, item.name);
            const bool stays = c.staysInstalled.contains (item.name) || c.leftToTheStart;
            EXPECT_EQ (stays, after.isItemRecorded ("Low End", item.dir, item.path, item.name)) << item.name;
            if (! c.staysInstalled.contains (item.name))
                continue;
            for (const auto& file : LowEndPack::filesOf (item.name))
                EXPECT_EQ (LowEndPack::textOf (*faulty.lowEnd.version100, item.name, file),
                           place.getChildFile (file).loadFileAsString()) << item.name << "/" << file;
        }
        if (c.staysInstalled == everything)
        {
            EXPECT_EQ (installed, describeFilesButRecord (faulty.fixture.root)) << "nothing moved";
            EXPECT_EQ (2, after.getRowState (*faulty.lowEnd.version100));
            continue;
        }
        if (! c.staysInstalled.isEmpty())
        {
            EXPECT_EQ (1, after.getRowState (*faulty.lowEnd.version100)) << "partly installed: REMOVE again";
            EXPECT_EQ (juce::String ("my notes on bass waves"),
                       faulty.lowEnd.lesson ("05 Bass Waves/My notes.txt").loadFileAsString());
            faulty.removalArea().getParentDirectory().deleteRecursively(); // the student clears the way
            EXPECT_EQ (juce::Array<juce::File> ({ faulty.lowEnd.lesson ("05 Bass Waves") }),
                       PackUpdate (after, "Low End", faulty.fixture.folders).removePack().studentsPlaces);
        }
        if (c.leftToTheStart)
        {
            EXPECT_TRUE (recordFile.loadFileAsString().contains ("phase=\"removing\""));
            EXPECT_TRUE (PackUpdate (after, "Low End", faulty.fixture.folders).isBeingRemoved());
            EXPECT_EQ (faulty.studentsPlaces(), places) << "where they are, told at once";
            PackUpdate::finishInterruptedUpdates (after, faulty.fixture.folders);
            const auto notices = readStartNotices (*DownloadRecord (recordFile).copyTree());
            ASSERT_EQ (1, notices.size());
            EXPECT_EQ (StartNotice::Kind::removed, notices[0].kind);
            juce::Array<juce::File> told;
            for (const auto& place : notices[0].studentsPlaces)
                told.add (place.locate (faulty.fixture.folders));
            EXPECT_EQ (faulty.studentsPlaces(), told);
        }

        // In the end, the same as a removal without a fault.
        EXPECT_EQ (faulty.removedTree(), faulty.listTree()) << faulty.listTree().joinIntoString ("\n");
        EXPECT_FALSE (DownloadRecord (recordFile).hasItem ("Low End"));
        EXPECT_FALSE (faulty.anyAreaOrStagingLeft());
    }
}

// A removal's journal is read from a file the student may edit: one that moves anything but an
// item's place or own copy into the removal's area is ended at the start without moving anything,
// and the pack stays as installed.
TEST_F (PackRemovalTest, ARemovalJournalThatMovesWhatIsNotThePacksIsRefusedWithoutMovingAnything)
{
    const auto thesis = fixture.folders.documents.getChildFile ("Thesis.odt");
    LowEndPack::write (thesis, "my thesis");
    const auto before = describeFilesButRecord (fixture.root);
    ASSERT_TRUE (scene.record.update ([] (juce::XmlElement& root) {
        auto* removal = root.createNewChildElement ("packRemoval");
        removal->setAttribute ("pack", "Low End");
        removal->setAttribute ("id", "0a1b2c3d");
        removal->setAttribute ("phase", "removing");
        juce::Array<PackJournal::Move> moves;
        moves.add ({ "library", "installed", "Challenges/Low End/Low End Quiz", "removed", "Challenges/Low End/Low End Quiz",
                     false, "q" });
        moves.add ({ "documents", "installed", "Thesis.odt", "removed", "Thesis.odt", false, "t" });
        PackJournal::writeMoves (*removal, moves);
        return true;
    }));

    DownloadRecord atStart (fixture.getRecordFile());
    PackUpdate::finishInterruptedUpdates (atStart, fixture.folders);
    EXPECT_EQ (before, describeFilesButRecord (fixture.root));
    EXPECT_EQ (2, atStart.getRowState (*lowEnd.version100));
    EXPECT_FALSE (scene.describeRecordFile().contains ("packRemoval"));
    EXPECT_TRUE (readStartNotices (*atStart.copyTree()).isEmpty());
}

// A keep that cannot be made (the lesson's "Slides" folder may not be written, so the student's
// note in it cannot be taken out) leaves no "(your own)" folder of its own making: the lesson stays
// whole and recorded with the student's files in it, and REMOVE names the lesson, which holds them,
// never an empty folder. Once the folder may be written again, REMOVE takes what is left.
TEST_F (PackRemovalTest, AKeepThatCannotBeMadeLeavesNoFolderAndNamesWhereTheFilesAre)
{
    const auto slides = lowEnd.lesson ("05 Bass Waves/Slides");
    const auto answered = runAsPlainUser (fixture.root, [&] {
        ::chmod (slides.getFullPathName().toRawUTF8(), 0555);
        DownloadRecord record (fixture.getRecordFile());
        juce::StringArray places;
        for (const auto& place : PackUpdate (record, "Low End", fixture.folders).removePack().studentsPlaces)
            places.add (place.getRelativePathFrom (fixture.root));
        ::chmod (slides.getFullPathName().toRawUTF8(), 0755);
        return places.joinIntoString ("\n");
    });
    ASSERT_TRUE (answered.has_value());

    // Should the program end before its alert, the next start says what stays installed.
    const auto notices = readStartNotices (*DownloadRecord (fixture.getRecordFile()).copyTree());
    ASSERT_EQ (1, notices.size());
    EXPECT_EQ (StartNotice::Kind::removed, notices[0].kind);
    EXPECT_TRUE (notices[0].partly) << "not told as removed";
    {
        DownloadRecord record (fixture.getRecordFile());
        PackUpdate (record, "Low End", fixture.folders).forgetToldNotice (StartNotice::Kind::removed);
    }

    juce::StringArray told;
    for (const auto& place : scene.studentsPlaces())
        told.add (place.getRelativePathFrom (fixture.root));
    EXPECT_EQ (told.joinIntoString ("\n"), *answered);
    EXPECT_FALSE (standsThere (lowEnd.lesson ("05 Bass Waves (your own)")));
    EXPECT_EQ (juce::String ("my notes on bass waves"), lowEnd.lesson ("05 Bass Waves/My notes.txt").loadFileAsString());
    EXPECT_EQ (juce::String ("the filter opens here"), slides.getChildFile ("Notes on slide 2.txt").loadFileAsString());
    DownloadRecord after (fixture.getRecordFile());
    EXPECT_TRUE (after.isItemRecorded ("Low End", "library", "Challenges/Low End", "05 Bass Waves"));
    EXPECT_EQ (1, after.getRowState (*lowEnd.version100)) << "partly installed: REMOVE again";

    EXPECT_EQ (juce::Array<juce::File> ({ lowEnd.lesson ("05 Bass Waves") }),
               PackUpdate (after, "Low End", fixture.folders).removePack().studentsPlaces);
    EXPECT_EQ (scene.removedTree(), scene.listTree()) << scene.listTree().joinIntoString ("\n");
}

namespace
{
/** The index of the move of the removal in the record file that takes `key`'s "Low End Bass" out. */
int findMoveOutOf (const RemovalScene& scene, const juce::String& key)
{
    const auto tree = DownloadRecord (scene.record.getFile()).copyTree();
    const auto* removal = packUpdateRecord::findRemoval (*tree, "Low End");
    const auto moves = removal != nullptr ? PackJournal::readMoves (*removal) : juce::Array<PackJournal::Move>();
    for (int i = 0; i < moves.size(); ++i)
        if (moves[i].key == key && moves[i].fromPath == "Low End Bass" && moves[i].toArea == "removed")
            return i;
    return -1;
}
} // namespace

// An item a start finds it cannot take after all undoes every move of it, those made after the one
// that fails too, and nothing the record still lists goes with the removal's area. Here a start
// finds "Low End Bass" back in its place, though its copy in Documents went out after it, and its
// own move cannot be made again. Where the copy's place is free it comes back, and the item is whole
// in both places; where the student made a folder there while the program was down, the copy waits
// in the area, which stays named in the record, and comes back at the start after the folder goes.
TEST_F (PackRemovalTest, AnItemThatStaysUndoesEveryMoveOfItAndKeepsWhatTheRecordLists)
{
    for (const bool folderWhereTheCopyWas : { false, true })
    {
        SCOPED_TRACE (folderWhereTheCopyWas ? "the student's folder where the copy was" : "the copy's place free");
        RemovalScene killed;
        const auto presets = killed.fixture.folders.presets.getChildFile ("Low End Bass");
        const auto documents = killed.fixture.folders.documents.getChildFile ("Low End Bass");
        const pid_t child = ::fork();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            PackUpdate update (killed.record, "Low End", killed.fixture.folders);
            int moveOfTheCopy = -1;
            update.setStepObserver ([&] (const juce::String& step) {
                if (step == "removal journalled")
                    moveOfTheCopy = findMoveOutOf (killed, "documents");
                if (step == "moved " + juce::String (moveOfTheCopy))
                    ::raise (SIGKILL);
            });
            update.removePack();
            std::_Exit (0);
        }
        int status = 0;
        ::waitpid (child, &status, 0);
        ASSERT_TRUE (WIFSIGNALED (status));

        // The item back in its place, and its area in the presets folder not to be written: its
        // move cannot be made again.
        const auto areaId = killed.removalArea().getParentDirectory().getFileName();
        const auto presetsArea = killed.fixture.folders.presets.getChildFile (".vornix-update/Low End/" + areaId + "/removed");
        ASSERT_TRUE (renameWithoutReplacing (presetsArea.getChildFile ("Low End Bass"), presets));
        ASSERT_FALSE (standsThere (documents)) << "the copy went out after the item";
        if (folderWhereTheCopyWas)
            LowEndPack::write (documents.getChildFile ("Ideas.txt"), "a bass line to try");

        ASSERT_TRUE (runAsPlainUser (killed.fixture.root, [&] {
            ::chmod (presetsArea.getFullPathName().toRawUTF8(), 0555);
            DownloadRecord record (killed.record.getFile());
            PackUpdate::finishInterruptedUpdates (record, killed.fixture.folders);
            return juce::String();
        }).has_value());
        DownloadRecord atStart (killed.record.getFile());
        EXPECT_TRUE (atStart.isItemRecorded ("Low End", "globalPresets", "", "Low End Bass"));
        EXPECT_FALSE (atStart.isItemRecorded ("Low End", "library", "Challenges/Low End", "Low End Quiz"));
        for (const auto& file : LowEndPack::filesOf ("Low End Bass"))
            EXPECT_EQ (LowEndPack::textOf (*killed.lowEnd.version100, "Low End Bass", file),
                       presets.getChildFile (file).loadFileAsString()) << file;
        EXPECT_EQ (juce::String ("my own bass"), presets.getChildFile ("Mine.syn").loadFileAsString());
        EXPECT_EQ (juce::String ("a deeper sub, as I like it"), documents.getChildFile ("Sub.syn").loadFileAsString());
        EXPECT_FALSE (standsThere (presets.getSiblingFile ("Low End Bass (your own)")));
        EXPECT_FALSE (standsThere (documents.getSiblingFile ("Low End Bass (your own)")));

        const auto waiting = killed.fixture.folders.documents.getChildFile (".vornix-update/Low End/" + areaId
                                                                            + "/removed/Low End Bass");
        if (folderWhereTheCopyWas)
        {
            EXPECT_EQ (juce::String ("version 100 of Low End Bass/Pad.syn"), waiting.getChildFile ("Pad.syn").loadFileAsString())
                << "the copy the record lists waits";
            EXPECT_TRUE (killed.describeRecordFile().contains ("oldVersionToDrop")) << killed.describeRecordFile();
            ASSERT_TRUE (documents.moveFileTo (documents.getSiblingFile ("My Ideas")));
            DownloadRecord later (killed.record.getFile());
            PackUpdate::finishInterruptedUpdates (later, killed.fixture.folders);
        }
        for (const auto& file : { "Pad.syn", "Lead.syn" })
            EXPECT_EQ ("version 100 of Low End Bass/" + juce::String (file), documents.getChildFile (file).loadFileAsString())
                << file;
        EXPECT_FALSE (killed.anyAreaOrStagingLeft());
        EXPECT_FALSE (killed.describeRecordFile().contains ("oldVersionToDrop"));
        EXPECT_FALSE (killed.describeRecordFile().contains ("packRemoval"));
    }
}

// An area whose removal cannot be finished (a folder in it may not be read, so it cannot be
// deleted) stays named in the record, after a removal and after a swap alike, and the next start
// deletes it once it can: nothing is left hidden in the update folders for good.
TEST_F (PackRemovalTest, AnAreaThatCannotBeDeletedStaysNamedAndGoesAtALaterStart)
{
    struct Case
    {
        const char* what;
        /** The step after which the area is complete, and the journal's element then. */
        const char *step, *journal;
        std::function<void (RemovalScene&, const PackUpdate::StepObserver&)> run;
        /** The lesson in the area, below the area's id. */
        const char* inArea;
    };
    const Case cases[] = {
        { "a removal", "removal committed", "packRemoval",
          [] (RemovalScene& s, const PackUpdate::StepObserver& observer) {
              DownloadRecord record (s.record.getFile());
              PackUpdate update (record, "Low End", s.fixture.folders);
              update.setStepObserver (observer);
              update.removePack(); },
          "removed/Challenges/Low End/05 Bass Waves/Slides" },
        { "a swap", "committed", "oldVersionToDrop",
          [] (RemovalScene& s, const PackUpdate::StepObserver& observer) {
              DownloadRecord record (s.record.getFile());
              PackUpdate update (record, "Low End", s.fixture.folders);
              update.setStepObserver (observer);
              update.swapIn (*s.lowEnd.version101); },
          "old/Challenges/Low End/05 Bass Waves/Slides" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RemovalScene caseScene;
        {
            PackUpdate update (caseScene.record, "Low End", caseScene.fixture.folders);
            ASSERT_TRUE (update.begin (*caseScene.lowEnd.version101).wasOk());
            caseScene.lowEnd.stageTheRest (update);
        }
        const auto updates = caseScene.fixture.folders.library.getChildFile (".vornix-update/Low End");
        juce::File unreadable;
        const auto answered = runAsPlainUser (caseScene.fixture.root, [&] {
            c.run (caseScene, [&] (const juce::String& step) {
                if (step != c.step)
                    return;
                const auto tree = DownloadRecord (caseScene.record.getFile()).copyTree();
                const auto* journal = tree->getChildByName (c.journal);
                unreadable = updates.getChildFile (journal != nullptr ? journal->getStringAttribute ("id") : "none")
                                 .getChildFile (c.inArea);
                ::chmod (unreadable.getFullPathName().toRawUTF8(), 0);
            });
            return unreadable.getFullPathName();
        });
        ASSERT_TRUE (answered.has_value());
        unreadable = juce::File (*answered);
        ASSERT_TRUE (unreadable.isDirectory()) << unreadable.getFullPathName();

        const auto named = caseScene.describeRecordFile();
        const auto areaId = unreadable.getRelativePathFrom (updates).upToFirstOccurrenceOf ("/", false, false);
        EXPECT_TRUE (named.contains ("<oldVersionToDrop pack=\"Low End\" id=\"" + areaId + "\"/>")) << named;
        EXPECT_FALSE (named.contains ("packRemoval")) << "the removal is over";

        ::chmod (unreadable.getFullPathName().toRawUTF8(), 0755);
        DownloadRecord atStart (caseScene.record.getFile());
        PackUpdate::finishInterruptedUpdates (atStart, caseScene.fixture.folders);
        EXPECT_FALSE (caseScene.anyAreaOrStagingLeft());
        EXPECT_FALSE (caseScene.describeRecordFile().contains ("oldVersionToDrop"));
    }
}

// A keep the record notes takes its name back only when the pack made it: one noted with the mark
// its name carries, or, noted before marks were recorded, beside a place of the pack's record (the
// student's own "Bass Patches", kept beside by the download). A row that no keep of the pack made,
// beside the student's own "Thesis", or with a mark its name does not carry, renames nothing; the
// rest of the pack goes as ever.
TEST_F (PackRemovalTest, ANotedKeepTakesItsNameBackOnlyWhenThePackMadeIt)
{
    const auto thesis = fixture.folders.documents.getChildFile ("Thesis (your own).odt");
    const auto essay = fixture.folders.documents.getChildFile ("Essay (your own).odt");
    LowEndPack::write (thesis, "my thesis");
    LowEndPack::write (essay, "my essay");
    ASSERT_TRUE (scene.record.update ([] (juce::XmlElement& root) {
        for (auto* row : root.getChildWithTagNameIterator ("keptFile"))
            row->removeAttribute ("mark");
        noteKeptFiles (root, "Low End", { KeptFile { "documents", "Thesis (your own).odt", "Thesis.odt" },
                                          KeptFile { "documents", "Essay (your own).odt", "Essay.odt", "propio" } });
        return true;
    }));

    PackUpdate (scene.record, "Low End", fixture.folders).removePack();
    EXPECT_EQ (juce::String ("my thesis"), thesis.loadFileAsString());
    EXPECT_EQ (juce::String ("my essay"), essay.loadFileAsString());
    auto expected = scene.removedTree();
    expected.addArray ({ "Documents/Essay (your own).odt", "Documents/Thesis (your own).odt" });
    expected.sort (false);
    EXPECT_EQ (expected, scene.listTree()) << scene.listTree().joinIntoString ("\n");
    EXPECT_FALSE (DownloadRecord (fixture.getRecordFile()).hasItem ("Low End"));
}
