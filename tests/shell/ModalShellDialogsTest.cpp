#include "controls/ServiceAddresses.h"
#include "online/AboutWindow.h"
#include "online/DownloadWindow.h"
#include "online/FeedbackComponent.h"
#include "shell/ModalDriver.h"
#include "shell/ModalShellDialogs.h"
#include "shell/PrefsWindow.h"
#include "shell/ShellTestSupport.h"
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

    void showPreferences (TopComponent& top) override { real.showPreferences (top); }
    void showAbout (TopComponent& top, const juce::String& text) override { real.showAbout (top, text); }

    void showFeedbackForm (TopComponent& top, const juce::StringArray& crashReports) override
    {
        real.showFeedbackForm (top, crashReports);
    }

    void showDownloadWindow (TopComponent& top, const juce::String& listText, bool autoStart,
                             const juce::String& packName) override
    {
        real.showDownloadWindow (top, listText, autoStart, packName);
    }

private:
    ModalShellDialogs real;
};

struct MenuDialog
{
    const char* name;
    int command;
    std::function<juce::DocumentWindow*(juce::Component&)> asDialog;
};

template <typename Window> juce::DocumentWindow* as (juce::Component& modal)
{
    return dynamic_cast<Window*> (&modal);
}
} // namespace

// Each dialog of the menus opens centred over the main window wherever the user moved that,
// as the display shows it: not in the middle of the screen beside it.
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
                    window->closeButtonPressed();
                    return true;
                }
                return false;
            });

        ASSERT_TRUE (mainWindow.getCommandManager().invokeDirectly (dialog.command, false)) << dialog.name;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.isFinished(); }, 30000)) << dialog.name << " did not open";
        EXPECT_TRUE (opened) << dialog.name;
        EXPECT_TRUE (centred) << dialog.name << ": " << detail;
        ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }))
            << dialog.name << " stays open";
    }
}
