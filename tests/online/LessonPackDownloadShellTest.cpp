#include "controls/MyAlertComponent.h"
#include "controls/MyAlertWindow.h"
#include "lessons/SidebarComponent.h"
#include "online/DownloadWindow.h"
#include "online/OnlineTestSupport.h"
#include "shared/ResourcePaths.h"
#include "shared/ServiceAddresses.h"
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"
#include "shell/ShellTestSupport.h"
#include "synthpanel/LessonPackBox.h"
#include "users/UserProfile.h"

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
    juce::StringArray alertTitles;
    /** When quitting: whether the transfer to be cut short has reached the service. The bar's
        counts come up before that (with the pack's first, small archive). */
    std::function<bool()> transferUnderWay = [] { return true; };

private:
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        if (auto* alert = dynamic_cast<MyAlertWindow*> (modal))
        {
            alertTitles.add (alert->getAlertComponent()->titleLabel->getText());
            alert->getAlertComponent()->yesButton->triggerClick();
            return;
        }

        auto* window = dynamic_cast<DownloadWindow*> (modal);
        if (window == nullptr)
            return;

        auto* row = window->getDownloadComponent()->getList().getRow (0);
        seenBarTexts.addIfNotAlreadyThere (row->getBarText());
        sawDownloadRunning = sawDownloadRunning || row->isDownloadRunning();
        if (! started)
        {
            started = true;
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
    Action action;
};

class LessonPackDownloadShellOnJack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (LocalWebService::isAvailable());
        const auto userFile = shell.writeUserFile ("Ada");
        shell.writeSettings (userFile, true);

        // The settings point the program at the local service.
        auto settings = juce::parseXML (shell.getSettingsFile());
        settings->setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
        settings->writeTo (shell.getSettingsFile());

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

    juce::String packList (const juce::String& launchSize = "0.01", int version = 1,
                           const juce::String& launchArchive = "Launch.zip") const
    {
        const auto root = service.getRoot();
        return "<download><item name=\"Demo\" displayName=\"Demo Pack\" version=\"" + juce::String (version)
               + "\" description=\"A pack.\">"
                 "<installGroup dir=\"library\" path=\"Challenges/Demo\">"
                 "<installItem name=\"Master\" fileExtension=\"xml\" url=\"" + root + "Master.zip\" size=\"0.01\"/>"
                 "<installItem name=\"Launch\" url=\"" + root + launchArchive + "\" size=\"" + launchSize + "\"/>"
                 "</installGroup></item></download>";
    }

    /** Has the shell open the real download window from its menu, where `action` is played. */
    std::unique_ptr<DownloadWindowUser> openDownloadWindowFromTheMenu (DownloadWindowUser::Action action)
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

// An update that can never install, of the pack the student has open: the download window says so
// and removes the pack whole; once the window has closed, the pack box no longer offers the pack,
// and the shell is back on the built-in pack without telling that the pack is not downloaded.
TEST_F (LessonPackDownloadShellOnJack, AnUpdateThatCanNeverInstallTakesThePackOutOfTheShell)
{
    service.reply ("scripts/app/infoRetriever.php", packList());
    service.replyZip ("Master.zip", { textEntry ("Master.xml", kMaster) });
    service.replyZip ("Launch.zip", { textEntry ("Launch/Index.xml") });
    auto& top = shell.top();
    openDownloadWindowFromTheMenu (DownloadWindowUser::download);
    ASSERT_EQ (juce::String ("Demo"), top.getUserProfile().getCurrentLessonPack());

    // Version 2 moves the Launch lesson into an archive that names one file twice.
    service.reply ("scripts/app/infoRetriever.php", packList ("0.01", 2, "Launch2.zip"));
    service.replyZip ("Launch2.zip", { textEntry ("Launch/Index.xml", "one"), textEntry ("Launch/Index.xml", "two") });
    shell.script->alertTitles.clear();
    const auto user = openDownloadWindowFromTheMenu (DownloadWindowUser::update);

    ASSERT_NE (nullptr, user);
    EXPECT_EQ (juce::StringArray ({ "Demo Pack cannot be installed" }), user->alertTitles);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getUserProfile().getCurrentLessonPack() == "Brimvale"; }));
    EXPECT_FALSE (resources.getChildFile ("Challenges/Demo").exists());
    EXPECT_FALSE (DownloadRecord (resources.getChildFile (DownloadRecord::kFileName)).hasItem ("Demo"));
    EXPECT_FALSE (top.getLessonPackBox()->getPackNames().contains ("Demo"));
    EXPECT_EQ (juce::String ("BRIMVALE"), top.getLessonPackBox()->getLabelText());
    EXPECT_EQ (juce::String ("Brimvale"), top.getSidebar()->getShownPackName());
    for (const auto& title : shell.script->alertTitles)
        EXPECT_FALSE (title.contains ("has not been downloaded")) << title;
}
