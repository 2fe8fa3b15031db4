#include "media/MediaTestSupport.h"
#include "online/OnlineTestSupport.h"
#include "online/packs/DownloadRecord.h"
#include "online/packs/StartNotices.h"
#include "shared/ServiceAddresses.h"
#include "shell/ShellTestSupport.h"
#include "support/LocalWebService.h"
#include "support/ProgramResources.h"
#include "support/RealProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

/*  The shipped program, driven with real X input under the display, JACK server and
    local web service scripts/test starts: the Options menu's "Download Lesson Packs..."
    opens the download window on the service's list, a pack of ours downloads into the
    program's own Resources folder, and after the window closes the shell switches to it;
    quitting during a download ends the program normally and at once.
*/
namespace
{
constexpr int kWindowTimeoutMs = 20000;
const juce::String kPack{"RealInputDemo"};
const juce::String kPackListPath{"scripts/app/infoRetriever.php"};

// An add-on pack: its lesson joins the first level of the user's course.
const char* kMaster = "<master name=\"RealInputDemo\" trueLessonPack=\"Brimvale\" minimumVornixVersion=\"16600\">"
                      "<level id=\"1\"><lesson name=\"Demo One\" path=\"01 Demo\" id=\"5\" type=\"challenge\" "
                      "ul=\"true\" finished=\"false\" trueLessonPack=\"RealInputDemo\"/></level></master>";

// Where things are in the windows (window coordinates; no window manager runs under Xvfb).
const juce::Point<int> kOptionsMenu{62, 10};
const juce::Point<int> kFirstRowPrimaryButton{904, 109};
const juce::Point<int> kFirstRowSecondaryButton{904, 149};
const juce::Point<int> kCloseButton{941, 625};
const juce::Point<int> kSidebarButton{30, 47};

/** The test pack's folders in the program's own Resources, removed before and after a test. */
void removeTestPack (const juce::File& resources)
{
    resources.getChildFile ("Challenges").getChildFile (kPack).deleteRecursively();
    resources.getChildFile ("Demonstrations").getChildFile (kPack).deleteRecursively();
}

/** The program's alert, which has no title, once it shows; empty when none shows in `timeoutMs`. */
juce::String waitForAlert (const RealProgram& program, int timeoutMs)
{
    return program.waitForWindowTitled ({}, timeoutMs);
}

/** A click on the alert's one key, CLOSE: in the middle, its centre 64 pixels above the alert's
    lower edge however tall its message makes it (MyAlertComponent). */
bool closeAlert (const RealProgram& program, const juce::String& alert)
{
    const auto area = getWindowArea (alert);
    return ! area.isEmpty()
           && clickInWindowUntil (alert, {area.getWidth() / 2 + 4, area.getHeight() - 64},
                                  [&] { return ! program.getVisibleWindows().contains (alert); }, 3000);
}

class LessonPackDownloadRealInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr || !LocalWebService::isAvailable())
            GTEST_SKIP() << "needs the JACK server, display and web service that scripts/test starts";
        if (!canIsolateInstanceLock() && !waitUntilNoOtherInstanceRuns())
            GTEST_SKIP() << "another Vornix kept running on this machine";

        userFile = files.writeUserFile ("Ada");
        files.writeSettings (userFile, true);
        auto settings = juce::parseXML (files.getSettingsFile());
        ASSERT_NE (settings, nullptr);
        settings->setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
        ASSERT_TRUE (settings->writeTo (files.getSettingsFile()));
    }

    juce::String packList (const juce::String& launchSize) const
    {
        const auto root = service.getRoot();
        return "<download><item name=\"" + kPack +
               "\" displayName=\"Real Input Demo\" version=\"1\" "
               "description=\"A pack of the tests.\"><installGroup dir=\"library\" path=\"Challenges/" +
               kPack +
               "\">"
               "<installItem name=\"Master\" fileExtension=\"xml\" url=\"" +
               root +
               "Master.zip\" size=\"0.01\"/>"
               "<installItem name=\"Launch\" url=\"" +
               root + "Launch.zip\" size=\"" + launchSize +
               "\"/>"
               "</installGroup><installGroup dir=\"library\" path=\"Demonstrations/" +
               kPack +
               "\">"
               "<installItem name=\"Launch\" fileExtension=\"mp4\" url=\"" +
               root +
               "Video.zip\" size=\"0.1\"/>"
               "</installGroup></item></download>";
    }

    /** Serves the pack's archives: its master file, its first lesson and its launch video. */
    void servePack (const WebServiceFault& lessonFault = {}, juce::int64 lessonBytes = 0)
    {
        service.replyZip ("Master.zip", {textEntry ("Master.xml", kMaster)});
        if (lessonBytes > 0)
            service.replyZip ("Launch.zip", {randomEntry ("Launch/big.bin", lessonBytes)}, lessonFault);
        else
            service.replyZip ("Launch.zip", {textEntry ("Launch/Index.xml")}, lessonFault);

        juce::ZipFile::Builder builder;
        builder.addFile (MediaTest::fixture ("countdown-5s.mp4"), 0, "Launch.mp4");
        juce::MemoryOutputStream zip;
        builder.writeToStream (zip, nullptr);
        service.replyData ("Video.zip", zip.getMemoryBlock());
    }

    /** Waits for the program's window and its start-up check of the pack list, then
        chooses Options > "Download Lesson Packs..." with the mouse and the keys. */
    juce::String openDownloadWindowFromTheMenu (RealProgram& program)
    {
        const auto main = program.waitForWindowTitled ("Vornix", kWindowTimeoutMs);
        if (main.isEmpty() ||
            !pumpMessagesUntil ([&] { return service.getRequests (kPackListPath).size() == 1; }, 10000))
            return {};
        juce::Thread::sleep (500);
        if (!onMenuRequest())
            return {};

        const auto menuShown = [&] { return program.getVisibleWindows().size() >= 2; };
        if (!clickInWindowUntil (main, kOptionsMenu, menuShown, 3000) || !pressKeysOnDisplay ({"Down", "Down", "Down", "Return"}, 120))
            return {};
        return main;
    }

    /** Version 1 of the pack installed, a note of the student's in its lesson; then in the program,
        the download window's `key` on the pack listed as `list` (REMOVE or UPDATE), which tells
        where the note is in an alert; the program killed while that alert is up; then two starts. */
    void killWhileToldThenStartTwice (const juce::String& list, juce::Point<int> key, StartNotice::Kind kind,
                                      const juce::String& screenshotName)
    {
        servePack();
        const InstallFolders folders{restorer.resources, files.home.getFolder().getChildFile ("Documents"),
                                     restorer.resources.getChildFile ("Presets")};
        const auto lesson = restorer.resources.getChildFile ("Challenges/" + kPack + "/Launch");
        {
            const auto listed = juce::parseXML (packList ("0.01"));
            ASSERT_NE (nullptr, listed);
            const auto& entry = *listed->getChildElement (0);
            DownloadRecord record (restorer.record);
            record.copyPackToRecord (entry);
            // Its update, if any, is announced already: no notice at the start but the one tried.
            record.update ([] (juce::XmlElement& root) {
                findRecordItem (root, kPack)->setAttribute ("lastNotifiedVersion", 2);
                return true;
            });
            RecordingOwner owner (record, kPack);
            Downloader downloader (owner, {folders, service.getRoot(), {}});
            downloader.setWorkList (makeInstallItems (entry, [] (auto&, auto&, auto&) { return false; }));
            ASSERT_TRUE (runToEnd (downloader));
            ASSERT_EQ (Downloader::Status::finished, downloader.getStatus());
        }
        ASSERT_TRUE (lesson.getChildFile ("My notes.txt").replaceWithText ("the filter opens here"));
        service.reply (kPackListPath, list);

        auto noticeInRecord = [&] {
            for (const auto& notice : readStartNotices (*DownloadRecord (restorer.record).copyTree()))
                if (notice.packName == kPack && notice.kind == kind)
                    return true;
            return false;
        };

        {
            RealProgram program (files.home.getFolder());
            ASSERT_TRUE (openDownloadWindowFromTheMenu (program).isNotEmpty()) << program.getLog().loadFileAsString();
            const auto window = program.waitForWindowTitled ("Download", 10000);
            ASSERT_TRUE (window.isNotEmpty()) << program.getLog().loadFileAsString();
            juce::Thread::sleep (500);
            ASSERT_TRUE (clickInWindowUntil (window, key, [&] { return waitForAlert (program, 200).isNotEmpty(); }, 10000))
                << program.getLog().loadFileAsString();
            juce::Thread::sleep (500);
            saveScreenshot (captureDisplay(), "download_real_program_" + screenshotName);

            // Killed with the alert up.
            ::kill (program.pid, SIGKILL);
            program.waitForExit (5000);
        }
        EXPECT_TRUE (noticeInRecord()) << restorer.record.loadFileAsString();

        // The next start tells it over the main window; the notice goes once the alert is closed.
        {
            RealProgram program (files.home.getFolder());
            ASSERT_TRUE (program.waitForWindowTitled ("Vornix", kWindowTimeoutMs).isNotEmpty())
                << program.getLog().loadFileAsString();
            const auto alert = waitForAlert (program, 10000);
            ASSERT_TRUE (alert.isNotEmpty()) << "the next start told nothing\n" << program.getLog().loadFileAsString();
            juce::Thread::sleep (700);
            saveScreenshot (captureDisplay(), "start_notice_after_kill_" + screenshotName);
            EXPECT_TRUE (noticeInRecord()) << "taken out before the alert was closed";
            ASSERT_TRUE (closeAlert (program, alert));
            EXPECT_TRUE (pumpMessagesUntil ([&] { return ! noticeInRecord(); }, 5000)) << restorer.record.loadFileAsString();
            program.interrupt();
            EXPECT_EQ (0, program.waitForExit (5000)) << program.getLog().loadFileAsString();
        }

        // Told once.
        RealProgram program (files.home.getFolder());
        ASSERT_TRUE (program.waitForWindowTitled ("Vornix", kWindowTimeoutMs).isNotEmpty()) << program.getLog().loadFileAsString();
        EXPECT_TRUE (waitForAlert (program, 4000).isEmpty()) << "told again";
        program.interrupt();
        EXPECT_EQ (0, program.waitForExit (5000)) << program.getLog().loadFileAsString();
    }

    /** True once the pack's first archive was asked for: the download runs. */
    bool downloadStarted() { return service.getRequests ("Master.zip").size() > 0; }

    std::function<bool()> onMenuRequest = [] { return true; };
    ShellFixture files;
    juce::File userFile;
    LocalWebService service;
    ScopedProgramResources restorer { removeTestPack };
};
} // namespace

TEST_F (LessonPackDownloadRealInput, TheMenuDownloadsAPackAndTheShellSwitchesToIt)
{
    // At start-up the list comes at once; from the menu slowly, so the header's "Connecting"
    // animation can be seen.
    service.reply (kPackListPath, packList ("0.01"));
    onMenuRequest = [this]
    {
        WebServiceFault slowList;
        slowList.bytesPerSecond = 300;
        return service.reply (kPackListPath, packList ("0.01"), 200, slowList);
    };
    servePack();

    RealProgram program (files.home.getFolder());
    const auto main = openDownloadWindowFromTheMenu (program);
    ASSERT_TRUE (main.isNotEmpty()) << program.getLog().loadFileAsString();
    juce::Thread::sleep (700);
    saveScreenshot (captureDisplay(), "download_real_program_connecting");

    const auto window = program.waitForWindowTitled ("Download", 10000);
    ASSERT_TRUE (window.isNotEmpty()) << program.getLog().loadFileAsString();
    juce::Thread::sleep (1000);
    saveScreenshot (captureDisplay(), "download_real_program_window");

    ASSERT_TRUE (clickInWindowUntil (window, kFirstRowPrimaryButton, [this] { return downloadStarted(); }, 3000));
    const auto installed = restorer.resources.getChildFile ("Challenges/" + kPack + "/Launch/Index.xml");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return installed.existsAsFile(); }, 10000))
        << program.getLog().loadFileAsString();
    juce::Thread::sleep (500);
    saveScreenshot (captureDisplay(), "download_real_program_installed");
    EXPECT_TRUE (DownloadRecord (restorer.record).isItemRecorded (kPack, "library", "Challenges/" + kPack, "Launch"));
    EXPECT_TRUE (restorer.resources.getChildFile ("Demonstrations/" + kPack + "/Launch.mp4").existsAsFile());

    ASSERT_TRUE (clickInWindow (window, kCloseButton));
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return userFile.loadFileAsString().contains ("currentSection=\"" + kPack + "\""); }, 10000))
        << "the shell did not switch to the downloaded pack\n"
        << program.getLog().loadFileAsString();
    EXPECT_TRUE (userFile.loadFileAsString().contains ("lessonPack=\"" + kPack + "\""))
        << "the pack's lesson was not added";

    // A newly added pack plays its launch video; the user closes it.
    const auto video = program.waitForWindowTitled (kPack, 10000);
    ASSERT_TRUE (video.isNotEmpty()) << program.getLog().loadFileAsString();
    juce::Thread::sleep (1500);
    saveScreenshot (captureDisplay(), "download_real_program_launch_video");
    const auto videoArea = getWindowArea (video);
    ASSERT_TRUE (clickInWindow (video, {videoArea.getWidth() - 34, videoArea.getHeight() - 27})); // its close key, bottom right
    ASSERT_TRUE (pumpMessagesUntil ([&] { return !program.hasVisibleWindowNamed (kPack); }, 5000));

    // The sidebar's lesson-pack chooser names the downloaded pack.
    ASSERT_TRUE (clickInWindow (main, kSidebarButton));
    juce::Thread::sleep (1000);
    saveScreenshot (captureDisplay(), "download_real_program_switched");

    // One request at start-up (the new-pack check), one from the menu.
    EXPECT_EQ (2, service.getRequests (kPackListPath).size());

    program.interrupt();
    EXPECT_EQ (0, program.waitForExit (5000)) << program.getLog().loadFileAsString();
}

TEST_F (LessonPackDownloadRealInput, QuitDuringADownloadExitsNormallyWithinTwoSeconds)
{
    service.reply (kPackListPath, packList ("2"));
    WebServiceFault slow;
    slow.bytesPerSecond = 100000;
    servePack (slow, 2000000);

    RealProgram program (files.home.getFolder());
    ASSERT_TRUE (openDownloadWindowFromTheMenu (program).isNotEmpty()) << program.getLog().loadFileAsString();
    const auto window = program.waitForWindowTitled ("Download", 10000);
    ASSERT_TRUE (window.isNotEmpty()) << program.getLog().loadFileAsString();
    ASSERT_TRUE (clickInWindowUntil (window, kFirstRowPrimaryButton, [this] { return downloadStarted(); }, 3000));

    // Quit once the large item is being read.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return service.getRequests ("Launch.zip").size() == 1; }, 10000))
        << program.getLog().loadFileAsString();
    juce::Thread::sleep (2500); // long enough for the bar to show its progress text
    saveScreenshot (captureDisplay(), "download_real_program_downloading");

    program.interrupt();
    EXPECT_EQ (0, program.waitForExit (2000)) << program.getLog().loadFileAsString();
    EXPECT_FALSE (restorer.resources.getChildFile ("Challenges/" + kPack + "/Launch").exists());
    EXPECT_FALSE (DownloadRecord (restorer.record).isItemRecorded (kPack, "library", "Challenges/" + kPack, "Launch"));
}

TEST_F (LessonPackDownloadRealInput, AnArchiveWithAnEntryNameThatIsNotUtf8IsRefusedAndTheProgramKeepsRunning)
{
    service.reply (kPackListPath, packList ("0.01"));
    servePack();
    // Flagged as UTF-8, which it is not (without the flag it would be read as code page 437).
    service.replyZip ("Launch.zip", {textEntry ("Launch/Index.xml"), flaggedStoredNameEntry ("Launch/\xFC/a")});

    RealProgram program (files.home.getFolder());
    ASSERT_TRUE (openDownloadWindowFromTheMenu (program).isNotEmpty()) << program.getLog().loadFileAsString();
    const auto window = program.waitForWindowTitled ("Download", 10000);
    ASSERT_TRUE (window.isNotEmpty()) << program.getLog().loadFileAsString();
    ASSERT_TRUE (clickInWindowUntil (window, kFirstRowPrimaryButton, [this] { return downloadStarted(); }, 3000));

    // The same bytes would be refused again: the lesson gets no second try, the run ends before the
    // video, an alert over the window says the pack cannot be installed, and the master file that
    // had arrived goes again.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return program.getVisibleWindows().size() >= 3 || ! program.isRunning(); },
                                    20000))
        << program.getLog().loadFileAsString();
    EXPECT_TRUE (program.isRunning()) << program.getLog().loadFileAsString();
    juce::Thread::sleep (500);
    saveScreenshot (captureDisplay(), "download_real_program_refused");
    EXPECT_EQ (1, service.getRequests ("Launch.zip").size());
    EXPECT_TRUE (service.getRequests ("Video.zip").isEmpty());
    EXPECT_FALSE (restorer.resources.getChildFile ("Challenges/" + kPack).exists());

    program.interrupt();
    EXPECT_EQ (0, program.waitForExit (5000)) << program.getLog().loadFileAsString();
    EXPECT_FALSE (DownloadRecord (restorer.record).hasItem (kPack));
}

// REMOVE in the real program's download window, the program killed while the alert that says where
// the student's note is stays up: the download record still holds its notice, so the next start
// tells it over the main window, once.
TEST_F (LessonPackDownloadRealInput, AKillWhileARemoveIsToldTellsItAtTheNextStartOnce)
{
    killWhileToldThenStartTwice (packList ("0.01"), kFirstRowPrimaryButton, StartNotice::Kind::removed, "remove_told");
}

// The same for UPDATE, whose alert says where the note it kept beside the new lesson is.
TEST_F (LessonPackDownloadRealInput, AKillWhileAnUpdateIsToldTellsItAtTheNextStartOnce)
{
    service.replyZip ("Launch2.zip", {textEntry ("Launch/Index.xml", "<lesson version=\"2\"/>")});
    const auto version2 = packList ("0.01").replace ("version=\"1\"", "version=\"2\"").replace ("Launch.zip", "Launch2.zip");
    killWhileToldThenStartTwice (version2, kFirstRowSecondaryButton, StartNotice::Kind::updated, "update_told");
}
