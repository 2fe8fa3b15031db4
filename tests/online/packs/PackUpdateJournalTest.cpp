#include "online/packs/PackUpdateJournal.h"
#include "online/packs/PackUpdateTestSupport.h"
#include "support/TestSupport.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

/*  The swap's journal: what a start makes of it after a kill, of an "old" area that still holds
    the installed version, of a journal that names what is not the pack's, of a record that takes
    neither the commit nor the undoing, and of an update folder that is no folder.

    The swap of the demo pack makes these moves, in order: 0 the dropped preset Warm.syn and 1 its
    copy out to "old", 2 Lesson2 of version 1 out to "old", 3 Lesson2 of version 2 into its place,
    4 Lesson3 into its place.
*/
namespace
{
class PackUpdateJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        demo.installVersion1();
        PackUpdate update (record, "Demo", fixture.folders);
        ASSERT_TRUE (update.begin (*demo.version2).wasOk());
        demo.stage (update, "Lesson2");
        demo.stage (update, "Lesson3");
    }

    juce::File lesson (const juce::String& path) const
    {
        return fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (path);
    }

    /** The "old" folder of the pending update's own area in the program's folder, as the record
        file names it. */
    juce::File oldArea() const
    {
        const auto tree = DownloadRecord (fixture.getRecordFile()).copyTree();
        const auto* update = tree->getChildByName ("pendingUpdate");
        return fixture.folders.library.getChildFile (".vornix-update/Demo")
            .getChildFile (update != nullptr ? update->getStringAttribute ("id") : "none")
            .getChildFile ("old");
    }

    /** A swap of version 2 in a process of its own, killed when it reaches `step`. */
    void swapKilledAt (const juce::String& step) const
    {
        const pid_t child = ::fork();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            DownloadRecord current (fixture.getRecordFile());
            PackUpdate update (current, "Demo", fixture.folders);
            update.setStepObserver ([step] (const juce::String& reached) {
                if (reached == step)
                    ::raise (SIGKILL);
            });
            update.swapIn (*demo.version2);
            std::_Exit (0);
        }
        int status = 0;
        ::waitpid (child, &status, 0);
        ASSERT_TRUE (WIFSIGNALED (status)) << "never reached " << step;
    }

    /** The next start of the program, from the record file alone. */
    void start() const
    {
        DownloadRecord again (fixture.getRecordFile());
        PackUpdate::finishInterruptedUpdates (again, fixture.folders);
    }

    /** The record file's update, changed by hand. */
    void editUpdate (const std::function<void (juce::XmlElement& update)>& edit) const
    {
        DownloadRecord again (fixture.getRecordFile());
        ASSERT_TRUE (again.update ([&] (juce::XmlElement& root) {
            auto* update = root.getChildByName ("pendingUpdate");
            if (update == nullptr)
                return false;
            edit (*update);
            return true;
        }));
    }

    juce::String readRecordFile() const { return describeRecordedPack (DownloadRecord (fixture.getRecordFile())); }

    void expectVersion (int version) const
    {
        const auto recorded = readRecordFile();
        EXPECT_TRUE (recorded.contains ("version=\"" + juce::String (version) + "\"")) << recorded;
        EXPECT_FALSE (recorded.contains ("pendingUpdate")) << recorded;
        EXPECT_EQ ("version " + juce::String (version) + " of Lesson2", lesson ("Lesson2").loadFileAsString());
        EXPECT_EQ (version == 2, lesson ("Extra/Lesson3").existsAsFile());
        EXPECT_EQ (version == 1, fixture.folders.documents.getChildFile ("Demo/Sounds/Warm.syn").existsAsFile());
        EXPECT_EQ (version == 1, fixture.folders.presets.getChildFile ("Warm.syn").existsAsFile());
        EXPECT_EQ (juce::String ("version 1 of Lesson1"), lesson ("Lesson1").loadFileAsString());
        EXPECT_EQ (juce::String ("mine"), lesson ("Notes.txt").loadFileAsString());
        EXPECT_FALSE (fixture.folders.library.getChildFile (".vornix-update").exists());
    }

    /** Whether the record file says the start undid the update. */
    bool wasUndoneAtStart() const
    {
        DownloadRecord current (fixture.getRecordFile());
        return PackUpdate (current, "Demo", fixture.folders).wasUndoneAtStart();
    }

    ScopedTemporaryHome home; // a folder below it may be made unwritable
    PackFixture fixture;
    /** The record as the fixture made it; a kill or a start changes only the file. */
    DownloadRecord record { fixture.getRecordFile() };
    DemoPackVersions demo { fixture.folders, record };
};

class PackUpdateJournalKillTest : public PackUpdateJournalTest, public ::testing::WithParamInterface<const char*>
{
};
} // namespace

// Killed after any move, the next start finishes the swap: a move whose source and target both
// stand, because a later move put the new version where the old one was, is done and not a fault.
TEST_P (PackUpdateJournalKillTest, AStartFinishesTheSwapAfterAKillAtAnyMove)
{
    swapKilledAt (GetParam());
    if (juce::String (GetParam()) == "moved 3")
    {
        ASSERT_TRUE (lesson ("Lesson2").existsAsFile());
        ASSERT_TRUE (oldArea().getChildFile ("Challenges/Demo/Lesson2").existsAsFile()) << "both stand";
    }
    start();
    expectVersion (2);
    EXPECT_FALSE (wasUndoneAtStart());
}

INSTANTIATE_TEST_SUITE_P (EveryStepOfTheSwap, PackUpdateJournalKillTest,
                          ::testing::Values ("journalled", "moved 0", "moved 1", "moved 2", "moved 3", "moved 4",
                                             "committed"));

// A swap the start could not finish (its record would not take the commit) is still under way when
// the download window opens: the window forgets none of the items it moved out of their places,
// which the journal names by the record, and the next start finishes it.
TEST_F (PackUpdateJournalTest, AWindowOpenedWhileASwapIsUnderWayForgetsNoneOfItsItems)
{
    swapKilledAt ("moved 2");
    {
        DownloadRecord window (fixture.getRecordFile());
        window.checkInstalledState (*demo.version2, fixture.folders);
    }
    start();
    expectVersion (2);
    EXPECT_FALSE (wasUndoneAtStart());
}

// What of the installed version waits in the "old" folder of an area that no record names (the
// record lost the update, or could not be read) is never deleted with the update folders: it goes
// back into its place where the record still lists it and finds that empty, and stays where it
// waits otherwise.
TEST_F (PackUpdateJournalTest, AnOldAreaThatHoldsSomethingIsNeverDeleted)
{
    struct Case
    {
        const char* what;
        /** How the record file loses the update. */
        std::function<void()> loseUpdate;
        bool listed;
    };
    const Case cases[] = {
        { "the record lost the update", [this] { editUpdate ([] (juce::XmlElement& update) { update.setTagName ("lost"); }); },
          true },
        { "the record cannot be read", [this] { ASSERT_TRUE (fixture.getRecordFile().replaceWithText ("<downloads><item")); },
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DownloadRecord current (fixture.getRecordFile());
        PackUpdate update (current, "Demo", fixture.folders);
        if (! update.isPending())
        {
            ASSERT_TRUE (update.begin (*demo.version2).wasOk());
            demo.stage (update, "Lesson2");
            demo.stage (update, "Lesson3");
        }

        // Killed with Lesson2 of version 1 out of its place, then the record loses the update.
        swapKilledAt ("moved 2");
        const auto waiting = oldArea().getChildFile ("Challenges/Demo/Lesson2");
        ASSERT_TRUE (waiting.existsAsFile());
        c.loseUpdate();
        start();
        if (c.listed)
        {
            EXPECT_EQ (juce::String ("version 1 of Lesson2"), lesson ("Lesson2").loadFileAsString()) << "back in its place";
            EXPECT_EQ (juce::String ("version 1 of Warm"),
                       fixture.folders.documents.getChildFile ("Demo/Sounds/Warm.syn").loadFileAsString());
            EXPECT_FALSE (fixture.folders.library.getChildFile (".vornix-update").exists());
        }
        else
        {
            EXPECT_EQ (juce::String ("version 1 of Lesson2"), waiting.loadFileAsString()) << "stays where it waits";
            EXPECT_FALSE (lesson ("Lesson2").exists()) << "no record lists its place";
        }
    }
}

// What waits in an area no record names goes back into the empty place the record lists only when
// it is the item as the record lists it: an earlier version of the lesson, or a link, stays where
// it waits, and the place stays free for the window to offer the lesson again.
TEST_F (PackUpdateJournalTest, OnlyTheItemTheRecordListsGoesBackIntoItsEmptyPlace)
{
    struct Case
    {
        const char* what;
        std::function<bool (const juce::File& waiting)> make;
        bool goesBack;
        /** Lesson2 recorded before lists were kept: what lies in the program's folder is the pack's. */
        bool listless = false;
    };
    const auto target = fixture.outside.getChildFile ("target.txt");
    ASSERT_TRUE (target.replaceWithText ("elsewhere"));
    auto asRecorded = [] (const juce::File& w) { return DemoPackVersions::writeInPlace (w, "version 1 of Lesson2"); };
    auto aLink = [&target] (const juce::File& w) { return target.createSymbolicLink (w, true); };
    const Case cases[] = {
        { "the item as the record lists it", asRecorded, true },
        { "an earlier version of it",
          [] (const juce::File& w) { return DemoPackVersions::writeInPlace (w, "version 0 of Lesson2"); }, false },
        { "a link", aLink, false },
        { "the item, recorded before lists were kept", asRecorded, true, true },
        { "a link, the item recorded before lists were kept", aLink, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.listless)
        {
            DownloadRecord current (fixture.getRecordFile());
            ASSERT_TRUE (current.update ([] (juce::XmlElement& root) {
                auto* entry = findRecordItem (root, "Demo")->getChildElement (0)->getChildByAttribute ("name", "Lesson2");
                entry->removeAttribute ("filesListed");
                entry->deleteAllChildElements();
                return true;
            }));
        }
        const auto waiting = fixture.folders.library.getChildFile (".vornix-update/Demo/0123abcd/old/Challenges/Demo/Lesson2");
        ASSERT_TRUE (waiting.getParentDirectory().createDirectory().wasOk() && c.make (waiting));
        ASSERT_TRUE (lesson ("Lesson2").deleteFile());

        start();
        EXPECT_EQ (c.goesBack, standsThere (lesson ("Lesson2")));
        EXPECT_FALSE (lesson ("Lesson2").isSymbolicLink());
        EXPECT_EQ (c.goesBack, ! standsThere (waiting)) << "what is not the item stays where it waits";
        if (c.goesBack)
        {
            EXPECT_EQ (juce::String ("version 1 of Lesson2"), lesson ("Lesson2").loadFileAsString());
        }
        EXPECT_EQ (juce::String ("elsewhere"), target.loadFileAsString());

        fixture.folders.library.getChildFile (".vornix-update/Demo/0123abcd").deleteRecursively (false);
        lesson ("Lesson2").deleteFile();
        ASSERT_TRUE (DemoPackVersions::writeInPlace (lesson ("Lesson2"), "version 1 of Lesson2"));
    }
}

TEST_F (PackUpdateJournalTest, WhatCannotGoBackStaysInTheOldArea)
{
    // Killed with both versions of Lesson2 standing, then the record is unreadable: the new one is
    // in the old one's place, so the old one stays where it waits.
    swapKilledAt ("moved 3");
    const auto waiting = oldArea().getChildFile ("Challenges/Demo/Lesson2");
    ASSERT_TRUE (fixture.getRecordFile().replaceWithText ("<downloads><item"));
    start();
    EXPECT_EQ (juce::String ("version 1 of Lesson2"), waiting.loadFileAsString());
    EXPECT_EQ (juce::String ("version 2 of Lesson2"), lesson ("Lesson2").loadFileAsString());
}

// An undo that cannot move something back, because the student put a file in its place: their
// file stays, and what waits goes only where it is the pack's by its list, which the record still
// holds; anything else of it stays where it waits, and never goes into the place once that is free.
TEST_F (PackUpdateJournalTest, AnUndoThatCannotMoveSomethingBackLeavesItInTheOldArea)
{
    for (const bool changedWhileWaiting : { false, true })
    {
        SCOPED_TRACE (changedWhileWaiting ? "changed while it waits" : "as the pack wrote it");
        PackUpdate update (record, "Demo", fixture.folders);
        if (! update.isPending())
        {
            ASSERT_TRUE (update.begin (*demo.version2).wasOk());
            demo.stage (update, "Lesson2");
            demo.stage (update, "Lesson3");
        }

        // Lesson3 cannot go in (a file of the student's stands where its folder goes), so the swap
        // is undone; while it is, the student puts a file where Lesson2 was.
        juce::File waiting;
        ASSERT_TRUE (lesson ("Extra").replaceWithText ("the student's file"));
        update.setStepObserver ([&] (const juce::String& step) {
            if (step == "undoing")
                waiting = oldArea().getChildFile ("Challenges/Demo/Lesson2");
            if (step == "undone 3")
            {
                lesson ("Lesson2").replaceWithText ("the student's Lesson2");
                if (changedWhileWaiting)
                    waiting.replaceWithText ("version 1 of Lesson2, changed");
            }
        });
        const auto outcome = update.swapIn (*demo.version2);
        EXPECT_FALSE (outcome.swapped);
        EXPECT_FALSE (outcome.finishesAtNextStart);
        EXPECT_EQ (juce::String ("the student's Lesson2"), lesson ("Lesson2").loadFileAsString());
        EXPECT_FALSE (update.isPending());
        if (changedWhileWaiting)
            EXPECT_EQ (juce::String ("version 1 of Lesson2, changed"), waiting.loadFileAsString()) << "not the pack's";
        else
            EXPECT_FALSE (standsThere (waiting)) << "the pack's by its list";

        // Once the student's file is out of the way, a start leaves the place free: what waits is
        // not the item the record lists.
        ASSERT_TRUE (lesson ("Extra").deleteFile() && lesson ("Lesson2").deleteFile());
        start();
        EXPECT_FALSE (lesson ("Lesson2").exists());
        if (changedWhileWaiting)
        {
            EXPECT_EQ (juce::String ("version 1 of Lesson2, changed"), waiting.loadFileAsString());
            ASSERT_TRUE (fixture.folders.library.getChildFile (".vornix-update").deleteRecursively());
        }
        EXPECT_FALSE (fixture.folders.library.getChildFile (".vornix-update").exists());
        ASSERT_TRUE (lesson ("Lesson2").replaceWithText ("version 1 of Lesson2"));
    }
}

// A journal is read from a file the student may edit: one that moves into an area anything but an
// item's place or own copy (never a "(your own)" name, nor a folder holding items), or keeps
// beside anything but what is at or inside such a place, is given up at the start without moving
// anything, and the next window says the update was undone. The swap never writes one.
TEST_F (PackUpdateJournalTest, AJournalThatMovesWhatIsNotThePacksIsRefusedWithoutMovingAnything)
{
    const auto documents = fixture.folders.documents;
    ASSERT_TRUE (documents.getChildFile ("Thesis.odt").replaceWithText ("my thesis"));
    ASSERT_TRUE (documents.getChildFile ("Vornix/Ada.xml").create().wasOk());
    ASSERT_TRUE (documents.getChildFile ("Vornix/Ada.xml").replaceWithText ("<progress/>"));
    ASSERT_TRUE (fixture.folders.library.getChildFile ("Challenges/Other/Master.xml").create().wasOk());

    struct Case
    {
        const char* what;
        const char* phase;
        PackUpdateJournal::Move move;
    };
    const Case cases[] = {
        { "a document", "swapping", { "documents", "installed", "Thesis.odt", "old", "Thesis.odt" } },
        { "another pack's master file", "swapping",
          { "library", "installed", "Challenges/Other/Master.xml", "old", "Challenges/Other/Master.xml" } },
        { "the progress file", "swapping", { "documents", "installed", "Vornix/Ada.xml", "old", "Vornix/Ada.xml" } },
        { "the student's own folder", "swapping", { "documents", "installed", "Vornix", "old", "Vornix" } },
        { "a document, being undone", "undoing", { "documents", "new", "Thesis.odt", "installed", "Thesis.odt" } },
        { "a document, kept beside", "swapping",
          { "documents", "installed", "Thesis.odt", "installed", "Thesis (your own).odt" } },
        { "a lesson, kept beside under a number never given", "swapping",
          { "library", "installed", "Challenges/Demo/Extra/Lesson3", "installed", "Challenges/Demo/Extra/Lesson3 (your own 1)" } },
        { "a lesson, kept beside under a shortened name it does not need", "swapping",
          { "library", "installed", "Challenges/Demo/Extra/Lesson3", "installed", "Challenges/Demo/Extra/Lesso (your own)" } },
        { "what the student keeps beside a lesson, into the update's area", "swapping",
          { "library", "installed", "Challenges/Demo/Lesson1 (your own)", "old", "Challenges/Demo/Lesson1 (your own)" } },
        { "the folder that holds the pack's lessons, into the update's area", "swapping",
          { "library", "installed", "Challenges/Demo", "old", "Challenges/Demo" } },
        { "a lesson, into the update's area at another path", "swapping",
          { "library", "installed", "Challenges/Demo/Lesson1", "old", "Challenges/Other/Lesson1" } },
        { "a document, given a name it was never kept under", "swapping",
          { "documents", "installed", "Thesis (your own).odt", "installed", "Thesis.odt" } },
    };
    ASSERT_TRUE (lesson ("Lesson1 (your own)").replaceWithText ("the student's, kept beside"));
    ASSERT_TRUE (documents.getChildFile ("Thesis (your own).odt").replaceWithText ("my other thesis"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        swapKilledAt ("journalled");
        editUpdate ([&c] (juce::XmlElement& update) {
            update.setAttribute ("phase", c.phase);
            update.addChildElement (c.move.makeElement().release());
        });
        const auto before = withoutUpdateFolders (describeFilesButRecord (fixture.root));

        start();
        EXPECT_EQ (before, withoutUpdateFolders (describeFilesButRecord (fixture.root)));
        expectVersion (1);
        EXPECT_TRUE (wasUndoneAtStart());

        DownloadRecord current (fixture.getRecordFile());
        PackUpdate update (current, "Demo", fixture.folders);
        ASSERT_TRUE (update.begin (*demo.version2).wasOk());
        EXPECT_FALSE (update.wasUndoneAtStart()) << "UPDATE tries again";
        demo.stage (update, "Lesson2");
        demo.stage (update, "Lesson3");
    }

    // Nor does a swap write a journal that does.
    DownloadRecord again (fixture.getRecordFile());
    PackUpdateJournal journal (again, "Demo", fixture.folders, {});
    const auto recordBefore = readRecordFile();
    juce::Array<PackUpdateJournal::Move> moves;
    moves.add ({ "documents", "installed", "Thesis.odt", "old", "Thesis.odt" });
    EXPECT_FALSE (journal.write (std::make_unique<juce::XmlElement> ("newItem"), moves, {}));
    EXPECT_EQ (recordBefore, readRecordFile());
}

// A record of the program's earlier design whose set-aside item names the student's own folder:
// the put-back records only what it moved back, so a later REMOVE leaves that folder alone.
TEST_F (PackUpdateJournalTest, TheEarlierDesignsPutBackRecordsOnlyWhatItMovedBack)
{
    ASSERT_TRUE (PackUpdate (record, "Demo", fixture.folders).giveUp());
    const auto theirs = fixture.folders.documents.getChildFile ("Vornix/Ada.xml");
    ASSERT_TRUE (theirs.create().wasOk());
    record.update ([] (juce::XmlElement& root) {
        auto* update = root.createNewChildElement ("pendingUpdate");
        update->setAttribute ("pack", "Demo");
        auto* replaced = update->createNewChildElement ("replacedItem");
        replaced->setAttribute ("dir", "documents");
        replaced->setAttribute ("path", "");
        replaced->setAttribute ("name", "Vornix");
        replaced->setAttribute ("url", "https://x/v.zip");
        return true;
    });

    start();
    DownloadRecord again (fixture.getRecordFile());
    EXPECT_FALSE (again.isItemRecorded ("Demo", "documents", "", "Vornix"));
    PackUpdate (again, "Demo", fixture.folders).removePack();
    EXPECT_TRUE (theirs.existsAsFile());
}

// The commit cannot be saved, nor then the undoing: nothing is undone, the student is told that
// the next start finishes the update, and it does.
TEST_F (PackUpdateJournalTest, ARecordThatTakesNeitherCommitNorUndoingLeavesTheSwapToTheNextStart)
{
    // The record in a folder of its own below the home, so that folder alone can fail.
    const auto recordFile = home.getFolder().getChildFile ("Record").getChildFile (DownloadRecord::kFileName);
    ASSERT_TRUE (recordFile.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (fixture.getRecordFile().moveFileTo (recordFile));
    DownloadRecord own (recordFile);

    std::unique_ptr<ScopedUnwritableFolder> unwritable;
    PackUpdate update (own, "Demo", fixture.folders);
    update.setStepObserver ([&] (const juce::String& step) {
        if (step == "moved 4")
            unwritable = std::make_unique<ScopedUnwritableFolder> (recordFile.getParentDirectory());
    });
    const auto outcome = update.swapIn (*demo.version2);
    ASSERT_NE (nullptr, unwritable);
    EXPECT_TRUE (unwritable->isUnwritable());
    EXPECT_FALSE (outcome.swapped);
    EXPECT_TRUE (outcome.finishesAtNextStart);
    EXPECT_EQ (juce::String ("version 2 of Lesson2"), lesson ("Lesson2").loadFileAsString()) << "nothing undone";
    EXPECT_TRUE (update.isSwapping());
    unwritable.reset();
    EXPECT_TRUE (recordFile.loadFileAsString().contains ("phase=\"swapping\""));

    ASSERT_TRUE (recordFile.moveFileTo (fixture.getRecordFile()));
    start();
    expectVersion (2);
}

// A plain file or a link where the update folder goes would refuse every UPDATE: the start removes
// it, a link itself and never what it leads to.
TEST_F (PackUpdateJournalTest, TheStartClearsAPlainFileOrALinkWhereTheUpdateFolderGoes)
{
    ASSERT_TRUE (PackUpdate (record, "Demo", fixture.folders).giveUp());
    const auto updates = fixture.folders.library.getChildFile (".vornix-update");
    const auto outside = fixture.outside.getChildFile ("Kept.txt");
    ASSERT_TRUE (outside.replaceWithText ("not the program's"));

    const std::pair<const char*, std::function<void()>> cases[] = {
        { "a plain file", [&] { updates.replaceWithText ("x"); } },
        { "a link to a folder", [&] { fixture.outside.createSymbolicLink (updates, true); } },
        { "a dangling link", [&] { fixture.root.getChildFile ("gone").createSymbolicLink (updates, true); } },
    };
    for (const auto& [what, plant] : cases)
    {
        SCOPED_TRACE (what);
        plant();
        ASSERT_TRUE (PackUpdate (record, "Demo", fixture.folders).begin (*demo.version2).failed());

        start();
        EXPECT_FALSE (updates.exists() || updates.isSymbolicLink());
        EXPECT_EQ (juce::String ("not the program's"), outside.loadFileAsString());
        DownloadRecord current (fixture.getRecordFile());
        PackUpdate update (current, "Demo", fixture.folders);
        EXPECT_TRUE (update.begin (*demo.version2).wasOk());
        EXPECT_TRUE (update.giveUp());
    }
}
