#include "media/HelpVideoWindow.h"
#include "online/AboutWindow.h"
#include "online/DownloadWindow.h"
#include "online/FeedbackComponent.h"
#include "shared/ServiceAddresses.h"
#include "shell/ModalDriver.h"
#include "shell/ModalShellDialogs.h"
#include "shell/PrefsWindow.h"
#include "shell/ShellTestSupport.h"
#include "shell/UserWindow.h"
#include "support/LocalWebService.h"
#include "support/ScreenChecks.h"

#include <gtest/gtest.h>

namespace
{
/** The program's real windows for the menu's dialogs; every other question from the script. */
class RealMenuWindows : public ScriptedDialogs
{
public:
    explicit RealMenuWindows (std::shared_ptr<Script> s) : ScriptedDialogs (std::move (s)) {}

    void showPreferences (SettingsDialogOwner& owner, juce::Component* centreOver) override
    {
        real.showPreferences (owner, centreOver);
    }

    void showAbout (juce::Component* centreOver, const juce::String& text) override { real.showAbout (centreOver, text); }

    bool showNewUserForm (bool withTitleBar, juce::String& userName, bool& autoLaunchHelpVideos) override
    {
        return real.showNewUserForm (withTitleBar, userName, autoLaunchHelpVideos);
    }

    juce::File chooseUserFileToOpen (const juce::String& title, const juce::File& startFolder) override
    {
        return real.chooseUserFileToOpen (title, startFolder);
    }

    void showFeedbackForm (juce::Component* centreOver, const juce::StringArray& crashReports,
                           CrashReportRecord& sentReports) override
    {
        real.showFeedbackForm (centreOver, crashReports, sentReports);
    }

    juce::String showDownloadWindow (juce::Component* centreOver, const juce::String& listText, bool autoStart,
                                     const juce::String& packName) override
    {
        return real.showDownloadWindow (centreOver, listText, autoStart, packName);
    }

private:
    ModalShellDialogs real;
};

struct MenuDialog
{
    const char* name;
    int command;
    std::function<juce::ResizableWindow*(juce::Component&)> asDialog;
};

template <typename Window> juce::ResizableWindow* as (juce::Component& modal)
{
    return dynamic_cast<Window*> (&modal);
}

/** Waits until the shell's help-video window shows centred over the main window (its picture is a
    video, so only its place is compared), saves the display as `screenshotName`, then closes the
    window. Whether it stood centred; `detail` says where both windows were. */
bool helpVideoStandsCentredOverMainWindow (ShellFixture& shell, const juce::String& screenshotName,
                                           juce::String& detail)
{
    constexpr int kMostOffCentre = 2;
    const auto mainWindowBounds = [&] { return shell.window->getScreenBounds(); };
    bool centred = false;
    detail = "no help-video window";
    pumpMessagesUntil ([&] {
        auto* window = shell.top().getHelpVideoWindow();
        if (window == nullptr)
            return false;
        const auto bounds = window->getScreenBounds();
        detail = "help video " + bounds.toString() + ", main window " + mainWindowBounds().toString();
        centred = window->isShowing()
                  && bounds.getCentre().getDistanceFrom (mainWindowBounds().getCentre()) <= kMostOffCentre;
        return centred;
    }, 10000);
    saveScreenshot (captureDisplay(), screenshotName);

    if (auto* window = shell.top().getHelpVideoWindow())
    {
        window->closeButtonPressed();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return shell.top().getHelpVideoWindow() == nullptr; }));
    }
    return centred;
}

/** Closes a dialog as its close button (or, for the framework's chooser, its cancel key) does. */
void closeDialog (juce::ResizableWindow& window)
{
    if (auto* document = dynamic_cast<juce::DocumentWindow*> (&window))
        document->closeButtonPressed();
    else
        window.setVisible (false);
}
} // namespace

// Each dialog of the menus, the user file chooser and the help-video window open centred over the
// main window wherever the user moved that, as the display shows it: not in the middle of the
// screen beside it.
TEST (ModalShellDialogsOnJack, MenuDialogsOpenCentredOverTheMainWindow)
{
    ASSERT_TRUE (LocalWebService::isAvailable());
    LocalWebService service;
    service.reply ("scripts/app/infoRetriever.php",
                   "<download><item name=\"Demo\" displayName=\"Demo Pack\" version=\"1\" description=\"A pack.\">"
                   "<installGroup dir=\"library\" path=\"Challenges/Demo\">"
                   "<installItem name=\"Master\" fileExtension=\"xml\" url=\"" +
                       service.getRoot() + "Master.zip\" size=\"0.01\"/></installGroup></item></download>");

    ShellFixture shell;
    shell.writeSettings (shell.writeUserFile ("Ada"), true);
    auto settings = juce::parseXML (shell.getSettingsFile());
    settings->setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
    settings->writeTo (shell.getSettingsFile());
    shell.window = std::make_unique<MainWindow> (std::make_unique<RealMenuWindows> (shell.script));
    ASSERT_TRUE (shell.waitForHome());

    // Away from the screen's centre, with room around it for the largest dialog to stand centred.
    auto& mainWindow = *shell.window;
    mainWindow.setTopLeftPosition (200, 60);
    const auto screenCentre = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre();
    ASSERT_GT (mainWindow.getScreenBounds().getCentre().getDistanceFrom (screenCentre), 100)
        << "the main window is away from the screen's centre";

    const MenuDialog dialogs[] = {
        {"Preferences", MainWindow::preferencesCommand, as<PrefsWindow>},
        {"About", MainWindow::aboutCommand, as<AboutWindow>},
        {"Send Feedback", MainWindow::sendFeedbackCommand, as<FeedbackWindow>},
        {"Download Lesson Packs", MainWindow::downloadPacksCommand, as<DownloadWindow>},
        {"Load User", MainWindow::loadUserCommand, as<juce::FileChooserDialogBox>},
        {"New User", MainWindow::newUserCommand, as<UserWindow>},
    };

    for (const auto& dialog : dialogs)
    {
        bool opened = false, centred = false;
        juce::String detail;
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        ModalDriver driver;
        driver.until<juce::Component> (
            [&] (juce::Component& modal)
            {
                auto* window = dialog.asDialog (modal);
                if (window == nullptr)
                    return false;
                opened = true;
                centred = ScreenChecks::showsCentredOver (*window, mainWindow, detail);
                if (centred || juce::Time::getMillisecondCounter() > deadline)
                {
                    saveScreenshot (captureDisplay(), juce::String ("dialog-over-main-window-") + dialog.name);
                    closeDialog (*window);
                    return true;
                }
                return false;
            });

        shell.script->alertAnswers = { true };  // "Are you sure you want to change Users?"
        ASSERT_TRUE (mainWindow.getCommandManager().invokeDirectly (dialog.command, false)) << dialog.name;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.isFinished(); }, 30000)) << dialog.name << " did not open";
        EXPECT_TRUE (opened) << dialog.name;
        EXPECT_TRUE (centred) << dialog.name << ": " << detail;
        ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }))
            << dialog.name << " stays open";
    }

    // The help-video window is no modal dialog, but it opens over the main window as they do.
    ASSERT_TRUE (mainWindow.getCommandManager().invokeDirectly (MainWindow::introVideoCommand, false));
    juce::String detail;
    EXPECT_TRUE (helpVideoStandsCentredOverMainWindow (shell, "help-video-over-main-window", detail)) << detail;
}

// A returning user who has not seen "Details" gets it with the home screen, before the main window
// shows: the video stands over the main window once that shows (moved left while the table of
// contents is hidden), not in the middle of the screen.
TEST (ModalShellDialogsOnJack, TheHelpVideoOfAReturningStartStandsOverTheMainWindow)
{
    ShellFixture shell;
    shell.writeSettings (shell.writeUserFileAwaitingDetailsVideo ("Ada"), true);
    shell.start();
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return shell.window->isShowing() && shell.top().getHelpVideoWindow() != nullptr; }, 10000));

    auto& mainWindow = *shell.window;
    const auto screenCentre = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre();
    ASSERT_GT (mainWindow.getScreenBounds().getCentre().getDistanceFrom (screenCentre), 100)
        << "the main window is away from the screen's centre";

    juce::String detail;
    EXPECT_TRUE (helpVideoStandsCentredOverMainWindow (shell, "help-video-at-a-returning-start", detail)) << detail;
}
