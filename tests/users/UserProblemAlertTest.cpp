/*
 * Drives the program's modal alert dialog from inside tests. A callback is set up before the
 * blocking call; it finds the open MyAlertWindow, records its title and message, saves a snapshot
 * and clicks yes so the dialog closes. The first test sends a profile's own problem to the dialog.
 * The second routes settings failures through AlertProblemReportHost while profile problems go to
 * the recording host, and checks the Spanish wording with the settings path.
 */
#include "users/UserTestSupport.h"
#include "controls/MyAlertComponent.h"
#include "controls/SupportContact.h"
#include "controls/MyAlertWindow.h"
#include "controls/MyImageButton.h"
#include "shell/InterfaceLanguage.h"
#include "shell/ModalDriver.h"
#include "users/AlertProblemReportHost.h"

TEST_F (UserFileTest, ProblemsAreShownInTheAlertDialog)
{
    // The program's own profile: no recording host.
    UserProfile shown (settingsFile, analyticsSession, getProgramResourcesFolder());
    ASSERT_TRUE (loadFile (shown, copyFixture ("walk.syn")));

    juce::String title, message;
    bool alertSeen = false;

    // This is scheduled before goToLesson because the test expects that call to show the dialog
    // and return only after it closes, so the callback runs while the dialog is modal.
    juce::Timer::callAfterDelay (300, [&]
    {
        auto* alert = dynamic_cast<MyAlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (alert, nullptr);
        auto* content = alert->getAlertComponent();
        title = content->titleLabel->getText();
        message = content->messageLabel->getText();
        alertSeen = true;

        const auto snapshot = alert->createComponentSnapshot (alert->getLocalBounds());
        const auto png = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vornix-user-problem-alert.png");
        png.deleteFile();
        juce::FileOutputStream out (png);
        juce::PNGImageFormat().writeImageToStream (snapshot, out);

        // Dismissing the dialog here is what lets goToLesson return.
        alert->getAlertComponent()->yesButton->triggerClick();
    });

    shown.goToLesson ("Missing Lesson");

    EXPECT_TRUE (alertSeen);
    EXPECT_EQ (title, "Level for Missing Lesson not found");
    EXPECT_EQ (message, getSupportRequest()) << "no placeholder address while none is set";
    // A lesson that is not found leaves the current lesson cursor on "A".
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("name"), "A");
}

TEST_F (UserFileTest, SettingsThatCannotBeSavedAreToldInSpanishWithTheirPath)
{
    installInterfaceLanguage ("es_ES.UTF-8");
    // Restores the C locale even when an ASSERT returns early from the test.
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };

    // Settings that tell in the program's alert dialog.
    AlertProblemReportHost alerts;
    SettingsFile programSettings { alerts };
    UserProfile shown (programSettings, analyticsSession, getProgramResourcesFolder());
    shown.setProblemReportHost (&problems);

    juce::String title, message;
    ModalDriver driver;
    driver.then<MyAlertWindow> ([&] (MyAlertWindow& alert)
    {
        title = alert.getAlertComponent()->titleLabel->getText();
        message = alert.getAlertComponent()->messageLabel->getText();
        saveScreenshot (alert, "alert-settings-not-saved-spanish");
        alert.getAlertComponent()->yesButton->triggerClick();
    });

    const auto user = copyFixture ("walk.syn");
    {
        ScopedUnwritableFolder unwritable (gSettingsFile.getParentDirectory());
        ASSERT_TRUE (unwritable.isUnwritable());
        ASSERT_TRUE (loadFile (shown, user));
        // The settings failure is not shown during loadFile; it appears only once queued messages
        // are pumped.
        EXPECT_TRUE (title.isEmpty()) << "told once the load has returned";
        EXPECT_TRUE (pumpMessagesUntil ([&] { return driver.isFinished(); }));
    }

    EXPECT_EQ (title, juce::String::fromUTF8 ("No se pudo guardar tu configuración"));
    EXPECT_EQ (message, juce::String::fromUTF8 ("Vornix no pudo escribir su archivo de configuración\n")
                            + gSettingsFile.getFullPathName()
                            + "\nComprueba que su carpeta existe y que puedes escribir en ella.");
    // The settings problem went to the dialog, not to the recording host set on the profile.
    EXPECT_TRUE (problems.titles.isEmpty());
}
