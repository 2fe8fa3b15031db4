/*
 * Builds the program's one window, its three menus and the command enabling, all from a single
 * table of command rows. The window registers itself and the application with its own command
 * manager. It is its own menu-bar model, so each menu item is a command item that the manager
 * routes back to perform(). perform() hands the command to the TopComponent. The shell changes the
 * enable flags through the setters, and each setter that calls commandStatusChanged() makes the
 * menus ask getCommandInfo() again. In getCommandInfo() the flags are combined per command. The
 * destructor detaches the menu bar, the manager and the content before the members go.
 */
#include "shell/MainWindow.h"

#include "platform/KeyRepeat.h"
#include "platform/KeyboardTextInput.h"

#include "gui/ScreenKind.h"
#include "shell/ShellWindows.h"
#include "shell/TopComponent.h"

namespace
{
const juce::Colour kWindowBackground { 0xffd3d3d3 };

// One command's texts. name and description go through TRANS when they are shown. category is used
// as written, and "Help " keeps the trailing space that the menu-bar names use.
struct CommandRow
{
    int id;
    const char* name;
    const char* description;
    const char* category;
};

// The command table: menu text, description and category of every command.
constexpr CommandRow kCommandTable[] = {
    { MainWindow::exitCommand, "Exit", "Exit", "File" },
    { MainWindow::newUserCommand, "New User", "Allows you to create a new user", "File" },
    { MainWindow::loadUserCommand, "Load User", "Allows you to load an existing user", "File" },
    { MainWindow::audioSettingsCommand, "MIDI and Audio Settings...", "Shows the MIDI and Audio settings", "Options" },
    { MainWindow::launchSynthCommand, "Launch Standalone Synth", "Launches the standalone synth", "Options" },
    { MainWindow::knobNotchesCommand, "Change Knob Notches", "Changes appearance of knob notches", "Options" },
    { MainWindow::loadPresetCommand, "Load Preset...", "Load's a previously saved synth preset", "Options" },
    { MainWindow::sendFeedbackCommand, "Send Feedback", "Launches feedback page on website", "Help " },
    { MainWindow::sendScoreCommand, "Send Score", "Send faulty score", "Help " },
    { MainWindow::introVideoCommand, "Introduction", "Launches the Intro help video", "Help " },
    { MainWindow::demoVideoCommand, "Demonstration", "Launches the Demonstration help video", "Help " },
    { MainWindow::challenge1VideoCommand, "Challenge (Part 1)", "Launches the Challenge 1 help video", "Help " },
    { MainWindow::challenge2VideoCommand, "Challenge (Part 2)", "Launches the Challenge 2 help video", "Help " },
    { MainWindow::finishVideoCommand, "Finishing Challenges", "Launches the Finishing Challenges help video", "Help " },
    { MainWindow::quizVideoCommand, "Quiz", "Launches the Quiz help video", "Help " },
    { MainWindow::detailsVideoCommand, "Details", "Launches the Details help video", "Help " },
    { MainWindow::aboutCommand, "About Vornix", "Show About screen", "Help " },
    { MainWindow::standaloneVideoCommand, "Standalone Synth", "Launches the Standalone Synth help video", "Help " },
    { MainWindow::preferencesCommand, "Preferences...", "Show Preferences Window", "Options" },
    { MainWindow::downloadPacksCommand, "Download Lesson Packs...", "Download Lesson Packs", "Options" },
};

// Linear search of the table. Any id not in it, such as the spacer's 99, gives nullptr.
const CommandRow* findCommandRow (int commandId)
{
    for (const auto& row : kCommandTable)
        if (row.id == commandId)
            return &row;

    return nullptr;
}

// The position in this array is the index into helpVideoEnabled, and also the order of the "Help
// Videos" submenu. For example, quizVideoCommand is index 5.
constexpr int kHelpVideoCommands[] = {
    MainWindow::introVideoCommand,      MainWindow::demoVideoCommand,  MainWindow::challenge1VideoCommand,
    MainWindow::challenge2VideoCommand, MainWindow::finishVideoCommand, MainWindow::quizVideoCommand,
    MainWindow::detailsVideoCommand,    MainWindow::standaloneVideoCommand
};

/** The empty strip at the foot of every menu: three pixels of space, never triggered. */
class MenuSpacer : public juce::Component
{
public:
    // Ignores the mouse, so clicking the strip under the last item does nothing.
    MenuSpacer() { setInterceptsMouseClicks (false, false); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuSpacer)
};
} // namespace

MainWindow::MainWindow (std::unique_ptr<ShellWindows> dialogs)
    : juce::DocumentWindow ("Vornix", kWindowBackground,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
{
    // The window joins the desktop only when it is first shown: on X11, configuring the
    // title bar of a window already on the desktop maps it, and it must stay hidden
    // until a user is open.
    setUsingNativeTitleBar (true);
    enableDetectableKeyRepeat();   // a held computer key plays one note
    installKeyboardTextInput();    // letters beyond ASCII and accent keys type in every field

    // The window owns the top component through this pointer. That is why it is later installed as
    // non-owned content.
    topComponent = std::make_unique<TopComponent> (this, std::move (dialogs));
    menuSpacer = std::make_unique<MenuSpacer>();

    // The window is registered first and set as the first target. Commands it does not handle are
    // looked up through getNextCommandTarget().
    commandManager.registerAllCommandsForTarget (this);
    if (auto* app = juce::JUCEApplication::getInstance())
        commandManager.registerAllCommandsForTarget (app);
    commandManager.setFirstCommandTarget (this);

    // Non-owned, with no resize to fit, because topComponent already holds it and the destructor
    // clears it explicitly.
    setContentNonOwned (topComponent.get(), false);
    setResizable (false, false);

    // The window serves as its own menu-bar model, with a bar kMenuBarHeight (20) pixels high.
    setMenuBar (this, kMenuBarHeight);
    setApplicationCommandManagerToWatch (&commandManager);

    // The window itself refuses focus, so key presses reach the screen's components instead.
    setWantsKeyboardFocus (false);
}

MainWindow::~MainWindow()
{
    // The menu-bar base outlives our command manager member: it must stop
    // watching the manager before that is destroyed, not in its own destructor.
    setApplicationCommandManagerToWatch (nullptr);
    // The menu bar and the content are removed while topComponent and menuSpacer still exist.
    // Otherwise the bar or the content could touch them after their members are destroyed.
    setMenuBar (nullptr);
    clearContentComponent();
    commandManager.setFirstCommandTarget (nullptr);
}

// The untranslated menu text of a table command, or an empty string for an id outside the table.
juce::String MainWindow::menuItemName (int commandId)
{
    if (auto* row = findCommandRow (commandId))
        return row->name;

    return {};
}

// The position among the eight video commands. For example, challenge2VideoCommand gives 3 and
// aboutCommand gives -1.
int MainWindow::helpVideoIndex (int commandId)
{
    for (int i = 0; i < (int) std::size (kHelpVideoCommands); ++i)
        if (kHelpVideoCommands[i] == commandId)
            return i;

    return -1;
}

// Re-enables every video, then disables only the one being played. An id that is not a video
// command, such as 0, leaves all eight enabled.
void MainWindow::setPlayingHelpVideo (int commandId)
{
    helpVideoEnabled.fill (true);

    const auto index = helpVideoIndex (commandId);
    if (index >= 0)
        helpVideoEnabled[(size_t) index] = false;
}

// Sets three flags per screen kind. A kind not listed leaves the flags as they were, but the
// status change below is still announced.
void MainWindow::updateCommandsForModule (int kind)
{
    switch (kind)
    {
        case ScreenKind::home:
        case ScreenKind::quiz:
        case ScreenKind::task:
            loadPresetEnabled = false;
            launchSynthEnabled = true;
            knobNotchesEnabled = false;
            break;
        case ScreenKind::lesson:
            loadPresetEnabled = false;
            launchSynthEnabled = true;
            knobNotchesEnabled = true;
            break;
        case ScreenKind::standalone:
            loadPresetEnabled = true;
            launchSynthEnabled = false;
            knobNotchesEnabled = true;
            break;
        default:
            break;
    }

    // Makes the manager and the menus query getCommandInfo() again, so the new flags show.
    commandManager.commandStatusChanged();
}

void MainWindow::setSendScoreEnabled (bool enabled)
{
    sendScoreEnabled = enabled;
    commandManager.commandStatusChanged();
}

bool MainWindow::isCommandEnabled (int commandId)
{
    // Asks getCommandInfo() exactly as the menu would. For an id outside the table that call
    // returns without touching the info, so its flags stay clear and the result is true.
    juce::ApplicationCommandInfo info (commandId);
    getCommandInfo (commandId, info);
    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
}

void MainWindow::confirmQuit()
{
    // Quitting is ignored until a screen is shown, and also when there is no top component.
    if (topComponent == nullptr || ! topComponent->isScreenShown())
        return;

    if (! topComponent->confirmLeaveModule ("Are you sure you want to quit Vornix?", true, true))
        return;

    // The shutdown is logged before the quit is requested, because the quit request ends the
    // application.
    topComponent->logShutdownIfUserLoaded();
    topComponent->getDialogs().quitApplication();
}

void MainWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    // Only when the window has become active does the focus return to the current screen's
    // keyboard.
    if (isActiveWindow() && topComponent != nullptr)
        topComponent->focusModuleKeyboard();
}

void MainWindow::closeButtonPressed()
{
    confirmQuit();
}

juce::StringArray MainWindow::getMenuBarNames()
{
    // These names must match the category strings of the table, including the trailing space in
    // "Help ".
    return { TRANS ("File"), TRANS ("Options"), TRANS ("Help ") };
}

// The index follows getMenuBarNames(): 0 is File, 1 is Options and 2 is Help. Each item is a
// command item, so its text and its enabled state come from getCommandInfo().
juce::PopupMenu MainWindow::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    auto* commands = &commandManager;

    switch (topLevelMenuIndex)
    {
        case 0:
            menu.addCommandItem (commands, newUserCommand);
            menu.addCommandItem (commands, loadUserCommand);
            menu.addSeparator();
            menu.addCommandItem (commands, exitCommand);
            break;

        case 1:
            menu.addCommandItem (commands, audioSettingsCommand);
            menu.addSeparator();
            menu.addCommandItem (commands, launchSynthCommand);
            menu.addSeparator();
            menu.addCommandItem (commands, downloadPacksCommand);
            menu.addSeparator();
            menu.addCommandItem (commands, preferencesCommand);
            break;

        case 2:
        {
            menu.addCommandItem (commands, sendFeedbackCommand);
            menu.addCommandItem (commands, sendScoreCommand);
            menu.addSeparator();

            juce::PopupMenu videos;
            for (auto id : kHelpVideoCommands)
                videos.addCommandItem (commands, id);

            menu.addSubMenu (TRANS ("Help Videos"), videos);
            menu.addSeparator();
            menu.addCommandItem (commands, aboutCommand);
            break;
        }

        default:
            // Any other index gives an empty menu with no spacer.
            return menu;
    }

    // The spacer goes at the foot of every real menu. Its id, 99, is no command, and its last
    // argument keeps it from triggering.
    menu.addCustomItem (kSpacerItemId, *menuSpacer, 1, 3, false);
    return menu;
}

// Nothing to do here, because command items are invoked through the command manager and perform().
void MainWindow::menuItemSelected (int, int) {}

juce::ApplicationCommandTarget* MainWindow::getNextCommandTarget()
{
    // Commands this window does not handle go to the first command target among its parent
    // components.
    return findFirstTargetParentComponent();
}

void MainWindow::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    // These are all twenty table ids. Their order here does not affect the menus.
    commands.addArray ({ exitCommand, newUserCommand, loadUserCommand, audioSettingsCommand, launchSynthCommand,
                         downloadPacksCommand, knobNotchesCommand, preferencesCommand, loadPresetCommand,
                         sendFeedbackCommand, sendScoreCommand, introVideoCommand, demoVideoCommand,
                         challenge1VideoCommand, challenge2VideoCommand, finishVideoCommand, quizVideoCommand,
                         detailsVideoCommand, standaloneVideoCommand, aboutCommand });
}

void MainWindow::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    auto* row = findCommandRow (commandID);
    if (row == nullptr)
        return;

    // Only the name and the description are translated. No flags are set here, and setActive below
    // adds the disabled flag when needed.
    result.setInfo (TRANS (row->name), TRANS (row->description), row->category, 0);

    // Most commands need the menu to be on and user commands to be allowed.
    const bool menuAndUser = menuEnabled && userCommandsEnabled;
    bool enabled = true;

    switch (commandID)
    {
        // Exit stays enabled even while the menu is off, so the user can always quit.
        case exitCommand:          enabled = true; break;
        case launchSynthCommand:   enabled = launchSynthEnabled; break;
        case knobNotchesCommand:   enabled = knobNotchesEnabled; break;
        case loadPresetCommand:    enabled = loadPresetEnabled; break;
        // Send Score needs all three flags. For example, with the menu on, users on and
        // sendScoreEnabled false, it is greyed.
        case sendScoreCommand:     enabled = menuAndUser && sendScoreEnabled; break;
        default:
        {
            const auto videoIndex = helpVideoIndex (commandID);
            // A video needs only its own flag and the menu, not the user flag. Every other command
            // falls back to menuAndUser. New User, Load User, settings, Preferences, Download,
            // Feedback and About all take that path.
            enabled = videoIndex >= 0 ? (helpVideoEnabled[(size_t) videoIndex] && menuEnabled) : menuAndUser;
            break;
        }
    }

    result.setActive (enabled);
}

bool MainWindow::perform (const InvocationInfo& info)
{
    // Reports the command as unhandled when there is no top component. Otherwise the result is
    // whatever the top component answers.
    return topComponent != nullptr && topComponent->handleCommand (info.commandID);
}
