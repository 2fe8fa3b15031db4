#pragma once

#include "shell/ShellWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class TopComponent;

/*  The program's one document window: native title bar, the menus "File",
    "Options" and "Help " built from the command table, the command manager
    through which they invoke commands, and the flags that decide which
    commands are enabled. The content is the TopComponent, which performs every
    command. The window is created hidden; the top component shows it once a
    user is open.
*/
class MainWindow : public juce::DocumentWindow,
                   public juce::MenuBarModel,
                   public juce::ApplicationCommandTarget
{
public:
    enum CommandIds
    {
        exitCommand = 0x2001,
        newUserCommand = 0x2002,
        loadUserCommand = 0x2003,
        audioSettingsCommand = 0x2004,
        launchSynthCommand = 0x2005,
        knobNotchesCommand = 0x2006,
        loadPresetCommand = 0x2007,
        sendFeedbackCommand = 0x2008,
        sendScoreCommand = 0x2009,
        introVideoCommand = 0x2010,
        demoVideoCommand = 0x2011,
        challenge1VideoCommand = 0x2012,
        challenge2VideoCommand = 0x2013,
        finishVideoCommand = 0x2014,
        quizVideoCommand = 0x2015,
        detailsVideoCommand = 0x2016,
        aboutCommand = 0x2017,
        standaloneVideoCommand = 0x2018,
        preferencesCommand = 0x2019,
        downloadPacksCommand = 0x2025
    };

    static constexpr int kMenuBarHeight = 20;
    static constexpr int kSpacerItemId = 99;

    /** Builds the window hidden. `dialogs` answers the shell's modal questions; null means the real dialogs. */
    explicit MainWindow (std::unique_ptr<ShellWindows> dialogs = nullptr);
    ~MainWindow() override;

    /** The quit question; does nothing while a launched screen is still being prepared. */
    void confirmQuit();

    static juce::String menuItemName (int commandId);

    void setUserCommandsEnabled (bool enabled)     { userCommandsEnabled = enabled; }
    void setMenuEnabled (bool enabled)             { menuEnabled = enabled; }
    bool isMenuEnabled() const                     { return menuEnabled; }
    void setPlayingHelpVideo (int commandId);
    void updateCommandsForModule (int kind);
    void setSendScoreEnabled (bool enabled);

    /** Whether a command of the table is enabled now, as its menu item would show it. */
    bool isCommandEnabled (int commandId);

    TopComponent* getTopComponent() const                 { return topComponent.get(); }
    juce::ApplicationCommandManager& getCommandManager()  { return commandManager; }

    void closeButtonPressed() override;
    /** Back in front after a dialog, alert or video window: the screen's keyboard takes the keys. */
    void activeWindowStatusChanged() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    /** The index of a help-video command among the eight, or -1. */
    static int helpVideoIndex (int commandId);

private:
    std::unique_ptr<TopComponent> topComponent;
    std::unique_ptr<juce::Component> menuSpacer;
    juce::ApplicationCommandManager commandManager;

    bool loadPresetEnabled = false;
    bool launchSynthEnabled = true;
    std::array<bool, 8> helpVideoEnabled { { true, true, true, true, true, true, true, true } };
    bool menuEnabled = true;
    bool userCommandsEnabled = true;
    bool sendScoreEnabled = false;
    bool knobNotchesEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
