#include "shell/ShellTestSupport.h"

#include "lessons/Module.h"
#include "shell/SettingsFile.h"
#include "shell/ShellState.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

namespace
{
TEST (StartupFlowTest, ReturningUserLandsHomeWithTheDeviceRestored)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);
    ASSERT_NE (shell.makeJackDeviceState(), nullptr);

    shell.start();
    EXPECT_FALSE (shell.window->isVisible());
    ASSERT_TRUE (shell.waitForHome());

    auto& top = shell.top();
    EXPECT_TRUE (shell.window->isVisible());
    EXPECT_EQ (top.getDeviceManager().getCurrentAudioDeviceType(), "JACK");
    EXPECT_TRUE (top.getAudioOutputDeviceName().isNotEmpty());
    EXPECT_EQ (top.getStatusText(), "Hey Ada");
    EXPECT_EQ (top.getUserProfile().getFile(), userFile);

    // Sidebar hidden: 665 x 662, the screen at x 8, y 45.
    EXPECT_EQ (top.getWidth(), 665);
    EXPECT_EQ (top.getHeight(), 662);
    EXPECT_EQ (top.getCurrentModule()->getBounds(), juce::Rectangle<int> (8, 45, 652, 561));
    EXPECT_EQ (gSidebarWidth, -7);
    EXPECT_EQ (shell.script->audioSettingsShown, 0);
}

TEST (StartupFlowTest, LoadUserWithAForeignFileKeepsTheCurrentUser)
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
    EXPECT_EQ (shell.script->fileTitles, juce::StringArray ({ "Choose a User to load", "Choose a User to load" }));
    EXPECT_EQ (shell.top().getUserProfile().getFile(), userFile);
    EXPECT_EQ (getLastUser(), userFile.getFullPathName());
    ASSERT_NE (shell.top().getCurrentModule(), nullptr);
    EXPECT_TRUE (shell.top().getCurrentModule()->isVisible());
}
} // namespace
