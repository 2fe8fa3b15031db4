#include "controls/MyAlertComponent.h"
#include "controls/MyAlertWindow.h"
#include "gui/ScreenKind.h"
#include "lessons/LessonComponent.h"
#include "media/HelpVideoWindow.h"
#include "online/DownloadWindow.h"
#include "online/OnlineTestSupport.h"
#include "online/packs/PackUpdateTestSupport.h"
#include "platform/PlatformFolders.h"
#include "platform/XmlReader.h"
#include "shared/ResourcePaths.h"
#include "shared/ServiceAddresses.h"
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"
#include "shell/ShellTestSupport.h"
#include "support/LowEndPack.h"
#include "support/ProgramResources.h"
#include "synthpanel/LessonPackBox.h"
#include "users/UserProfile.h"

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const char* kMaster = "<master name=\"Demo\" minimumVornixVersion=\"16600\"><level id=\"1\">"
                      "<lesson name=\"Demo One\" path=\"01 Demo\" id=\"500\" type=\"challenge\" ul=\"true\" "
                      "finished=\"false\" trueLessonPack=\"Demo\"/></level></master>";

/** Plays the user at the real download window: downloads (or updates) the first pack, answers
    whatever alert comes, and closes once the download has ended; or, with `quitWhileDownloading`,
    ends the window's modal loop as a quit request does. */
class DownloadWindowUser : private juce::Timer
{
public:
    enum Action
    {
        download,
        update,
        quitWhileDownloading
    };

    explicit DownloadWindowUser (Action actionToTake = download) : action (actionToTake) { startTimer (20); }
    ~DownloadWindowUser() override { stopTimer(); }

    juce::StringArray seenBarTexts;
    bool closed = false;
    juce::uint32 quitAsked = 0;
    juce::StringArray alertTitles, alertMessages;
    /** When quitting: whether the transfer to be cut short has reached the service. The bar's
        counts come up before that (with the pack's first, small archive). */
    std::function<bool()> transferUnderWay = [] { return true; };

private:
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        if (auto* alert = dynamic_cast<MyAlertWindow*> (modal))
        {
            // A click is delivered later, so on a busy machine the alert may still be up at the
            // next tick: it is noted once, and clicked until it has gone.
            if (alert != lastAlert.getComponent())
            {
                alertTitles.add (alert->getAlertComponent()->titleLabel->getText());
                alertMessages.add (alert->getAlertComponent()->messageLabel->getText());
                lastAlert = alert;
            }
            alert->getAlertComponent()->yesButton->triggerClick();
            return;
        }

        auto* window = dynamic_cast<DownloadWindow*> (modal);
        if (window == nullptr)
            return;

        auto* row = window->getDownloadComponent()->getList().getRow (0);
        seenBarTexts.addIfNotAlreadyThere (row->getBarText());
        // A short run may start and end (with its alert) between two ticks: its alert or the row's
        // new state shows that it ran.
        sawDownloadRunning = sawDownloadRunning || row->isDownloadRunning() || ! alertTitles.isEmpty()
                             || (started && row->getState() != stateAtStart);
        if (! started)
        {
            started = true;
            stateAtStart = row->getState();
            saveScreenshot (*window, "download_window_in_shell");
            (action == update ? row->getSecondaryButton() : row->getPrimaryButton()).triggerClick();
        }
        else if (action == quitWhileDownloading && row->getBarText().contains (" / ") && transferUnderWay() && ! closed)
        {
            closed = true;
            quitAsked = juce::Time::getMillisecondCounter();
            window->exitModalState (0);
        }
        else if (action != quitWhileDownloading && sawDownloadRunning && ! row->isDownloadRunning() && ! closed)
        {
            closed = true;
            window->getDownloadComponent()->getCloseButton().triggerClick();
        }
    }

    bool started = false;
    bool sawDownloadRunning = false;
    int stateAtStart = 0;
    Action action;
    juce::Component::SafePointer<juce::Component> lastAlert;
};

/** Has the shell open the real download window from its menu, where `action` is played. */
std::unique_ptr<DownloadWindowUser> openDownloadWindowFromTheMenu (ShellFixture& shell, DownloadWindowUser::Action action)
{
    std::unique_ptr<DownloadWindowUser> user;
    shell.script->onDownloadWindow = [&user, action] (const juce::String& list, bool autoStart, const juce::String&) {
        user = std::make_unique<DownloadWindowUser> (action);
        DownloadWindow window (list, autoStart, {}, nullptr);
        return window.getPendingLessonPackName();
    };
    const auto windowsBefore = shell.script->downloadWindows;
    shell.top().handleCommand (MainWindow::downloadPacksCommand);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shell.script->downloadWindows > windowsBefore; }, 30000));
    EXPECT_TRUE (user != nullptr && user->closed);
    shell.script->onDownloadWindow = nullptr;
    return user;
}

/** Points the settings the shell starts with at the local service. */
void pointSettingsAt (const LocalWebService& service, const juce::File& settingsFile)
{
    auto settings = juce::parseXML (settingsFile);
    ASSERT_NE (nullptr, settings);
    settings->setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
    ASSERT_TRUE (settings->writeTo (settingsFile));
}

class LessonPackDownloadShellOnJack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (LocalWebService::isAvailable());
        const auto userFile = shell.writeUserFile ("Ada");
        shell.writeSettings (userFile, true);
        ASSERT_NO_FATAL_FAILURE (pointSettingsAt (service, shell.getSettingsFile()));

        shell.start();
        ASSERT_TRUE (shell.waitForHome());

        // Packs install into a resources folder of this test's own.
        savedResourcesPath = gResourcesPath;
        resources = shell.home.getFolder().getChildFile ("Resources");
        resources.getChildFile ("Challenges").createDirectory();
        gResourcesPath = resources.getFullPathName() + gPathSeparator;
    }

    void TearDown() override
    {
        shell.window.reset();
        gResourcesPath = savedResourcesPath;
    }

    juce::String packList (const juce::String& launchSize = "0.01") const
    {
        const auto root = service.getRoot();
        return "<download><item name=\"Demo\" displayName=\"Demo Pack\" version=\"1\" description=\"A pack.\">"
               "<installGroup dir=\"library\" path=\"Challenges/Demo\">"
               "<installItem name=\"Master\" fileExtension=\"xml\" url=\"" + root + "Master.zip\" size=\"0.01\"/>"
               "<installItem name=\"Launch\" url=\"" + root + "Launch.zip\" size=\"" + launchSize + "\"/>"
               "</installGroup></item></download>";
    }

    ShellFixture shell;
    LocalWebService service;
    juce::File resources;
    juce::String savedResourcesPath;
};
} // namespace

TEST_F (LessonPackDownloadShellOnJack, TheMenuCommandDownloadsAPackAndTheShellSwitchesToIt)
{
    service.reply ("scripts/app/infoRetriever.php", packList());
    service.replyZip ("Master.zip", { textEntry ("Master.xml", kMaster) });
    service.replyZip ("Launch.zip", { textEntry ("Launch/Index.xml") });

    std::unique_ptr<DownloadWindowUser> user;
    shell.script->onDownloadWindow = [&] (const juce::String& list, bool autoStart, const juce::String&) {
        EXPECT_FALSE (autoStart);
        EXPECT_TRUE (list.contains ("Demo Pack"));
        user = std::make_unique<DownloadWindowUser>();
        DownloadWindow window (list, autoStart, {}, nullptr);
        return window.getPendingLessonPackName();
    };

    auto& top = shell.top();
    top.handleCommand (MainWindow::downloadPacksCommand);
    EXPECT_EQ (juce::String ("Connecting"), top.getStatusLabel().getText());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.script->downloadWindows == 1; }, 30000));

    ASSERT_NE (nullptr, user);
    EXPECT_TRUE (user->closed);
    EXPECT_TRUE (user->alertTitles.isEmpty()) << user->alertTitles.joinIntoString (", ");
    EXPECT_TRUE (resources.getChildFile ("Challenges/Demo/Launch/Index.xml").existsAsFile());
    EXPECT_TRUE (top.getLessonPackBox()->getPackNames().contains ("Demo"));
    EXPECT_EQ (juce::String ("Demo"), top.getUserProfile().getCurrentLessonPack());
    EXPECT_TRUE (top.getPendingLessonPackName().isEmpty());

    // One request at start-up (the new-pack check), one from the menu command.
    const auto requests = service.getRequests ("scripts/app/infoRetriever.php");
    ASSERT_EQ (2, requests.size());
    for (const auto& request : requests)
    {
        EXPECT_EQ (juce::String ("POST"), request.method);
        EXPECT_EQ (juce::String ("downloadAll"), request.getFormFields()["filePrefix"]);
        EXPECT_EQ (juce::String ("english"), request.getFormFields()["language"]);
    }
    // The pack's home screen may report its missing help video; no download problem was reported.
    shell.script->alertTitles.removeString ("Video is missing");
    EXPECT_TRUE (shell.script->alertTitles.isEmpty()) << shell.script->alertTitles.joinIntoString (", ");
}

TEST_F (LessonPackDownloadShellOnJack, AReplyThatIsNoPackListOpensNoWindowAndStartUpAnnouncesANewPack)
{
    service.reply ("scripts/app/infoRetriever.php", "<html><body>Maintenance</body>", 200);
    shell.top().requestLessonPackInfo (true, "Demo");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.script->alertTitles.size() == 1; }, 15000));
    EXPECT_EQ (juce::String ("There was a problem obtaining the download info"), shell.script->alertTitles[0]);
    EXPECT_EQ (0, shell.script->downloadWindows);

    // Once the window has been opened (the tracker exists), a returning user hears of a new pack once.
    service.reply ("scripts/app/infoRetriever.php", packList());
    {
        DownloadRecord record (resources.getChildFile (DownloadRecord::kFileName));
        record.update ([] (juce::XmlElement& root) { root.createNewChildElement ("NewPackTracker"); return true; });
    }
    shell.top().checkForNewLessonPacks();
    shell.top().checkForNewLessonPacks();
    EXPECT_EQ (juce::StringArray ({ "There was a problem obtaining the download info", "A new Lesson Pack is available!" }),
               shell.script->alertTitles);
}

TEST_F (LessonPackDownloadShellOnJack, QuittingDuringADownloadClosesTheWindowWithinASecondAndInstallsNothingHalf)
{
    service.reply ("scripts/app/infoRetriever.php", packList ("2"));
    service.replyZip ("Master.zip", { textEntry ("Master.xml", kMaster) });
    const auto big = randomEntry ("Launch/big.bin", 2000000);
    WebServiceFault slow;
    slow.bytesPerSecond = 100000;
    service.replyZip ("Launch.zip", { big }, slow);

    std::unique_ptr<DownloadWindowUser> user;
    juce::uint32 windowGone = 0;
    shell.script->onDownloadWindow = [&] (const juce::String& list, bool autoStart, const juce::String&) {
        user = std::make_unique<DownloadWindowUser> (DownloadWindowUser::quitWhileDownloading);
        user->transferUnderWay = [&] { return ! service.getRequests ("Launch.zip").isEmpty(); };
        juce::String packToOpen;
        {
            DownloadWindow window (list, autoStart, {}, nullptr);
            packToOpen = window.getPendingLessonPackName();
        }
        windowGone = juce::Time::getMillisecondCounter();
        return packToOpen;
    };

    shell.top().requestLessonPackInfo (false, {});
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.script->downloadWindows == 1; }, 30000));
    ASSERT_TRUE (user->closed);
    EXPECT_TRUE (user->alertTitles.isEmpty()) << user->alertTitles.joinIntoString (", ");
    EXPECT_LT (windowGone - user->quitAsked, 1000u);
    EXPECT_FALSE (resources.getChildFile ("Challenges/Demo/Launch").exists());
    EXPECT_FALSE (DownloadRecord (resources.getChildFile (DownloadRecord::kFileName))
                      .isItemRecorded ("Demo", "library", "Challenges/Demo", "Launch"));
}

namespace
{
/** A record as "Bass Waves" (five patches) leaves it after its second patch. */
const juce::String kBassWavesRecord = R"(<progress presetCount="2" isRetrying="0">
    <randInts p0="3" p1="0" p2="4" p3="1" p4="2"/><retries p0="1"/><scores p0="3" p1="0" p2="0" p3="0" p4="0"/>
    </progress>)";

/** The install item `name` of the group at `path` in a pack element, or nullptr. */
juce::XmlElement* findInstallItem (juce::XmlElement& pack, const juce::String& path, const juce::String& name)
{
    for (auto* group : pack.getChildIterator())
        if (group->getStringAttribute ("path") == path)
            return group->getChildByAttribute ("name", name);
    return nullptr;
}

/** Every file that the items of Low End put in `resources`, by its path there, with its bytes. */
std::map<juce::String, juce::MemoryBlock> readLowEndFiles (const juce::File& resources)
{
    std::map<juce::String, juce::MemoryBlock> files;
    const auto entry = readLowEndEntry();
    if (entry == nullptr)
        return files;

    for (const auto& item : installItemsOf (*entry))
    {
        const auto target = targetOf (item, resources);
        const auto found = target.isDirectory() ? target.findChildFiles (juce::File::findFiles, true)
                                                : juce::Array<juce::File> { target };
        for (const auto& file : found)
            if (file.existsAsFile())
                file.loadFileAsData (files[file.getRelativePathFrom (resources)]);
    }
    return files;
}

/** The paths whose bytes differ between two readings, or that only one of them holds. */
juce::StringArray findChangedFiles (const std::map<juce::String, juce::MemoryBlock>& before,
                                    const std::map<juce::String, juce::MemoryBlock>& after)
{
    juce::StringArray changed;
    for (const auto& [path, bytes] : before)
        if (const auto found = after.find (path); found == after.end() || found->second != bytes)
            changed.add (path);
    for (const auto& [path, bytes] : after)
        if (before.count (path) == 0)
            changed.add (path);
    return changed;
}

/** A user of the built-in course as a new user's file holds it, on the JACK output, with the local
    service as the lesson-pack service; Low End installs into the shell's own Resources (this test
    runner's), where Brimvale's lessons lie, and goes again at the end. */
class LowEndUpdateShellOnJack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (LocalWebService::isAvailable());
        auto props = juce::parseXML (shell.writeUserFile ("Ada"));
        const auto outlineFile = programResources.resources.getChildFile ("Challenges/Brimvale/Master.xml");
        auto outline = readXmlFileLoggingErrors (outlineFile, 1 << 20);
        ASSERT_NE (nullptr, props);
        ASSERT_NE (nullptr, outline);
        // Ada has passed the first two lessons; the third is hers to do.
        auto* section = outline->getChildByName ("section");
        section->setAttribute ("totalLessons", 12);
        section->setAttribute ("lessonsPassed", 2);
        auto* firstLevel = section->getChildByName ("level");
        for (int i = 0; i < 3; ++i)
        {
            auto* lesson = firstLevel->getChildElement (i);
            lesson->setAttribute ("ul", "true");
            lesson->setAttribute ("finished", i < 2 ? "true" : "false");
            lesson->setAttribute ("score", i < 2 ? 3 : 0);
        }
        props->replaceChildElement (props->getChildByName ("master"), outline.release());
        props->setAttribute ("currentLevel", "1. First Sounds");
        props->setAttribute ("currentLesson", "Quiz 1");
        const auto userFile = shell.home.getFolder().getChildFile ("Ada.syn");
        ASSERT_TRUE (props->writeTo (userFile));
        shell.writeSettings (userFile, true);
        ASSERT_NO_FATAL_FAILURE (pointSettingsAt (service, shell.getSettingsFile()));

        entry = readLowEndEntry();
        ASSERT_NE (nullptr, entry);
        ASSERT_TRUE (serveLowEnd (service, *entry));
        ASSERT_TRUE (service.reply (kPackListPath, packList (*entry)));

        shell.start();
        ASSERT_TRUE (shell.waitForHome());
        ASSERT_TRUE (shell.waitForAudioOutput());
        ASSERT_EQ (programResources.resources.getFullPathName() + gPathSeparator, gResourcesPath);
    }

    void TearDown() override { shell.window.reset(); }

    static juce::String packList (const juce::XmlElement& pack)
    {
        return "<download>" + pack.toString (juce::XmlElement::TextFormat().withoutHeader()) + "</download>";
    }

    /** Removes what Low End, and the update this test offers, may have installed. */
    static void removeLowEndAndItsUpdate (const juce::File& resources)
    {
        removeLowEnd (resources);
        for (const auto* path : { "Challenges/Brimvale/02 Shaping Brightness/06 Bass Echo",
                                  "Demonstrations/Brimvale/02 Shaping Brightness/06 Bass Echo" })
            resources.getChildFile (path).deleteRecursively();
        getUpdateFolder (resources).deleteRecursively (false);
    }

    /** The record's item of Low End, as one line. */
    juce::String describeRecordedLowEnd() const
    {
        const auto tree = DownloadRecord (programResources.record).copyTree();
        const auto* item = findRecordItem (*tree, "Low End");
        return item != nullptr ? item->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                               : juce::String();
    }

    /** The name of the lesson the home screen offers, as its label shows it. */
    juce::String getOfferedLesson()
    {
        if (auto* label = dynamic_cast<juce::Label*> (findOnHomeScreen ("lessonNameLabel")))
            return label->getText();
        return {};
    }

    /** Clicks the home screen's START LESSON; false when it is not there. */
    bool clickStartLesson()
    {
        auto* button = dynamic_cast<juce::Button*> (findOnHomeScreen ("startLessonButton"));
        if (button == nullptr || ! button->isVisible())
            return false;
        button->triggerClick();
        return true;
    }

    juce::Component* findOnHomeScreen (const juce::String& name)
    {
        auto* home = shell.top().getCurrentModule();
        if (home == nullptr || shell.top().getModuleKind() != ScreenKind::home)
            return nullptr;
        for (auto* child : home->getChildren())
            if (child->getName() == name)
                return child;
        return nullptr;
    }

    static constexpr const char* kPackListPath = "scripts/app/infoRetriever.php";

    ScopedProgramResources programResources { getProgramResourcesFolder(), removeLowEndAndItsUpdate };
    ShellFixture shell;
    LocalWebService service;
    std::unique_ptr<juce::XmlElement> entry;
};
} // namespace

// A student has Low End, and a challenge of it half done. Version 101 moves the pack's master file
// to a new address and adds a lesson whose demonstration's archive names one file twice: the
// update replaces the master file and installs the lesson before that archive is refused. The
// student is told that the update cannot be installed and keeps their version: every file of Low End
// as it was, byte for byte, the record at version 100, the pack open in the shell without a notice
// that it is not downloaded, and START LESSON resumes the challenge where it was left.
TEST_F (LowEndUpdateShellOnJack, ARefusedUpdateKeepsTheStudentsVersionAndProgress)
{
    auto& top = shell.top();
    const auto downloaded = openDownloadWindowFromTheMenu (shell, DownloadWindowUser::download);
    ASSERT_NE (nullptr, downloaded);
    EXPECT_TRUE (downloaded->alertTitles.isEmpty()) << downloaded->alertTitles.joinIntoString (" | ");

    // The shell opens the pack with its launch video; the student closes the video.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getHelpVideoWindow() != nullptr; }, 10000));
    top.getHelpVideoWindow()->closeButtonPressed();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getHelpVideoWindow() == nullptr; }, 10000));
    ASSERT_TRUE (shell.waitForHome());
    ASSERT_EQ (juce::String ("Low End"), top.getUserProfile().getCurrentLessonPack());

    // Low End puts "Bass Waves" after the lessons Ada has passed: the home screen offers it. She has
    // opened it, and left it after its second patch.
    ASSERT_EQ (juce::String ("Bass Waves"), getOfferedLesson());
    unlockCurrentLesson();
    top.getUserProfile().saveLessonProgress (juce::parseXML (kBassWavesRecord));

    const auto filesBefore = readLowEndFiles (programResources.resources);
    const auto shippedFiles = getLowEndPackFolder().findChildFiles (juce::File::findFiles, true).size() - 1;
    ASSERT_EQ ((size_t) shippedFiles, filesBefore.size()) << "every file of the pack's tree but its pack-list entry";

    // Version 101: the master file at a new address, with a new lesson in level 2 whose
    // demonstration, in a group of its own after the others, cannot be installed.
    auto update = std::make_unique<juce::XmlElement> (*entry);
    update->setAttribute ("version", 101);
    const auto pack = getLowEndPackFolder();
    auto master = readXmlFileLoggingErrors (pack.getChildFile ("Challenges/Low End/Master.xml"), 1 << 20);
    ASSERT_NE (nullptr, master);
    auto* levelTwo = master->getChildByAttribute ("name", "2. Shaping Brightness");
    ASSERT_NE (nullptr, levelTwo);
    master->setAttribute ("version", 101);
    levelTwo->addChildElement (juce::parseXML ("<lesson name=\"Bass Echo\" path=\"06 Bass Echo\" type=\"challenge\" "
                                               "id=\"360\" ul=\"false\" finished=\"false\" score=\"0\"/>").release());
    ASSERT_GT (service.replyZip ("low-end-101-master.zip", { textEntry ("Low End/Master.xml", master->toString()) }),
               0);
    auto* masterItem = findInstallItem (*update, "Challenges", "Low End");
    ASSERT_NE (nullptr, masterItem);
    masterItem->setAttribute ("url", service.getRoot() + "low-end-101-master.zip");

    const auto bassWaves = pack.getChildFile ("Challenges/Brimvale/01 First Sounds/05 Bass Waves/Index.xml");
    ASSERT_GT (service.replyZip ("low-end-101-lesson.zip",
                                 { textEntry ("06 Bass Echo/Index.xml", bassWaves.loadFileAsString()) }), 0);
    auto* levelTwoGroup = update->getChildByAttribute ("path", "Challenges/Brimvale/02 Shaping Brightness");
    ASSERT_NE (nullptr, levelTwoGroup);
    auto* lesson = levelTwoGroup->createNewChildElement ("installItem");
    lesson->setAttribute ("name", "06 Bass Echo");
    lesson->setAttribute ("url", service.getRoot() + "low-end-101-lesson.zip");
    lesson->setAttribute ("size", "0.01");

    ASSERT_GT (service.replyZip ("low-end-101-demo.zip", { textEntry ("06 Bass Echo/Demo.mp4", "one"),
                                                           textEntry ("06 Bass Echo/Demo.mp4", "two") }), 0);
    auto* demoGroup = update->createNewChildElement ("installGroup");
    demoGroup->setAttribute ("dir", "library");
    demoGroup->setAttribute ("path", "Demonstrations/Brimvale/02 Shaping Brightness");
    auto* demo = demoGroup->createNewChildElement ("installItem");
    demo->setAttribute ("name", "06 Bass Echo");
    demo->setAttribute ("url", service.getRoot() + "low-end-101-demo.zip");
    demo->setAttribute ("size", "0.01");
    ASSERT_TRUE (service.reply (kPackListPath, packList (*update)));

    const auto recordBefore = describeRecordedLowEnd();
    shell.script->alertTitles.clear();
    const auto updated = openDownloadWindowFromTheMenu (shell, DownloadWindowUser::update);
    ASSERT_NE (nullptr, updated);
    EXPECT_EQ (juce::String ("The update of Low End cannot be installed"),
               updated->alertTitles.joinIntoString (" | "));
    EXPECT_EQ (juce::String ("Its archive holds the same name twice.\n"
                             "Its maker must make the update again. Your version stays as it was."),
               updated->alertMessages.joinIntoString (" | "));

    // The master file and the lesson were fetched, into the update's staging area, before the refusal.
    EXPECT_EQ (1, service.getRequests ("low-end-101-master.zip").size());
    EXPECT_EQ (1, service.getRequests ("low-end-101-lesson.zip").size());
    EXPECT_EQ (1, service.getRequests ("low-end-101-demo.zip").size());

    const auto changed = findChangedFiles (filesBefore, readLowEndFiles (programResources.resources));
    EXPECT_TRUE (changed.isEmpty()) << changed.joinIntoString (", ");
    for (const auto* path : { "Challenges/Brimvale/02 Shaping Brightness/06 Bass Echo",
                              "Demonstrations/Brimvale/02 Shaping Brightness/06 Bass Echo",
                              ".vornix-update" })
        EXPECT_FALSE (programResources.resources.getChildFile (path).exists()) << path;
    EXPECT_TRUE (recordBefore.contains ("version=\"100\"")) << recordBefore;
    EXPECT_EQ (recordBefore, describeRecordedLowEnd());

    // The shell keeps the pack open, and says nothing of it not being downloaded.
    EXPECT_TRUE (top.getLessonPackBox()->getPackNames().contains ("Low End"));
    EXPECT_EQ (juce::String ("Low End"), top.getUserProfile().getCurrentLessonPack());
    EXPECT_EQ (juce::String ("LOW END"), top.getLessonPackBox()->getLabelText());
    EXPECT_TRUE (shell.script->alertTitles.isEmpty()) << shell.script->alertTitles.joinIntoString (" | ");
    ASSERT_TRUE (shell.waitForHome());
    EXPECT_EQ (juce::String ("Bass Waves"), getOfferedLesson());

    // START LESSON opens the challenge, which offers to resume, and resumes at the third patch.
    shell.script->alertAnswers.push_back (true);
    ASSERT_TRUE (clickStartLesson());
    LessonComponent* opened = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&] {
        opened = dynamic_cast<LessonComponent*> (top.getCurrentModule());
        return opened != nullptr && top.isScreenShown() && opened->isVisible();
    }, 20000)) << "screen " << top.getModuleKind() << "; alerts: " << shell.script->alertTitles.joinIntoString (" | ");
    opened->findButton ("chalButton")->triggerClick();
    auto& challenge = opened->getChallenge();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return challenge.getNextMode() == ChallengeComponent::submitMode
                                                 && challenge.isAcceptingInput() && ! challenge.isSwitchPending(); },
                                    20000))
        << shell.script->alertTitles.joinIntoString (" | ");
    EXPECT_EQ (juce::String ("This challenge was previously ended mid-progress"),
               shell.script->alertTitles.joinIntoString (" | "));
    EXPECT_EQ (2, challenge.getCurrentPosition());
    EXPECT_EQ (juce::Array<int> ({ 3, 0, 4, 1, 2 }), challenge.getPlayOrder());
    EXPECT_EQ (juce::String ("PATCH 3 OF 5"), top.getStatusText());
    EXPECT_TRUE (challenge.getCurrentPatchFile().endsWith ("Medium Pulse Bass.xml")) << challenge.getCurrentPatchFile();
}

// An update of Low End killed after any rename of its swap, then a start of the program: before
// any window shows, and without the service, the shell finishes the swap from the download record
// alone. Low End is at its new version, whole, the record says so, and nothing of the update is left.
TEST (LowEndStartAfterAKill, TheStartFinishesAnUpdateTheKillCutShortInItsSwap)
{
    ASSERT_TRUE (LocalWebService::isAvailable());
    ScopedProgramResources programResources { getProgramResourcesFolder(), [] (const juce::File& resources) {
                                                 removeLowEnd (resources);
                                                 getUpdateFolder (resources).deleteRecursively (false);
                                             } };
    const auto master = programResources.resources.getChildFile ("Challenges/Low End/Master.xml");
    juce::MemoryBlock recordAtFirst;
    const bool hadRecord = programResources.record.loadFileAsData (recordAtFirst);

    int killed = 0;
    for (bool swapEnded = false; ! swapEnded; ++killed)
    {
        const auto step = "moved " + juce::String (killed);
        SCOPED_TRACE (step);
        ASSERT_LT (killed, 20) << "the swap never ends";
        removeLowEnd (programResources.resources);
        getUpdateFolder (programResources.resources).deleteRecursively (false);
        programResources.record.deleteFile();
        if (hadRecord)
        {
            ASSERT_TRUE (programResources.record.replaceWithData (recordAtFirst.getData(), recordAtFirst.getSize()));
        }

        ShellFixture shell;
        shell.writeSettings (shell.writeUserFile ("Ada"), true);
        LocalWebService service;
        InstallFolders folders { programResources.resources, shell.home.getFolder().getChildFile ("Documents"),
                                 programResources.resources.getChildFile ("Presets") };

        // Low End 100, installed as a download installs it.
        auto entry = readLowEndEntry();
        ASSERT_NE (nullptr, entry);
        ASSERT_TRUE (serveLowEnd (service, *entry));
        {
            DownloadRecord record (programResources.record);
            record.copyPackToRecord (*entry);
            RecordingOwner owner (record, "Low End");
            Downloader downloader (owner, { folders, service.getRoot(), {} });
            downloader.setWorkList (installItemsOf (*entry));
            ASSERT_TRUE (runToEnd (downloader));
            ASSERT_EQ (Downloader::Status::finished, downloader.getStatus());
        }
        ASSERT_TRUE (master.loadFileAsString().contains ("version=\"100\""));

        // Version 101 brings a new master file; it is fetched whole, then a kill cuts its swap short
        // after the rename the step names.
        auto update = std::make_unique<juce::XmlElement> (*entry);
        update->setAttribute ("version", 101);
        ASSERT_GT (service.replyZip ("low-end-101-master.zip",
                                     { textEntry ("Low End/Master.xml",
                                                  master.loadFileAsString().replace ("version=\"100\"", "version=\"101\"")) }),
                   0);
        findInstallItem (*update, "Challenges", "Low End")->setAttribute ("url", service.getRoot() + "low-end-101-master.zip");
        {
            DownloadRecord record (programResources.record);
            PackUpdate pending (record, "Low End", folders);
            ASSERT_TRUE (pending.begin (*update).wasOk());
            StagingOwner owner (pending);
            Downloader downloader (owner, { pending.getStagingFolders(), service.getRoot(), {} });
            downloader.setWorkList (pending.makeWorkList (*update));
            ASSERT_TRUE (runToEnd (downloader));
            ASSERT_TRUE (pending.isReadyToSwap (*update));

            const pid_t child = ::fork();
            ASSERT_GE (child, 0);
            if (child == 0)
            {
                pending.setStepObserver ([&step] (const juce::String& reached) {
                    if (reached == step)
                        ::raise (SIGKILL);
                });
                pending.swapIn (*update);
                std::_Exit (0);
            }
            int status = 0;
            ::waitpid (child, &status, 0);
            swapEnded = ! WIFSIGNALED (status);
        }
        if (swapEnded)
        {
            EXPECT_GT (killed, 1) << "a swap of more than one rename";
            break;
        }
        ASSERT_TRUE (programResources.record.loadFileAsString().contains ("phase=\"swapping\""));

        shell.start();
        EXPECT_TRUE (master.loadFileAsString().contains ("version=\"101\""));
        const auto tree = DownloadRecord (programResources.record).copyTree();
        ASSERT_NE (nullptr, findRecordItem (*tree, "Low End"));
        EXPECT_EQ (101, findRecordItem (*tree, "Low End")->getIntAttribute ("version"));
        EXPECT_EQ (nullptr, tree->getChildByName ("pendingUpdate"));
        EXPECT_FALSE (getUpdateFolder (programResources.resources).exists());
        EXPECT_TRUE (shell.waitForHome());
    }
}
