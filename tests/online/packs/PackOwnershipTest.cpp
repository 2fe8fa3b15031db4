#include "online/OnlineTestSupport.h"
#include "online/packs/KeptFiles.h"
#include "online/packs/PackOwnership.h"
#include "online/packs/PackUpdateTestSupport.h"
#include "platform/TreeRemoval.h"
#include "support/ForeignNames.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

/*  The one rule of whose a file is (sortByOwner), asked by every step that finds something
    standing where a pack's item or its copy is or goes, and the record its only witness: what the
    pack wrote, or what this very step installs there, byte for byte, is the pack's; everything
    else is the student's. Each step through its real path: the download thread against the local
    web service, its copy, the window's reconciliation (one table), and the swap, REMOVE and the
    start (another, on the Low End pack), and what each does with a file of the student's and with
    one byte for byte as the pack writes it. */
namespace
{
const juce::String kItem = "Bass Patches";
const juce::String kPacksFile = "Sub.syn";
const juce::String kPacksBytes = "sub";
const juce::String kStudentsFile = "Mine.txt";

/** Every file and folder below `folder`, relative to it, each file with its text, sorted. */
juce::StringArray describeTextTree (const juce::File& folder)
{
    juce::StringArray lines;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        auto line = entry.getFile().getRelativePathFrom (folder);
        if (! entry.isDirectory())
            line << " = " << entry.getFile().loadFileAsString();
        lines.add (line);
    }
    lines.sort (false);
    return lines;
}

/** Install folders, a record and the pack's archive "Bass.zip", served by the local web service. */
class PackScene
{
public:
    PackScene() { fixture.service.replyZip ("Bass.zip", { textEntry (kItem + "/" + kPacksFile, kPacksBytes) }); }

    InstallItem makeItem (const juce::String& dir, const juce::String& path, const juce::String& copyTo = {}) const
    {
        InstallItem item;
        item.name = kItem;
        item.url = fixture.service.getRoot() + "Bass.zip";
        item.dir = dir;
        item.path = path;
        item.copyTo = copyTo;
        item.size = 0.1f * kSizeAllowance;
        return item;
    }

    /** The pack's item as the record has it: one group holding the item's dir and path. */
    void recordPackOf (const InstallItem& item)
    {
        record.copyPackToRecord (*makePack (item));
    }

    /** A run of the download thread over `items` into `folders`, as the pack row starts it. */
    juce::Array<juce::File> download (const juce::Array<InstallItem>& items, const InstallFolders& folders)
    {
        Downloader::Settings settings;
        settings.folders = folders;
        settings.webSiteRoot = fixture.service.getRoot();
        settings.logFile = fixture.root.getChildFile ("log.txt");
        Downloader downloader (owner, settings);
        downloader.setWorkList (items);
        EXPECT_TRUE (runToEnd (downloader));
        EXPECT_EQ (Downloader::Status::finished, downloader.getStatus()) << settings.logFile.loadFileAsString();
        return downloader.getKeptUserFiles();
    }

    /** What a killed run of the pack's own left (its file, as the archive holds it) and a file of
        the student's, side by side in `place`. */
    static void putLeftoversIn (const juce::File& place)
    {
        ASSERT_TRUE (place.createDirectory().wasOk());
        ASSERT_TRUE (place.getChildFile (kPacksFile).replaceWithText (kPacksBytes));
        ASSERT_TRUE (place.getChildFile (kStudentsFile).replaceWithText ("mine"));
    }

    int countKeptNotes() const { return readKeptFiles (*record.copyTree(), "Demo").size(); }

    /** The pack with one item, as the list sends it, for the window. */
    std::unique_ptr<juce::XmlElement> makePack (const InstallItem& item) const
    {
        return juce::parseXML ("<item name=\"Demo\" version=\"1\"><installGroup dir=\"" + item.dir + "\" path=\""
                               + item.path + "\"><installItem name=\"" + item.name + "\" url=\"" + item.url
                               + "\" size=\"0.1\"" + (item.copyTo.isEmpty() ? juce::String() : " copyTo=\"" + item.copyTo + "\"")
                               + "/></installGroup></item>");
    }

    PackFixture fixture;
    DownloadRecord record { fixture.getRecordFile() };
    RecordingOwner owner { record, "Demo" };
};

/** An owner that records nothing: what a run of an earlier program, killed before its record
    write, left in place. */
class NoteNothingOwner : public DownloaderOwner
{
public:
    bool recordInstalledItem (const InstallItem&, const SecondCopy&) override { return true; }
    void forgetInstalledItem (const InstallItem&) override {}
};

/** One step that finds something standing at an item's place, and what it leaves there. */
struct StepCase
{
    const char* step;
    /** Puts what stands there, runs the step, and answers the folder to look at afterwards. */
    std::function<juce::File (PackScene&)> run;
    /** That folder afterwards. */
    juce::StringArray leaves;
    /** Whether the step noted a keep of the student's in the record. */
    int keptNotes;
    /** Whether the record names the item afterwards. */
    bool recorded;
};
} // namespace

// Every step that finds something where an item or its copy is or goes asks the one rule: a file
// of the student's is kept beside under a name that says so (noted in the record) or left where it
// is, never taken for the pack's; a file byte for byte as the pack writes it is the pack's,
// replaced and never named as the student's, in any folder. In an update's area, where only the
// program writes, nothing is the student's.
TEST (PackOwnershipTest, TheDownloadItsCopyAndTheWindowAskTheOneRule)
{
    ASSERT_TRUE (LocalWebService::isAvailable()) << "scripts/test starts the local web service";
    const juce::StringArray keptBeside { kItem, kItem + " (your own)", kItem + " (your own)/" + kStudentsFile + " = mine",
                                         kItem + "/" + kPacksFile + " = " + kPacksBytes };
    const juce::StringArray leftAsItStood { kItem, kItem + "/" + kStudentsFile + " = mine",
                                            kItem + "/" + kPacksFile + " = " + kPacksBytes };
    const juce::StringArray onlyThePacks { kItem, kItem + "/" + kPacksFile + " = " + kPacksBytes };

    // The window finds an item the record lists with what it wrote there, and the student's file.
    auto recordInstalled = [] (PackScene& test, bool packsFileStays) {
        auto item = test.makeItem ("library", "Challenges/Demo");
        test.recordPackOf (item);
        const auto place = test.fixture.folders.locateItem (item.dir, item.path, {}, kItem);
        PackScene::putLeftoversIn (place);
        item.writtenFiles = juce::Array<WrittenFile> { { kItem + "/" + kPacksFile, 3, *readCrc32 (place.getChildFile (kPacksFile)) } };
        test.record.recordInstalledItem ("Demo", item);
        if (! packsFileStays)
            place.getChildFile (kPacksFile).deleteFile();
        test.record.checkInstalledState (*test.makePack (item), test.fixture.folders);
        return place.getParentDirectory();
    };

    const StepCase cases[] = {
        { "download, in the program's folder",
          [] (PackScene& test) {
              const auto item = test.makeItem ("library", "Challenges/Demo");
              test.recordPackOf (item);
              PackScene::putLeftoversIn (test.fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (kItem));
              test.download ({ item }, test.fixture.folders);
              return test.fixture.folders.library.getChildFile ("Challenges/Demo");
          },
          keptBeside, 1, true },
        { "download, in the presets folder",
          [] (PackScene& test) {
              const auto item = test.makeItem ("globalPresets", "");
              test.recordPackOf (item);
              PackScene::putLeftoversIn (test.fixture.folders.presets.getChildFile (kItem));
              test.download ({ item }, test.fixture.folders);
              return test.fixture.folders.presets;
          },
          keptBeside, 1, true },
        { "copy, in the documents folder",
          [] (PackScene& test) {
              const auto item = test.makeItem ("library", "Challenges/Demo", "documents");
              test.recordPackOf (item);
              PackScene::putLeftoversIn (test.fixture.folders.documents.getChildFile (kItem));
              test.download ({ item }, test.fixture.folders);
              return test.fixture.folders.documents;
          },
          keptBeside, 1, true },
        { "copy, in an update's area",
          [] (PackScene& test) {
              const auto item = test.makeItem ("library", "Challenges/Demo", "documents");
              test.recordPackOf (item);
              const auto area = test.fixture.folders.forUpdate ("Demo", "new");
              PackScene::putLeftoversIn (area.documents.getChildFile (kItem));
              EXPECT_TRUE (test.download ({ item }, area).isEmpty());
              return area.documents;
          },
          onlyThePacks, 0, true },
        { "window, a place that holds the pack's file and the student's",
          [&] (PackScene& test) { return recordInstalled (test, true); }, leftAsItStood, 0, true },
        { "window, a place that holds only the student's file",
          [&] (PackScene& test) { return recordInstalled (test, false); },
          { kItem, kItem + "/" + kStudentsFile + " = mine" }, 0, false },
        // What is left of an item keeps it recorded, in its copy too: here its place thrown away.
        { "window, an item whose place is gone and whose own copy stands as the pack wrote it",
          [] (PackScene& test) {
              const auto item = test.makeItem ("library", "Challenges/Demo", "documents");
              test.recordPackOf (item);
              test.download ({ item }, test.fixture.folders);
              EXPECT_TRUE (test.fixture.folders.locateItem (item.dir, item.path, {}, kItem).deleteRecursively());
              test.record.checkInstalledState (*test.makePack (item), test.fixture.folders);
              return test.fixture.folders.documents;
          },
          onlyThePacks, 0, true },
        // A copy made over something that stood there is the student's whole, as the pack wrote it or not.
        { "window, an item whose place is gone and whose copy was made over the student's folder",
          [] (PackScene& test) {
              auto item = test.makeItem ("library", "Challenges/Demo", "documents");
              test.recordPackOf (item);
              const auto copy = test.fixture.folders.documents.getChildFile (kItem);
              EXPECT_TRUE (copy.createDirectory().wasOk() && copy.getChildFile (kPacksFile).replaceWithText (kPacksBytes));
              item.writtenFiles = listFilesAsWritten (copy);
              SecondCopy madeOver;
              madeOver.made = true;
              test.record.recordInstalledItem ("Demo", item, madeOver);
              test.record.checkInstalledState (*test.makePack (item), test.fixture.folders);
              return test.fixture.folders.documents;
          },
          onlyThePacks, 0, false },
        // What of an item recorded before lists were kept is the pack's cannot be told: it stays
        // installed while it stands, and a removal or update judges it where it lies.
        { "window, an item recorded without a list in the presets folder",
          [] (PackScene& test) {
              const auto item = test.makeItem ("globalPresets", "");
              test.recordPackOf (item);
              PackScene::putLeftoversIn (test.fixture.folders.presets.getChildFile (kItem));
              test.record.recordInstalledItem ("Demo", item);
              test.record.checkInstalledState (*test.makePack (item), test.fixture.folders);
              return test.fixture.folders.presets;
          },
          leftAsItStood, 0, true },
        // An archive of nothing but folders: what stands in its place is the pack's only as a folder.
        { "window, a file of the student's where an item of only folders stood",
          [] (PackScene& test) {
              auto item = test.makeItem ("library", "Challenges/Demo");
              test.recordPackOf (item);
              const auto place = test.fixture.folders.locateItem (item.dir, item.path, {}, kItem);
              item.writtenFiles = juce::Array<WrittenFile> { { kItem, 0, 0, true } };
              test.record.recordInstalledItem ("Demo", item);
              EXPECT_TRUE (place.getParentDirectory().createDirectory().wasOk() && place.replaceWithText ("mine"));
              test.record.checkInstalledState (*test.makePack (item), test.fixture.folders);
              return place.getParentDirectory();
          },
          { kItem + " = mine" }, 0, false },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.step);
        PackScene test;
        const auto folder = testCase.run (test);
        EXPECT_EQ (testCase.leaves, describeTextTree (folder)) << describeTextTree (folder).joinIntoString ("\n");
        EXPECT_EQ (testCase.keptNotes, test.countKeptNotes());
        EXPECT_EQ (testCase.recorded, test.record.isItemRecorded ("Demo", "library", "Challenges/Demo", kItem)
                                          || test.record.isItemRecorded ("Demo", "globalPresets", "", kItem));
    }
}

// A first download killed after "Bass Patches" and its copy were put in place, before the record:
// CONTINUE finds both byte for byte as it installs them, replaces them and keeps nothing beside,
// in the presets folder and in the documents folder alike.
TEST (PackOwnershipTest, ContinueAfterAKilledFirstDownloadReplacesItsOwnLeftoversAndKeepsNothingBeside)
{
    ASSERT_TRUE (LocalWebService::isAvailable());
    PackScene scene;
    const auto item = scene.makeItem ("globalPresets", "", "documents");
    scene.recordPackOf (item);

    // The killed run: item and copy in place, nothing recorded.
    {
        NoteNothingOwner killed;
        Downloader::Settings settings;
        settings.folders = scene.fixture.folders;
        settings.webSiteRoot = scene.fixture.service.getRoot();
        Downloader downloader (killed, settings);
        downloader.setWorkList ({ item });
        ASSERT_TRUE (runToEnd (downloader));
    }
    ASSERT_TRUE (scene.fixture.folders.presets.getChildFile (kItem + "/" + kPacksFile).existsAsFile());
    ASSERT_TRUE (scene.fixture.folders.documents.getChildFile (kItem + "/" + kPacksFile).existsAsFile());
    scene.record.checkInstalledState (*scene.makePack (item), scene.fixture.folders);
    ASSERT_EQ (0, scene.record.getRowState (*scene.makePack (item))) << "nothing adopted";

    EXPECT_TRUE (scene.download ({ item }, scene.fixture.folders).isEmpty());
    const juce::StringArray onlyThePacks { kItem, kItem + "/" + kPacksFile + " = " + kPacksBytes };
    EXPECT_EQ (onlyThePacks, describeTextTree (scene.fixture.folders.presets));
    EXPECT_EQ (onlyThePacks, describeTextTree (scene.fixture.folders.documents));
    EXPECT_EQ (0, scene.countKeptNotes());
    EXPECT_EQ (2, scene.record.getRowState (*scene.makePack (item)));
}

// An installed lesson that holds only the student's notes (the pack's files taken by a cut-short
// REMOVE) is forgotten by the window, so CONTINUE fetches it: the notes are kept beside it, the
// record notes where, and the lesson is whole again.
TEST (PackOwnershipTest, ALessonHoldingOnlyTheStudentsNotesIsFetchedAgainWithTheNotesKeptBeside)
{
    ASSERT_TRUE (LocalWebService::isAvailable());
    PackScene scene;
    const auto item = scene.makeItem ("library", "Challenges/Demo");
    const auto pack = scene.makePack (item);
    scene.recordPackOf (item);
    scene.download ({ item }, scene.fixture.folders);
    const auto lesson = scene.fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (kItem);
    ASSERT_TRUE (lesson.getChildFile ("Notes/take 1.txt").create().wasOk()
                 && lesson.getChildFile ("Notes/take 1.txt").replaceWithText ("breathier"));
    ASSERT_TRUE (lesson.getChildFile (kPacksFile).deleteFile());

    DownloadRecord opened (scene.fixture.getRecordFile());
    opened.checkInstalledState (*pack, scene.fixture.folders);
    EXPECT_EQ (0, opened.getRowState (*pack));
    EXPECT_TRUE (lesson.getChildFile ("Notes/take 1.txt").existsAsFile()) << "the window moves nothing";

    RecordingOwner continuing (opened, "Demo");
    Downloader::Settings settings;
    settings.folders = scene.fixture.folders;
    settings.webSiteRoot = scene.fixture.service.getRoot();
    Downloader downloader (continuing, settings);
    downloader.setWorkList (makeInstallItems (*pack, [&] (auto& dir, auto& path, auto& name) {
        return opened.isItemRecorded ("Demo", dir, path, name);
    }));
    ASSERT_TRUE (runToEnd (downloader));
    EXPECT_EQ (Downloader::Status::finished, downloader.getStatus());

    const auto keptAs = lesson.getSiblingFile (kItem + " (your own)");
    EXPECT_EQ (juce::Array<juce::File> ({ keptAs }), downloader.getKeptUserFiles());
    const juce::StringArray keptBeside { kItem, kItem + " (your own)", kItem + " (your own)/Notes",
                                         kItem + " (your own)/Notes/take 1.txt = breathier",
                                         kItem + "/" + kPacksFile + " = " + kPacksBytes };
    EXPECT_EQ (keptBeside,
               describeTextTree (lesson.getParentDirectory()));
    EXPECT_EQ (2, opened.getRowState (*pack));
    const auto kept = readKeptFiles (*opened.copyTree(), "Demo");
    ASSERT_EQ (1, kept.size());
    EXPECT_EQ (keptAs, kept[0].locate (scene.fixture.folders));
    EXPECT_EQ (lesson, kept[0].locateOriginal (scene.fixture.folders));
}

// The list names the folders an item's archive makes, empty ones too: a removal of a lesson that
// holds a note of the student's takes its empty folder with the pack's files, and the lesson
// holds only the note.
TEST (PackOwnershipTest, AnEmptyFolderOfTheArchiveIsListedAndGoesWithThePack)
{
    ASSERT_TRUE (LocalWebService::isAvailable());
    PackScene scene;
    const juce::String lesson (juce::CharPointer_UTF8 ("Lecci\xc3\xb3n 1"));
    const juce::String empty (juce::CharPointer_UTF8 ("Vac\xc3\xad" "a"));
    scene.fixture.service.replyZip ("Leccion.zip", { textEntry (lesson + "/Index.xml", "<challenge/>"),
                                                     textEntry (lesson + "/" + empty + "/", "") });
    auto item = scene.makeItem ("library", "Challenges/Demo");
    item.name = lesson;
    item.url = scene.fixture.service.getRoot() + "Leccion.zip";
    scene.recordPackOf (item);
    scene.download ({ item }, scene.fixture.folders);

    const auto tree = scene.record.copyTree();
    const auto* entry = tree->getChildByName ("item")->getChildElement (0)->getChildElement (0);
    ASSERT_NE (nullptr, entry);
    const auto list = readFileList (*entry);
    ASSERT_TRUE (list.has_value());
    juce::StringArray rows;
    for (const auto& written : *list)
        rows.add ((written.isFolder ? "folder " : "file ") + written.path);
    rows.sort (false);
    const juce::StringArray expectedRows { "file " + lesson + "/Index.xml", "folder " + lesson + "/" + empty };
    EXPECT_EQ (expectedRows, rows);

    const auto place = scene.fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (lesson);
    ASSERT_TRUE (place.getChildFile (empty).isDirectory());
    ASSERT_TRUE (place.getChildFile ("nota.txt").replaceWithText ("mine"));
    EXPECT_EQ (juce::Array<juce::File> ({ place }), PackUpdate (scene.record, "Demo", scene.fixture.folders).removePack().studentsPlaces);
    EXPECT_EQ (juce::StringArray ({ "nota.txt = mine" }), describeTextTree (place));
}

// A list with a row that could lead out of the item (or names another item) keeps its other rows:
// the row is ignored, the list is not taken for none. A removal in the program's folder then takes
// only the pack's file and leaves the student's note.
TEST (PackOwnershipTest, ARefusedRowOfAListIsIgnoredAndTheOtherRowsStand)
{
    PackFixture fixture;
    const auto place = fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (kItem);
    ASSERT_TRUE (place.createDirectory().wasOk() && place.getChildFile (kPacksFile).replaceWithText (kPacksBytes)
                 && place.getChildFile ("note.txt").replaceWithText ("mine"));
    const auto crc = juce::String::toHexString ((juce::int64) *readCrc32 (place.getChildFile (kPacksFile)));
    fixture.getRecordFile().replaceWithText (
        "<downloads><item name=\"Demo\" version=\"1\"><installGroup dir=\"library\" path=\"Challenges/Demo\">"
        "<installItem name=\"" + kItem + "\" url=\"https://x/b.zip\" size=\"1\" filesListed=\"true\">"
        "<file path=\"../outside.txt\" size=\"4\" crc=\"0\"/>"
        "<file path=\"" + fixture.outside.getChildFile ("evil.txt").getFullPathName() + "\" size=\"4\" crc=\"0\"/>"
        "<file path=\"Other Item/x.txt\" size=\"4\" crc=\"0\"/>"
        "<file path=\"" + kItem + "\\..\\..\\y.txt\" size=\"4\" crc=\"0\"/>"
        "<file path=\"" + kItem + "/" + kPacksFile + "\" size=\"3\" crc=\"" + crc + "\"/>"
        "</installItem></installGroup></item></downloads>");

    DownloadRecord record (fixture.getRecordFile());
    const auto tree = record.copyTree();
    const auto* entry = tree->getChildByName ("item")->getChildElement (0)->getChildElement (0);
    const auto list = readFileList (*entry);
    ASSERT_TRUE (list.has_value());
    ASSERT_EQ (1, list->size());
    EXPECT_EQ (kItem + "/" + kPacksFile, list->getReference (0).path);

    EXPECT_EQ (juce::Array<juce::File> ({ place }), PackUpdate (record, "Demo", fixture.folders).removePack().studentsPlaces);
    EXPECT_EQ (juce::StringArray ({ "note.txt = mine" }), describeTextTree (place));
}

// Without a list, the deepest install folder that holds a place says whose it is: the program's own
// folder is the program's wherever it lies (inside Documents, or Documents being the home folder,
// as xdg-user-dirs writes it when ~/Documents is missing); the presets folder inside the program's
// is the student's; the staging and update folders are the program's in any base.
TEST (PackOwnershipTest, WithoutAListTheDeepestInstallFolderHoldingThePlaceDecides)
{
    PackFixture fixture;
    const auto home = fixture.root.getChildFile ("home");
    struct Layout
    {
        const char* what;
        juce::File library, documents, presets;
    };
    const Layout layouts[] = {
        { "apart", fixture.root.getChildFile ("opt/Vornix/Resources"), home.getChildFile ("Documents"),
          fixture.root.getChildFile ("opt/Vornix/Resources/Presets") },
        { "the program inside Documents", home.getChildFile ("Documents/Vornix/Resources"), home.getChildFile ("Documents"),
          home.getChildFile ("Documents/Vornix/Resources/Presets") },
        { "Documents is the home folder", home.getChildFile (".local/share/Vornix/Resources"), home,
          home.getChildFile (".local/share/Vornix/Resources/Presets") },
        // The folders' real places lie in a folder whose name is no UTF-8, reached by a link.
        { "behind a link, in a folder named in another encoding", home.getChildFile ("link/Vornix/Resources"),
          home.getChildFile ("link/Documents"), home.getChildFile ("link/Vornix/Resources/Presets") },
    };
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.what);
        if (layout.library.getFullPathName().contains ("/link/"))
        {
            ASSERT_TRUE (home.createDirectory().wasOk());
            ASSERT_TRUE (makeFolderNamed (DiskPath (home), "R\x80" "al home"));
            ASSERT_EQ (::symlink ("R\x80" "al home", home.getChildFile ("link").getFullPathName().toRawUTF8()), 0);
        }
        const InstallFolders folders { layout.library, layout.documents, layout.presets };
        for (const auto& base : folders.getBases())
            ASSERT_TRUE (base.createDirectory().wasOk());

        EXPECT_FALSE (folders.holdsStudentsFiles (folders.library.getChildFile ("Challenges/Low End/Bass Waves")));
        EXPECT_TRUE (folders.holdsStudentsFiles (folders.presets.getChildFile ("Bass Patches")));
        EXPECT_TRUE (folders.holdsStudentsFiles (folders.documents.getChildFile ("Vornix Videos/Intro.mp4")));
        for (const auto& base : folders.getBases())
        {
            EXPECT_FALSE (folders.holdsStudentsFiles (getStagingFolder (base).getChildFile ("item-1")));
            EXPECT_FALSE (folders.holdsStudentsFiles (getUpdateFolder (base).getChildFile ("Demo/new/Bass Patches")));
        }
        EXPECT_FALSE (folders.forUpdate ("Demo", "new").holdsStudentsFiles (
            folders.forUpdate ("Demo", "new").presets.getChildFile ("Bass Patches")));
        fixture.root.getChildFile ("opt").deleteRecursively();
        deleteTree (home);
    }
}

// REMOVE of lessons recorded before lists were kept, with the program inside Documents: they are
// the program's and go whole, and nothing is named as the student's.
TEST (PackOwnershipTest, ARemovalTakesListlessLessonsWholeWhenTheProgramLiesInsideDocuments)
{
    PackFixture fixture;
    auto folders = fixture.folders;
    folders.library = folders.documents.getChildFile ("Vornix/Resources");
    const auto lesson = folders.library.getChildFile ("Challenges/Low End/Bass Waves");
    ASSERT_TRUE (lesson.getChildFile ("Index.xml").create().wasOk());
    fixture.getRecordFile().replaceWithText (
        "<downloads><item name=\"LowEnd\" version=\"1\"><installGroup dir=\"library\" path=\"Challenges/Low End\">"
        "<installItem name=\"Bass Waves\" url=\"https://x/b.zip\" size=\"1\"/></installGroup></item></downloads>");

    DownloadRecord record (fixture.getRecordFile());
    const auto pack = juce::parseXML ("<item name=\"LowEnd\" version=\"1\"><installGroup dir=\"library\" "
                                      "path=\"Challenges/Low End\"><installItem name=\"Bass Waves\" "
                                      "url=\"https://x/b.zip\" size=\"1\"/></installGroup></item>");
    record.checkInstalledState (*pack, folders);
    EXPECT_EQ (2, record.getRowState (*pack)) << "the window keeps it installed";
    EXPECT_TRUE (PackUpdate (record, "LowEnd", folders).removePack().studentsPlaces.isEmpty());
    EXPECT_FALSE (lesson.exists());
}

//==============================================================================
namespace
{
/** Low End at version 100 with the student's files, and what a row plants before its step. */
struct OwnershipScene
{
    OwnershipScene() { lowEnd.install(); }

    juce::File at (const juce::String& path) const { return fixture.root.getChildFile (path); }

    /** Every file below the root that lies in a "(your own)" folder or is one, by its path. */
    juce::StringArray listKeptFiles() const
    {
        juce::StringArray kept;
        for (const auto& path : fixture.listTree())
            if (path.contains ("(your own") && ! at (path).isDirectory())
                kept.add (path);
        return kept;
    }

    void update()
    {
        PackUpdate pending (record, "Low End", fixture.folders);
        ASSERT_TRUE (pending.begin (*lowEnd.version101).wasOk());
        lowEnd.stageTheRest (pending);
        ASSERT_TRUE (pending.swapIn (*lowEnd.version101).swapped);
    }

    void remove() { PackUpdate (record, "Low End", fixture.folders).removePack(); }

    void start()
    {
        DownloadRecord again (fixture.getRecordFile());
        PackUpdate::finishInterruptedUpdates (again, fixture.folders);
    }

    PackFixture fixture;
    DownloadRecord record { fixture.getRecordFile() };
    LowEndPack lowEnd { fixture.folders, record };
};

constexpr const char* kUnnamedArea = "Resources/.vornix-update/Low End/old/Challenges/Low End/Low End Quiz";
} // namespace

TEST (PackOwnershipTest, TheSwapRemoveAndTheStartAskTheOneRule)
{
    struct Row
    {
        const char* step;
        /** Where the step judges what stands, below the fixture's root. */
        const char* place;
        /** A file of the pack's planted there (below the place), as the record lists it or as the
            step installs it; none when empty. */
        const char* packsFile;
        bool plantNoteOfTheStudents;
        std::function<void (OwnershipScene&)> run;
        /** Where the student's note is afterwards; where the pack's file is afterwards, if anywhere. */
        const char* noteNowAt;
        const char* packsFileNowAt;
    };
    const auto installedQuiz = LowEndPack::textOf (*juce::parseXML (LowEndPack::kVersion100), "Low End Quiz", "Quiz.xml");
    const Row rows[] = {
        { "swap: an outgoing item", "Resources/Challenges/Low End/Low End Quiz", "", true,
          [] (auto& scene) { scene.update(); }, "Resources/Challenges/Low End/Low End Quiz (your own)/note.txt", "" },
        { "swap: an outgoing copy", "Documents/Low End Bass", "", true, [] (auto& scene) { scene.update(); },
          "Documents/Low End Bass (your own)/note.txt", "" },
        { "swap: where an incoming item goes", "Resources/Challenges/Low End/06 Final Challenge", "Master.xml", true,
          [] (auto& scene) { scene.update(); }, "Resources/Challenges/Low End/06 Final Challenge (your own)/note.txt",
          "Resources/Challenges/Low End/06 Final Challenge/Master.xml" },
        { "REMOVE: an item", "Resources/Challenges/Low End/Low End Quiz", "", true, [] (auto& scene) { scene.remove(); },
          "Resources/Challenges/Low End/Low End Quiz/note.txt", "" },
        { "REMOVE: a copy", "Documents/Low End Bass", "", true, [] (auto& scene) { scene.remove(); },
          "Documents/Low End Bass/note.txt", "" },
        { "start: what waits in an area no record names, with the student's note", kUnnamedArea, "Quiz.xml", true,
          [] (auto& scene) { scene.start(); }, "Resources/.vornix-update/Low End/old/Challenges/Low End/Low End Quiz/note.txt",
          "Resources/.vornix-update/Low End/old/Challenges/Low End/Low End Quiz/Quiz.xml" },
        { "start: what waits in an area no record names, the pack's by its list", kUnnamedArea, "Quiz.xml", false,
          [] (auto& scene) { scene.start(); }, "", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.step);
        OwnershipScene scene;
        const auto place = scene.at (row.place);
        const juce::String packsFile (row.packsFile);
        if (packsFile.isNotEmpty())
        {
            // Byte for byte what the record lists there, or what the update installs there.
            const bool incoming = juce::String (row.place).contains ("06 Final");
            const auto text = incoming ? LowEndPack::textOf (*scene.lowEnd.version101, "06 Final Challenge", packsFile)
                                       : installedQuiz;
            LowEndPack::write (place.getChildFile (packsFile), text);
            if (! incoming)
                for (const auto& file : LowEndPack::filesOf ("Low End Quiz"))
                    LowEndPack::write (place.getChildFile (file), LowEndPack::textOf (*scene.lowEnd.version100, "Low End Quiz", file));
        }
        if (row.plantNoteOfTheStudents)
            LowEndPack::write (place.getChildFile ("note.txt"), "mine");

        row.run (scene);

        if (row.plantNoteOfTheStudents)
        {
            EXPECT_EQ (juce::String ("mine"), scene.at (row.noteNowAt).loadFileAsString());
        }
        for (const auto& kept : scene.listKeptFiles())
        {
            // Every file a version of the pack wrote says so.
            EXPECT_FALSE (scene.at (kept).loadFileAsString().startsWith ("version "))
                << kept << " is the pack's, never the student's";
        }
        if (juce::String (row.packsFileNowAt).isNotEmpty())
        {
            EXPECT_TRUE (scene.at (row.packsFileNowAt).existsAsFile());
        }
        if (packsFile.isNotEmpty() && ! row.plantNoteOfTheStudents)
        {
            EXPECT_FALSE (place.exists()) << "the pack's goes";
        }
    }
}

//==============================================================================
namespace
{
/** What the student planted in a folder: each name that is no UTF-8 and one plain note, each file
    holding a text of its own. */
std::map<std::string, std::string> plantForeignNames (const juce::File& folder)
{
    std::map<std::string, std::string> planted { { "note.txt", "mine, a plain name" } };
    for (const auto& name : getForeignNames())
        planted[name.bytes] = std::string ("mine, ") + name.what;
    EXPECT_TRUE (folder.createDirectory().wasOk());
    for (const auto& [name, text] : planted)
        EXPECT_TRUE (makeFileNamed (DiskPath (folder), name, text)) << folder.getFullPathName();
    return planted;
}

/** Where below `root` each file holding `text` now is, by the bytes of its path. */
std::vector<std::string> findHolding (const std::map<std::string, std::string>& tree, const std::string& text)
{
    std::vector<std::string> found;
    for (const auto& [path, contents] : tree)
        if (contents == text)
            found.push_back (path);
    return found;
}
} // namespace

// A name that is no UTF-8 is never the pack's and no row of the record or a journal names it: the
// folder that holds it is the student's whole, and so is one that cannot be listed. Each step keeps
// it beside by renaming that folder (which carries every name with its bytes), leaves it where it
// stood, or leaves the item whole and recorded; none moves it into an area, renames or deletes it,
// and the window finds the pack's files beside it.
TEST (PackOwnershipTest, ANameThatIsNoUtf8OrAFolderThatCannotBeReadIsTheStudentsWhole)
{
    struct Row
    {
        const char* step;
        /** The folder the student put their files in (below the fixture's root). */
        const char* plantedIn;
        /** Whether that folder may not be read (mode 000) while the step runs. */
        bool unreadable;
        std::function<void (OwnershipScene&)> run;
        /** Where their files are afterwards. */
        const char* foundIn;
        /** Whether the record lists the lesson "05 Bass Waves" afterwards. */
        bool lessonRecorded;
    };
    const auto update = [] (OwnershipScene& scene) { scene.update(); };
    const auto remove = [] (OwnershipScene& scene) { scene.remove(); };
    const auto swapThatFails = [] (OwnershipScene& scene) {
        PackUpdate pending (scene.record, "Low End", scene.fixture.folders);
        ASSERT_TRUE (pending.begin (*scene.lowEnd.version101).wasOk());
        scene.lowEnd.stageTheRest (pending);
        EXPECT_FALSE (pending.swapIn (*scene.lowEnd.version101).swapped) << "a folder that may not be moved";
    };
    const auto check = [] (OwnershipScene& scene) {
        scene.record.checkInstalledState (*scene.lowEnd.version100, scene.fixture.folders);
    };
    constexpr const char* lesson = "Resources/Challenges/Low End/05 Bass Waves";
    const Row rows[] = {
        { "REMOVE: in a lesson", lesson, false, remove, lesson, false },
        { "REMOVE: in a lesson's folder", "Resources/Challenges/Low End/05 Bass Waves/Slides", false, remove,
          "Resources/Challenges/Low End/05 Bass Waves/Slides", false },
        { "REMOVE: in a preset folder", "Presets/Low End Bass", false, remove, "Presets/Low End Bass", false },
        { "REMOVE: in a copy in Documents", "Documents/Low End Bass", false, remove, "Documents/Low End Bass", false },
        { "swap: in an outgoing item", "Resources/Challenges/Low End/Low End Quiz", false, update,
          "Resources/Challenges/Low End/Low End Quiz (your own)", true },
        { "swap: in a folder of a lesson the update replaces", "Resources/Challenges/Low End/05 Bass Waves/Slides",
          false, update, "Resources/Challenges/Low End/05 Bass Waves (your own)/Slides", true },
        { "swap: where an incoming item goes", "Resources/Challenges/Low End/06 Final Challenge", false, update,
          "Resources/Challenges/Low End/06 Final Challenge (your own)", true },
        { "window: beside the pack's files", lesson, false, check, lesson, true },
        { "REMOVE: a lesson's folder that cannot be read", "Resources/Challenges/Low End/05 Bass Waves/Slides",
          true, remove, "Resources/Challenges/Low End/05 Bass Waves/Slides", true },
        { "REMOVE: a lesson that cannot be read", "Resources/Challenges/Low End/Low End Quiz", true, remove,
          "Resources/Challenges/Low End/Low End Quiz", false },
        { "swap: a lesson that cannot be read", "Resources/Challenges/Low End/Low End Quiz", true, update,
          "Resources/Challenges/Low End/Low End Quiz (your own)", true },
        { "swap: a lesson's folder that cannot be read", "Resources/Challenges/Low End/05 Bass Waves/Slides", true,
          swapThatFails, "Resources/Challenges/Low End/05 Bass Waves/Slides", true },
        { "window: a lesson's folder that cannot be read", "Resources/Challenges/Low End/05 Bass Waves/Slides", true,
          check, "Resources/Challenges/Low End/05 Bass Waves/Slides", true },
        // What it holds cannot be told: the lesson stays recorded, for REMOVE or UPDATE to judge.
        { "window: a lesson that cannot be read", lesson, true, check, lesson, true },
        // What waits in an area no record names goes only when it is the pack's: it stays.
        { "start: in an area no record names", kUnnamedArea, false, [] (auto& scene) { scene.start(); }, kUnnamedArea, true },
    };

    const std::vector<std::string> othersOfTheStudents { "my notes on bass waves", "the filter opens here", "my own bass",
                                                         "a deeper sub, as I like it", "my growl from before" };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.step);
        OwnershipScene scene;
        const auto planted = plantForeignNames (scene.at (row.plantedIn));
        if (row.unreadable)
        {
            ASSERT_EQ (::chmod (scene.at (row.plantedIn).getFullPathName().toRawUTF8(), 0), 0);
            ScopedPermissionsBindThisThread permissions;
            ASSERT_TRUE (permissions.isBinding());
            row.run (scene);
            ::chmod (scene.at (row.foundIn).getFullPathName().toRawUTF8(), 0755);
            ::chmod (scene.at (row.plantedIn).getFullPathName().toRawUTF8(), 0755);
        }
        else
        {
            row.run (scene);
        }

        const auto tree = snapshotTree (DiskPath (scene.fixture.root));
        for (const auto& [name, text] : planted)
            EXPECT_EQ (findHolding (tree, text), std::vector<std::string> { std::string (row.foundIn) + "/" + name })
                << "the student's " << text << " is kept under its own bytes, and once";
        for (const auto& text : othersOfTheStudents)
            EXPECT_FALSE (findHolding (tree, text).empty()) << "nothing else of the student's is lost: " << text;
        for (const auto& [path, contents] : tree)
        {
            const bool waitsInAnArea = path.find (".vornix-update") != std::string::npos && contents.rfind ("mine", 0) == 0;
            EXPECT_FALSE (waitsInAnArea && ! juce::String (row.foundIn).contains (".vornix-update"))
                << "nothing of the student's waits in an area: " << path;
        }

        EXPECT_EQ (row.lessonRecorded, scene.record.isItemRecorded ("Low End", "library", "Challenges/Low End", "05 Bass Waves"));
        deleteTree (scene.fixture.root);
    }
}
