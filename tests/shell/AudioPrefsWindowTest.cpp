/*
 * Drives the MIDI and audio preferences window against a running shell on the JACK device. The
 * tests check its layout, the output box with its none entry, the advanced rows for rate and
 * buffer size, and how closing the window saves the device state into the default settings file.
 * Other tests run a first start through the real new-user form and audio window, with a
 * ModalDriver answering each modal step in order. They check that a second start restores the
 * device without showing the window again, and that the window opens over the main window as the
 * display shows it. The last test times the device watcher thread that wakes an AsyncUpdater
 * owner.
 */
#include "shell/AudioPrefsWindow.h"
#include "shell/InterfaceLanguage.h"
#include "shell/ModalDriver.h"
#include "shell/ModalShellDialogs.h"
#include "shell/SettingsFile.h"
#include "shell/ShellTestSupport.h"
#include "shell/UserWindow.h"
#include "users/ShellState.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

namespace
{
    /** A returning user on the JACK device, at home, with the audio window open (not waiting). */
    struct OpenAudioWindow
    {
        // The user file and settings are written before start, so the shell comes up with a
        // returning user and reaches home; the window is then built by hand over the top
        // component's device manager.
        OpenAudioWindow()
        {
            const auto userFile = shell.writeUserFile ("Ada");
            shell.writeSettings (userFile, true);
            shell.start();
            EXPECT_TRUE (shell.waitForHome());
            window = std::make_unique<AudioPrefsWindow> (shell.top().getDeviceManager(), shell.top(), shell.window.get(), false);
        }

        ~OpenAudioWindow()
        {
            // The window goes first, while the shell whose device manager and top component it was
            // given still lives.
            window.reset();
        }

        MyAudioDeviceComponent& devices() { return window->getContent().getDeviceComponent(); }
        AudioDeviceSettingsPanel& panel()  { return *devices().getSettingsPanel(); }
        juce::AudioDeviceManager& manager() { return shell.top().getDeviceManager(); }

        // Reads the settings file afresh and copies out its DEVICESETUP element, since the parsed
        // document is freed on return; gives null when the file does not parse or has no such
        // element.
        std::unique_ptr<juce::XmlElement> savedDeviceState() const
        {
            auto settings = juce::parseXML (getDefaultSettingsFile());
            if (settings == nullptr || settings->getChildByName ("DEVICESETUP") == nullptr)
                return {};
            return std::make_unique<juce::XmlElement> (*settings->getChildByName ("DEVICESETUP"));
        }

        ShellFixture shell;
        std::unique_ptr<AudioPrefsWindow> window;
    };

    /** The real forms and windows for the user's questions, the file chooser from the script. */
    class RealWindowsDialogs : public ScriptedDialogs
    {
    public:
        // Keeps its own pointer to the script to count the dialogs it passes on; everything not
        // overridden, such as the file chooser, stays scripted.
        explicit RealWindowsDialogs (std::shared_ptr<Script> s) : ScriptedDialogs (s), script (std::move (s)) {}

        bool showNewUserForm (bool withTitleBar, juce::String& userName, bool& autoLaunch) override
        {
            ++script->newUserForms;
            // Counts the form, then shows the real one, whose answers come back through the
            // references.
            return real.showNewUserForm (withTitleBar, userName, autoLaunch);
        }

        void showAudioSettings (TopComponent& top) override
        {
            ++script->audioSettingsShown;
            real.showAudioSettings (top);
        }

    private:
        std::shared_ptr<Script> script;
        ModalShellDialogs real;
    };
}

TEST (AudioPrefsWindowOnJack, ShowsTheJackOutputAndTheMidiInputs)
{
    OpenAudioWindow open;
    auto& content = open.window->getContent();
    auto& devices = open.devices();

    EXPECT_EQ (open.window->getName(), "MIDI and Audio Preferences");
    EXPECT_TRUE (open.window->isCurrentlyModal());
    EXPECT_EQ (content.getBounds().getWidth(), 587);
    EXPECT_EQ (content.getHeight(), 392);
    EXPECT_EQ (open.window->getBounds().withPosition (0, 0), content.getBounds()) << "the window fits its content";
    EXPECT_EQ (devices.getBounds(), juce::Rectangle<int> (40, 10, 500, 325));
    EXPECT_EQ (content.getCloseButton().getBounds(), juce::Rectangle<int> (269, 340, 57, 32));
    EXPECT_EQ (content.getWarningLabel().getBounds(), juce::Rectangle<int> (72, 310, 462, 24));

    // One type box for several device types; the settings panel starts below it.
    const bool severalTypes = open.manager().getAvailableDeviceTypes().size() > 1;
    // The type box exists only when the device manager knows more than one device type, so on a
    // machine with JACK alone it is absent.
    ASSERT_EQ (devices.getDeviceTypeBox() != nullptr, severalTypes);
    if (severalTypes)
    {
        EXPECT_EQ (devices.getDeviceTypeBox()->getText(), "JACK");
    }
    ASSERT_NE (devices.getSettingsPanel(), nullptr);
    // The type box row pushes the panel down by 42 pixels, from 81 to 123.
    EXPECT_EQ (open.panel().getY(), severalTypes ? 123 : 81);

    // The JACK output is listed and chosen, and can be tested.
    auto& outputBox = open.panel().getOutputDeviceBox();
    const auto outputName = open.manager().getAudioDeviceSetup().outputDeviceName;
    ASSERT_TRUE (outputName.isNotEmpty());
    EXPECT_EQ (outputBox.getText(), outputName);
    // The none entry comes after every real output.
    EXPECT_EQ (outputBox.getItemText (outputBox.getNumItems() - 1), "<< none >>");
    EXPECT_TRUE (open.panel().getTestButton().isEnabled());

    // A stereo device gets no channel list.
    auto* device = open.manager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    // A channel list appears only for a device with more than two outputs.
    EXPECT_EQ (open.panel().getOutputChannelList() != nullptr, device->getOutputChannelNames().size() > 2);

    // The MIDI list names the system's inputs (none on a machine without ports).
    auto& midiList = devices.getMidiInputsList();
    const auto inputs = juce::MidiInput::getAvailableDevices();
    EXPECT_EQ (midiList.getNumRows(), inputs.size());
    EXPECT_EQ (midiList.getBounds(), juce::Rectangle<int> (175, 5, 202, 70));

    ASSERT_NE (devices.getWatcher(), nullptr);
    // The watcher thread is already running once the window is open.
    EXPECT_TRUE (devices.getWatcher()->isThreadRunning());
    EXPECT_EQ (devices.getWatcher()->getThreadName(), "Periph Watcher");

    // Writes a picture of the content to look at; it checks nothing.
    saveScreenshot (content, "dialog-audio-midi");
}

TEST (AudioPrefsWindowOnJack, NoOutputThenTheDeviceAgainAndClosingSavesIt)
{
    OpenAudioWindow open;
    auto& box = open.panel().getOutputDeviceBox();
    const auto jackOutput = box.getText();
    const int jackId = box.getSelectedId();

    // A synthetic click on the advanced heading opens the rate and buffer rows, so the sample-rate
    // box hidden below is hidden by the lost device, not by a collapsed panel.
    open.panel().getAdvancedSettings().getLabel().mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
        {}, {}, {}, {}, {}, {}, {}, &open.panel(), &open.panel(), juce::Time(), {}, juce::Time(), 1, false));

    // An id no item has clears the choice, which the panel takes as no output; the synchronous
    // notification lets the device manager close the device before the next line.
    box.setSelectedId (-1, juce::sendNotificationSync);
    EXPECT_TRUE (open.manager().getAudioDeviceSetup().outputDeviceName.isEmpty());
    EXPECT_EQ (open.manager().getCurrentAudioDevice(), nullptr);
    // Lets the panel's asynchronous updates arrive before its buttons and boxes are checked.
    pumpMessagesFor (100);
    EXPECT_FALSE (open.panel().getTestButton().isEnabled());
    // The cleared box reads 0, the id of no selection.
    EXPECT_EQ (open.panel().getOutputDeviceBox().getSelectedId(), 0);
    EXPECT_FALSE (open.panel().getSampleRateBox()->isVisible()) << "no device, no rates";

    open.panel().getOutputDeviceBox().setSelectedId (jackId, juce::sendNotificationSync);
    pumpMessagesFor (100);
    // Choosing the JACK id again reopens the same output that was open at the start.
    EXPECT_EQ (open.manager().getAudioDeviceSetup().outputDeviceName, jackOutput);
    EXPECT_TRUE (open.panel().getTestButton().isEnabled());
    EXPECT_TRUE (open.panel().getSampleRateBox()->isVisible());

    // Escape closes like the close button: the state is saved and the window hidden. The
    // stored state is taken out of the file first, so only the close itself can put it back.
    {
        auto settings = juce::parseXML (getDefaultSettingsFile());
        ASSERT_NE (settings, nullptr);
        settings->deleteAllChildElementsWithTagName ("DEVICESETUP");
        ASSERT_TRUE (settings->writeTo (getDefaultSettingsFile()));
        ASSERT_EQ (open.savedDeviceState(), nullptr);
    }
    // The key goes through the window's peer, the way a real key press arrives.
    open.window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (open.window->isVisible());

    auto saved = open.savedDeviceState();
    ASSERT_NE (saved, nullptr);
    // The saved element names the device type and output that were open when Escape was pressed.
    EXPECT_EQ (saved->getStringAttribute ("deviceType"), "JACK");
    EXPECT_EQ (saved->getStringAttribute ("audioOutputDeviceName"), jackOutput);
}

TEST (AudioPrefsWindowOnJack, AdvancedSettingsShowTheRateAndBufferSize)
{
    OpenAudioWindow open;
    auto& panel = open.panel();
    auto* rateBox = panel.getSampleRateBox();
    auto* bufferBox = panel.getBufferSizeBox();
    ASSERT_NE (rateBox, nullptr);
    ASSERT_NE (bufferBox, nullptr);
    EXPECT_FALSE (rateBox->isVisible());
    // This is the height with the rate and buffer rows hidden.
    const int collapsedHeight = panel.getHeight();

    panel.getAdvancedSettings().getLabel().mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {},
        {}, {}, {}, {}, {}, {}, &panel, &panel, juce::Time(), {}, juce::Time(), 1, false));
    EXPECT_TRUE (panel.getAdvancedSettings().expanded);
    EXPECT_TRUE (rateBox->isVisible());
    EXPECT_TRUE (bufferBox->isVisible());
    EXPECT_EQ (panel.getHeight(), collapsedHeight + 30 + 24) << "two rows below the heading";

    auto* device = open.manager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    const int rate = juce::roundToInt (device->getCurrentSampleRate());
    const int size = device->getCurrentBufferSizeSamples();
    EXPECT_EQ (rateBox->getText(), juce::String (rate) + " Hz");
    // For example, 512 samples at 48000 Hz read "512 samples (10.7 ms)": 512 × 1000 / 48000 =
    // 10.67, shown to one decimal.
    EXPECT_EQ (bufferBox->getText(),
               juce::String (size) + " samples (" + juce::String (size * 1000.0 / rate, 1) + " ms)");

    saveScreenshot (open.window->getContent(), "dialog-audio-midi-advanced");
}

// The buffer sizes are counted in samples in the interface's language ("512 muestras" in Spanish).
TEST (AudioPrefsWindowOnJack, BufferSizesAreNamedInTheInterfaceLanguage)
{
    ShellFixture shell;
    shell.writeSettings (shell.writeUserFile ("Ada"), true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    // Waits until a device is open, so the buffer box has sizes to list.
    ASSERT_TRUE (shell.waitForAudioOutput());

    struct Case
    {
        const char* locale;
        const char* samples;
        const char* screenshot;
    };
    for (const auto& c : { Case { "C", "samples", "dialog-audio-midi-buffer-sizes" },
                           Case { "es_ES.UTF-8", "muestras", "es_dialog-audio-midi-buffer-sizes" } })
    {
        // The language is installed before the window is built, so the window's buffer sizes are
        // named in it.
        installInterfaceLanguage (c.locale);
        AudioPrefsWindow window (shell.top().getDeviceManager(), shell.top(), shell.window.get(), false);
        auto& panel = *window.getContent().getDeviceComponent().getSettingsPanel();
        auto* bufferBox = panel.getBufferSizeBox();
        EXPECT_NE (bufferBox, nullptr) << c.locale;
        for (int i = 0; bufferBox != nullptr && i < bufferBox->getNumItems(); ++i)
        {
            const auto text = bufferBox->getItemText (i);
            // Takes the word between the number and the bracket: "512 muestras (10.7 ms)" gives
            // "muestras".
            EXPECT_EQ (text.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" (", false, false),
                       c.samples) << text;
        }

        // To look at: the advanced rows shown, as the user opens them.
        panel.getAdvancedSettings().getLabel().mouseDown (juce::MouseEvent (
            juce::Desktop::getInstance().getMainMouseSource(), {}, {}, {}, {}, {}, {}, {}, &panel, &panel,
            juce::Time(), {}, juce::Time(), 1, false));
        saveScreenshot (window.getContent(), c.screenshot);
    }
    // Goes back to the default language, so later tests see English texts.
    installInterfaceLanguage ("C");
}

TEST (AudioPrefsWindowOnJack, ChannelPairNames)
{
    using List = AudioDeviceSettingsPanel::ChannelSelectorListBox;
    // A shared start is written once, so "out 11" and "out 12" give "out 11 + 12", not "out 11 +
    // 2"; names with no shared start are joined whole.
    EXPECT_EQ (List::getNameForChannelPair ("out 1", "out 2"), "out 1 + 2");
    EXPECT_EQ (List::getNameForChannelPair ("out 11", "out 12"), "out 11 + 12");
    EXPECT_EQ (List::getNameForChannelPair ("Left", "Right"), "Left + Right");
}

TEST (AudioPrefsWindowOnJack, FirstRunThroughTheRealWindowsAndASecondStartRestoresTheDevice)
{
    ShellFixture shell;
    const auto userFile = shell.home.getFolder().getChildFile ("Ada.syn");
    // The scripted file chooser answers with this file when the new user is saved.
    shell.script->savedFiles.push_back (userFile);

    juce::String chosenOutput;
    // Steps are queued in the order the modal windows are expected to come up.
    ModalDriver driver;
    // The new-user form refuses an empty name, then takes "Ada".
    driver.then<UserWindow> ([] (UserWindow& w) { w.getUserComponent().getEnterButton().triggerClick(); });
    driver.answerAlert (true);
    driver.then<UserWindow> ([] (UserWindow& w)
    {
        w.getUserComponent().getForm().getNameField().setText ("Ada", false);
        // Turning the help button off is what stores autoLaunchHelpVids as false below.
        w.getUserComponent().getForm().getAutoHelpButton().triggerClick();  // no help videos
    });
    driver.then<UserWindow> ([] (UserWindow& w) { w.getUserComponent().getEnterButton().triggerClick(); });
    // The audio window: the user switches the output off and picks the JACK output again, then closes.
    // (Picking the device that is already open changes nothing, and then nothing is stored.)
    driver.then<AudioPrefsWindow> ([&chosenOutput] (AudioPrefsWindow& w)
    {
        auto* panel = w.getContent().getDeviceComponent().getSettingsPanel();
        chosenOutput = panel->getOutputDeviceBox().getText();
        EXPECT_TRUE (chosenOutput.isNotEmpty()) << "the default devices are open";
        panel->getOutputDeviceBox().setSelectedId (-1, juce::sendNotificationSync);
    });
    driver.then<AudioPrefsWindow> ([] (AudioPrefsWindow& w)
    {
        auto& box = w.getContent().getDeviceComponent().getSettingsPanel()->getOutputDeviceBox();
        // Id 1 picks the box's first item; the checks below expect it to be the output recorded in
        // chosenOutput.
        box.setSelectedId (1, juce::sendNotificationSync);
    });
    driver.then<AudioPrefsWindow> ([] (AudioPrefsWindow& w) { w.getContent().getCloseButton().triggerClick(); });

    // The settings file must not exist yet, so everything checked in it below was written by this
    // run.
    ASSERT_FALSE (getDefaultSettingsFile().exists());
    // Building the main window starts the shell with the real user form and audio window in place
    // of scripted ones.
    shell.window = std::make_unique<MainWindow> (std::make_unique<RealWindowsDialogs> (shell.script));
    ASSERT_TRUE (shell.waitForHome (20000));
    EXPECT_TRUE (driver.isFinished());
    // The empty name was refused exactly once, with this alert.
    EXPECT_EQ (driver.alertTitles, juce::StringArray ("Please enter a username"));
    EXPECT_EQ (shell.script->fileTitles, juce::StringArray ("Save New User..."));
    EXPECT_EQ (shell.script->audioSettingsShown, 1);

    auto settings = juce::parseXML (getDefaultSettingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_TRUE (settings->hasTagName ("users"));
    EXPECT_EQ (settings->getStringAttribute ("lastUser"), userFile.getFullPathName());
    auto* deviceSetup = settings->getChildByName ("DEVICESETUP");
    ASSERT_NE (deviceSetup, nullptr);
    EXPECT_EQ (deviceSetup->getStringAttribute ("audioOutputDeviceName"), chosenOutput);
    auto user = juce::parseXML (userFile);
    ASSERT_NE (user, nullptr);
    EXPECT_EQ (user->getStringAttribute ("username"), "Ada");
    EXPECT_EQ (user->getStringAttribute ("autoLaunchHelpVids"), "false");

    // The second start restores the chosen device.
    shell.window.reset();
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    EXPECT_EQ (shell.top().getDeviceManager().getCurrentAudioDeviceType(), "JACK");
    EXPECT_EQ (shell.top().getAudioOutputDeviceName(), chosenOutput);
    // The count is still one: the second start does not show the audio window again.
    EXPECT_EQ (shell.script->audioSettingsShown, 1);
}

// Opened from the menu, the window stands over the main window wherever the user moved
// that, as the display shows it, not in the middle of the screen.
TEST (AudioPrefsWindowOnJack, OpensCentredOnTheMainWindow)
{
    ShellFixture shell;
    shell.writeSettings (shell.writeUserFile ("Ada"), true);
    shell.window = std::make_unique<MainWindow> (std::make_unique<RealWindowsDialogs> (shell.script));
    ASSERT_TRUE (shell.waitForHome());

    auto& mainWindow = *shell.window;
    // Moved near the top-left corner so its centre is away from the screen's centre; otherwise a
    // window placed at the screen's centre would pass as well.
    mainWindow.setTopLeftPosition (40, 60);
    const auto mainCentre = mainWindow.getScreenBounds().getCentre();
    const auto screenCentre = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre();
    ASSERT_GT (mainCentre.getDistanceFrom (screenCentre), 100) << "the main window is away from the screen's centre";

    juce::Rectangle<int> dialogBounds;
    juce::Image display;
    bool shownOverMainWindow = false;
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    ModalDriver driver;
    // The display itself must show the dialog's own face around the main window's centre.
    driver.until<AudioPrefsWindow> ([&] (AudioPrefsWindow& w)
    {
        dialogBounds = w.getScreenBounds();
        auto& content = w.getContent();
        const auto face = content.createComponentSnapshot (content.getLocalBounds());
        display = captureDisplay();
        shownOverMainWindow = display.isValid();
        // Three points around the main window's centre must lie inside the dialog's content and
        // show the same pixel on the captured display as in the content's own snapshot.
        for (auto offset : { juce::Point<int>(), juce::Point<int> (-100, -50), juce::Point<int> (120, 60) })
        {
            const auto onScreen = mainCentre + offset;
            const auto inContent = onScreen - content.getScreenPosition();
            shownOverMainWindow = shownOverMainWindow && content.getLocalBounds().contains (inContent)
                               && display.getPixelAt (onScreen.x, onScreen.y) == face.getPixelAt (inContent.x, inContent.y);
        }
        // The deadline ends the wait after ten seconds; shownOverMainWindow then stays false and
        // fails the check below.
        return shownOverMainWindow || juce::Time::getMillisecondCounter() > deadline;
    });
    driver.then<AudioPrefsWindow> ([] (AudioPrefsWindow& w) { w.getContent().getCloseButton().triggerClick(); });

    // Opens the window through the menu command, as the menu would.
    ASSERT_TRUE (shell.window->getCommandManager().invokeDirectly (MainWindow::audioSettingsCommand, false));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.isFinished(); }, 20000));
    saveScreenshot (display, "dialog-audio-midi-over-main-window");
    EXPECT_TRUE (shownOverMainWindow);

    EXPECT_LE (dialogBounds.getCentre().getDistanceFrom (mainCentre), 2)
        << "dialog " << dialogBounds.toString() << ", main window " << mainWindow.getScreenBounds().toString();
}

TEST (DeviceWatcher, WakesItsOwnerAboutEverySecondAndStopsAtOnce)
{
    // Counts each async update delivered on the message thread, which pumpMessagesUntil runs.
    struct Counter : juce::AsyncUpdater
    {
        void handleAsyncUpdate() override { ++updates; }
        int updates = 0;
    } counter;

    auto watcher = std::make_unique<DeviceWatcher> (counter);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    watcher->startThread();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return counter.updates == 2; }, 4000));
    // Two wakes take over 1.9 s, so the watcher wakes no more often than about once a second.
    EXPECT_GT (juce::Time::getMillisecondCounterHiRes() - started, 1900.0) << "not more often than every second";

    // Just after a wake the next one is a second away: stopping does not wait for it.
    watcher->requestStop();
    // A 500 ms wait is far shorter than the second to the next wake, so it passes only if the stop
    // wakes the thread.
    EXPECT_TRUE (watcher->waitForThreadToExit (500)) << "woken, not waited out";
    watcher.reset();
    // No update arrives after the stop.
    EXPECT_EQ (counter.updates, 2);
}
