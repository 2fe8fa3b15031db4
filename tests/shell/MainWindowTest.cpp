/*
 * Tests the main window of the shell. It is built hidden, with a fixed menu bar and command table,
 * and it enables or disables commands by screen kind, menu state, playing help video and score
 * state. It also asks before quitting. Each test gets a fresh window inside a temporary home. The
 * window's dialogs are replaced by a shared script that records alert titles and quit requests and
 * hands back queued answers. Most checks read isCommandEnabled after one or more setter calls, so
 * the order of the setters in a test decides the expected result.
 */
#include "gui/ScreenKind.h"
#include "shell/MainWindow.h"
#include "shell/ScriptedDialogs.h"
#include "shell/TopComponent.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
class MainWindowTest : public testing::Test
{
protected:
    // Declared before script and window, so it is constructed first and destroyed last, and the
    // window lives entirely inside the temporary home.
    ScopedTemporaryHome home;
    // Shared with the dialogs the window owns, so the test can still read what they recorded and
    // queue answers after the window is built, or after it is replaced.
    std::shared_ptr<ScriptedDialogs::Script> script = std::make_shared<ScriptedDialogs::Script>();
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow> (std::make_unique<ScriptedDialogs> (script));

    // Destroys the window in the destructor body, before any member (script, home) starts being
    // destroyed.
    ~MainWindowTest() override { window.reset(); }

    // Flattens one menu into a vector: a separator becomes -1, a submenu -2 and any other item its
    // ID, so one comparison checks a menu's whole layout. An index past the last menu yields an
    // empty vector, as the check for index 3 shows.
    std::vector<int> menuItemIds (int menuIndex)
    {
        std::vector<int> ids;
        auto menu = window->getMenuForIndex (menuIndex, {});
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            ids.push_back (item.isSeparator ? -1 : (item.subMenu != nullptr ? -2 : item.itemID));
        }
        return ids;
    }
};

TEST_F (MainWindowTest, BuildsHiddenWithTheMenusOfTheCommandTable)
{
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (window->getPeer(), nullptr) << "no desktop window exists (or is mapped) before a user is open";
    EXPECT_EQ (window->getName(), "Vornix");
    EXPECT_EQ (window->getMenuBarNames(), juce::StringArray ({ "File", "Options", "Help " }));

    EXPECT_EQ (menuItemIds (0), (std::vector<int> { 0x2002, 0x2003, -1, 0x2001, 99 }));
    EXPECT_EQ (menuItemIds (1), (std::vector<int> { 0x2004, -1, 0x2005, -1, 0x2025, -1, 0x2019, 99 }));
    EXPECT_EQ (menuItemIds (2), (std::vector<int> { 0x2008, 0x2009, -1, -2, -1, 0x2017, 99 }));
    EXPECT_TRUE (menuItemIds (3).empty());

    juce::Array<juce::CommandID> commands;
    window->getAllCommands (commands);
    // The command table holds 20 commands; checking only its ends keeps the test to their order,
    // not every entry.
    EXPECT_EQ (commands.size(), 20);
    EXPECT_EQ (commands.getFirst(), 0x2001);
    EXPECT_EQ (commands.getLast(), 0x2017);

    EXPECT_EQ (MainWindow::menuItemName (0x2007), "Load Preset...");
    // An ID outside the table gives an empty name rather than failing.
    EXPECT_EQ (MainWindow::menuItemName (0x2099), "");

    juce::ApplicationCommandInfo info (0x2009);
    window->getCommandInfo (0x2009, info);
    EXPECT_EQ (info.description, "Send faulty score");
    EXPECT_EQ (info.categoryName, "Help ");
    EXPECT_TRUE (info.defaultKeypresses.isEmpty());
}

TEST_F (MainWindowTest, ScreenKindDecidesThePresetSynthAndNotchCommands)
{
    struct Case
    {
        int kind;
        bool loadPreset, launchSynth, knobNotches;
    };

    // Only kind 5 enables preset loading and disables the synth launch; kinds 2 and 5 enable the
    // knob notches.
    const Case cases[] = {
        { 1, false, true, false }, { 2, false, true, true }, { 3, false, true, false },
        { 4, false, true, false }, { 5, true, false, true },
    };

    for (const auto& c : cases)
    {
        window->updateCommandsForModule (c.kind);
        SCOPED_TRACE (c.kind);
        EXPECT_EQ (window->isCommandEnabled (MainWindow::loadPresetCommand), c.loadPreset);
        EXPECT_EQ (window->isCommandEnabled (MainWindow::launchSynthCommand), c.launchSynth);
        EXPECT_EQ (window->isCommandEnabled (MainWindow::knobNotchesCommand), c.knobNotches);
    }

    // Another value changes none of the three.
    window->updateCommandsForModule (9);
    // The loop ended on kind 5, so preset loading is still enabled: the unknown kind 9 left the
    // earlier state in place.
    EXPECT_TRUE (window->isCommandEnabled (MainWindow::loadPresetCommand));
}

TEST_F (MainWindowTest, DisabledMenuLeavesOnlyExitSynthNotchesAndPreset)
{
    // Kind 5 is set first so preset loading and notches are on and synth launch is off before the
    // menu is disabled. This shows that disabling the menu leaves those three as they were.
    window->updateCommandsForModule (5);
    window->setSendScoreEnabled (true);
    window->setMenuEnabled (false);

    for (int id : { 0x2002, 0x2003, 0x2004, 0x2008, 0x2009, 0x2010, 0x2016, 0x2017, 0x2018, 0x2019, 0x2025 })
        EXPECT_FALSE (window->isCommandEnabled (id)) << std::hex << id;

    EXPECT_TRUE (window->isCommandEnabled (MainWindow::exitCommand));
    EXPECT_TRUE (window->isCommandEnabled (MainWindow::loadPresetCommand));
    EXPECT_TRUE (window->isCommandEnabled (MainWindow::knobNotchesCommand));
    EXPECT_FALSE (window->isCommandEnabled (MainWindow::launchSynthCommand)); // off on the synth screen

    window->setMenuEnabled (true);
    // User commands are switched apart from the menu: with the menu back on, only newUserCommand
    // goes off, and the intro video stays on.
    window->setUserCommandsEnabled (false);
    EXPECT_FALSE (window->isCommandEnabled (MainWindow::newUserCommand));
    EXPECT_TRUE (window->isCommandEnabled (MainWindow::introVideoCommand));
}

TEST_F (MainWindowTest, PlayingHelpVideoGreysOnlyItsOwnItem)
{
    // Only 0x2012 goes grey here, so that is the playing item; passing 0 afterwards clears the
    // playing video and re-enables all eight.
    window->setPlayingHelpVideo (MainWindow::challenge1VideoCommand);

    for (int id : { 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2016, 0x2018 })
        EXPECT_EQ (window->isCommandEnabled (id), id != 0x2012) << std::hex << id;

    window->setPlayingHelpVideo (0);
    for (int id : { 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2016, 0x2018 })
        EXPECT_TRUE (window->isCommandEnabled (id));
}

TEST_F (MainWindowTest, SendScoreOnlyAfterAScore)
{
    // A fresh window starts with sending disabled until a score is reported.
    EXPECT_FALSE (window->isCommandEnabled (MainWindow::sendScoreCommand));
    window->setSendScoreEnabled (true);
    EXPECT_TRUE (window->isCommandEnabled (MainWindow::sendScoreCommand));
    window->setSendScoreEnabled (false);
    EXPECT_FALSE (window->isCommandEnabled (MainWindow::sendScoreCommand));
}

TEST_F (MainWindowTest, QuitAsksAndIsIgnoredWhileAScreenLoads)
{
    // A launched screen is being prepared until its first readiness tick: quit does nothing.
    auto* top = window->getTopComponent();
    top->launchModule (ScreenKind::home, true);
    ASSERT_FALSE (top->isScreenShown());
    // Nothing is asked and no quit is requested while the launched screen is not yet shown.
    window->closeButtonPressed();
    EXPECT_TRUE (script->alertTitles.isEmpty());
    EXPECT_EQ (script->quitRequests, 0);

    // Before any screen is launched, quit asks.
    window = std::make_unique<MainWindow> (std::make_unique<ScriptedDialogs> (script));

    // A queued false declines the quit, so the alert is recorded but no quit is requested.
    script->alertAnswers.push_back (false);
    window->closeButtonPressed();
    EXPECT_EQ (script->alertTitles, juce::StringArray ({ "Are you sure you want to quit Vornix?" }));
    EXPECT_EQ (script->quitRequests, 0);

    script->alertAnswers.push_back (true);
    // The exit command through the top component takes the same ask-then-quit path; the queued
    // true answer leads to exactly one quit request.
    window->getTopComponent()->handleCommand (MainWindow::exitCommand);
    EXPECT_EQ (script->quitRequests, 1);
}
} // namespace
