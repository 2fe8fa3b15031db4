#include "online/OnlineTestSupport.h"
#include "online/packs/KeptFiles.h"
#include "online/packs/PackUpdate.h"
#include "online/packs/PackUpdateTestSupport.h"
#include "support/ForeignNames.h"
#include "support/TestSupport.h"

#include <csignal>
#include <cstring>
#include <optional>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Entries = juce::Array<WebServiceZipEntry>;

InstallItem makeItem (const juce::String& name, const juce::String& url, const juce::String& dir = "library",
                      const juce::String& path = "Challenges/Demo", float sizeMB = 0.1f)
{
    InstallItem item;
    item.name = name;
    item.url = url;
    item.dir = dir;
    item.path = path;
    item.size = sizeMB * kSizeAllowance;
    return item;
}

/** A ZIP archive of one text file, made by the framework. */
juce::MemoryBlock makeZip (const juce::String& name, const juce::String& text)
{
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9, name,
                      juce::Time::getCurrentTime());
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

/** The archive with the signature of its first central-directory entry spoilt; its end record stays. */
juce::MemoryBlock withDamagedDirectory (juce::MemoryBlock zip)
{
    auto* bytes = static_cast<char*> (zip.getData());
    for (size_t i = zip.getSize() - 4; i-- > 0;)
        if (std::memcmp (bytes + i, "PK\x01\x02", 4) == 0)
        {
            bytes[i] = 'X';
            break;
        }
    return zip;
}

/** Sets the modification time of `entry` and of everything below it. */
void setModificationTimeOfTree (const juce::File& entry, juce::Time time)
{
    for (const auto& inside : juce::RangedDirectoryIterator (entry, true, "*", juce::File::findFilesAndDirectories))
        inside.getFile().setLastModificationTime (time);
    entry.setLastModificationTime (time);
}

class DownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (LocalWebService::isAvailable()) << "scripts/test starts the local web service";
        pack = juce::parseXML ("<item name=\"Demo\" version=\"1\"><installGroup dir=\"library\" path=\"Challenges/Demo\"/>"
                               "<installGroup dir=\"documents\" path=\"\"/></item>");
        record.copyPackToRecord (*pack);
    }

    Downloader::Settings makeSettings (const juce::String& webRoot = {})
    {
        Downloader::Settings settings;
        settings.folders = fixture.folders;
        settings.webSiteRoot = webRoot.isEmpty() ? fixture.service.getRoot() : webRoot;
        settings.logFile = fixture.root.getChildFile ("log.txt");
        return settings;
    }

    juce::String url (const juce::String& path) const { return fixture.service.getRoot() + path; }

    /** The installed files, relative to the fixture root, without the record and the log. */
    juce::StringArray listInstalled() const
    {
        auto tree = fixture.listTree();
        tree.removeString ("Resources/" + juce::String (DownloadRecord::kFileName));
        tree.removeString ("log.txt");
        return tree;
    }

    /** Runs a download of `item` in a process of its own and kills that process once part of
        the item's archive has arrived; false when none arrived in time. */
    bool killARunOnceItHasReadPartOf (const InstallItem& item)
    {
        const auto child = fork();
        if (child < 0)
            return false;
        if (child == 0)
        {
            DownloadRecord childRecord (fixture.getRecordFile());
            RecordingOwner childOwner (childRecord, "Demo");
            Downloader downloader (childOwner, makeSettings());
            downloader.setWorkList ({ item });
            runToEnd (downloader);
            _exit (0);
        }

        const bool partlyRead = pumpUntil ([&] {
            for (const auto& entry :
                 juce::RangedDirectoryIterator (getStagingFolder (fixture.folders.library), true, "archive.zip"))
                if (entry.getFileSize() > 50000)
                    return true;
            return false;
        });
        kill (child, SIGKILL);
        int status = 0;
        waitpid (child, &status, 0);
        return partlyRead;
    }

    PackFixture fixture;
    DownloadRecord record { fixture.getRecordFile() };
    std::unique_ptr<juce::XmlElement> pack;
    RecordingOwner owner { record, "Demo" };
};
} // namespace

TEST_F (DownloaderTest, InstallsOnlyEachItemsOwnEntryAndRecordsIt)
{
    fixture.service.replyZip ("Lesson1.zip", { textEntry ("Lesson1/Index.xml", "<challenge/>"),
                                               textEntry ("Lesson1/Presets/One.vxp"),
                                               textEntry ("__MACOSX/Lesson1/._Index.xml"),
                                               textEntry ("Stray/file.txt") });
    WebServiceFault twoRedirects;
    twoRedirects.redirects = 2;
    fixture.service.replyZip ("Launch.zip", { textEntry ("Launch/Index.xml") }, twoRedirects);
    fixture.service.replyZip ("Intro.zip", { textEntry ("Intro.mp4", "video") });

    // What stands where an item goes and is not what this run installs there is the student's in
    // any folder, the program's too, and is kept beside.
    fixture.folders.library.getChildFile ("Challenges/Demo/Lesson1/Old.txt").create();
    const auto theirs = fixture.folders.documents.getChildFile ("Vornix Videos/Intro.mp4");
    ASSERT_TRUE (theirs.create().wasOk() && theirs.replaceWithText ("my own video"));

    auto intro = makeItem ("Intro", url ("Intro.zip"), "documents", "");
    intro.makeDir = "Vornix Videos";
    intro.fileExtension = "mp4";

    Downloader downloader (owner, makeSettings());
    downloader.setWorkList ({ makeItem ("Lesson1", url ("Lesson1.zip")), makeItem ("Launch", url ("Launch.zip")), intro });
    ASSERT_TRUE (runToEnd (downloader));

    EXPECT_EQ (Downloader::Status::finished, downloader.getStatus());
    EXPECT_TRUE (downloader.hasRecordedLaunchItem());
    EXPECT_EQ (juce::StringArray ({ "Documents", "Documents/Vornix Videos", "Documents/Vornix Videos/Intro (your own).mp4",
                                    "Documents/Vornix Videos/Intro.mp4", "Outside", "Presets", "Resources", "Resources/Challenges",
                                    "Resources/Challenges/Demo", "Resources/Challenges/Demo/Launch",
                                    "Resources/Challenges/Demo/Launch/Index.xml", "Resources/Challenges/Demo/Lesson1",
                                    "Resources/Challenges/Demo/Lesson1 (your own)",
                                    "Resources/Challenges/Demo/Lesson1 (your own)/Old.txt",
                                    "Resources/Challenges/Demo/Lesson1/Index.xml",
                                    "Resources/Challenges/Demo/Lesson1/Presets",
                                    "Resources/Challenges/Demo/Lesson1/Presets/One.vxp" }),
               listInstalled()) << listInstalled().joinIntoString (", ");
    EXPECT_EQ (juce::String ("my own video"), theirs.getSiblingFile ("Intro (your own).mp4").loadFileAsString());
    EXPECT_EQ (juce::Array<juce::File> ({ fixture.folders.library.getChildFile ("Challenges/Demo/Lesson1 (your own)"),
                                          theirs.getSiblingFile ("Intro (your own).mp4") }),
               downloader.getKeptUserFiles());

    EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
    EXPECT_TRUE (record.isItemRecorded ("Demo", "documents", "", "Intro"));
    const auto tree = record.copyTree();
    const auto* recordedIntro = tree->getChildByName ("item")->getChildElement (1)->getChildElement (0);
    EXPECT_EQ (juce::String ("Vornix Videos"), recordedIntro->getStringAttribute ("makeDir"));
    EXPECT_EQ (juce::String ("mp4"), recordedIntro->getStringAttribute ("fileExtension"));

    // Each item lists the files it wrote, as they are in its place: path, size and CRC-32.
    auto describeList = [] (const juce::Array<WrittenFile>& files) {
        juce::StringArray lines;
        for (const auto& file : files)
            lines.add (file.path + " " + juce::String (file.size) + " " + juce::String::toHexString ((juce::int64) file.crc));
        lines.sort (false);
        return lines;
    };
    const auto* recordedLesson = tree->getChildByName ("item")->getChildElement (0)->getChildElement (0);
    const auto lessonList = readFileList (*recordedLesson);
    const auto introList = readFileList (*recordedIntro);
    ASSERT_TRUE (lessonList.has_value() && introList.has_value());
    juce::StringArray pathsAndSizes;
    for (const auto& file : *lessonList)
        pathsAndSizes.add (file.path + " " + juce::String (file.size));
    pathsAndSizes.sort (false);
    EXPECT_EQ (juce::StringArray ({ "Lesson1/Index.xml 12", "Lesson1/Presets/One.vxp 7" }),
               pathsAndSizes);
    EXPECT_EQ (describeList (listFilesAsWritten (fixture.folders.library.getChildFile ("Challenges/Demo/Lesson1"))),
               describeList (*lessonList));
    EXPECT_EQ (juce::StringArray ({ "Intro.mp4 5 " + juce::String::toHexString ((juce::int64) *readCrc32 (theirs)) }),
               describeList (*introList));

    // The site was probed with a POST before the archives were fetched.
    const auto requests = fixture.service.getRequests();
    ASSERT_EQ (6, requests.size());
    EXPECT_EQ (juce::String ("POST"), requests[0].method);
    EXPECT_TRUE (requests[0].path.isEmpty());
}

// A reply that fails to bring the archive ends with the item missing, to be tried again; an
// archive that arrived whole but holds what cannot be installed is refused, and not fetched again.
TEST_F (DownloaderTest, AFaultyReplyEndsWithMissingAndAHostileArchiveIsRefusedAndNeitherInstallsAnything)
{
    const auto tlsRoot = fixture.service.getRoot (true);
    WebServiceZipEntry link;
    link.name = "Lesson1/Presets";
    link.symlinkTarget = fixture.outside.getFullPathName();
    WebServiceZipEntry bomb;
    bomb.name = "Lesson1/huge.bin";
    bomb.size = 80 * 1000 * 1000;

    using Kind = RefusalKind;
    struct Case
    {
        const char* what;
        std::function<juce::String()> serve; // returns the item's url
        std::optional<Kind> refusedAs;        // none for a reply that failed to bring the archive
    };
    const Case cases[] = {
        { "404 page", [&] { return url ("missing.zip"); } },
        { "500 page", [&] { fixture.service.reply ("a.zip", "<html>oops</html>", 500); return url ("a.zip"); } },
        { "error text", [&] { fixture.service.reply ("a.zip", "error"); return url ("a.zip"); } },
        { "not a zip", [&] { fixture.service.reply ("a.zip", "<html>Welcome</html>"); return url ("a.zip"); } },
        { "cut off", [&] {
              WebServiceFault fault;
              fault.cutAfter = 20;
              fixture.service.replyZip ("a.zip", { textEntry ("Lesson1/Index.xml") }, fault);
              return url ("a.zip"); } },
        { "no length", [&] {
              WebServiceFault fault;
              fault.noLength = true;
              fixture.service.replyZip ("a.zip", { textEntry ("Lesson1/Index.xml") }, fault);
              return url ("a.zip"); } },
        { "longer than announced", [&] {
              WebServiceFault fault;
              fault.announcedLength = 10;
              fixture.service.replyZip ("a.zip", { textEntry ("Lesson1/Index.xml") }, fault);
              return url ("a.zip"); } },
        { "far larger than listed", [&] {
              fixture.service.replyZip ("a.zip", { randomEntry ("Lesson1/big.bin", 1500000) });
              return url ("a.zip"); } },
        { "over five redirects", [&] {
              WebServiceFault fault;
              fault.redirects = 6;
              fixture.service.replyZip ("a.zip", { textEntry ("Lesson1/Index.xml") }, fault);
              return url ("a.zip"); } },
        { "closed port", [&] { return LocalWebService::getClosedPortRoot() + "a.zip"; } },
        { "self-signed certificate", [&] {
              fixture.service.replyZip ("a.zip", { textEntry ("Lesson1/Index.xml") });
              return tlsRoot + "a.zip"; } },
        { "http to another host", [&] { return juce::String ("http://vornix.example/a.zip"); } },
        { "parent entry", [&] {
              fixture.service.replyZip ("a.zip", { textEntry ("Lesson1/Index.xml"), textEntry ("Lesson1/../../../../Outside/evil") });
              return url ("a.zip"); }, Kind::unsafeName },
        { "absolute entry", [&] {
              fixture.service.replyZip ("a.zip", { textEntry ("Lesson1/Index.xml"),
                                                   textEntry (fixture.outside.getChildFile ("evil").getFullPathName()) });
              return url ("a.zip"); }, Kind::unsafeName },
        { "backslash entry", [&] {
              fixture.service.replyZip ("a.zip", { textEntry ("Lesson1\\..\\..\\evil") });
              return url ("a.zip"); }, Kind::unsafeName },
        { "link then a file through it", [&] {
              fixture.service.replyZip ("a.zip", { link, textEntry ("Lesson1/Presets/evil") });
              return url ("a.zip"); }, Kind::specialFile },
        { "bomb", [&] { fixture.service.replyZip ("a.zip", { bomb }); return url ("a.zip"); }, Kind::tooLarge },
        { "item entry missing", [&] {
              fixture.service.replyZip ("a.zip", { textEntry ("Other/Index.xml") });
              return url ("a.zip"); }, Kind::itemMissing },
        { "directory damaged", [&] {
              fixture.service.replyData ("a.zip", withDamagedDirectory (makeZip ("Lesson1/Index.xml", "<challenge/>")));
              return url ("a.zip"); }, Kind::unreadable },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        const auto itemUrl = testCase.serve();
        const auto fetchesBefore = fixture.service.getRequests ("a.zip").size();

        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({ makeItem ("Lesson1", itemUrl) });
        ASSERT_TRUE (runToEnd (downloader));

        if (testCase.refusedAs.has_value())
        {
            EXPECT_EQ (Downloader::Status::finishedRefused, downloader.getStatus());
            EXPECT_EQ (*testCase.refusedAs, downloader.getRefusal().kind) << downloader.getRefusal().reason;
            EXPECT_EQ (juce::String ("Lesson1"), downloader.getRefusal().itemName);
            EXPECT_EQ (fetchesBefore + 1, fixture.service.getRequests ("a.zip").size()) << "fetched once, not retried";
        }
        else
            EXPECT_EQ (Downloader::Status::finishedWithMissing, downloader.getStatus());

        EXPECT_EQ (juce::StringArray ({ "Documents", "Outside", "Presets", "Resources" }), listInstalled()) << listInstalled().joinIntoString (", ");
        EXPECT_FALSE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
    }
}

// A refused archive ends the run: the items before it stay installed for the row to remove, and
// none after it is fetched, since the pack cannot be installed without it. The copies the run made
// in a second folder are recorded with their items and go with the pack; what stood where a copy
// went is the student's, kept beside under a name that says so, and stays.
TEST_F (DownloaderTest, ARefusedArchiveEndsTheRunAndNothingAfterItIsFetched)
{
    fixture.service.replyZip ("Lesson0.zip", { textEntry ("Lesson0/Index.xml") });
    fixture.service.replyZip ("Lesson1.zip", { textEntry ("Lesson1/Index.xml") });
    fixture.service.replyZip ("Lesson2.zip", { textEntry ("Lesson2/a", "one"), textEntry ("Lesson2/a", "two") });
    fixture.service.replyZip ("Lesson3.zip", { textEntry ("Lesson3/Index.xml") });

    auto copiedToPresets = makeItem ("Lesson0", url ("Lesson0.zip"));
    copiedToPresets.copyTo = "globalPresets";
    auto copiedToDocuments = makeItem ("Lesson1", url ("Lesson1.zip"));
    copiedToDocuments.copyTo = "documents";
    const auto standingCopy = fixture.folders.presets.getChildFile ("Lesson0");
    const auto newCopy = fixture.folders.documents.getChildFile ("Lesson1");
    ASSERT_TRUE (standingCopy.getChildFile ("Mine.xml").create().wasOk());

    Downloader downloader (owner, makeSettings());
    downloader.setWorkList ({ copiedToPresets, copiedToDocuments, makeItem ("Lesson2", url ("Lesson2.zip")),
                              makeItem ("Lesson3", url ("Lesson3.zip")) });
    ASSERT_TRUE (runToEnd (downloader));
    EXPECT_EQ (Downloader::Status::finishedRefused, downloader.getStatus());
    EXPECT_EQ (juce::String ("Lesson2"), downloader.getRefusal().itemName);
    EXPECT_EQ (juce::String ("\"Lesson2/a\" appears twice"), downloader.getRefusal().reason);
    EXPECT_EQ (RefusalKind::doubledName, downloader.getRefusal().kind);
    EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
    EXPECT_FALSE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson2"));
    EXPECT_EQ (1, fixture.service.getRequests ("Lesson2.zip").size());
    EXPECT_TRUE (fixture.service.getRequests ("Lesson3.zip").isEmpty());

    // What the run installed stays recorded with its copies, so that taking the pack away takes
    // back the copies; the student's folder that stood where one went, kept beside while the pack
    // was there, takes its own name back.
    EXPECT_EQ (juce::Array<juce::File> ({ standingCopy.getSiblingFile ("Lesson0 (your own)") }), downloader.getKeptUserFiles());
    EXPECT_EQ (juce::Array<juce::File> ({ standingCopy }), PackUpdate (record, "Demo", fixture.folders).removePack().studentsPlaces);
    EXPECT_FALSE (newCopy.exists());
    EXPECT_FALSE (standingCopy.getSiblingFile ("Lesson0 (your own)").exists());
    EXPECT_TRUE (standingCopy.getChildFile ("Mine.xml").existsAsFile());
    EXPECT_EQ (1, standingCopy.getNumberOfChildFiles (juce::File::findFilesAndDirectories)) << "nothing of the pack's in it";

    // The next run of the same downloader starts afresh: a pack that now installs ends "finished".
    record.copyPackToRecord (*pack);
    fixture.service.replyZip ("Lesson2.zip", { textEntry ("Lesson2/a", "one") });
    ASSERT_TRUE (runToEnd (downloader));
    EXPECT_EQ (Downloader::Status::finished, downloader.getStatus());
    EXPECT_TRUE (downloader.getRefusal().reason.isEmpty());
    EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson3"));
    EXPECT_TRUE (newCopy.getChildFile ("Index.xml").existsAsFile()) << "a run that installs keeps its copies";
}

TEST_F (DownloaderTest, AnItemThatFailsOnceIsFetchedAgainAndATwiceFailedOneOnlyOncePerDownloader)
{
    WebServiceFault failOnce;
    failOnce.failOnce = true;
    fixture.service.replyZip ("Lesson1.zip", { textEntry ("Lesson1/Index.xml") }, failOnce);

    Downloader downloader (owner, makeSettings());
    downloader.setWorkList ({ makeItem ("Missing", url ("missing.zip")), makeItem ("Lesson1", url ("Lesson1.zip")) });
    ASSERT_TRUE (runToEnd (downloader));

    EXPECT_EQ (Downloader::Status::finishedWithMissing, downloader.getStatus());
    EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
    EXPECT_EQ (2, fixture.service.getRequests ("missing.zip").size());
    EXPECT_EQ (2, fixture.service.getRequests ("Lesson1.zip").size());

    // A second run of the same downloader gives the failed item no retry.
    downloader.setWorkList ({ makeItem ("Missing", url ("missing.zip")) });
    ASSERT_TRUE (runToEnd (downloader));
    EXPECT_EQ (Downloader::Status::finishedWithMissing, downloader.getStatus());
    EXPECT_EQ (3, fixture.service.getRequests ("missing.zip").size());
}

TEST_F (DownloaderTest, NoConnectionToTheSiteFetchesNothing)
{
    Downloader downloader (owner, makeSettings (LocalWebService::getClosedPortRoot()));
    downloader.setWorkList ({ makeItem ("Lesson1", url ("Lesson1.zip")) });
    ASSERT_TRUE (runToEnd (downloader));

    EXPECT_EQ (Downloader::Status::finishedNoInternet, downloader.getStatus());
    EXPECT_TRUE (fixture.service.getRequests().isEmpty());
}

TEST_F (DownloaderTest, AStopDuringATransferEndsWithinASecondAndLeavesNothingBehind)
{
    const auto big = randomEntry ("Lesson1/big.bin", 400000);
    WebServiceFault slow;
    slow.bytesPerSecond = 50000;
    fixture.service.replyZip ("Lesson1.zip", { big }, slow);

    Downloader downloader (owner, makeSettings());
    downloader.setWorkList ({ makeItem ("Lesson1", url ("Lesson1.zip"), "library", "Challenges/Demo", 0.4f) });
    downloader.startDownload();
    ASSERT_TRUE (pumpUntil ([&] { return downloader.getRemainingMB() > 0.0f && downloader.getRemainingMB() < 0.38f; }));

    const auto stopAsked = juce::Time::getMillisecondCounter();
    downloader.requestStop();
    while (downloader.isThreadRunning() && juce::Time::getMillisecondCounter() - stopAsked < 3000)
        juce::Thread::sleep (5);

    EXPECT_LT (juce::Time::getMillisecondCounter() - stopAsked, 1000u);
    EXPECT_EQ (juce::StringArray ({ "Documents", "Outside", "Presets", "Resources" }), listInstalled()) << listInstalled().joinIntoString (", ");
    EXPECT_FALSE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
}

TEST_F (DownloaderTest, AStalledTransferIsDroppedAfterTenSeconds)
{
    WebServiceFault stall;
    stall.stallAfter = 50;
    fixture.service.replyZip ("Lesson1.zip", { textEntry ("Lesson1/Index.xml", juce::String::repeatedString ("x", 5000)) }, stall);

    Downloader downloader (owner, makeSettings());
    downloader.setWorkList ({ makeItem ("Lesson1", url ("Lesson1.zip")) });
    const auto start = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (runToEnd (downloader, 60000));

    EXPECT_EQ (Downloader::Status::finishedWithMissing, downloader.getStatus());
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 40000u);
    EXPECT_EQ (juce::StringArray ({ "Documents", "Outside", "Presets", "Resources" }), listInstalled()) << listInstalled().joinIntoString (", ");
}

TEST_F (DownloaderTest, AProcessKilledMidItemLeavesNothingInPlaceAndTheNextRunCompletesIt)
{
    const auto big = randomEntry ("Lesson1/big.bin", 300000);
    WebServiceFault slow;
    slow.bytesPerSecond = 60000;
    fixture.service.replyZip ("Lesson1.zip", { big, textEntry ("Lesson1/Index.xml") }, slow);
    const auto item = makeItem ("Lesson1", url ("Lesson1.zip"), "library", "Challenges/Demo", 0.3f);

    ASSERT_TRUE (killARunOnceItHasReadPartOf (item));
    const auto staging = getStagingFolder (fixture.folders.library);

    DownloadRecord reloaded (fixture.getRecordFile());
    EXPECT_TRUE (reloaded.isFileUsable());
    EXPECT_FALSE (reloaded.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
    EXPECT_FALSE (fixture.folders.library.getChildFile ("Challenges/Demo/Lesson1").exists());

    // "continue": a new run fetches it whole and clears what the killed run left.
    fixture.service.replyZip ("Lesson1.zip", { big, textEntry ("Lesson1/Index.xml") });
    RecordingOwner continuing (reloaded, "Demo");
    Downloader downloader (continuing, makeSettings());
    downloader.setWorkList ({ item });
    ASSERT_TRUE (runToEnd (downloader));
    EXPECT_EQ (Downloader::Status::finished, downloader.getStatus());
    EXPECT_TRUE (reloaded.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
    EXPECT_EQ (300000, fixture.folders.library.getChildFile ("Challenges/Demo/Lesson1/big.bin").getSize());
    EXPECT_FALSE (staging.exists());
}

TEST_F (DownloaderTest, AnArchiveWithAnEntryNameThatIsNotPlainIsRefusedWholeAndTheInstalledItemStays)
{
    // Names in any script are plain names.
    const char* unicodeName = "Lesson1/\xc3\x9c" "n\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9 \xe2\x99\xab \xf0\x9f\x8e\xb9.txt";
    fixture.service.replyZip ("Lesson1.zip", { textEntry ("Lesson1/Index.xml", "installed"), storedNameEntry (unicodeName),
                                               textEntry ("Lesson1/~Notas/~nota.txt") });
    {
        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({ makeItem ("Lesson1", url ("Lesson1.zip")) });
        ASSERT_TRUE (runToEnd (downloader));
        ASSERT_EQ (Downloader::Status::finished, downloader.getStatus()) << fixture.root.getChildFile ("log.txt").loadFileAsString();
    }
    const auto installed = listInstalled();
    const auto index = fixture.folders.library.getChildFile ("Challenges/Demo/Lesson1/Index.xml");
    ASSERT_TRUE (fixture.folders.library.getChildFile ("Challenges/Demo")
                     .getChildFile (juce::String (juce::CharPointer_UTF8 (unicodeName)))
                     .existsAsFile());
    ASSERT_TRUE (fixture.folders.library.getChildFile ("Challenges/Demo/Lesson1/~Notas/~nota.txt").existsAsFile());

    // Bytes flagged as UTF-8 must be UTF-8; bytes without the flag that are not are read as code
    // page 850, and the name they make is judged like any other. The "/" a writer put before every
    // name is dropped and the rest judged; a "/" before some names only is no writer's habit.
    struct StoredName
    {
        const char* what;
        WebServiceZipEntry entry;
        juce::String indexName = "Lesson1/Index.xml";
    };
    const StoredName storedNames[] = {
        { "flagged, not UTF-8", flaggedStoredNameEntry ("Lesson1/\xFC/a") },
        { "flagged, a lone continuation byte", flaggedStoredNameEntry ("Lesson1/\x80/a") },
        { "flagged, an overlong slash", flaggedStoredNameEntry ("Lesson1\xC0\xAF..\xC0\xAF..\xC0\xAF" "evil") },
        { "flagged, a surrogate half", flaggedStoredNameEntry ("Lesson1/\xED\xA0\x80") },
        { "an empty component", storedNameEntry ("Lesson1//a") },
        { "a dot component", storedNameEntry ("Lesson1/./a") },
        { "a drive", storedNameEntry ("C:/Lesson1/a") },
        { "a parent after a leading ./", storedNameEntry ("./../Lesson1/a") },
        { "a second leading ./", storedNameEntry ("././Lesson1/a") },
        { "a leading / on one name only", storedNameEntry ("/Lesson1/a") },
        { "a second leading /", storedNameEntry ("//Lesson1/a"), "/Lesson1/Index.xml" },
        { "a parent after a leading /", storedNameEntry ("/../Lesson1/a"), "/Lesson1/Index.xml" },
        { "a dot after a leading /", storedNameEntry ("/./Lesson1/a"), "/Lesson1/Index.xml" },
        { "a drive after a leading /", storedNameEntry ("/C:/Lesson1/a"), "/Lesson1/Index.xml" },
        { "a home folder after a leading /", storedNameEntry ("/~/nota.txt"), "/Lesson1/Index.xml" },
        { "a parent in code page 850", storedNameEntry ("Lesson1/\x81/../../../a") },
        { "a backslash in code page 850 from Unix", storedNameEntry ("Lesson1\\\x81\\..\\a") },
        { "a drive in code page 850", storedNameEntry ("C:/Lesson1/\x81") },
        // The framework's File::getChildFile reads a first folder "~" as a home folder.
        { "a home folder first", storedNameEntry ("~/nota.txt") },
        { "a user's home folder first", storedNameEntry ("~root/nota.txt") },
    };

    for (const auto& [what, storedName, indexName] : storedNames)
    {
        SCOPED_TRACE (what);
        fixture.service.replyZip ("Lesson1.zip", { textEntry (indexName, "replaced"), storedName });

        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({ makeItem ("Lesson1", url ("Lesson1.zip")) });
        ASSERT_TRUE (runToEnd (downloader));

        EXPECT_EQ (Downloader::Status::finishedRefused, downloader.getStatus());
        EXPECT_EQ (RefusalKind::unsafeName, downloader.getRefusal().kind) << downloader.getRefusal().reason;
        EXPECT_EQ (installed, listInstalled()) << listInstalled().joinIntoString (", ");
        EXPECT_EQ (juce::String ("installed"), index.loadFileAsString());
        EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
    }
}

TEST_F (DownloaderTest, ARunLeavesTheStagingOfAnItemAnotherRunIsFetchingAlone)
{
    WebServiceFault slow;
    slow.bytesPerSecond = 50000;
    fixture.service.replyZip ("Lesson2.zip", { randomEntry ("Lesson2/big.bin", 200000) }, slow);
    fixture.service.replyZip ("Lesson1.zip", { textEntry ("Lesson1/Index.xml") });

    Downloader fetchingLesson2 (owner, makeSettings());
    fetchingLesson2.setWorkList ({ makeItem ("Lesson2", url ("Lesson2.zip"), "library", "Challenges/Demo", 0.2f) });
    fetchingLesson2.startDownload();
    ASSERT_TRUE (pumpUntil ([&] {
        const auto remaining = fetchingLesson2.getRemainingMB();
        return remaining > 0.0f && remaining < 0.18f;
    }));

    // A second run starts and ends while the first is still reading its archive.
    Downloader fetchingLesson1 (owner, makeSettings());
    fetchingLesson1.setWorkList ({ makeItem ("Lesson1", url ("Lesson1.zip")) });
    ASSERT_TRUE (runToEnd (fetchingLesson1));
    EXPECT_EQ (Downloader::Status::finished, fetchingLesson1.getStatus());
    EXPECT_TRUE (fetchingLesson2.isThreadRunning()) << "the first run ended before the second one";

    ASSERT_TRUE (pumpUntil ([&] { return ! fetchingLesson2.isThreadRunning(); }, 30000));
    EXPECT_EQ (Downloader::Status::finished, fetchingLesson2.getStatus());
    EXPECT_EQ (1, fixture.service.getRequests ("Lesson2.zip").size()) << "fetched once, not again after a failure";
    EXPECT_EQ (200000, fixture.folders.library.getChildFile ("Challenges/Demo/Lesson2/big.bin").getSize());
    EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
    EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson2"));
    EXPECT_FALSE (getStagingFolder (fixture.folders.library).exists());
}

// Packs zipped by real archivers (tests/fixtures/archives, made there by make-archives.sh and
// make-script-archives.sh, and by write-archives.py for the Windows ones and the shapes no Debian
// archiver writes) install byte for byte under the names their writers meant, however the archiver
// stored them, as the system that made the archive reads them: UTF-8 with or without the UTF-8
// flag, every name behind "./", decomposed as a Mac hands them over, Latin-1 from a Unix locale, in
// code page 437 or a Spanish Windows' code page 850 without the flag (also where those bytes happen
// to be UTF-8), with "\" between folders as PowerShell and NTFS archivers write them, or in
// Info-ZIP's Unicode Path field when it belongs to the stored name. Writers that mark their entries
// as made on MS-DOS and store UTF-8 without the flag (minizip, also over a Mac's decomposed names
// beside composed ones; Go's archive/zip given NonUTF8; .NET-based writers; Java's zip file system
// on its folders) are read as UTF-8, in every script: where a dash, curly quotes or an emoji are
// the only signs beyond ASCII, in Greek, Russian, Chinese, Japanese, Korean, Thai, Hindi, Hebrew
// (also a folder whose letters happen to read as code page 850's accented capitals and small
// letters), Arabic and IPA, and Greek beside Spanish; a code page 850 name that another writer
// added to such an archive stays code page 850, though its bytes are UTF-8 too. The "/" Node's
// archiver puts before every name is dropped. Data Info-ZIP read from a pipe (FIFO mode) is a
// plain file, a self-extractor whose offsets count its stub unpacks, and folder entries without
// their "/" are folders when their Unix mode or MS-DOS attribute says so, empty ones too.
TEST_F (DownloaderTest, PacksZippedByRealArchiversInstallByteIdenticalUnderTheNamesTheirWritersMeant)
{
    const auto archives = getFixturesFolder().getChildFile ("archives");
    const juce::String signals (juce::CharPointer_UTF8 ("Se\xc3\xb1" "ales"));
    const juce::String signalsDecomposed (juce::CharPointer_UTF8 ("Sen\xcc\x83" "ales"));
    const juce::String organ (juce::CharPointer_UTF8 ("\xc3\x93rgano"));
    const juce::String inigo (juce::CharPointer_UTF8 ("\xc3\x8d\xc3\xb1igo"));
    const juce::String lesson (juce::CharPointer_UTF8 ("Lecci\xc3\xb3n 1"));
    const juce::String englishLesson (juce::CharPointer_UTF8 ("Lesson 2 \xe2\x80\x93 Rhythm"));
    const juce::String lessonWithSigns ("Clase 3");
    const juce::String scales ("Escalas");
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };

    struct Case
    {
        juce::String archive;
        juce::String sourceItem, listedName;
        /** Empty folders the archive holds beside the files of its source. */
        juce::StringArray emptyFolders = {};
    };
    const Case cases[] = {
        { "python-zipfile.zip", signals, signals },
        { "info-zip.zip", signals, signals },
        { "7-zip.zip", signals, signals },
        { "jar.zip", signals, signals },
        { "bsdtar-dot.zip", signals, signals },
        { "decomposed-names.zip", signals, signals },
        { "info-zip-latin1.zip", signals, signals },
        { "windows-code-page-437.zip", signals, signals },
        { "powershell-backslash.zip", signals, signals },
        { "windows-code-page-850.zip", organ, organ },
        { "windows-utf8-lookalike.zip", inigo, inigo },
        { "windows-ntfs-backslash.zip", organ, organ },
        { "info-zip-windows-unicode-path.zip", organ, organ },
        { "stale-unicode-path.zip", organ, organ },
        { "info-zip-pipe.zip", signals, signals },
        { "self-extractor-adjusted.zip", signals, signals },
        { "unix-mode-folders.zip", signals, signals, { juce::String (juce::CharPointer_UTF8 ("Vac\xc3\xad" "a")) } },
        { "windows-attribute-folders.zip", organ, organ, { juce::String (juce::CharPointer_UTF8 ("Vac\xc3\xad" "o")) } },
        { "minizip.zip", lesson, lesson },
        { "java-zip-file-system.zip", lesson, lesson, { juce::String (juce::CharPointer_UTF8 ("Vac\xc3\xad" "a")) } },
        { "minizip-dash-item.zip", englishLesson, englishLesson },
        { "minizip-signs.zip", lessonWithSigns, lessonWithSigns },
        { "java-zip-file-system-signs.zip", lessonWithSigns, lessonWithSigns },
        { "minizip-added-code-page-850.zip", scales, scales },
        { "node-archiver-prepend-slash.zip", signals, signals },
        // A list written on a Mac may name the item decomposed; it installs under that name.
        { "python-zipfile.zip", signals, signalsDecomposed },
        { "minizip-mac-decomposed.zip", utf8 ("Canci\xc3\xb3n"), utf8 ("Canci\xc3\xb3n") },
        { "java-zip-file-system-greek.zip", utf8 ("\xce\x9c\xce\xac\xce\xb8\xce\xb7\xce\xbc\xce\xb1"),
          utf8 ("\xce\x9c\xce\xac\xce\xb8\xce\xb7\xce\xbc\xce\xb1"), { utf8 ("\xce\x9a\xce\xb5\xce\xbd\xcf\x8c") } },
        { "java-zip-file-system-chinese.zip", utf8 ("\xe4\xbd\x8e\xe9\x9f\xb3\xe8\xaf\xbe"),
          utf8 ("\xe4\xbd\x8e\xe9\x9f\xb3\xe8\xaf\xbe"), { utf8 ("\xe7\xa9\xba\xe7\x99\xbd") } },
        { "java-zip-file-system-hebrew.zip", "Hebreo 8", "Hebreo 8", { utf8 ("\xd7\xa8\xd7\x99\xd7\xa7") } },
    };

    // Every writer that stores UTF-8 without the flag made an archive of each item in another script.
    const std::pair<const char*, juce::String> scriptItems[] = {
        { "greek", utf8 ("\xce\x9c\xce\xac\xce\xb8\xce\xb7\xce\xbc\xce\xb1") },
        { "russian", utf8 ("\xd0\xa3\xd1\x80\xd0\xbe\xd0\xba 4") },
        { "chinese", utf8 ("\xe4\xbd\x8e\xe9\x9f\xb3\xe8\xaf\xbe") },
        { "japanese", utf8 ("\xe4\xbd\x8e\xe9\x9f\xb3\xe3\x83\xac\xe3\x83\x83\xe3\x82\xb9\xe3\x83\xb3 1") },
        { "korean", utf8 ("\xeb\xb2\xa0\xec\x9d\xb4\xec\x8a\xa4 \xeb\xa0\x88\xec\x8a\xa8") },
        { "thai", "Lesson 6" },
        { "hindi", utf8 ("\xe0\xa4\xaa\xe0\xa4\xbe\xe0\xa4\xa0 7") },
        { "hebrew", "Hebreo 8" },
        { "arabic", utf8 ("\xd8\xaf\xd8\xb1\xd8\xb3 9") },
        { "greek-beside-spanish", utf8 ("Lecci\xc3\xb3n 10") },
        { "ipa", utf8 ("Fon\xc3\xa9tica") },
    };
    std::vector<Case> allCases (std::begin (cases), std::end (cases));
    for (const auto* writer : { "minizip-", "go-non-utf8-", "dotnet-" })
        for (const auto& [tag, item] : scriptItems)
            allCases.push_back ({ juce::String (writer) + tag + ".zip", item, item });

    for (const auto& [archive, sourceItem, listedName, emptyFolders] : allCases)
    {
        SCOPED_TRACE (archive + " for the item " + listedName);
        auto expected = describeTree (archives.getChildFile ("source").getChildFile (sourceItem));
        ASSERT_GE (expected.size(), 3) << "the fixture's source tree is missing";
        expected.addArray (emptyFolders);
        expected.sort (false);

        juce::MemoryBlock data;
        ASSERT_TRUE (archives.getChildFile (archive).loadFileAsData (data));
        ASSERT_TRUE (fixture.service.replyData (archive, data));
        const auto installed = fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (listedName);
        installed.deleteRecursively();

        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({ makeItem (listedName, url (archive)) });
        ASSERT_TRUE (runToEnd (downloader));

        EXPECT_EQ (Downloader::Status::finished, downloader.getStatus())
            << fixture.root.getChildFile ("log.txt").loadFileAsString();
        EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", listedName));
        EXPECT_EQ (expected, describeTree (installed)) << describeTree (installed).joinIntoString ("\n");
    }
}

// A pack the framework would unpack wrongly or not at all (another compression method, encryption,
// a device, socket or link, bytes that differ from their CRC-32, a folder that holds data, ZIP64,
// a self-extractor stub its offsets do not count) or that lacks its item is refused, or, when its
// entries cannot all be written here, fails; either way it installs nothing, and the download log
// says why, naming the method, the entry, the item looked for and what the archive holds instead,
// or what the archive is. A refusal is told to the student by its kind.
TEST_F (DownloaderTest, APackThatCannotBeUnpackedFaithfullyInstallsNothingAndTheLogSaysWhy)
{
    const auto archives = getFixturesFolder().getChildFile ("archives");
    const juce::String item (juce::CharPointer_UTF8 ("Se\xc3\xb1" "ales"));
    const auto longName = juce::String::repeatedString ("x", 300);
    WebServiceZipEntry link;
    link.name = item + "/Presets";
    link.symlinkTarget = fixture.outside.getFullPathName();

    using Kind = RefusalKind;
    struct Case
    {
        juce::String archive; // a fixture of tests/fixtures/archives, else the entries below
        juce::Array<WebServiceZipEntry> entries;
        juce::String reason;
        Kind kind = Kind::unreadable;
        /** Writing what the archive holds failed here: the item is missing, not refused. */
        bool failsToWrite = false;
    };
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
    const Case cases[] = {
        { "refused/info-zip-bzip2.zip", {}, "is compressed with bzip2, which cannot be unpacked", Kind::unsupportedMethod },
        { "refused/7-zip-lzma.zip", {}, "is compressed with LZMA, which cannot be unpacked", Kind::unsupportedMethod },
        { "refused/7-zip-ppmd.zip", {}, "is compressed with PPMd, which cannot be unpacked", Kind::unsupportedMethod },
        { "refused/7-zip-deflate64.zip", {}, "is compressed with Deflate64, which cannot be unpacked", Kind::unsupportedMethod },
        { "refused/info-zip-zipcrypto.zip", {}, "is encrypted", Kind::encrypted },
        { "refused/7-zip-aes.zip", {}, "is encrypted", Kind::encrypted },
        { "refused/crc-mismatch.zip", {}, utf8 ("\"Se\xc3\xb1" "ales/Introducci\xc3\xb3n.xml\" does not match its CRC"), Kind::damaged },
        { "refused/unix-device.zip", {}, utf8 ("\"Se\xc3\xb1" "ales/consola\" is a device"), Kind::specialFile },
        { "refused/unix-socket.zip", {}, utf8 ("\"Se\xc3\xb1" "ales/enchufe\" is a socket"), Kind::specialFile },
        { "refused/info-zip-zip64.zip", {}, "the archive uses ZIP64", Kind::unreadable },
        { "refused/self-extractor-unadjusted.zip", {}, "the file has 61 bytes before the archive", Kind::unreadable },
        { "refused/windows-parent-folder.zip", {}, "unsafe entry", Kind::unsafeName },
        { "refused/windows-drive.zip", {}, "unsafe entry", Kind::unsafeName },
        { "refused/windows-root.zip", {}, "unsafe entry", Kind::unsafeName },
        { "refused/windows-folder-with-data.zip", {}, utf8 ("\"Se\xc3\xb1" "ales/Presets/\" is a folder that holds 99 bytes"), Kind::damaged },
        { "refused/unix-folder-with-data.zip", {}, utf8 ("\"Se\xc3\xb1" "ales/Presets/\" is a folder that holds 99 bytes"), Kind::damaged },
        { {}, { textEntry ("Senales/a"), textEntry ("Otra/b"), textEntry ("Senales/c"), textEntry ("Tercera"), textEntry ("Cuarta/d") },
          "the item's entry \"" + item + "\" is missing; the archive holds \"Senales\", \"Otra\", \"Tercera\", ...", Kind::itemMissing },
        { {}, { link, textEntry (item + "/Index.xml") }, "\"" + item + "/Presets\" is a link", Kind::specialFile },
        { {}, { textEntry (item + "/a"), textEntry (item + "/a/b") }, "\"" + item + "/a\" is both a file and a folder", Kind::doubledName },
        { {}, { textEntry (item + "/a", "one"), textEntry (item + "/a", "two") }, "\"" + item + "/a\" appears twice", Kind::doubledName },
        { {}, { textEntry (item + "/" + longName) }, "\"" + item + "/" + longName + "\" cannot be written", {}, true },
        { {}, { textEntry (item + "/" + longName + "/") }, "the folder \"" + item + "/" + longName + "/\" cannot be made", {}, true },
    };

    const auto log = fixture.root.getChildFile ("log.txt");
    for (const auto& [archive, entries, reason, kind, failsToWrite] : cases)
    {
        SCOPED_TRACE (archive.isNotEmpty() ? archive : reason);
        if (archive.isNotEmpty())
        {
            juce::MemoryBlock data;
            ASSERT_TRUE (archives.getChildFile (archive).loadFileAsData (data));
            ASSERT_TRUE (fixture.service.replyData ("pack.zip", data));
        }
        else
            ASSERT_GT (fixture.service.replyZip ("pack.zip", entries), 0);
        log.deleteFile();

        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({ makeItem (item, url ("pack.zip")) });
        ASSERT_TRUE (runToEnd (downloader));

        if (failsToWrite)
            EXPECT_EQ (Downloader::Status::finishedWithMissing, downloader.getStatus());
        else
        {
            EXPECT_EQ (Downloader::Status::finishedRefused, downloader.getStatus());
            EXPECT_EQ (kind, downloader.getRefusal().kind) << downloader.getRefusal().reason;
        }
        EXPECT_EQ (juce::StringArray ({ "Documents", "Outside", "Presets", "Resources" }), listInstalled())
            << listInstalled().joinIntoString (", ");
        EXPECT_FALSE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", item));
        const auto refusal = log.loadFileAsString().fromFirstOccurrenceOf ("Uncompress failed: ", false, false);
        EXPECT_TRUE (refusal.upToFirstOccurrenceOf ("\n", false, false).contains (reason)) << log.loadFileAsString();
    }
}

// A run killed during a download leaves its item's staging folder behind. When the list has
// renamed the item since, no fetch of that item clears it again: a later run removes it once it
// has lain untouched for a day, and leaves staging that a running download may still own.
TEST_F (DownloaderTest, ARunRemovesADayOldStagingFolderOfARenamedItemAndLeavesRecentOnes)
{
    WebServiceFault slow;
    slow.bytesPerSecond = 60000;
    fixture.service.replyZip ("Lesson1.zip", { randomEntry ("Lesson1/big.bin", 300000) }, slow);

    ASSERT_TRUE (
        killARunOnceItHasReadPartOf (makeItem ("Lesson1", url ("Lesson1.zip"), "library", "Challenges/Demo", 0.3f)));
    const auto staging = getStagingFolder (fixture.folders.library);

    const auto leftOver = staging.findChildFiles (juce::File::findDirectories, false);
    ASSERT_EQ (1, leftOver.size());
    const auto now = juce::Time::getCurrentTime();
    setModificationTimeOfTree (leftOver[0], now - juce::RelativeTime::hours (kAbandonedStagingHours + 1));

    // What a run killed a moment ago left, which could as well be a download still running.
    const auto recent = staging.getChildFile ("item-recent");
    ASSERT_TRUE (recent.createDirectory() && recent.getChildFile ("archive.zip").replaceWithText ("the first bytes"));
    setModificationTimeOfTree (recent, now - juce::RelativeTime::hours (kAbandonedStagingHours - 1));

    // The list now calls the item by another name.
    const juce::String renamed (juce::CharPointer_UTF8 ("Lecci\xc3\xb3n 1"));
    fixture.service.replyZip ("Leccion1.zip", { textEntry (renamed + "/Index.xml") });
    {
        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({ makeItem (renamed, url ("Leccion1.zip")) });
        ASSERT_TRUE (runToEnd (downloader));
        EXPECT_EQ (Downloader::Status::finished, downloader.getStatus());
    }
    EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", renamed));
    EXPECT_FALSE (leftOver[0].exists());
    EXPECT_TRUE (recent.getChildFile ("archive.zip").existsAsFile());

    // A day on, a run with nothing to fetch removes that one too, and the staging folder with it.
    setModificationTimeOfTree (recent, now - juce::RelativeTime::hours (kAbandonedStagingHours + 1));
    {
        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({});
        ASSERT_TRUE (runToEnd (downloader));
    }
    EXPECT_FALSE (staging.exists());

    // A name that is no UTF-8 is none a run wrote (it names what it writes in text): a day-old
    // staged folder holding one stays, and so does one named so.
    const DiskPath stagingPath (staging);
    ASSERT_TRUE (staging.getChildFile ("item-old").createDirectory());
    ASSERT_TRUE (makeFileNamed (stagingPath.getChild ("item-old"), "\x80" "cole.syn", "mine"));
    ASSERT_TRUE (makeFolderNamed (stagingPath, "item-\xe9"));
    const auto dayAgo = ::time (nullptr) - (kAbandonedStagingHours + 1) * 3600;
    const timeval old[2] { { dayAgo, 0 }, { dayAgo, 0 } };
    for (const auto& path : { stagingPath.getChild ("item-old").getChild ("\x80" "cole.syn"), stagingPath.getChild ("item-old"),
                              stagingPath.getChild ("item-\xe9") })
        ASSERT_EQ (::utimes (path.getRawPath(), old), 0);
    {
        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({});
        ASSERT_TRUE (runToEnd (downloader));
    }
    EXPECT_EQ (readFileAt (stagingPath.getChild ("item-old").getChild ("\x80" "cole.syn")), std::string ("mine"));
    EXPECT_TRUE (listFolder (stagingPath.getChild ("item-\xe9")).isWhole);
    deleteTree (staging);
}

// A base may be the user's Documents folder, and its staging folder a link to a folder of theirs
// (or, by some mishap, a file): a run neither stages into it nor sweeps it, and says so in its
// log. In a staging folder of its own a run removes links, never what they lead to.
TEST_F (DownloaderTest, NoRunStagesIntoOrSweepsThroughALinkAndFilesBehindLinksSurvive)
{
    const auto weekAgo = juce::Time::getCurrentTime() - juce::RelativeTime::days (7);
    const auto thesis = fixture.outside.getChildFile ("Thesis");
    ASSERT_TRUE (thesis.getChildFile ("item-chapter/chapter 3.txt").create()
                 && thesis.getChildFile ("item-chapter/chapter 3.txt").replaceWithText ("chapter three")
                 && thesis.getChildFile ("notes.txt").replaceWithText ("notes"));
    setModificationTimeOfTree (thesis, weekAgo);
    const auto thesisBefore = describeTree (thesis);

    const auto linkedStaging = getStagingFolder (fixture.folders.library);
    ASSERT_TRUE (thesis.createSymbolicLink (linkedStaging, false));
    const auto fileStaging = getStagingFolder (fixture.folders.documents);
    ASSERT_TRUE (fileStaging.replaceWithText ("a file of the user's"));

    fixture.service.replyZip ("Lesson1.zip", { textEntry ("Lesson1/Index.xml") });
    fixture.service.replyZip ("Intro.zip", { textEntry ("Intro/Index.xml") });
    const auto log = fixture.root.getChildFile ("log.txt");
    {
        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({ makeItem ("Lesson1", url ("Lesson1.zip")), makeItem ("Intro", url ("Intro.zip"), "documents", "") });
        ASSERT_TRUE (runToEnd (downloader));
        EXPECT_EQ (Downloader::Status::finishedWithMissing, downloader.getStatus());
    }
    const auto logText = log.loadFileAsString();
    EXPECT_TRUE (logText.contains ("staging left alone: " + linkedStaging.getFullPathName() + " is a link")) << logText;
    EXPECT_TRUE (logText.contains ("staging left alone: " + fileStaging.getFullPathName() + " is not a folder")) << logText;
    EXPECT_TRUE (logText.contains ("the staging folder " + linkedStaging.getFullPathName() + " is a link")) << logText;
    EXPECT_TRUE (logText.contains ("the staging folder " + fileStaging.getFullPathName() + " is not a folder")) << logText;
    EXPECT_EQ (thesisBefore, describeTree (thesis));
    EXPECT_TRUE (linkedStaging.isSymbolicLink());
    EXPECT_EQ (juce::String ("a file of the user's"), fileStaging.loadFileAsString());
    EXPECT_FALSE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));

    // A plain staging folder holding a day-old link to the folder, and a day-old item folder with a
    // link inside it: the sweep removes both links and leaves what they lead to.
    ASSERT_TRUE (linkedStaging.deleteFile() && fileStaging.deleteFile());
    const auto itemFolder = linkedStaging.getChildFile ("item-old");
    ASSERT_TRUE (itemFolder.getChildFile ("unpacked").createDirectory());
    ASSERT_TRUE (thesis.createSymbolicLink (itemFolder.getChildFile ("unpacked/Presets"), false));
    ASSERT_TRUE (thesis.createSymbolicLink (linkedStaging.getChildFile ("item-link"), false));
    setModificationTimeOfTree (itemFolder, weekAgo);
    setModificationTimeOfTree (thesis, weekAgo);
    {
        Downloader downloader (owner, makeSettings());
        downloader.setWorkList ({ makeItem ("Lesson1", url ("Lesson1.zip")) });
        ASSERT_TRUE (runToEnd (downloader));
        EXPECT_EQ (Downloader::Status::finished, downloader.getStatus()) << log.loadFileAsString();
    }
    EXPECT_FALSE (linkedStaging.exists());
    EXPECT_EQ (thesisBefore, describeTree (thesis));
    EXPECT_TRUE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson1"));
}

// Whose is what stands where an item or its copy goes is decided by what this run installs there:
// in the presets folder a link of the student's is kept beside as itself (what it leads to
// untouched), a name too long to take " (your own)" is shortened to one that can, and an item
// listed under both preset keys, which name one folder, finds its own first copy there, byte for
// byte what it installs, and replaces it.
TEST_F (DownloaderTest, WhatStandsInTheStudentsFoldersIsKeptBesideLinksAndLongNamesToo)
{
    fixture.service.replyZip ("Warm.zip", { textEntry ("Warm.syn", "warm") });
    fixture.service.replyZip ("Bass.zip", { textEntry ("Bass/Sub.syn", "sub") });
    const juce::String longName = juce::String::repeatedString ("Long", 61) + ".syn"; // 248 bytes
    fixture.service.replyZip ("Long.zip", { textEntry (longName, "pack") });

    const auto thesis = fixture.outside.getChildFile ("Thesis");
    ASSERT_TRUE (thesis.getChildFile ("chapter.txt").create().wasOk());
    ASSERT_TRUE (thesis.createSymbolicLink (fixture.folders.documents.getChildFile ("Bass"), false));
    ASSERT_TRUE (fixture.folders.presets.getChildFile (longName).appendText ("mine")); // no temporary file: its name would be too long
    const auto thesisBefore = describeTree (thesis);

    auto bass = makeItem ("Bass", url ("Bass.zip"), "globalPresets", "");
    bass.copyTo = "documents";
    auto warm = makeItem ("Warm", url ("Warm.zip"), "globalPresets", "");
    warm.fileExtension = "syn";
    auto warm64 = warm;
    warm64.dir = "globalPresetsPC64";
    auto longItem = makeItem (longName.upToLastOccurrenceOf (".", false, false), url ("Long.zip"), "globalPresets", "");
    longItem.fileExtension = "syn";
    record.copyPackToRecord (*juce::parseXML ("<item name=\"Demo\"><installGroup dir=\"globalPresets\" path=\"\"/>"
                                              "<installGroup dir=\"globalPresetsPC64\" path=\"\"/></item>"));

    Downloader downloader (owner, makeSettings());
    downloader.setWorkList ({ bass, warm, warm64, longItem });
    ASSERT_TRUE (runToEnd (downloader));
    EXPECT_EQ (Downloader::Status::finished, downloader.getStatus());

    const auto shortened = juce::String::repeatedString ("Long", 60) + " (your own).syn";
    EXPECT_EQ (juce::Array<juce::File> ({ fixture.folders.documents.getChildFile ("Bass (your own)"),
                                         fixture.folders.presets.getChildFile (shortened) }),
               downloader.getKeptUserFiles());
    EXPECT_TRUE (fixture.folders.documents.getChildFile ("Bass (your own)").isSymbolicLink());
    EXPECT_EQ (juce::String ("sub"), fixture.folders.documents.getChildFile ("Bass/Sub.syn").loadFileAsString());
    EXPECT_EQ (thesisBefore, describeTree (thesis));
    EXPECT_EQ (juce::String ("mine"), fixture.folders.presets.getChildFile (shortened).loadFileAsString());
    EXPECT_EQ (juce::String ("pack"), fixture.folders.presets.getChildFile (longName).loadFileAsString());
    EXPECT_EQ (juce::String ("warm"), fixture.folders.presets.getChildFile ("Warm.syn").loadFileAsString());
    EXPECT_FALSE (fixture.folders.presets.getChildFile ("Warm (your own).syn").exists());
}

// What a killed run left in an update's staging area (one of an earlier program, which moved an
// item there before it recorded it) is taken for what it is, a leftover of the pack's, and
// replaced. Nothing in an update's staging area is the student's, though it lies in the presets
// folder.
TEST_F (DownloaderTest, WhatAKilledRunLeftInAnUpdatesStagingAreaIsReplacedNotKeptBeside)
{
    record.copyPackToRecord (*juce::parseXML ("<item name=\"Demo\"><installGroup dir=\"globalPresets\" path=\"\"/></item>"));
    fixture.service.replyZip ("Bass.zip", { textEntry ("Bass Patches/Sub.syn", "sub") });
    auto settings = makeSettings();
    settings.folders = fixture.folders.forUpdate ("Demo", "new");
    const auto item = makeItem ("Bass Patches", url ("Bass.zip"), "globalPresets", "");
    const auto staged = settings.folders.locateItem (item.dir, item.path, {}, item.name);
    ASSERT_TRUE (staged.createDirectory().wasOk() && staged.getChildFile ("Sub.syn").replaceWithText ("left by a killed run"));

    Downloader downloader (owner, settings);
    downloader.setWorkList ({ item });
    ASSERT_TRUE (runToEnd (downloader));
    EXPECT_EQ (Downloader::Status::finished, downloader.getStatus());
    EXPECT_TRUE (downloader.getKeptUserFiles().isEmpty());
    EXPECT_EQ (juce::StringArray ({ "Sub.syn = " + juce::String::toHexString ("sub", 3, 0) }), describeTree (staged));
    EXPECT_FALSE (staged.getSiblingFile ("Bass Patches (your own)").exists());
}

namespace
{
/*  Beside the built-in course, a pack of a lesson, and of a preset folder in Documents that copies
    itself into the preset chooser's folder, at two versions (the second brings new presets), served by the local web
    service; and a student who keeps a note beside the preset folder and a folder of presets of
    their own where the copy goes.
*/
struct DownloadScene
{
    DownloadScene()
    {
        service.replyZip ("L1.zip", { textEntry ("Lesson1/Index.xml", "lesson"), textEntry ("Lesson1/Slides/1.png", "slide") });
        service.replyZip ("B1.zip", { textEntry ("Bass Patches/Sub.syn", "sub"), textEntry ("Bass Patches/Deep/Pad.syn", "pad") });
        service.replyZip ("B2.zip", { textEntry ("Bass Patches/Sub.syn", "sub 2"), textEntry ("Bass Patches/Deep/Pad.syn", "pad 2") });
        LowEndPack::write (fixture.folders.library.getChildFile ("Challenges/Brimvale/Master.xml"), "the built-in course");
        LowEndPack::write (fixture.folders.documents.getChildFile ("Vornix/My notes.txt"), "notes");
        LowEndPack::write (fixture.folders.presets.getChildFile ("Bass Patches/Mine.syn"), "mine");
    }

    std::unique_ptr<juce::XmlElement> makeVersion (int version) const
    {
        const auto root = service.getRoot();
        return juce::parseXML ("<item name=\"Demo\" displayName=\"Demo Pack\" version=\"" + juce::String (version) + "\">"
                               "<installGroup dir=\"library\" path=\"Challenges/Demo\"><installItem name=\"Lesson1\" url=\""
                               + root + "L1.zip\" size=\"0.01\"/></installGroup>"
                               "<installGroup dir=\"documents\" path=\"Vornix\"><installItem name=\"Bass Patches\" url=\""
                               + root + "B" + juce::String (version) + ".zip\" size=\"0.01\" copyTo=\"globalPresets\"/>"
                               "</installGroup></item>");
    }

    /** DOWNLOAD or CONTINUE of `version` as a row runs it: what the record lacks is fetched. */
    bool download (int version, const Downloader::Settings& tellingSteps = {})
    {
        const auto pack = makeVersion (version);
        DownloadRecord record (fixture.getRecordFile());
        record.copyPackToRecord (*pack);
        RecordingOwner owner (record, "Demo");
        auto settings = tellingSteps;
        settings.folders = fixture.folders;
        settings.webSiteRoot = service.getRoot();
        Downloader downloader (owner, settings);
        downloader.setWorkList (makeInstallItems (*pack, [&record] (auto& dir, auto& path, auto& name) {
            return record.isItemRecorded ("Demo", dir, path, name);
        }));
        return runToEnd (downloader) && downloader.getStatus() == Downloader::Status::finished;
    }

    /** The next start, and a window opened on version 1: the row's state. */
    int startAndOpenWindow()
    {
        DownloadRecord record (fixture.getRecordFile());
        PackUpdate::finishInterruptedUpdates (record, fixture.folders);
        record.checkInstalledState (*makeVersion (1), fixture.folders);
        return record.getRowState (*makeVersion (1));
    }

    void remove()
    {
        DownloadRecord record (fixture.getRecordFile());
        PackUpdate (record, "Demo", fixture.folders).removePack();
    }

    /** UPDATE to version 2, fetched whole and swapped in. */
    bool update()
    {
        const auto version2 = makeVersion (2);
        DownloadRecord record (fixture.getRecordFile());
        PackUpdate update (record, "Demo", fixture.folders);
        if (update.begin (*version2).failed())
            return false;
        StagingOwner owner (update);
        Downloader downloader (owner, { update.getStagingFolders(), service.getRoot(), {} });
        downloader.setWorkList (update.makeWorkList (*version2));
        return runToEnd (downloader) && update.swapIn (*version2).swapped;
    }

    /** Every file with its bytes (but in the folders the program never lists), then what the
        record says of the pack: its version, items and copies, and what it notes as kept. */
    juce::StringArray describe() const
    {
        juce::StringArray lines;
        for (const auto& line : describeFilesButRecord (fixture.root))
            if (! line.contains (getStagingFolder (fixture.root).getFileName()) && ! line.contains (getUpdateFolder (fixture.root).getFileName()))
                lines.add (line);
        const auto tree = DownloadRecord (fixture.getRecordFile()).copyTree();
        if (const auto* item = findRecordItem (*tree, "Demo"))
            for (const auto& place : readInstalledPlaces (*item))
                lines.add ("recorded at version " + item->getStringAttribute ("version") + ": " + place.dir + "/"
                           + place.getRelativePath() + (place.copyKey.isEmpty() ? "" : " and its copy"));
        for (const auto& kept : readKeptFiles (*tree, "Demo"))
            lines.add ("kept " + kept.path + " for " + kept.originalPath);
        return lines;
    }

    PackFixture fixture;
    LocalWebService& service = fixture.service;
};
} // namespace

// A first download killed at every boundary between a record write and a move, then the next start
// and a window: nothing of the pack's stands in place that the record does not list, so each way on
// reaches its one end. REMOVE leaves the folders as they were before the download (the student's
// own presets where the copy goes back under their name); CONTINUE installs the pack as an uncut
// download does; a later UPDATE leaves version 2 as an update of an uncut download does, calling
// none of the pack's presets the student's.
TEST (DownloaderKill, EveryStepOfADownloadLeavesWhatIsInPlaceRecorded)
{
    ASSERT_TRUE (LocalWebService::isAvailable());
    DownloadScene reference;
    const auto before = reference.describe();
    juce::StringArray steps;
    Downloader::Settings tellingSteps;
    tellingSteps.stepObserver = [&steps] (const juce::String& step) { steps.add (step); };
    ASSERT_TRUE (reference.download (1, tellingSteps));
    const auto installed = reference.describe();
    ASSERT_TRUE (reference.update());
    const auto updated = reference.describe();
    DownloadScene freshly;
    ASSERT_TRUE (freshly.download (2));
    const auto installedAtVersion2 = freshly.describe();
    ASSERT_EQ (juce::StringArray ({ "recorded Lesson1", "moved Lesson1", "recorded Bass Patches", "moved Bass Patches",
                                    "copied Bass Patches" }),
               steps);

    // The one gap a kill can still leave: between the item's rename and its copy's, the copy is not
    // made, and the item is recorded with it. Nothing of the pack's is unrecorded; the copy comes
    // with the item's next version.
    auto withoutTheCopy = installed;
    for (const auto& line : installed)
        if (line.startsWith ("Presets/Bass Patches/") || line == "Presets/Bass Patches")
            withoutTheCopy.removeString (line);

    enum class Then { remove, carryOn, update };
    for (const auto then : { Then::remove, Then::carryOn, Then::update })
    {
        const auto* name = then == Then::remove ? "then REMOVE" : then == Then::carryOn ? "then CONTINUE" : "then UPDATE";
        killAtEveryStep (name, steps.size() - 1, [&] (int killAt) {
            DownloadScene scene;
            const bool ended = runKilledAtStep ([&] (const PackUpdate::StepObserver& observer) {
                Downloader::Settings killing;
                killing.stepObserver = observer;
                scene.download (1, killing);
            }, killAt);
            const auto step = ended ? juce::String ("no step") : steps[killAt];
            SCOPED_TRACE ("killed at " + step);

            const auto state = scene.startAndOpenWindow();
            switch (then)
            {
                case Then::remove:
                    // The row offers REMOVE while anything is recorded; else nothing of the pack's may stand.
                    if (state != 0)
                        scene.remove();
                    EXPECT_EQ (before, scene.describe()) << scene.describe().joinIntoString ("\n");
                    break;
                case Then::carryOn:
                    EXPECT_TRUE (scene.download (1));
                    EXPECT_EQ (step == "moved Bass Patches" ? withoutTheCopy : installed, scene.describe())
                        << scene.describe().joinIntoString ("\n");
                    break;
                case Then::update:
                    // A row with nothing recorded offers DOWNLOAD of the version listed.
                    EXPECT_TRUE (state == 0 ? scene.download (2) : scene.update());
                    EXPECT_EQ (state == 0 ? installedAtVersion2 : updated, scene.describe())
                        << scene.describe().joinIntoString ("\n");
                    break;
            }
            return ended;
        });
    }
}
