/*
 * Checks DownloadRecord, the saved XML list of packs and the items the program installed, together
 * with pack validation, size totals and PackUpdate's removal and update steps. PackFixture
 * supplies temporary library, documents, presets and outside folders, plus the record file. A
 * typical test copies a pack into the record with copyPackToRecord, puts files on disk, records
 * items with recordInstalledItem, then reconciles, reads row states or removes. It often reopens
 * the record from its file to check what was saved. One test forks a child, kills it during a
 * removal, and lets finishInterruptedUpdates repair the state on the next start.
 */
#include "online/OnlineTestSupport.h"
#include "online/packs/PackUpdate.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// This pack is at version 2. Its items come in document order: 0 is Lesson1 and 1 is Lesson2 under
// library/Challenges/Demo, and 2 is Intro in documents, with a makeDir of Videos and the extension
// mp4.
const char* kPackText =
    "<item name=\"Demo\" displayName=\"Demo Pack\" version=\"2\" language=\"spanish\" description=\"d\">"
    "<installGroup dir=\"library\" path=\"Challenges/Demo\">"
    "<installItem name=\"Lesson1\" url=\"https://x/1.zip\" size=\"10\"/>"
    "<installItem name=\"Lesson2\" url=\"https://x/2.zip\" size=\"2.5\"/>"
    "</installGroup>"
    "<installGroup dir=\"documents\">"
    "<installItem name=\"Intro\" url=\"https://x/i.zip\" size=\"1\" makeDir=\"Videos\" fileExtension=\"mp4\"/>"
    "</installGroup></item>";

InstallItem itemOf (const juce::XmlElement& pack, int index)
{
    // A three-argument callback that always answers false is passed to makeInstallItems. The index
    // must be within the returned list.
    return makeInstallItems (pack, [] (auto&, auto&, auto&) { return false; })[index];
}
} // namespace

TEST (DownloadRecordTest, AMissingRecordIsCreatedAndAnUnreadableOneIsKeptAside)
{
    PackFixture fixture;
    {
        // The record is destroyed at the end of this scope, before its file is read.
        DownloadRecord record (fixture.getRecordFile());
        EXPECT_TRUE (record.isFileUsable());
    }
    const auto text = fixture.getRecordFile().loadFileAsString();
    // A created record begins with the UTF-8 XML declaration ended by CRLF, and holds an empty
    // downloads element.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("<downloads/>"));

    // Truncated XML cannot be parsed. The old text is kept beside the record with the suffix
    // .unreadable, and a fresh empty record is written in its place.
    fixture.getRecordFile().replaceWithText ("<downloads><item name=");
    DownloadRecord record (fixture.getRecordFile());
    EXPECT_EQ (juce::String ("<downloads><item name="),
               fixture.folders.library.getChildFile ("localDownloadRecord.xml.unreadable").loadFileAsString());
    EXPECT_TRUE (fixture.getRecordFile().loadFileAsString().contains ("<downloads/>"));
}

TEST (DownloadRecordTest, SizesFollowSinglePrecisionTenthSteps)
{
    struct Case
    {
        const char* items;
        float total;
    };
    // The expected totals are what getTotalSizeMB returns, not plain sums. For example, 10 and 2.5
    // give 13.0, 45 gives 46.8, 0.057 gives 0, and a huge or overflowing size gives 1.0e8.
    const Case cases[] = { { "<i size=\"10\"/><i size=\"2.5\"/>", 13.0f },
                           { "<i size=\"45\"/>", 46.8f },
                           { "<i size=\"2.3\"/><i size=\"4.2\"/>", 6.7f },
                           { "<i size=\"0.057\"/>", 0.0f },
                           { "<i size=\"9999999990\"/>", 1.0e8f },
                           { "<i size=\"1e39\"/>", 1.0e8f } };
    for (const auto& testCase : cases)
    {
        // The sizes are wrapped in a pack element and a group element, because sizes are read from
        // the items of a pack's groups.
        const auto pack = juce::parseXML ("<p><g>" + juce::String (testCase.items) + "</g></p>");
        EXPECT_FLOAT_EQ (testCase.total, getTotalSizeMB (*pack)) << testCase.items;
    }
}

TEST (DownloadRecordTest, UnsafeServerNamesMakeThePackUnusable)
{
    // Each pack breaks one rule. The rules cover parent references, slashes or backslashes in
    // names, absolute paths, an unknown dir key, the staging folder's name, and an absolute
    // copyTo.
    const char* unsafe[] = {
        "<p name=\"..\"><g dir=\"library\"/></p>",
        "<p name=\"a/b\"><g dir=\"library\"/></p>",
        "<p name=\"Demo\"><g dir=\"library\" path=\"../..\"/></p>",
        "<p name=\"Demo\"><g dir=\"library\" path=\"/etc\"/></p>",
        "<p name=\"Demo\"><g dir=\"system\"/></p>",
        "<p name=\"Demo\"><g dir=\"library\"><i name=\"..\"/></g></p>",
        "<p name=\"Demo\"><g dir=\"library\"><i name=\"a\" makeDir=\"x/y\"/></g></p>",
        "<p name=\"Demo\"><g dir=\"library\"><i name=\"a\" fileExtension=\"x/../../y\"/></g></p>",
        "<p name=\"Demo\"><g dir=\"library\"><i name=\"a\\b\"/></g></p>",
        "<p name=\"Demo\"><g dir=\"library\"><i name=\".vornix-download-staging\"/></g></p>",
        "<p name=\"Demo\"><g dir=\"library\"><i name=\"a\" copyTo=\"/tmp\"/></g></p>",
    };
    for (auto* text : unsafe)
        EXPECT_FALSE (isSafePack (*juce::parseXML (text))) << text;

    EXPECT_TRUE (isSafePack (*juce::parseXML (kPackText)));

    const auto list = juce::parseXML ("<download><p name=\"Brimvale\"/><p name=\"..\"/>"
                                      + juce::String (kPackText) + "</download>");
    // Only Demo survives the list. The pack named ".." is refused, and so is the pack without
    // groups.
    const auto packs = getDownloadablePacks (*list);
    ASSERT_EQ (1, packs.size());
    EXPECT_EQ (juce::String ("Demo"), packs[0]->getStringAttribute ("name"));
}

TEST (DownloadRecordTest, ReconciliationCopiesThePackRecordsNothingFromTheDiskAndForgetsWhatIsGone)
{
    PackFixture fixture;
    const auto pack = juce::parseXML (kPackText);
    // These folders stand on disk but were never recorded, so reconciliation must neither adopt
    // nor delete them.
    fixture.folders.library.getChildFile ("Challenges/Demo/Lesson1").createDirectory();
    fixture.folders.documents.getChildFile ("Videos/Intro.mp4").create();

    DownloadRecord record (fixture.getRecordFile());
    record.copyPackToRecord (*pack);
    // Lesson2 is recorded although nothing of it exists on disk.
    record.recordInstalledItem ("Demo", itemOf (*pack, 1)); // recorded, but not on disk
    record.checkInstalledState (*pack, fixture.folders);

    // Reopening from the file shows that reconciliation saved its result.
    DownloadRecord reloaded (fixture.getRecordFile());
    const auto tree = reloaded.copyTree();
    const auto* item = tree->getChildByName ("item");
    ASSERT_NE (nullptr, item);
    EXPECT_EQ (juce::String ("spanish"), item->getStringAttribute ("language"));
    // Both groups of the pack are copied into the record, even though none of their items stays
    // recorded.
    EXPECT_EQ (2, item->getNumChildElements());
    EXPECT_FALSE (reloaded.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1")) << "not written by the program";
    EXPECT_FALSE (reloaded.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson2")) << "gone";
    EXPECT_FALSE (reloaded.isItemRecorded ("Demo", "documents", "", "Intro")) << "not written by the program";
    EXPECT_FLOAT_EQ (0.0f, reloaded.getInstalledSizeMB (*pack));
    EXPECT_NE (nullptr, tree->getChildByName ("NewPackTracker")->getChildByAttribute ("name", "Demo"));
    // Row state 0 means nothing is installed: no recorded item survived reconciliation.
    EXPECT_EQ (0, reloaded.getRowState (*pack));
    EXPECT_TRUE (fixture.folders.library.getChildFile ("Challenges/Demo/Lesson1").isDirectory());
    EXPECT_TRUE (fixture.folders.documents.getChildFile ("Videos/Intro.mp4").existsAsFile());
}

TEST (DownloadRecordTest, RowStatesFollowTheRecordAndAnItemWithoutInstalledItemsIsNotInstalled)
{
    PackFixture fixture;
    const auto pack = juce::parseXML (kPackText);
    DownloadRecord record (fixture.getRecordFile());
    // Row states traced below: 0 with no record, 0 with the pack copied but no items, 1 with some
    // items, 2 with all three, and 3 when the pack's version passes the recorded one.
    EXPECT_EQ (0, record.getRowState (*pack));

    record.copyPackToRecord (*pack);
    EXPECT_EQ (0, record.getRowState (*pack));

    record.recordInstalledItem ("Demo", itemOf (*pack, 0));
    EXPECT_EQ (1, record.getRowState (*pack));

    record.recordInstalledItem ("Demo", itemOf (*pack, 1));
    record.recordInstalledItem ("Demo", itemOf (*pack, 2));
    EXPECT_EQ (2, record.getRowState (*pack));

    // The newer version comes to the record only with its update, whole (PackUpdate).
    pack->setAttribute ("version", 3);
    // Only the pack element changed; the record still holds version 2, so the row shows an update.
    EXPECT_EQ (3, record.getRowState (*pack));

    // Only recorded items count: a fresh item of a newer pack shows "download", not "update", and
    // once downloaded it is installed at the version it was downloaded at.
    record.removeItem ("Demo");
    pack->setAttribute ("version", 4);
    record.copyPackToRecord (*pack);
    pack->setAttribute ("version", 5);
    // The record holds version 4 with no items, so the version-5 pack still counts as not
    // installed rather than behind.
    EXPECT_EQ (0, record.getRowState (*pack));
    record.copyPackToRecord (*pack);
    for (int i = 0; i < 3; ++i)
        record.recordInstalledItem ("Demo", itemOf (*pack, i));
    EXPECT_EQ (2, record.getRowState (*pack));
}

// Removal deletes exactly what was installed, and the copies the pack made where nothing stood,
// in whatever run; a copy written over a file that stood there stays, and removal answers it.
TEST (DownloadRecordTest, RemovalDeletesExactlyWhatWasInstalledWithTheCopiesThePackMade)
{
    PackFixture fixture;
    const auto pack = juce::parseXML (kPackText);
    DownloadRecord record (fixture.getRecordFile());
    record.copyPackToRecord (*pack);

    // Lesson1 copied itself where nothing stood; Lesson2 over a preset that stood there.
    const SecondCopy copies[] = { { true, true }, { true, false }, {} };
    // Per item: Lesson1 copies to documents, Lesson2 to globalPresets, and Intro has no copy.
    const char* copyKeys[] = { "documents", "globalPresets", "" };
    for (int i = 0; i < 3; ++i)
    {
        auto item = itemOf (*pack, i);
        item.copyTo = copyKeys[i];
        const auto place = fixture.folders.locateItem (item.dir, item.path, item.makeDir, item.getInstalledName());
        place.getChildFile ("f").create();
        if (copies[i].made)
            fixture.folders.locateItem (item.copyTo, {}, {}, item.getInstalledName()).getChildFile ("f").create();
        // The list is taken after "f" is written, so "f" counts as written by the pack.
        item.writtenFiles = listFilesAsWritten (place);
        record.recordInstalledItem ("Demo", item, copies[i]);
    }
    // Someone else's files in the shared folders stay.
    fixture.folders.library.getChildFile ("Challenges/Demo/UserNotes.txt").create();
    fixture.folders.documents.getChildFile ("Videos/Other.mp4").create();

    // The record is read again, as a later start of the program would.
    DownloadRecord later (fixture.getRecordFile());
    // Only Lesson2's presets copy is answered, because it was written over a standing file.
    // Lesson1's documents copy is deleted with the item.
    EXPECT_EQ (juce::Array<juce::File> ({ fixture.folders.presets.getChildFile ("Lesson2") }),
               PackUpdate (later, "Demo", fixture.folders).removePack().studentsPlaces);
    EXPECT_FALSE (later.hasItem ("Demo"));
    // Resources is the library folder. The student's UserNotes.txt and Other.mp4 stay, and so do
    // the now-empty Challenges/Demo and Documents/Videos folders that hold them.
    EXPECT_EQ (juce::StringArray ({ "Documents", "Documents/Videos", "Documents/Videos/Other.mp4", "Outside", "Presets",
                                    "Presets/Lesson2", "Presets/Lesson2/f", "Resources", "Resources/Challenges",
                                    "Resources/Challenges/Demo", "Resources/Challenges/Demo/UserNotes.txt",
                                    "Resources/localDownloadRecord.xml" }),
               fixture.listTree()) << fixture.listTree().joinIntoString (", ");
}

TEST (DownloadRecordTest, ARecordedEntryNamingAPlaceOutsideItsBaseIsNeverDeleted)
{
    PackFixture fixture;
    fixture.outside.getChildFile ("keep.txt").create();
    // The first group's path climbs out of the library into the outside folder. The second group's
    // item is named "..".
    fixture.getRecordFile().replaceWithText (
        "<downloads><item name=\"Demo\"><installGroup dir=\"library\" path=\"../Outside\">"
        "<installItem name=\"keep.txt\"/></installGroup><installGroup dir=\"library\" path=\"\">"
        "<installItem name=\"..\"/></installGroup></item></downloads>");

    DownloadRecord record (fixture.getRecordFile());
    PackUpdate (record, "Demo", fixture.folders).removePack();
    // Neither the outside file nor the library folder itself may be deleted.
    EXPECT_TRUE (fixture.outside.getChildFile ("keep.txt").existsAsFile());
    EXPECT_TRUE (fixture.folders.library.isDirectory());
}

TEST (DownloadRecordTest, ConcurrentRecordingFromTheDownloadThreadKeepsEveryItem)
{
    PackFixture fixture;
    const auto pack = juce::parseXML (kPackText);
    DownloadRecord record (fixture.getRecordFile());
    record.copyPackToRecord (*pack);

    std::atomic<bool> done { false };
    std::thread writer ([&] {
        for (int i = 0; i < 200; ++i)
        {
            auto item = itemOf (*pack, 0);
            // Distinct names make each call add a new entry, so the count shows that no write was
            // lost.
            item.name = "Item" + juce::String (i);
            record.recordInstalledItem ("Demo", item);
        }
        done = true;
    });
    while (! done)
        record.getRowState (*pack), record.getInstalledSizeMB (*pack);
    writer.join();

    DownloadRecord reloaded (fixture.getRecordFile());
    // All 200 entries are in the record's first group, library/Challenges/Demo, as saved to the
    // file.
    EXPECT_EQ (200, reloaded.copyTree()->getChildByName ("item")->getChildElement (0)->getNumChildElements());
}

TEST (DownloadRecordTest, AnUpdateAddsTheGroupsTheRecordLacks)
{
    PackFixture fixture;
    auto pack = juce::parseXML (kPackText);
    DownloadRecord record (fixture.getRecordFile());
    record.copyPackToRecord (*pack);

    auto* presets = pack->createNewChildElement ("installGroup");
    presets->setAttribute ("dir", "globalPresets");
    presets->setAttribute ("path", "Demo");
    auto* preset = presets->createNewChildElement ("installItem");
    preset->setAttribute ("name", "Bass");
    preset->setAttribute ("url", "https://x/p.zip");

    record.copyPackToRecord (*pack);
    // Index 3 is Bass, the item of the newly added group, after the three items of kPackText.
    record.recordInstalledItem ("Demo", itemOf (*pack, 3));
    EXPECT_TRUE (record.isItemRecorded ("Demo", "globalPresets", "Demo", "Bass"));
    // The pack's version is unchanged, so copying adds the missing group, giving 3.
    EXPECT_EQ (3, record.copyTree()->getChildByName ("item")->getNumChildElements());

    // A newer version's groups come with its update, whole: the window shows the installed
    // version's record as it is until then, whatever the update does meanwhile.
    presets->setAttribute ("path", "Demo2");
    pack->setAttribute ("version", 3);
    record.copyPackToRecord (*pack);
    // The version is now newer, so copying leaves the record's groups as they were.
    EXPECT_EQ (3, record.copyTree()->getChildByName ("item")->getNumChildElements());
    ASSERT_TRUE (PackUpdate (record, "Demo", fixture.folders).begin (*pack).wasOk());
    record.copyPackToRecord (*pack);
    // After begin, copying still adds no group with the Demo2 path.
    EXPECT_EQ (nullptr, findRecordGroup (*record.copyTree()->getChildByName ("item"), "globalPresets", "Demo2"));
}

// A removal killed at any moment leaves each item whole in its place or gone from it, never half
// deleted: an item is renamed out of its place before it is deleted. Items of many files make the
// deletion take long enough for kills to land inside it.
TEST (DownloadRecordTest, AKilledRemovalLeavesEachItemWholeOrGone)
{
    constexpr int kRounds = 12;
    constexpr int kFilesPerItem = 1500;
    int cutShort = 0;
    // A fixed seed repeats the same kill delays on every run.
    juce::Random random (46);
    for (int round = 0; round < kRounds; ++round)
    {
        PackFixture fixture;
        const auto pack = juce::parseXML (kPackText);
        {
            // The record goes out of scope before fork, so the child and parent each open the file
            // afresh.
            DownloadRecord record (fixture.getRecordFile());
            record.copyPackToRecord (*pack);
            for (int i = 0; i < 2; ++i)
            {
                const auto item = itemOf (*pack, i);
                const auto place = fixture.folders.locateItem (item.dir, item.path, {}, item.name);
                for (int f = 0; f < kFilesPerItem; ++f)
                    ASSERT_TRUE (place.getChildFile ("Take " + juce::String (f) + ".txt").create().wasOk());
                record.recordInstalledItem ("Demo", item);
            }
        }

        const pid_t child = ::fork();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            DownloadRecord record (fixture.getRecordFile());
            PackUpdate (record, "Demo", fixture.folders).removePack();
            // _Exit leaves without running exit handlers or test teardown in the child.
            std::_Exit (0);
        }
        ::usleep ((useconds_t) random.nextInt (30000));
        ::kill (child, SIGKILL);
        int status = 0;
        ::waitpid (child, &status, 0);
        // The kill is counted only if it actually ended the child; a child that had already
        // finished exited normally.
        cutShort += WIFSIGNALED (status) ? 1 : 0;

        for (const auto* lesson : { "Lesson1", "Lesson2" })
        {
            const auto place = fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (lesson);
            const auto files = place.getNumberOfChildFiles (juce::File::findFiles);
            // Each item is either absent or holds all kFilesPerItem files.
            EXPECT_TRUE (! place.exists() || files == kFilesPerItem) << "round " << round << ": " << lesson << " holds " << files;
        }

        // The next start finishes a removal that was in the record: the record says what stands,
        // and nothing of the removal is left.
        DownloadRecord atStart (fixture.getRecordFile());
        PackUpdate::finishInterruptedUpdates (atStart, fixture.folders);
        for (const auto* lesson : { "Lesson1", "Lesson2" })
        {
            const auto place = fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (lesson);
            EXPECT_EQ (place.exists(), atStart.isItemRecorded ("Demo", "library", "Challenges/Demo", lesson))
                << "round " << round << ": " << lesson;
            EXPECT_TRUE (! place.exists() || place.getNumberOfChildFiles (juce::File::findFiles) == kFilesPerItem);
        }
        // Neither the update folder nor the staging folder may be left in the library after the
        // start-up repair.
        EXPECT_FALSE (getUpdateFolder (fixture.folders.library).exists() || getStagingFolder (fixture.folders.library).exists());
    }
    EXPECT_GT (cutShort, 0) << "no kill landed before the removal ended";
}

namespace
{
/** One case of what a removal finds at an item it installed. */
struct FoundAtRemoval
{
    const char* what;
    const char* dir;
    const char* path;
    // listed tells whether writtenFiles is recorded for the item.
    bool listed;
    /** What the student did to the item before REMOVE. */
    std::function<void (const juce::File& item)> studentsChange;
    /** What of the item stays, relative to it; empty when it is gone. */
    juce::StringArray stays;
};

/** The fixture's folders, with the presets folder inside the program's own, as the program has it. */
InstallFolders withPresetsInsideLibrary (InstallFolders folders)
{
    // The presets folder becomes library/Presets, so the library key with the path "Presets"
    // reaches the same folder.
    folders.presets = folders.library.getChildFile ("Presets");
    folders.presets.createDirectory();
    return folders;
}

/** The LowEnd pack of one group at `dir`/`path` holding one item. */
std::unique_ptr<juce::XmlElement> makeOneItemPack (int version, const juce::String& dir, const juce::String& path,
                                                   const juce::String& itemName)
{
    // Values are inserted into the XML unescaped, so they must hold no quote or markup characters.
    return juce::parseXML ("<item name=\"LowEnd\" version=\"" + juce::String (version) + "\"><installGroup dir=\"" + dir
                           + "\" path=\"" + path + "\"><installItem name=\"" + itemName
                           + "\" url=\"https://x/b.zip\" size=\"1\"/></installGroup></item>");
}

juce::StringArray listBelow (const juce::File& folder)
{
    juce::StringArray paths;
    // Recursive, but links are not followed: a link is listed by its own name and is not entered.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
        paths.add (entry.getFile().getRelativePathFrom (folder));
    // Sorted case-sensitively, so the order is stable for comparison with stays.
    paths.sort (false);
    return paths;
}
} // namespace

// Whatever key names an item's place, a removal takes only the files the pack wrote there that are
// still as it wrote them; a file the student added or changed, or a link they put, stays with the
// folders that hold it, and the removal answers the item. An item recorded without a list goes
// whole only where the program's own folder holds it.
TEST (DownloadRecordTest, RemovalTakesOnlyTheFilesThePackWroteAsItWroteThem)
{
    const auto nothing = [] (const juce::File&) {};
    const FoundAtRemoval cases[] = {
        { "untouched preset folder", "globalPresets", "", true, nothing, {} },
        { "a preset saved inside", "globalPresets", "", true,
          [] (const juce::File& item) { item.getChildFile ("Mi Sub.syn").replaceWithText ("mine"); }, { "Mi Sub.syn" } },
        { "a preset changed", "globalPresetsPC64", "", true,
          [] (const juce::File& item) { item.getChildFile ("Sub.syn").replaceWithText ("my sub"); }, { "Sub.syn" } },
        { "a file of the same size changed", "documents", "Vornix", true,
          [] (const juce::File& item) { item.getChildFile ("Sub.syn").replaceWithText ("pack suB"); }, { "Sub.syn" } },
        { "a link put in a file's place", "globalPresets", "", true,
          [] (const juce::File& item) {
              item.getChildFile ("Deep/Pad.syn").deleteFile();
              // Pad.syn is replaced by a link to the item's parent folder, which must stay and
              // must not be followed.
              item.getParentDirectory().createSymbolicLink (item.getChildFile ("Deep/Pad.syn"), true);
          },
          { "Deep", "Deep/Pad.syn" } },
        { "a note in a lesson", "library", "Challenges/Low End", true,
          [] (const juce::File& item) { item.getChildFile ("Deep/note.txt").replaceWithText ("mine"); },
          { "Deep", "Deep/note.txt" } },
        { "an empty folder of the student's", "library", "Challenges/Low End", true,
          [] (const juce::File& item) { item.getChildFile ("Mine").createDirectory(); }, { "Mine" } },
        { "recorded without a list, in the program's folder", "library", "Challenges/Low End", false, nothing, {} },
        { "recorded without a list, in the presets folder", "globalPresets", "", false, nothing,
          { "Deep", "Deep/Pad.syn", "Sub.syn" } },
        { "recorded without a list, by the program's key into the presets folder", "library", "Presets", false, nothing,
          { "Deep", "Deep/Pad.syn", "Sub.syn" } },
    };

    for (const auto& found : cases)
    {
        SCOPED_TRACE (found.what);
        PackFixture fixture;
        const auto folders = withPresetsInsideLibrary (fixture.folders);
        const auto pack = makeOneItemPack (1, found.dir, found.path, "Low End Bass");
        DownloadRecord record (fixture.getRecordFile());
        record.copyPackToRecord (*pack);
        auto item = itemOf (*pack, 0);
        const auto place = folders.locateItem (item.dir, item.path, {}, item.name);
        ASSERT_TRUE (place.getChildFile ("Deep").createDirectory().wasOk());
        // The pack's files are Sub.syn with "pack sub" and Deep/Pad.syn with "pad".
        ASSERT_TRUE (place.getChildFile ("Sub.syn").replaceWithText ("pack sub"));
        ASSERT_TRUE (place.getChildFile ("Deep/Pad.syn").create().wasOk() && place.getChildFile ("Deep/Pad.syn").replaceWithText ("pad"));
        if (found.listed)
            item.writtenFiles = listFilesAsWritten (place);
        record.recordInstalledItem ("LowEnd", item);
        found.studentsChange (place);

        DownloadRecord again (fixture.getRecordFile());
        const auto stays = PackUpdate (again, "LowEnd", folders).removePack().studentsPlaces;
        EXPECT_EQ (found.stays, listBelow (place)) << listBelow (place).joinIntoString (", ");
        // studentsPlaces holds the item's folder exactly when something of it stays.
        EXPECT_EQ (found.stays.isEmpty() ? juce::Array<juce::File>() : juce::Array<juce::File> ({ place }), stays);
        EXPECT_EQ (! found.stays.isEmpty(), standsThere (place));
        // Removal never touches the outside folder or the library folder itself.
        EXPECT_TRUE (fixture.outside.isDirectory() && folders.library.isDirectory());
    }
}

// An item found on disk but not recorded is never taken for the pack's, in whatever folder and of
// whatever version: the record holds only what the program wrote.
TEST (DownloadRecordTest, ReconciliationAdoptsNoUnrecordedItem)
{
    struct Place
    {
        const char* dir;
        const char* path;
    };
    // The places cover each key, with nested paths, including the library key pointing into the
    // presets folder.
    const Place places[] = { { "library", "Challenges/Low End" }, { "globalPresets", "" }, { "globalPresetsPC64", "Low End" },
                             { "documents", "Vornix" },          { "library", "Presets" }, { "library", "Presets/Low End" } };

    for (const auto& where : places)
        for (const bool behind : { false, true })
        {
            SCOPED_TRACE (juce::String (where.dir) + " / " + where.path + (behind ? ", update available" : ""));
            PackFixture fixture;
            const auto folders = withPresetsInsideLibrary (fixture.folders);
            const auto pack = makeOneItemPack (2, where.dir, where.path, "Bass Patches");
            DownloadRecord record (fixture.getRecordFile());
            if (behind)
            {
                auto older = std::make_unique<juce::XmlElement> (*pack);
                older->setAttribute ("version", 1);
                record.copyPackToRecord (*older);
                record.recordInstalledItem ("LowEnd", itemOf (*older, 0)); // something installed, so the item stays behind
                // The recorded item is renamed "Older", so the pack stays recorded with an item
                // while "Bass Patches" is not.
                record.update ([] (juce::XmlElement& root) {
                    auto* group = root.getChildByName ("item")->getChildElement (0);
                    group->getChildElement (0)->setAttribute ("name", "Older");
                    return true;
                });
            }
            const auto place = folders.locateItem (where.dir, where.path, {}, "Bass Patches");
            // A file at the item's place makes the item exist on disk without being recorded.
            ASSERT_TRUE (place.getChildFile ("Mi Sub.syn").create().wasOk());

            record.checkInstalledState (*pack, folders);
            EXPECT_FALSE (record.isItemRecorded ("LowEnd", where.dir, where.path, "Bass Patches"));
            // Reconciliation must not adopt or delete the file.
            EXPECT_TRUE (place.getChildFile ("Mi Sub.syn").existsAsFile());
        }
}

// Groups whose folders lie inside one another: a REMOVE that ends leaves none of their folders
// behind, the inner one going first so that the outer one is empty when its turn comes, also when
// a removal killed earlier took the items of some of them.
TEST (DownloadRecordTest, ARemovalTakesTheEmptyFoldersOfEveryGroupWhicheverRunTookTheirItems)
{
    for (const bool killedBefore : { false, true })
    {
        SCOPED_TRACE (killedBefore ? "after a removal killed" : "in one run");
        PackFixture fixture;
        // The groups' folders nest: Más lies inside Año Pack. Each name holds a non-ASCII letter.
        const auto pack = juce::parseXML (juce::CharPointer_UTF8 (
            "<item name=\"Anio\" version=\"1\">"
            "<installGroup dir=\"library\" path=\"Challenges/A\xc3\xb1o Pack\">"
            "<installItem name=\"Lesson1\" url=\"https://x/1.zip\" size=\"1\"/></installGroup>"
            "<installGroup dir=\"library\" path=\"Challenges/A\xc3\xb1o Pack/M\xc3\xa1s\">"
            "<installItem name=\"Lesson2\" url=\"https://x/2.zip\" size=\"1\"/></installGroup>"
            "<installGroup dir=\"documents\" path=\"Vornix/Presets/A\xc3\xb1o Pack\">"
            "<installItem name=\"Bass\" url=\"https://x/3.zip\" size=\"1\"/></installGroup></item>"));
        {
            DownloadRecord record (fixture.getRecordFile());
            record.copyPackToRecord (*pack);
            for (auto item : makeInstallItems (*pack, [] (auto&, auto&, auto&) { return false; }))
            {
                const auto place = fixture.folders.locateItem (item.dir, item.path, {}, item.name);
                ASSERT_TRUE (place.getChildFile ("Index.xml").create().wasOk());
                item.writtenFiles = listFilesAsWritten (place);
                record.recordInstalledItem ("Anio", item);
            }
        }

        // A removal killed after it took Lesson2 and Bass; the next start's window forgets them.
        for (auto item : makeInstallItems (*pack, [] (auto&, auto&, auto&) { return false; }))
        {
            // Deleting Lesson2 and Bass imitates a removal that was killed after taking them;
            // Lesson1 stays.
            if (! killedBefore || item.name == "Lesson1")
                continue;
            ASSERT_TRUE (fixture.folders.locateItem (item.dir, item.path, {}, item.name).deleteRecursively());
        }
        DownloadRecord record (fixture.getRecordFile());
        record.checkInstalledState (*pack, fixture.folders);
        // Bass stays recorded only when it is still on disk.
        ASSERT_EQ (! killedBefore, record.isItemRecorded ("Anio", "documents",
                                                          juce::CharPointer_UTF8 ("Vornix/Presets/A\xc3\xb1o Pack"), "Bass"));

        EXPECT_TRUE (PackUpdate (record, "Anio", fixture.folders).removePack().studentsPlaces.isEmpty());
        // Every group folder goes, including the outer Año Pack after the inner Más. Their parents
        // Challenges and Documents/Vornix/Presets stay.
        EXPECT_EQ (juce::StringArray ({ "Documents", "Documents/Vornix", "Documents/Vornix/Presets", "Outside", "Presets",
                                        "Resources", "Resources/Challenges", "Resources/localDownloadRecord.xml" }),
                   fixture.listTree()) << fixture.listTree().joinIntoString (", ");
    }
}
