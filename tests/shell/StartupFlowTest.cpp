/*
 * Tests of the shell's startup and user-switching flows with a JACK audio device. Each test builds
 * a ShellFixture, writes user and settings files into its home folder, and queues answers on
 * shell.script (alerts, file choosers, new-user forms). It then calls start() or handleCommand and
 * pumps the message loop until home is reached or a condition holds. Afterwards it checks what the
 * script recorded, the window's visibility, the device type, the status text and the files left on
 * disk. Files must be written before start(), and answers must be queued before the command that
 * uses them.
 */
#include "shell/ShellTestSupport.h"

#include "gui/Module.h"
#include "shell/SettingsFile.h"
#include "support/ForeignNames.h"
#include "support/HostileFiles.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>
#include <sys/time.h>

namespace
{
// A returning user whose settings name an existing user file goes straight to home, with the saved
// JACK device open and the default hidden-sidebar geometry.
TEST (StartupFlowOnJack, ReturningUserLandsHomeWithTheDeviceRestored)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);

    shell.start();
    // Right after start() the window is still hidden; it becomes visible only once home is
    // reached.
    EXPECT_FALSE (shell.window->isVisible());
    ASSERT_TRUE (shell.waitForHome());

    auto& top = shell.top();
    EXPECT_TRUE (shell.window->isVisible());
    // The device may open after home is reached, so the loop is pumped until it exists instead of
    // being checked at once.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getDeviceManager().getCurrentAudioDevice() != nullptr; }));
    EXPECT_EQ (top.getDeviceManager().getCurrentAudioDeviceType(), "JACK");
    EXPECT_TRUE (top.getAudioOutputDeviceName().isNotEmpty());
    EXPECT_EQ (top.getStatusText(), "Hey Ada");
    EXPECT_EQ (top.getUserProfile().getFile(), userFile);

    // Sidebar hidden: 665 x 662, the screen at x 8, y 45.
    EXPECT_EQ (top.getWidth(), 665);
    EXPECT_EQ (top.getHeight(), 662);
    EXPECT_EQ (top.getCurrentModule()->getBounds(), juce::Rectangle<int> (8, 45, 652, 561));
    // -7 is the exact width expected with the sidebar hidden, so any change to that layout fails
    // here.
    EXPECT_EQ (top.getSidebarWidth(), -7);
    // With a saved device, no audio settings window is offered.
    EXPECT_EQ (shell.script->audioSettingsShown, 0);
}

/** Notes, when the window first shows, whether the audio device was already open. */
class DeviceStateAtShow : public juce::ComponentListener
{
public:
    // Holds the fixture by reference and registers in the constructor and unregisters in the
    // destructor, so the watcher must not outlive shell.window.
    explicit DeviceStateAtShow (ShellFixture& shellToWatch) : shell (shellToWatch) { shell.window->addComponentListener (this); }
    ~DeviceStateAtShow() override { shell.window->removeComponentListener (this); }

    // Only the first change to visible is recorded; later hides and shows leave both flags as they
    // are.
    void componentVisibilityChanged (juce::Component& window) override
    {
        if (window.isVisible() && ! shown)
        {
            shown = true;
            deviceOpenAtShow = shell.top().getDeviceManager().getCurrentAudioDevice() != nullptr;
        }
    }

    // Stays false if the window never becomes visible while watched.
    bool shown = false;
    bool deviceOpenAtShow = false;

private:
    ShellFixture& shell;
};

// Checks the ordering of show and device open, and that a plain returning start leaves the
// settings file untouched, both in text and in modification time.
TEST (StartupFlowOnJack, AReturningStartShowsTheWindowBeforeOpeningTheDeviceAndRewritesNoSettings)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);

    // Any write replaces the file (a temporary file renamed over it), so it would carry a new time.
    ASSERT_TRUE (shell.getSettingsFile().setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1)));
    // Back-dating by an hour before start means a rewrite during start would show up as a changed
    // time.
    const auto settingsWritten = shell.getSettingsFile().getLastModificationTime();
    const auto settingsText = shell.getSettingsFile().loadFileAsString();

    shell.start();
    // Attaching after start() still catches the first show, because the window is still hidden
    // when start() returns.
    DeviceStateAtShow watcher (shell);
    ASSERT_TRUE (shell.waitForHome());
    auto& devices = shell.top().getDeviceManager();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return devices.getCurrentAudioDevice() != nullptr; }));

    EXPECT_TRUE (watcher.shown);
    EXPECT_FALSE (watcher.deviceOpenAtShow) << "the device opens once the window shows";
    EXPECT_EQ (devices.getCurrentAudioDeviceType(), "JACK");
    EXPECT_EQ (shell.getSettingsFile().getLastModificationTime(), settingsWritten);
    EXPECT_EQ (shell.getSettingsFile().loadFileAsString(), settingsText);
}

TEST (StartupFlowOnJack, AHelpVideoStartedWithTheHomeScreenPlaysOnTheSavedDevice)
{
    ShellFixture shell;
    // This user file is written in a state that makes the help video start together with the home
    // screen.
    const auto userFile = shell.writeUserFileAwaitingDetailsVideo ("Ada");
    ASSERT_TRUE (userFile.existsAsFile());
    shell.writeSettings (userFile, true);

    shell.start();
    // Waits with a 10000 ms limit, since the video window appears only after home is reached and
    // the device is open.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.top().getHelpVideoWindow() != nullptr; }, 10000));

    // The device had to open for the video: no "no audio output device" question came first.
    EXPECT_TRUE (shell.script->alertTitles.isEmpty()) << shell.script->alertTitles.joinIntoString (", ");
    EXPECT_EQ (shell.script->audioSettingsShown, 0);
    EXPECT_EQ (shell.top().getDeviceManager().getCurrentAudioDeviceType(), "JACK");
}

// A chosen file that is XML but not a user file is rejected, the chooser is offered again, and the
// current user stays loaded and saved as last user.
TEST (StartupFlowOnJack, LoadUserWithAForeignFileKeepsTheCurrentUser)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());

    const auto foreign = shell.home.getFolder().getChildFile ("song.syn");
    juce::XmlElement ("Vornix").writeTo (foreign);
    shell.script->alertAnswers.push_back (true); // "Are you sure you want to change Users?" on home: no question
    shell.script->openedFiles.push_back (foreign);
    // The second chooser is cancelled.

    EXPECT_TRUE (shell.top().handleCommand (MainWindow::loadUserCommand));

    EXPECT_TRUE (shell.script->alertTitles.contains ("Incorrect file type"));
    // Two chooser titles: the first returns the foreign file, and the second has nothing queued,
    // so it is cancelled.
    EXPECT_EQ (shell.script->fileTitles, juce::StringArray ({ "Choose a User to load", "Choose a User to load" }));
    EXPECT_EQ (shell.top().getUserProfile().getFile(), userFile);
    EXPECT_EQ (getLastUser(), userFile.getFullPathName());
    ASSERT_NE (shell.top().getCurrentModule(), nullptr);
    // The current module still shows, so the failed load did not tear down the home screen.
    EXPECT_TRUE (shell.top().getCurrentModule()->isVisible());
}
// A failed load must not change the loaded user, the last user, the last load directory or the
// settings file.
TEST (StartupFlowOnJack, LoadUserNamesTheFileOnlyOnceItLoaded)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());

    // A user file without its course outline reads as a user file but cannot be loaded.
    const auto damaged = shell.home.getFolder().getChildFile ("elsewhere/Bo.syn");
    // The file is created first so that the folder "elsewhere" exists before its text is written.
    damaged.create();
    damaged.replaceWithText ("<props username=\"Bo\"/>");
    const auto pipe = shell.home.getFolder().getChildFile ("elsewhere/pipe.syn");
    // A FIFO with a .syn name is offered first; the shell must reject it as not a user file.
    ASSERT_TRUE (makeHostileFile ("FIFO", pipe));

    shell.script->openedFiles.push_back (pipe);    // not a user file: asked again
    shell.script->openedFiles.push_back (damaged); // a user file that fails to load
    shell.script->alertAnswers.push_back (false);  // "props are corrupt": "load", then cancel

    EXPECT_TRUE (shell.top().handleCommand (MainWindow::loadUserCommand));
    // Pumping for 100 ms lets any posted work from the failed load run before the checks.
    pumpMessagesFor (100);

    EXPECT_TRUE (shell.script->alertTitles.contains ("Incorrect file type"));
    EXPECT_TRUE (shell.script->alertTitles.contains ("Bo.syn's props are corrupt or missing"));
    EXPECT_EQ (shell.top().getUserProfile().getFile(), userFile);
    EXPECT_EQ (getLastUser(), userFile.getFullPathName());
    // The last load directory does not move to the damaged file's folder, since nothing loaded
    // from there.
    EXPECT_NE (getLastLoadDirectory(), damaged.getParentDirectory().getFullPathName());
    auto settings = juce::parseXML (shell.getSettingsFile());
    ASSERT_NE (settings, nullptr);
    // The settings file is read back from disk, so the last user holds in what was saved, not only
    // in memory.
    EXPECT_EQ (settings->getStringAttribute ("lastUser"), userFile.getFullPathName());
}

// Temporary files shaped like interrupted saves, beside the user file and the settings file, are
// deleted when the shell starts.
TEST (StartupFlowOnJack, StaleSaveLeftoversAreRemovedAtStart)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);

    // The test expects a two-minute age to be enough for these files to count as stale.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2);
    const juce::File leftovers[] { userFile.getSiblingFile ("." + userFile.getFileName() + ".0badf00d.tmp"),
                                   shell.getSettingsFile().getSiblingFile (".UsersMaster.xml.12345678.tmp") };

    for (const auto& file : leftovers)
    {
        // The truncated "<props" text mimics a save cut off midway.
        ASSERT_TRUE (file.replaceWithText ("<props"));
        file.setLastModificationTime (old);
    }

    shell.start();
    ASSERT_TRUE (shell.waitForHome());

    for (const auto& file : leftovers)
        EXPECT_FALSE (file.exists()) << file.getFullPathName();
}

// The start's sweep of the settings folder, the user backups beside it and the user file's folder
// meets names that are no UTF-8, some of a temporary file's shape: none is the program's (it names
// its temporaries after files it named in text), so each stays as it is, byte for byte.
TEST (StartupFlowOnJack, NamesThatAreNoUtf8InTheSettingsFoldersAreLeftAlone)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);
    const auto settingsFolder = shell.getSettingsFile().getParentDirectory();
    const auto backups = settingsFolder.getChildFile ("User Backups");
    ASSERT_TRUE (backups.createDirectory().wasOk());

    // Records every foreign name in all three folders, in both its plain shape and its temporary
    // shape, so each can be checked after start.
    std::vector<DiskPath> planted;
    for (const auto& folder : { settingsFolder, backups, userFile.getParentDirectory() })
        for (const auto& name : getForeignNames())
            for (const auto& shaped : { name.bytes, "." + name.bytes + ".0badf00d.tmp" })
            {
                // DiskPath addresses these files by their raw bytes, and name.what labels each
                // case in failure messages.
                ASSERT_TRUE (makeFileNamed (DiskPath (folder), shaped, name.what)) << name.what;
                planted.push_back (DiskPath (folder).getChild (shaped));
                // Access and modification times are both set ten minutes back.
                const timeval old[2] { { ::time (nullptr) - 600, 0 }, { ::time (nullptr) - 600, 0 } };
                ::utimes (planted.back().getRawPath(), old);
            }
    const auto ownLeftover = settingsFolder.getChildFile (".UsersMaster.xml.12345678.tmp");
    ASSERT_TRUE (ownLeftover.replaceWithText ("<users"));
    // Ten minutes old, the same age as the planted files, so only the name can decide what the
    // sweep removes.
    ownLeftover.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (10));

    shell.start();
    ASSERT_TRUE (shell.waitForHome());

    EXPECT_FALSE (ownLeftover.exists()) << "the program's own leftover goes";
    for (const auto& path : planted)
        EXPECT_TRUE (readFileAt (path).has_value()) << path.getText();
}

// With no settings file, the start runs the new-user form and the save chooser, writes the
// settings and the user file, and opens the default devices before showing the audio window.
TEST (StartupFlowOnJack, FirstRunCreatesSettingsAndUserThenShowsTheWindow)
{
    ShellFixture shell;
    ASSERT_FALSE (shell.getSettingsFile().exists());

    const auto chosen = shell.home.getFolder().getChildFile ("Bea.syn");
    shell.script->newUsers.push_back ({ true, "Bea", false });
    shell.script->savedFiles.push_back (chosen);
    int outputsAtAudioWindow = -1;
    // Runs when the audio settings window is shown and records whether an output device was set by
    // then: 1 for yes, 0 for no, -1 if the window never showed.
    shell.script->onAudioSettings = [&] (SettingsDialogOwner& owner) {
        outputsAtAudioWindow = owner.getDeviceManager().getAudioDeviceSetup().outputDeviceName.isNotEmpty() ? 1 : 0;
    };

    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    // Visibility may lag behind reaching home, so it is awaited for up to 3000 ms.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shell.window->isVisible(); }, 3000));

    auto settings = juce::parseXML (shell.getSettingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_TRUE (settings->hasTagName ("users"));
    EXPECT_EQ (settings->getStringAttribute ("lastUser"), chosen.getFullPathName());

    EXPECT_EQ (shell.script->newUserForms, 1);
    EXPECT_EQ (shell.script->fileTitles, juce::StringArray ({ "Save New User..." }));
    EXPECT_EQ (shell.script->proposedFiles[0].getFileName(), "Bea.syn");
    // The proposed save location is a file named after the user, inside a folder named Vornix.
    EXPECT_EQ (shell.script->proposedFiles[0].getParentDirectory().getFileName(), "Vornix");

    auto user = juce::parseXML (chosen);
    ASSERT_NE (user, nullptr);
    EXPECT_EQ (user->getStringAttribute ("username"), "Bea");
    EXPECT_EQ (user->getStringAttribute ("autoLaunchHelpVids"), "false");

    // The default devices opened before the audio window showed.
    EXPECT_EQ (shell.script->audioSettingsShown, 1);
    EXPECT_EQ (outputsAtAudioWindow, 1);
    EXPECT_EQ (shell.top().getStatusText(), "Hey Bea");
}

// A first run whose new-user form is cancelled leads to the "needs a user" alert, and answering
// false asks to quit.
TEST (StartupFlowOnJack, CancelledFirstRunWritesNoUserAndCanQuit)
{
    ShellFixture shell;
    shell.script->newUsers.push_back ({ false, {}, false });
    shell.script->alertAnswers.push_back (false); // no new user: quit

    shell.start();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shell.script->quitRequests == 1; }, 3000));
    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "Vornix needs a user to continue" }));
    EXPECT_FALSE (shell.top().getUserProfile().isLoaded());
    EXPECT_EQ (shell.script->audioSettingsShown, 0);
    // Searches the home folder recursively for .syn files to show that none was written.
    EXPECT_TRUE (shell.home.getFolder().findChildFiles (juce::File::findFiles, true, "*.syn").isEmpty());
    // The window never showed, because no user was ever loaded.
    EXPECT_FALSE (shell.window->isVisible());
}

// When the last user's file is gone, the shell asks whether to load a user; a cancelled chooser
// then falls through to the new-user form.
TEST (StartupFlowOnJack, MissingLastUserOffersLoadOrNew)
{
    ShellFixture shell;
    const auto missing = shell.home.getFolder().getChildFile ("Gone.syn");
    shell.writeSettings (missing, false);

    // "load" and then a cancelled chooser lead to the new-user form in the same pass.
    shell.script->alertAnswers.push_back (true);
    shell.script->newUsers.push_back ({ true, "Cy", false });
    shell.script->savedFiles.push_back (shell.home.getFolder().getChildFile ("Cy.syn"));

    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    // The alert names the missing user by the file name without its extension.
    EXPECT_EQ (shell.script->alertTitles[0], "Gone is missing");
    EXPECT_EQ (shell.script->fileTitles, juce::StringArray ({ "Choose a User to load", "Save New User..." }));
    EXPECT_EQ (shell.top().getUserProfile().username, "Cy");
    EXPECT_TRUE (shell.window->isVisible());
}

// Creating a user from the menu shows "Loading" at once, animates it, and then greets the new user
// and saves them as last user.
TEST (StartupFlowOnJack, NewUserFromTheMenuRunsTheLoadingAnimation)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());

    shell.script->newUsers.push_back ({ true, "Dee", false });
    shell.script->savedFiles.push_back (shell.home.getFolder().getChildFile ("Dee.syn"));
    shell.top().handleCommand (MainWindow::newUserCommand);

    // The status reads "Loading" right after handleCommand returns, before any message is pumped;
    // the animation then appends ">>" as messages run.
    EXPECT_EQ (shell.top().getStatusText(), "Loading");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shell.top().getStatusText().startsWith ("Loading>>"); }, 1000));
    // Waits up to 5000 ms for the new user to finish loading and home to show.
    ASSERT_TRUE (shell.waitForHome (5000));
    EXPECT_EQ (shell.top().getStatusText(), "Hey Dee");
    EXPECT_EQ (getLastUser(), shell.home.getFolder().getChildFile ("Dee.syn").getFullPathName());
}
} // namespace
