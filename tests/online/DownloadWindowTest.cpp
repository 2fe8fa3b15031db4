#include "controls/ControlTestSupport.h"
#include "controls/MyAlertComponent.h"
#include "online/DownloadWindow.h"
#include "online/OnlineTestSupport.h"
#include "online/PlacesAsFound.h"
#include "online/packs/PackUpdateRecord.h"
#include "online/packs/PackUpdateTestSupport.h"
#include "shell/InterfaceLanguage.h"
#include "shell/ModalDriver.h"
#include "support/ForeignNames.h"
#include "support/TestSupport.h"
#include "support/WordedPictures.h"

namespace
{
class DownloadWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (LocalWebService::isAvailable());
        environment.folders = fixture.folders;
        environment.webSiteRoot = fixture.service.getRoot();
        environment.recordFile = fixture.getRecordFile();
        environment.logFolder = fixture.root;
        environment.programVersion = 16600;
    }

    void TearDown() override
    {
        content.reset();
    }

    /** The fixture pack: a master file, a "Launch" lesson and a larger lesson, 0.3 MB listed. */
    juce::String packList (int version, const juce::String& lessonUrl, const juce::String& extra = {}) const
    {
        const auto root = fixture.service.getRoot();
        return "<download><item name=\"Brimvale\" displayName=\"Built in\"/>"
               "<item name=\"Demo\" displayName=\"Demo Pack\" version=\"" + juce::String (version)
               + "\" description=\"Twelve lessons on bass sounds, from the first sine to a full acid line.\">"
                 "<installGroup dir=\"library\" path=\"Challenges/Demo\">"
                 "<installItem name=\"Master\" fileExtension=\"xml\" url=\"" + root + "Master.zip\" size=\"0.01\"/>"
                 "<installItem name=\"Launch\" url=\"" + root + "Launch.zip\" size=\"0.01\"/>"
                 "<installItem name=\"Lesson1\" url=\"" + root + lessonUrl + "\" size=\"0.3\"/>"
               + extra + "</installGroup></item></download>";
    }

    void serveArchives (int lessonBytesPerSecond)
    {
        fixture.service.replyZip ("Master.zip", { textEntry ("Master.xml", "<master/>") });
        fixture.service.replyZip ("Launch.zip", { textEntry ("Launch/Index.xml") });
        WebServiceFault fault;
        fault.bytesPerSecond = lessonBytesPerSecond;
        fixture.service.replyZip ("Lesson1.zip", { randomEntry ("Lesson1/Demo.wav", 300000), textEntry ("Lesson1/Index.xml") }, fault);
    }

    DownloadItemComponent& open (const juce::String& list, bool autoStart = false, const juce::String& pack = {})
    {
        content = std::make_unique<DownloadComponent> (list, autoStart, pack, environment);
        content->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        content->setVisible (true);
        return *content->getList().getRow (0);
    }

    bool waitForState (DownloadItemComponent& row, int state, int timeoutMs = 20000)
    {
        return pumpMessagesUntil ([&] { return ! row.isDownloadRunning() && row.getState() == state
                                               && row.getPrimaryButton().isEnabled(); }, timeoutMs);
    }

    juce::File lessonFolder (const juce::String& name) const
    {
        return fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (name);
    }

    /** An archive that arrives whole but can never install: Info-ZIP's encryption. */
    static juce::MemoryBlock encryptedArchive()
    {
        juce::MemoryBlock encrypted;
        getFixturesFolder().getChildFile ("archives/refused/info-zip-zipcrypto.zip").loadFileAsData (encrypted);
        return encrypted;
    }

    void serveEncryptedArchive() { ASSERT_TRUE (fixture.service.replyData ("Secret.zip", encryptedArchive())); }

    /** A lesson with a Spanish name whose archive is the encrypted one. */
    juce::String secretItem() const
    {
        const juce::String secretName (juce::CharPointer_UTF8 ("Se\xc3\xb1" "ales"));
        return "<installItem name=\"" + secretName + "\" url=\"" + fixture.service.getRoot() + "Secret.zip\" size=\"0.01\"/>";
    }

    /** The fixture's tree once nothing of the pack is left. */
    static juce::StringArray nothingOfThePack()
    {
        return { "Documents", "Outside", "Presets", "Resources", "Resources/Challenges", "Resources/localDownloadRecord.xml",
                 "VornixDownloaderLog.txt" };
    }

    /** Pictures the next alert on the display once it and the window below have been drawn, then
        answers it; the driver records its texts. */
    void pictureNextAlert (const juce::String& screenshot)
    {
        driver.then<MyAlertWindow> ([screenshot] (MyAlertWindow& alert) {
            // Without a window manager the window below may still be raised over the alert.
            juce::Component::SafePointer<MyAlertComponent> drawn (alert.getAlertComponent());
            juce::Timer::callAfterDelay (300, [drawn, screenshot] {
                if (drawn != nullptr)
                    drawn->getTopLevelComponent()->toFront (false);
                juce::Timer::callAfterDelay (400, [drawn, screenshot] {
                    saveScreenshot (captureDisplay(), screenshot);
                    if (drawn != nullptr)
                        drawn->yesButton->triggerClick();
                });
            });
        });
    }

    static juce::Component* findChildNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return child;
        return nullptr;
    }

    /** The pack's item of the record file, as text. */
    juce::String describeRecordItem() const
    {
        const auto tree = DownloadRecord (fixture.getRecordFile()).copyTree();
        const auto* item = tree->getChildByAttribute ("name", "Demo");
        return item != nullptr ? item->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : juce::String();
    }

    PackFixture fixture;
    DownloadEnvironment environment;
    std::unique_ptr<DownloadComponent> content;
    ModalDriver driver;
};
} // namespace

TEST_F (DownloadWindowTest, APackDownloadsPausesContinuesUpdatesAndIsRemoved)
{
    serveArchives (100000);
    auto* row = &open (packList (1, "Lesson1.zip"));

    // The built-in pack gets no row.
    ASSERT_EQ (1, content->getList().getNumRows());
    EXPECT_EQ (0, row->getState());
    EXPECT_EQ (juce::String ("download"), row->getPrimaryButton().getButtonText());
    saveScreenshot (*content, "download_window_not_installed");

    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return row->getBarText().contains (" / "); }));
    EXPECT_EQ (juce::String ("pause"), row->getPrimaryButton().getButtonText());
    EXPECT_FALSE (content->getCloseButton().isEnabled());
    EXPECT_TRUE (row->getBarText().endsWith (" Sec)")) << row->getBarText();
    saveScreenshot (*content, "download_window_downloading");

    // Pause during the large lesson: the small items are in, the lesson is dropped.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return row->getDownloader().getCurrentItemName() == "Lesson1"; }));
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 1));
    EXPECT_EQ (juce::String ("continue"), row->getPrimaryButton().getButtonText());
    EXPECT_TRUE (row->getBarText().endsWith ("(PAUSED)")) << row->getBarText();
    EXPECT_TRUE (content->getCloseButton().isEnabled());
    EXPECT_FALSE (lessonFolder ("Lesson1").exists());
    EXPECT_TRUE (lessonFolder ("Master.xml").existsAsFile());
    EXPECT_EQ (juce::String ("Demo"), content->getPendingLessonPackName());
    saveScreenshot (*content, "download_window_paused");

    // Continue fetches only what is missing.
    serveArchives (0);
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    EXPECT_TRUE (row->getBarText().endsWith ("(INSTALLED)"));
    EXPECT_TRUE (lessonFolder ("Lesson1/Demo.wav").existsAsFile());
    EXPECT_EQ (2, fixture.service.getRequests ("Master.zip").size() + fixture.service.getRequests ("Launch.zip").size());
    saveScreenshot (*content, "download_window_installed");

    // Version 2 moves Lesson1 to a new archive and adds Lesson2.
    fixture.service.replyZip ("Lesson1b.zip", { textEntry ("Lesson1/Index.xml", "<v2/>") });
    fixture.service.replyZip ("Lesson2.zip", { textEntry ("Lesson2/Index.xml") });
    const auto lesson2 = "<installItem name=\"Lesson2\" url=\"" + fixture.service.getRoot() + "Lesson2.zip\" size=\"0.01\"/>";

    // While it needs a newer program, UPDATE only says so: nothing of the update begins.
    const auto installedFiles = describeTree (fixture.folders.library);
    row = &open (packList (2, "Lesson1b.zip", lesson2).replace ("version=\"2\"", "version=\"2\" minimumVornixVersion=\"99999\""));
    row->getSecondaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1; }));
    EXPECT_EQ (juce::StringArray ({ "Please update Vornix from the App Store" }), driver.alertTitles);
    EXPECT_FALSE (row->isDownloadRunning());
    EXPECT_EQ (3, row->getState());
    EXPECT_EQ (installedFiles, describeTree (fixture.folders.library));
    EXPECT_FALSE (DownloadRecord (fixture.getRecordFile()).copyTree()->toString().contains ("pendingUpdate"));
    driver.alertTitles.clear();

    row = &open (packList (2, "Lesson1b.zip", lesson2));
    EXPECT_EQ (3, row->getState());
    EXPECT_TRUE (row->getNameText().endsWith ("(INSTALLED)"));
    EXPECT_EQ (juce::String ("Update Available"), row->getSecondaryLabelText());
    saveScreenshot (*content, "download_window_update_available");

    row->getSecondaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    EXPECT_FALSE (lessonFolder ("Lesson1/Demo.wav").exists());
    EXPECT_EQ (juce::String ("<v2/>"), lessonFolder ("Lesson1/Index.xml").loadFileAsString());
    EXPECT_TRUE (lessonFolder ("Lesson2/Index.xml").existsAsFile());
    EXPECT_EQ (juce::String ("2"), DownloadRecord (fixture.getRecordFile()).copyTree()->getChildByName ("item")->getStringAttribute ("version"));

    // Remove: every installed item goes, the pending switch to the pack too.
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 0));
    EXPECT_FALSE (DownloadRecord (fixture.getRecordFile()).hasItem ("Demo"));
    EXPECT_TRUE (content->getPendingLessonPackName().isEmpty());
    EXPECT_EQ (juce::StringArray ({ "Documents", "Outside", "Presets", "Resources", "Resources/Challenges",
                                    "Resources/localDownloadRecord.xml", "VornixDownloaderLog.txt" }),
               fixture.listTree()) << fixture.listTree().joinIntoString (", ");
    EXPECT_TRUE (driver.alertTitles.isEmpty()) << driver.alertTitles.joinIntoString (", ");
}

TEST_F (DownloadWindowTest, FailuresEndInTheirAlertAndLeaveTheRowUnchanged)
{
    // Too old a program: alert, no thread, nothing recorded.
    auto list = packList (1, "Lesson1.zip").replace ("version=\"1\"", "version=\"1\" minimumVornixVersion=\"99999\"");
    auto* row = &open (list);
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1; }));
    EXPECT_FALSE (row->isDownloadRunning());
    EXPECT_EQ (juce::StringArray ({ "Please update Vornix from the App Store" }), driver.alertTitles);
    EXPECT_EQ (0, row->getState());

    // Archives missing: one retry each, then the missing-items alert; nothing is installed.
    row = &open (packList (1, "Lesson1.zip"));
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 0));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 2; }));
    EXPECT_EQ (juce::String ("One or more items in the download didn't make it"), driver.alertTitles[1]);
    EXPECT_EQ (2, fixture.service.getRequests ("Lesson1.zip").size());

    // No connection to the site.
    environment.webSiteRoot = LocalWebService::getClosedPortRoot();
    row = &open (packList (1, "Lesson1.zip"));
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 3; }));
    EXPECT_EQ (juce::String ("There appears to be a problem connecting to the internet"), driver.alertTitles[2]);
    EXPECT_EQ (juce::StringArray ({ "Documents", "Outside", "Presets", "Resources", "Resources/localDownloadRecord.xml",
                                    "VornixDownloaderLog.txt" }),
               fixture.listTree()) << fixture.listTree().joinIntoString (", ");
}

// An archive that arrives whole but can never be installed (here an encrypted one) is no network
// failure: the student is told once that the pack cannot be installed, why, and that its maker must
// make it again; the row offers no key that would fetch the same archive again, and nothing of the
// pack stays.
TEST_F (DownloadWindowTest, APackThatCanNeverInstallIsToldOnceAndLeavesNothingOfItself)
{
    serveEncryptedArchive();
    // The master file and two lessons arrive before the encrypted archive.
    serveArchives (0);
    pictureNextAlert ("download_refused_alert");
    auto& row = open (packList (1, "Lesson1.zip", secretItem()));
    row.getPrimaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1 && ! row.isDownloadRunning(); }, 20000));
    saveScreenshot (*content, "download_window_refused");

    EXPECT_EQ (juce::String ("Demo Pack cannot be installed"), driver.alertTitles[0]);
    EXPECT_EQ (juce::String ("Its archive is encrypted.\nThe pack's maker must make it again. Nothing of it was kept."),
               driver.alertMessages[0]);
    EXPECT_EQ (1, fixture.service.getRequests ("Secret.zip").size()) << "no second try of the same archive";
    EXPECT_EQ (0, row.getState());
    EXPECT_EQ (DownloadItemComponent::Refused::download, row.wasRefused());
    EXPECT_EQ (juce::String ("CANNOT BE INSTALLED"), row.getBarText());
    EXPECT_FALSE (row.isPrimaryButtonShown());
    EXPECT_FALSE (row.isSecondaryButtonShown());
    EXPECT_TRUE (content->getCloseButton().isEnabled());
    EXPECT_TRUE (content->getPendingLessonPackName().isEmpty()) << "the Launch lesson had arrived";
    EXPECT_FALSE (DownloadRecord (fixture.getRecordFile()).hasItem ("Demo"));
    EXPECT_EQ (nothingOfThePack(), fixture.listTree()) << fixture.listTree().joinIntoString (", ");
}

// An update of an installed pack whose archive can never install, after it replaced the master file:
// the student keeps the version they had, every file of it byte for byte and its record as it was,
// and is told so in their language; the row offers the installed pack without UPDATE while the
// window is open, and a window opened later offers the update again (its maker may remake it).
TEST_F (DownloadWindowTest, AnUpdateThatCanNeverInstallKeepsTheVersionTheStudentHas)
{
    serveArchives (0);
    auto* row = &open (packList (1, "Lesson1.zip"));
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    const auto filesBefore = describeTree (fixture.folders.library.getChildFile ("Challenges"));
    const auto recordBefore = describeRecordItem();

    installInterfaceLanguage ("es_ES.UTF-8");
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };
    serveEncryptedArchive();
    fixture.service.replyZip ("Master2.zip", { textEntry ("Master.xml", "<master version=\"2\"/>") });
    const auto version2 = packList (2, "Lesson1.zip", secretItem()).replace ("Master.zip", "Master2.zip");
    row = &open (version2);
    ASSERT_EQ (3, row->getState());
    pictureNextAlert ("es_download_update_refused_alert");
    row->getSecondaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1 && ! row->isDownloadRunning(); }, 20000));
    saveScreenshot (*content, "es_download_window_update_refused");

    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("No se puede instalar la actualizaci\xc3\xb3n de Demo Pack")),
               driver.alertTitles[0]);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("Su archivo ZIP est\xc3\xa1 cifrado.\nSu autor debe rehacer la "
                                                     "actualizaci\xc3\xb3n. Tu versi\xc3\xb3n sigue igual.")),
               driver.alertMessages[0]);
    EXPECT_EQ (1, fixture.service.getRequests ("Master2.zip").size()) << "the master file was fetched first";
    EXPECT_EQ (filesBefore, describeTree (fixture.folders.library.getChildFile ("Challenges")));
    EXPECT_EQ (recordBefore, describeRecordItem());
    EXPECT_FALSE (fixture.folders.library.getChildFile (".vornix-update").exists());

    EXPECT_EQ (3, row->getState());
    EXPECT_EQ (DownloadItemComponent::Refused::update, row->wasRefused());
    EXPECT_TRUE (row->isPrimaryButtonShown()) << "REMOVE";
    EXPECT_FALSE (row->isSecondaryButtonShown()) << "no UPDATE that would fetch the same archive";
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("La actualizaci\xc3\xb3n no se puede instalar")),
               row->getSecondaryLabelText());
    EXPECT_TRUE (content->getPendingLessonPackName().isEmpty());

    row = &open (version2);
    EXPECT_EQ (3, row->getState());
    EXPECT_TRUE (row->isSecondaryButtonShown());
}

// An update cut short, by a quit that closes the window or by the network, never touches the
// installed version: the student keeps every lesson while it fetches and after. Whatever cut it
// short, the row offers the same keys, CONTINUE first and REMOVE second, and REMOVE then removes the
// pack whole, the update's staging area with it.
TEST_F (DownloadWindowTest, AnUpdateCutShortKeepsTheInstalledVersionAndOffersContinue)
{
    serveArchives (0);
    auto* row = &open (packList (1, "Lesson1.zip"));
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    const auto lessonBefore = describeTree (lessonFolder ("Lesson1"));

    WebServiceFault slow;
    slow.bytesPerSecond = 50000;
    fixture.service.replyZip ("Lesson1b.zip", { randomEntry ("Lesson1/Demo.wav", 300000) }, slow);
    row = &open (packList (2, "Lesson1b.zip"));
    row->getSecondaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return row->getDownloader().getRemainingMB() >= 0.0f
                                                 && ! fixture.service.getRequests ("Lesson1b.zip").isEmpty(); }, 20000));
    EXPECT_EQ (lessonBefore, describeTree (lessonFolder ("Lesson1"))) << "in place while its new version comes";

    // A quit.
    content.reset();
    EXPECT_EQ (lessonBefore, describeTree (lessonFolder ("Lesson1")));
    EXPECT_TRUE (lessonFolder ("Master.xml").existsAsFile());
    juce::StringArray keysSeen;
    row = &open (packList (2, "Lesson1b.zip"));
    keysSeen.add ("quit: " + row->getPrimaryButton().getButtonText() + " " + row->getSecondaryButton().getButtonText());

    // The network.
    fixture.service.reply ("Lesson1b.zip", "gone", 404);
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1; }, 20000));
    ASSERT_TRUE (waitForState (*row, 1));
    keysSeen.add ("network: " + row->getPrimaryButton().getButtonText() + " " + row->getSecondaryButton().getButtonText());
    EXPECT_EQ (juce::StringArray ({ "quit: continue remove", "network: continue remove" }), keysSeen);
    EXPECT_EQ (lessonBefore, describeTree (lessonFolder ("Lesson1")));

    row->getSecondaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 0));
    EXPECT_EQ (nothingOfThePack(), fixture.listTree()) << fixture.listTree().joinIntoString (", ");
    EXPECT_FALSE (DownloadRecord (fixture.getRecordFile()).copyTree()->toString().contains ("pendingUpdate"));
}

// An update whose every item has arrived, but whose run was cut short before its swap (by a kill,
// say), misses nothing: its row counts nothing still to come, however the sizes add up once each
// carries the allowance, and CONTINUE swaps it in.
TEST_F (DownloadWindowTest, AnUpdateWaitingOnlyForItsSwapCountsNothingStillToCome)
{
    serveArchives (0);
    auto* row = &open (packList (1, "Lesson1.zip"));
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    content.reset();

    // Version 2: Lesson1 from a new archive, and Lesson2. Listed, the pack is 1.25 MB, 1.3 MB with
    // the allowance; the sizes of its items, each with the allowance, add up to a little less, so
    // the installed row reads the total only when reckoned as the total is.
    ASSERT_GT (fixture.service.replyZip ("Lesson1b.zip", { textEntry ("Lesson1/Index.xml", "version 2") }), 0);
    ASSERT_GT (fixture.service.replyZip ("Lesson2.zip", { textEntry ("Lesson2/Index.xml") }), 0);
    const auto list = packList (2, "Lesson1b.zip",
                                "<installItem name=\"Lesson2\" url=\"" + fixture.service.getRoot()
                                    + "Lesson2.zip\" size=\"1.03\"/>")
                          .replace ("Lesson1b.zip\" size=\"0.3\"", "Lesson1b.zip\" size=\"0.2\"");
    const auto listRoot = juce::parseXML (list);
    ASSERT_NE (nullptr, listRoot);
    const auto* version2 = listRoot->getChildByAttribute ("name", "Demo");
    ASSERT_NE (nullptr, version2);
    {
        DownloadRecord record (fixture.getRecordFile());
        PackUpdate update (record, "Demo", fixture.folders);
        ASSERT_TRUE (update.begin (*version2).wasOk());
        StagingOwner owner (update);
        Downloader downloader (owner, { update.getStagingFolders(), fixture.service.getRoot(), {} });
        downloader.setWorkList (update.makeWorkList (*version2));
        ASSERT_TRUE (runToEnd (downloader));
        ASSERT_TRUE (update.isReadyToSwap (*version2));
    }

    row = &open (list);
    EXPECT_EQ (1, row->getState());
    EXPECT_EQ (juce::String ("1.3 / 1.3 mb (PAUSED)"), row->getBarText());
    EXPECT_NEAR (0.9999, row->getProgress(), 1.0e-9);
    EXPECT_EQ (juce::String ("continue"), row->getPrimaryButton().getButtonText());

    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    EXPECT_TRUE (driver.alertTitles.isEmpty()) << driver.alertTitles.joinIntoString (" | ");
    EXPECT_EQ (juce::String ("version 2"), lessonFolder ("Lesson1").getChildFile ("Index.xml").loadFileAsString());
    EXPECT_TRUE (lessonFolder ("Lesson2").getChildFile ("Index.xml").existsAsFile());
    EXPECT_EQ (juce::String ("1.3 mb (INSTALLED)"), row->getBarText());
    row = &open (list);
    EXPECT_EQ (juce::String ("1.3 mb (INSTALLED)"), row->getBarText()) << "in a window opened later";

    // Removed, then installed whole in one run: the same.
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 0));
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    EXPECT_EQ (juce::String ("1.3 mb (INSTALLED)"), row->getBarText());
}

// The copies a pack makes in a second folder are the record's to take back, in any later run or
// window: a download that copied a lesson where nothing stood, lost another to the network, and was
// refused when continued in a window opened later leaves nothing, and says so. A folder of the
// student's that stood where the copy went is theirs: kept beside under a name that says so, told
// when the run ends, and given its own name back when the pack goes, which the last alert says.
TEST_F (DownloadWindowTest, ARefusedPackTakesBackTheCopiesOfEveryRunAndKeepsTheStudentsFolder)
{
    serveArchives (0);
    const auto copied = fixture.service.getRoot() + "Launch.zip\" size=\"0.01\" copyTo=\"documents";
    const auto list = packList (1, "Missing.zip").replace (fixture.service.getRoot() + "Launch.zip\" size=\"0.01", copied);
    const auto copy = fixture.folders.documents.getChildFile ("Launch");
    const auto keptAs = fixture.folders.documents.getChildFile ("Launch (your own)");

    for (const bool folderStood : { false, true })
    {
        SCOPED_TRACE (folderStood ? "into a folder that stood" : "where nothing stood");
        driver.alertTitles.clear();
        driver.alertMessages.clear();
        if (folderStood)
        {
            ASSERT_TRUE (copy.createDirectory().wasOk() && copy.getChildFile ("Mine.txt").replaceWithText ("mine"));
        }

        // Run 1: the copy is made; Lesson1 is missing twice.
        fixture.service.reply ("Missing.zip", "gone", 404);
        auto* row = &open (list);
        row->getPrimaryButton().triggerClick();
        ASSERT_TRUE (waitForState (*row, 1));
        ASSERT_TRUE (copy.getChildFile ("Index.xml").existsAsFile());

        // Run 2, in a window opened later: CONTINUE, and Lesson1's archive is now encrypted.
        ASSERT_TRUE (fixture.service.replyData ("Missing.zip", encryptedArchive()));
        row = &open (list);
        ASSERT_EQ (1, row->getState());
        row->getPrimaryButton().triggerClick();
        const int alerts = folderStood ? 3 : 2;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == alerts && ! row->isDownloadRunning(); }, 20000));

        juce::StringArray titles { "One or more items in the download didn't make it", "Demo Pack cannot be installed" };
        if (folderStood)
            titles.insert (1, "Your own files are kept beside Demo Pack");
        EXPECT_EQ (titles, driver.alertTitles);
        EXPECT_EQ (folderStood ? juce::String ("Its archive is encrypted.\nThe pack's maker must make it again. Your own "
                                               "files stay.\nYou find them here:\nDocuments/Launch")
                               : juce::String ("Its archive is encrypted.\nThe pack's maker must make it again. Nothing of "
                                               "it was kept."),
                   driver.alertMessages[alerts - 1]);

        auto left = nothingOfThePack();
        if (folderStood)
        {
            EXPECT_EQ (juce::String ("They stood where the pack installs its own.\nYou find them here:\n"
                                     "Documents/Launch (your own)"),
                       driver.alertMessages[1]);
            EXPECT_FALSE (keptAs.exists());
            EXPECT_EQ (juce::String ("mine"), copy.getChildFile ("Mine.txt").loadFileAsString());
            left.addArray ({ "Documents/Launch", "Documents/Launch/Mine.txt" });
            left.sort (false);
        }
        EXPECT_EQ (left, fixture.listTree()) << fixture.listTree().joinIntoString (", ");
    }
}

// REMOVE takes back the copy a pack made in Documents only while it is as the pack made it: a copy
// the student has changed since stays, and the alert says where.
TEST_F (DownloadWindowTest, RemoveKeepsACopyTheStudentChangedAndSaysWhere)
{
    serveArchives (0);
    const auto copied = fixture.service.getRoot() + "Launch.zip\" size=\"0.01\" copyTo=\"documents";
    auto& row = open (packList (1, "Lesson1.zip").replace (fixture.service.getRoot() + "Launch.zip\" size=\"0.01", copied));
    row.getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (row, 2));
    const auto notes = fixture.folders.documents.getChildFile ("Launch/Index.xml");
    ASSERT_TRUE (notes.existsAsFile());
    ASSERT_TRUE (notes.replaceWithText ("my own notes on the launch lesson"));

    pictureNextAlert ("download_removed_changed_copy_alert");
    row.getPrimaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1; }, 20000));
    EXPECT_EQ (0, row.getState());
    EXPECT_EQ (juce::StringArray ({ "Demo Pack is removed" }), driver.alertTitles);
    EXPECT_EQ (juce::String ("Your own files and changes stay.\nYou find them here:\nDocuments/Launch"), driver.alertMessages[0]);
    EXPECT_EQ (juce::String ("my own notes on the launch lesson"), notes.loadFileAsString());
    EXPECT_FALSE (lessonFolder ("Launch").exists());
}

// What of an installed item the student threw away is no reason to forget the rest: the pack's
// preset folder in Documents thrown away, its copy in the preset chooser's folder stays the pack's;
// a lesson emptied of the pack's files but for a folder, with a note of the student's in it, keeps
// the pack's folder. The window keeps each recorded, REMOVE takes what is left of it and nothing of
// the student's, and a later UPDATE calls none of the pack's files or folders the student's.
TEST_F (DownloadWindowTest, WhatIsLeftOfAnItemTheStudentThrewPartOfAwayStaysThePacksToRemoveOrUpdate)
{
    const auto root = fixture.service.getRoot();
    fixture.service.replyZip ("Bass1.zip", { textEntry ("Bass Patches/Sub.syn", "sub"), textEntry ("Bass Patches/Deep/Pad.syn", "pad") });
    fixture.service.replyZip ("Bass2.zip", { textEntry ("Bass Patches/Sub.syn", "sub 2"), textEntry ("Bass Patches/Deep/Pad.syn", "pad 2") });
    fixture.service.replyZip ("Lesson1.zip", { textEntry ("Lesson1/Index.xml", "<v1/>"), textEntry ("Lesson1/Slides/1.png", "slide") });
    fixture.service.replyZip ("Lesson1b.zip", { textEntry ("Lesson1/Index.xml", "<v2/>") });
    ASSERT_TRUE (fixture.folders.documents.getChildFile ("Vornix/My notes.txt").create().wasOk());
    ASSERT_TRUE (fixture.folders.presets.getChildFile ("Mine.syn").replaceWithText ("my preset"));
    const auto presetFolder = fixture.folders.documents.getChildFile ("Vornix/Bass Patches");
    const auto lesson = lessonFolder ("Lesson1");

    struct Case
    {
        const char* what;
        /** The pack's one group, its item's archive "#", and that archive at versions 1 and 2. */
        juce::String group, archive1, archive2;
        std::function<void()> throwAway;
        /** The tree after REMOVE, but for what every case leaves (nothingOfThePack, the student's own). */
        juce::StringArray leftByRemove;
        /** What REMOVE says of the student's files, and what UPDATE keeps beside; empty for nothing. */
        juce::String removeTells, updateKeeps;
        /** A file the update writes, and where its copy goes; the tree after it holds no "(your own)"
            but `updateKeeps`. */
        juce::File updated;
    };
    const Case cases[] = {
        { "the pack's preset folder in Documents thrown away, its copy kept",
          "<installGroup dir=\"documents\" path=\"Vornix\"><installItem name=\"Bass Patches\" url=\"" + root
              + "#\" size=\"0.01\" copyTo=\"globalPresets\"/></installGroup>",
          "Bass1.zip", "Bass2.zip",
          [&] { ASSERT_TRUE (presetFolder.deleteRecursively()); }, {}, {}, {},
          fixture.folders.presets.getChildFile ("Bass Patches/Deep/Pad.syn") },
        { "a lesson emptied of the pack's files, a note of the student's in it",
          "<installGroup dir=\"library\" path=\"Challenges/Demo\"><installItem name=\"Lesson1\" url=\"" + root
              + "#\" size=\"0.01\"/></installGroup>",
          "Lesson1.zip", "Lesson1b.zip",
          [&] {
              ASSERT_TRUE (lesson.getChildFile ("Index.xml").deleteFile() && lesson.getChildFile ("Slides/1.png").deleteFile());
              ASSERT_TRUE (lesson.getChildFile ("My notes.txt").replaceWithText ("the filter opens here"));
          },
          { "Resources/Challenges/Demo", "Resources/Challenges/Demo/Lesson1", "Resources/Challenges/Demo/Lesson1/My notes.txt" },
          "Your own files and changes stay.\nYou find them here:\n" + describePlaceAsFound (lesson, fixture.folders),
          "They stood where the pack installs its own.\nYou find them here:\n"
              + describePlaceAsFound (lesson.getSiblingFile ("Lesson1 (your own)"), fixture.folders),
          lesson.getChildFile ("Index.xml") },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        auto versionList = [&] (int version) {
            return "<download><item name=\"Demo\" displayName=\"Demo Pack\" version=\"" + juce::String (version)
                   + "\" description=\"d\">" + testCase.group.replace ("#", version == 1 ? testCase.archive1 : testCase.archive2)
                   + "</item></download>";
        };
        auto downloadAndThrowAway = [&] {
            auto* row = &open (versionList (1));
            row->getPrimaryButton().triggerClick();
            ASSERT_TRUE (waitForState (*row, 2));
            testCase.throwAway();
        };

        // REMOVE, in a window opened after the student threw part of it away.
        driver.alertTitles.clear();
        driver.alertMessages.clear();
        ASSERT_NO_FATAL_FAILURE (downloadAndThrowAway());
        auto* row = &open (versionList (1));
        EXPECT_EQ (2, row->getState()) << "what is left of it stays recorded";
        if (row->getState() != 0) // a row with nothing recorded offers no REMOVE
        {
            row->getPrimaryButton().triggerClick();
            ASSERT_TRUE (waitForState (*row, 0));
        }
        pumpMessagesFor (200);
        auto left = nothingOfThePack();
        left.addArray ({ "Documents/Vornix", "Documents/Vornix/My notes.txt", "Presets/Mine.syn" });
        left.addArray (testCase.leftByRemove);
        left.removeString ("Resources/Challenges");
        if (! testCase.leftByRemove.isEmpty())
            left.add ("Resources/Challenges");
        left.sort (false);
        EXPECT_EQ (left, fixture.listTree()) << fixture.listTree().joinIntoString ("\n");
        EXPECT_FALSE (DownloadRecord (fixture.getRecordFile()).hasItem ("Demo"));
        EXPECT_EQ (testCase.removeTells.isEmpty() ? juce::StringArray() : juce::StringArray ({ "Demo Pack is removed" }),
                   driver.alertTitles);
        EXPECT_EQ (testCase.removeTells.isEmpty() ? juce::StringArray() : juce::StringArray ({ testCase.removeTells }),
                   driver.alertMessages);
        lesson.deleteRecursively();

        // A later UPDATE, in a window opened after the student threw part of it away.
        driver.alertTitles.clear();
        driver.alertMessages.clear();
        ASSERT_NO_FATAL_FAILURE (downloadAndThrowAway());
        row = &open (versionList (2));
        EXPECT_EQ (3, row->getState());
        // UPDATE, or DOWNLOAD where the row had forgotten the pack.
        (row->getState() == 3 ? row->getSecondaryButton() : row->getPrimaryButton()).triggerClick();
        ASSERT_TRUE (waitForState (*row, 2));
        pumpMessagesFor (200);
        EXPECT_EQ (testCase.updateKeeps.isEmpty() ? juce::StringArray()
                                                  : juce::StringArray ({ "Your own files are kept beside Demo Pack" }),
                   driver.alertTitles);
        EXPECT_EQ (testCase.updateKeeps.isEmpty() ? juce::StringArray() : juce::StringArray ({ testCase.updateKeeps }),
                   driver.alertMessages);
        EXPECT_TRUE (testCase.updated.loadFileAsString().contains ("2")) << testCase.updated.getFullPathName();
        juce::StringArray keptBeside;
        for (const auto& path : fixture.listTree())
            if (path.contains ("(your own)"))
                keptBeside.add (path);
        EXPECT_EQ (testCase.updateKeeps.isEmpty() ? juce::StringArray()
                                                  : juce::StringArray ({ "Resources/Challenges/Demo/Lesson1 (your own)",
                                                                         "Resources/Challenges/Demo/Lesson1 (your own)/My notes.txt" }),
                   keptBeside) << "nothing of the pack's is kept as the student's";

        // The next case starts with nothing of the pack.
        row->getPrimaryButton().triggerClick();
        ASSERT_TRUE (waitForState (*row, 0));
        content.reset();
        for (const auto& path : { "Documents/Vornix/Bass Patches", "Resources/Challenges/Demo" })
            fixture.root.getChildFile (path).deleteRecursively();
    }
}

// A folder of the student's that stands where a pack's preset folder goes is theirs, whichever key
// names it: the window does not take it for the pack's, the download keeps it beside and says so,
// and REMOVE takes only what the pack wrote, leaving a preset the student saved in the pack's folder
// under the folder's name, and saying where both folders of theirs are: the name of the one kept
// beside at the download is taken by then.
TEST_F (DownloadWindowTest, TheStudentsFilesWherePresetsGoAreNeverThePacks)
{
    fixture.service.replyZip ("Bass.zip", { textEntry ("Bass Patches/Sub.syn", "sub"), textEntry ("Bass Patches/Deep/Pad.syn", "pad") });
    fixture.service.replyZip ("Launch.zip", { textEntry ("Launch/Index.xml") });
    struct Where
    {
        const char* dir;
        const char* path;
        const char* asFound;
    };
    for (const auto& where : { Where { "globalPresets", "", "Presets/Bass Patches" },
                               Where { "library", "Presets", "Presets/Bass Patches" },
                               Where { "documents", "Vornix", "Documents/Vornix/Bass Patches" } })
    {
        SCOPED_TRACE (juce::String (where.dir) + " / " + where.path);
        driver.alertTitles.clear();
        driver.alertMessages.clear();
        // The program keeps its preset folder inside its own, as "library" + "Presets" reaches it.
        environment.folders.presets = fixture.folders.library.getChildFile ("Presets");
        const auto place = environment.folders.locateItem (where.dir, where.path, {}, "Bass Patches");
        ASSERT_TRUE (place.getChildFile ("Mi Sub.syn").create().wasOk());
        const auto list = "<download><item name=\"LowEnd\" displayName=\"Low End 101\" version=\"1\" description=\"d\">"
                          "<installGroup dir=\"library\" path=\"Challenges/LowEnd\"><installItem name=\"Launch\" url=\""
                          + fixture.service.getRoot() + "Launch.zip\" size=\"0.01\"/></installGroup>"
                          "<installGroup dir=\"" + where.dir + "\" path=\"" + where.path + "\"><installItem name=\"Bass Patches\" url=\""
                          + fixture.service.getRoot() + "Bass.zip\" size=\"1.15\"/></installGroup></item></download>";

        auto* row = &open (list);
        EXPECT_EQ (0, row->getState());
        EXPECT_EQ (juce::String ("1.2 mb"), row->getBarText());
        row->getPrimaryButton().triggerClick();
        ASSERT_TRUE (waitForState (*row, 2));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1; }, 20000));
        EXPECT_EQ (juce::String ("Your own files are kept beside Low End 101"), driver.alertTitles[0]);
        EXPECT_EQ ("They stood where the pack installs its own.\nYou find them here:\n" + juce::String (where.asFound)
                       + " (your own)",
                   driver.alertMessages[0]);
        const auto keptAs = place.getSiblingFile ("Bass Patches (your own)");
        EXPECT_TRUE (keptAs.getChildFile ("Mi Sub.syn").existsAsFile());
        EXPECT_EQ (juce::String ("sub"), place.getChildFile ("Sub.syn").loadFileAsString());

        // The student saves a preset of their own in the pack's folder; a later window, REMOVE.
        ASSERT_TRUE (place.getChildFile ("Mi Lead.syn").replaceWithText ("my lead"));
        row = &open (list);
        ASSERT_EQ (2, row->getState());
        row->getPrimaryButton().triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 2 && row->getState() == 0; }, 20000));
        EXPECT_EQ (juce::String ("Low End 101 is removed"), driver.alertTitles[1]);
        EXPECT_EQ ("Your own files and changes stay.\nYou find them here:\n" + juce::String (where.asFound) + "\n"
                       + juce::String (where.asFound) + " (your own)",
                   driver.alertMessages[1]);
        EXPECT_EQ (1, place.getNumberOfChildFiles (juce::File::findFilesAndDirectories));
        EXPECT_EQ (juce::String ("my lead"), place.getChildFile ("Mi Lead.syn").loadFileAsString());
        EXPECT_TRUE (keptAs.getChildFile ("Mi Sub.syn").existsAsFile());
        EXPECT_FALSE (fixture.folders.library.getChildFile ("Challenges/LowEnd").exists());

        content.reset();
        ASSERT_TRUE (place.deleteRecursively() && keptAs.deleteRecursively());
    }
}

// UPDATE through the window: what the student put into a pack's preset folder, or changed there,
// is kept beside the new version in a folder that says it is theirs, and the alert names it; the
// files the pack wrote and nobody changed give way to the new version's.
TEST_F (DownloadWindowTest, AnUpdateKeepsTheStudentsPresetsFromInsideThePacksFolderBeside)
{
    fixture.service.replyZip ("Bass.zip", { textEntry ("Bass Patches/Sub.syn", "sub"), textEntry ("Bass Patches/Pad.syn", "pad") });
    fixture.service.replyZip ("Bass2.zip", { textEntry ("Bass Patches/Sub.syn", "sub 2"), textEntry ("Bass Patches/Pad.syn", "pad 2") });
    auto list = [this] (int version, const juce::String& archive) {
        return "<download><item name=\"LowEnd\" displayName=\"Low End 101\" version=\"" + juce::String (version)
               + "\" description=\"d\"><installGroup dir=\"globalPresets\" path=\"Low End\"><installItem name=\"Bass Patches\" url=\""
               + fixture.service.getRoot() + archive + "\" size=\"0.01\"/></installGroup></item></download>";
    };
    const auto place = fixture.folders.presets.getChildFile ("Low End/Bass Patches");

    auto* row = &open (list (1, "Bass.zip"));
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    ASSERT_TRUE (place.getChildFile ("Mi Sub.syn").replaceWithText ("my sub"));
    ASSERT_TRUE (place.getChildFile ("Pad.syn").replaceWithText ("my pad"));

    row = &open (list (2, "Bass2.zip"));
    ASSERT_EQ (3, row->getState());
    row->getSecondaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1 && ! row->isDownloadRunning(); }, 20000));
    EXPECT_TRUE (waitForState (*row, 2));
    EXPECT_EQ (juce::String ("Your own files are kept beside Low End 101"), driver.alertTitles[0]);
    EXPECT_EQ (juce::String ("They stood where the pack installs its own.\nYou find them here:\n"
                             "Presets/Low End/Bass Patches (your own)"),
               driver.alertMessages[0]);

    const auto keptAs = place.getSiblingFile ("Bass Patches (your own)");
    EXPECT_EQ (juce::StringArray ("Mi Sub.syn = " + juce::String::toHexString ("my sub", 6, 0),
                                 "Pad.syn = " + juce::String::toHexString ("my pad", 6, 0)),
               describeTree (keptAs));
    EXPECT_EQ (juce::StringArray ("Pad.syn = " + juce::String::toHexString ("pad 2", 5, 0),
                                 "Sub.syn = " + juce::String::toHexString ("sub 2", 5, 0)),
               describeTree (place));
}

TEST_F (DownloadWindowTest, AutoStartStartsTheNamedPackAndAnUnsafePackGetsNoRow)
{
    serveArchives (0);
    const auto unsafe = "<item name=\"Evil\"><installGroup dir=\"library\" path=\"../..\"/></item>";
    auto& row = open (packList (1, "Lesson1.zip").replace ("</download>", unsafe + juce::String ("</download>")), true, "Demo");
    EXPECT_EQ (1, content->getList().getNumRows());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return row.isDownloadRunning(); }));
    ASSERT_TRUE (waitForState (row, 2));
    EXPECT_TRUE (lessonFolder ("Lesson1/Index.xml").existsAsFile());
}

// In the Spanish interface the window's keys carry Spanish words, before a download (DOWNLOAD,
// CLOSE) and after it (REMOVE), and the bar reads in Spanish units.
TEST_F (DownloadWindowTest, TheSpanishWindowShowsSpanishKeysBeforeAndAfterADownload)
{
    installInterfaceLanguage ("es_ES.UTF-8");
    serveArchives (0);
    auto& row = open (packList (1, "Lesson1.zip"));
    int checked = 0;
    EXPECT_EQ (findEnglishWordedPictures (*content, checked), juce::StringArray());
    EXPECT_GE (checked, 2) << "download and close";
    EXPECT_TRUE (row.getBarText().endsWith (" MB")) << row.getBarText();
    saveScreenshot (*content, "es_download_window_not_installed");

    row.getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (row, 2));
    checked = 0;
    EXPECT_EQ (findEnglishWordedPictures (*content, checked), juce::StringArray());
    EXPECT_GE (checked, 2) << "remove and close";
    EXPECT_TRUE (row.getBarText().endsWith ("MB (INSTALADO)")) << row.getBarText();
    saveScreenshot (*content, "es_download_window_installed");

    // A newer version: the label says it whole, in one line drawn at its font's width.
    auto& updatable = open (packList (2, "Lesson1.zip"));
    auto* label = dynamic_cast<juce::Label*> (findChildNamed (updatable, "secondaryLabel"));
    ASSERT_NE (nullptr, label);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("Actualizaci\xc3\xb3n disponible")), label->getText());
    const auto laidOut = ControlTestSupport::layOutAsLabelDraws (*label);
    EXPECT_EQ (1, laidOut.lines.size());
    EXPECT_FALSE (laidOut.squeezed);
    pumpMessagesFor (300); // the bar takes its value on its own timer
    saveScreenshot (*content, "es_download_window_update_available");
    installInterfaceLanguage ("C");
}

// The close key shows whole inside the window's lower right corner with a margin of background
// between its face and the window's right and bottom edges.
TEST_F (DownloadWindowTest, TheCloseKeyKeepsAMarginFromTheWindowsEdges)
{
    constexpr int kMinimumMargin = 8;
    open (packList (1, "Lesson1.zip"));
    auto& close = content->getCloseButton();
    const auto key = close.createComponentSnapshot (close.getLocalBounds());

    juce::Rectangle<int> face;
    for (int y = 0; y < key.getHeight(); ++y)
        for (int x = 0; x < key.getWidth(); ++x)
            if (key.getPixelAt (x, y).getAlpha() >= 128)
                face = face.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : face.getUnion ({x, y, 1, 1});
    ASSERT_FALSE (face.isEmpty());

    const auto inWindow = face + close.getPosition();
    EXPECT_GE (content->getWidth() - inWindow.getRight(), kMinimumMargin) << inWindow.toString();
    EXPECT_GE (content->getHeight() - inWindow.getBottom(), kMinimumMargin) << inWindow.toString();
}

// A start that had to undo an update a kill cut short says so in the pack's row at the next
// download window, until UPDATE is tried again.
TEST_F (DownloadWindowTest, ARowSaysThatAStartUndidItsUpdateUntilUpdateIsTried)
{
    serveArchives (0);
    auto* row = &open (packList (1, "Lesson1.zip"));
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    content.reset();

    // The program was killed while it undid an update; then it starts again.
    {
        DownloadRecord record (fixture.getRecordFile());
        ASSERT_TRUE (record.update ([] (juce::XmlElement& root) {
            auto* update = root.createNewChildElement ("pendingUpdate");
            update->setAttribute ("pack", "Demo");
            update->setAttribute ("toVersion", 2);
            update->setAttribute ("phase", "undoing");
            return true;
        }));
        PackUpdate::finishInterruptedUpdates (record, fixture.folders);
    }

    fixture.service.replyZip ("Lesson1b.zip", { textEntry ("Lesson1/Index.xml", "<v2/>") });
    row = &open (packList (2, "Lesson1b.zip"));
    EXPECT_EQ (3, row->getState());
    EXPECT_EQ (juce::String ("Update Undone, Try Again"), row->getSecondaryLabelText());

    row->getSecondaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 2));
    EXPECT_EQ (juce::String ("<v2/>"), lessonFolder ("Lesson1/Index.xml").loadFileAsString());
    EXPECT_FALSE (DownloadRecord (fixture.getRecordFile()).copyTree()->toString().contains ("updateUndoneAtStart"));
}

// Five of six items in, the sixth (less than a tenth of a megabyte) lost to the network: the partly
// installed row counts out of the size the window showed for the pack before, in this window and in
// one opened later; what is still to come is what is missing.
TEST_F (DownloadWindowTest, APartlyInstalledRowCountsOutOfThePacksSizeAsTheWindowShowedIt)
{
    serveArchives (0);
    ASSERT_GT (fixture.service.replyZip ("Lesson2.zip", { textEntry ("Lesson2/Index.xml") }), 0);
    ASSERT_GT (fixture.service.replyZip ("Lesson3.zip", { textEntry ("Lesson3/Index.xml") }), 0);
    fixture.service.reply ("Missing.zip", "gone", 404);
    auto item = [this] (const char* name, const char* archive, const char* size) {
        return "<installItem name=\"" + juce::String (name) + "\" url=\"" + fixture.service.getRoot() + archive
               + "\" size=\"" + size + "\"/>";
    };
    // 1.16 MB arrives (1.2 with the allowance), of 1.17 MB (1.2 too).
    const auto list = packList (1, "Lesson1.zip",
                                item ("Lesson2", "Lesson2.zip", "0.42") + item ("Lesson3", "Lesson3.zip", "0.42")
                                    + item ("Lesson4", "Missing.zip", "0.01"));

    auto* row = &open (list);
    EXPECT_EQ (juce::String ("1.2 mb"), row->getBarText());
    row->getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (*row, 1));
    EXPECT_EQ (juce::StringArray ({ "One or more items in the download didn't make it" }), driver.alertTitles);
    EXPECT_EQ (juce::String ("1.2 / 1.2 mb (PAUSED)"), row->getBarText());
    EXPECT_EQ (juce::String ("continue"), row->getPrimaryButton().getButtonText());
    saveScreenshot (*content, "download_window_five_of_six");

    row = &open (list);
    EXPECT_EQ (juce::String ("1.2 / 1.2 mb (PAUSED)"), row->getBarText()) << "in a window opened later";
}

// What stands where the removal's area goes (a plain file of the update folder's name, as a kill or
// another program may leave) is cleared as a start clears it: REMOVE takes the pack at the first
// press, and has nothing of the student's to tell of.
TEST_F (DownloadWindowTest, APlainFileWhereTheRemovalsAreaGoesIsClearedAndThePackRemoved)
{
    serveArchives (0);
    auto& row = open (packList (1, "Lesson1.zip"));
    row.getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (row, 2));
    const auto inTheWay = fixture.folders.library.getChildFile (".vornix-update");
    ASSERT_TRUE (inTheWay.replaceWithText ("in the way"));

    row.getPrimaryButton().triggerClick();
    ASSERT_TRUE (waitForState (row, 0));
    EXPECT_FALSE (lessonFolder ("Lesson1").exists());
    EXPECT_FALSE (inTheWay.exists());
    EXPECT_EQ (juce::String(), describeRecordItem());
    pumpMessagesFor (200);
    EXPECT_TRUE (driver.alertTitles.isEmpty()) << driver.alertTitles.joinIntoString (" | ");
}

// A REMOVE that cannot be made as a whole says what is true, and the row shows what the record
// holds. A record that cannot take the journal, or a move that cannot be made for any item (here a
// plain file inside the removal's own area): nothing was removed, and the row stays INSTALLED. A
// commit the record cannot take after every move: the next start finishes removing it, and the row
// shows it being removed; REMOVE ends it at once, should the record take it by then. Either way the
// pack goes at the next REMOVE, in a window opened later too, and the student is told nothing more.
TEST_F (DownloadWindowTest, ARemoveThatCannotBeMadeWholeSaysWhatIsTrue)
{
    using Fault = std::unique_ptr<ScopedUnwritableFolder>;
    struct Case
    {
        const char* fault;
        /** The step at which it comes; before REMOVE when empty. */
        const char* step;
        juce::String title, message, barAfter;
        int stateAfter;
        const char* screenshot;
    };
    const Case cases[] = {
        { "the record cannot take the journal", "", "Demo Pack is not removed",
          "Vornix cannot write its download record.\nNothing of it was removed.", "0.3 mb (INSTALLED)", 2,
          "download_remove_took_nothing" },
        { "a plain file in the removal's area", "removal journalled", "Demo Pack is not removed",
          "Vornix cannot move Master.xml.\nNothing of it was removed.", "0.3 mb (INSTALLED)", 2,
          "download_remove_move_refused" },
        { "the record cannot take the commit", "moves made", "Removing Demo Pack is not finished",
          "Vornix cannot write its download record.\nVornix finishes removing it when it starts next.",
          "REMOVED AT NEXT START", 2, "download_remove_left_for_next_start" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fault);
        // The record in a folder of its own below a home, so that folder alone can fail.
        ScopedTemporaryHome home;
        const auto recordFolder = home.getFolder().getChildFile ("Record");
        ASSERT_TRUE (recordFolder.createDirectory().wasOk());
        environment.recordFile = recordFolder.getChildFile (DownloadRecord::kFileName);
        driver.alertTitles.clear();
        driver.alertMessages.clear();

        serveArchives (0);
        auto* row = &open (packList (1, "Lesson1.zip"));
        row->getPrimaryButton().triggerClick();
        ASSERT_TRUE (waitForState (*row, 2));

        Fault fault;
        auto faultNow = [&] {
            if (juce::String (c.fault).contains ("record"))
            {
                fault = std::make_unique<ScopedUnwritableFolder> (recordFolder);
                return;
            }
            const auto tree = DownloadRecord (environment.recordFile).copyTree();
            const auto id = packUpdateRecord::readAreaId (packUpdateRecord::findRemoval (*tree, "Demo"));
            LowEndPack::write (getUpdateFolder (fixture.folders.library).getChildFile ("Demo").getChildFile (id)
                                   .getChildFile ("removed/Challenges"), "in the way");
        };
        if (juce::String (c.step).isEmpty())
            faultNow();
        else
            row->setStepObserver ([&] (const juce::String& step) {
                if (step == c.step)
                    faultNow();
            });

        pictureNextAlert (c.screenshot + juce::String ("_alert"));
        row->getPrimaryButton().triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1; }, 20000));
        EXPECT_EQ (juce::StringArray (c.title), driver.alertTitles);
        EXPECT_EQ (c.message, driver.alertMessages[0]);
        ASSERT_TRUE (waitForState (*row, c.stateAfter));
        EXPECT_EQ (c.barAfter, row->getBarText());
        EXPECT_EQ (juce::String ("remove"), row->getPrimaryButton().getButtonText());
        saveScreenshot (*content, c.screenshot + juce::String ("_row"));
        row->setStepObserver ({});
        fault.reset();

        // The row reads the same in a window opened later; REMOVE then takes the pack.
        row = &open (packList (1, "Lesson1.zip"));
        EXPECT_EQ (c.barAfter, row->getBarText());
        row->getPrimaryButton().triggerClick();
        ASSERT_TRUE (waitForState (*row, 0));
        EXPECT_FALSE (lessonFolder ("Lesson1").exists());
        EXPECT_FALSE (lessonFolder ("Launch").exists());
        EXPECT_FALSE (DownloadRecord (environment.recordFile).hasItem ("Demo"));
        pumpMessagesFor (200);
        EXPECT_EQ (1, driver.alertTitles.size()) << driver.alertTitles.joinIntoString (" | ");
        content.reset();
    }
}

// Names that are no UTF-8 in a lesson the window installed: reopening the window finds the pack's
// files beside them (the row stays installed), and REMOVE leaves the lesson that holds them where
// it is, whole, saying where; each keeps its bytes and what it holds.
TEST_F (DownloadWindowTest, ALessonHoldingNamesThatAreNoUtf8StaysWholeThroughTheWindowAndRemove)
{
    serveArchives (0);
    {
        auto& row = open (packList (1, "Lesson1.zip"));
        row.getPrimaryButton().triggerClick();
        ASSERT_TRUE (waitForState (row, 2));
    }
    const DiskPath lesson (lessonFolder ("Lesson1"));
    for (const auto& name : getForeignNames())
        ASSERT_TRUE (makeFileNamed (lesson, name.bytes, name.what)) << name.what;

    auto& row = open (packList (1, "Lesson1.zip"));
    EXPECT_EQ (2, row.getState()) << "the pack's files are there beside the student's";
    row.getPrimaryButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.alertTitles.size() == 1; }, 20000));
    EXPECT_EQ (0, row.getState());
    EXPECT_EQ (juce::StringArray ({ "Demo Pack is removed" }), driver.alertTitles);
    EXPECT_TRUE (driver.alertMessages[0].contains ("Lesson1")) << driver.alertMessages[0];
    for (const auto& name : getForeignNames())
        EXPECT_EQ (readFileAt (lesson.getChild (name.bytes)), std::string (name.what)) << name.what;
}
