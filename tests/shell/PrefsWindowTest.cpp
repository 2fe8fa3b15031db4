/*
 * Tests the preferences window in a shell at home for a returning user on the JACK device. Each
 * test builds a ShellAtHome, which writes a user file and settings, starts the shell and owns a
 * ModalDriver that records and answers modal MyAlertWindow alerts; open() then puts a PrefsWindow
 * over the main window. The tests cover layout and stored values, that choices reach the user file
 * and settings file and survive a restart, that the test button plays through the shell's mixer,
 * and how a failed settings save is told. Alerts raised through the shell's scripted dialogs land
 * in shell.script, not in the driver.
 */
#include "shell/ModalDriver.h"
#include "shell/PrefsWindow.h"
#include "shell/SettingsFile.h"
#include "shell/ShellTestSupport.h"
#include "users/UserProfile.h"

#include <juce_analytics/juce_analytics.h>

#include <gtest/gtest.h>

namespace
{
    /** A returning user at home on the JACK device. */
    struct ShellAtHome
    {
        // Members are built before this body runs, so the driver is already polling when the shell
        // starts. EXPECT rather than ASSERT, as a constructor cannot return out of the test.
        ShellAtHome()
        {
            userFile = shell.writeUserFile ("Ada");
            shell.writeSettings (userFile, true);
            shell.start();
            EXPECT_TRUE (shell.waitForHome());
        }

        /** Opens the window without waiting; any alert it raises is answered by the driver. */
        std::unique_ptr<PrefsWindow> open()
        {
            // The window is already modal when the constructor returns (the first test checks
            // isCurrentlyModal), so tests press its controls directly instead of waiting in a
            // modal loop.
            auto window = std::make_unique<PrefsWindow> (shell.top(), shell.window.get(), false);
            pumpMessagesFor (50);  // the stored volume arrives asynchronously
            return window;
        }

        std::unique_ptr<juce::XmlElement> userOnDisk() const { return juce::parseXML (userFile); }

        // Declared before the driver, so the driver is destroyed first and its timer stops before
        // the shell is torn down.
        ShellFixture shell;
        juce::File userFile;
        ModalDriver driver;
    };

    // Writes one second of mono 16-bit sine at 48 kHz: amplitude 0.5 and 0.05 radians per sample,
    // about 382 Hz.
    juce::File writeSineWav (const juce::File& file)
    {
        juce::AudioBuffer<float> buffer (1, 48000);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));

        // Deleted first, so the new file does not keep bytes left by an earlier run at the same
        // path.
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 16, {}, 0));
        // The writer owns the stream; destroying it at the end of this function finishes the file
        // before the caller reads it.
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }
}

TEST (PrefsWindowOnJack, ShowsTheThreeOptionsAndTheirStoredValues)
{
    ShellAtHome home;
    auto window = home.open();
    auto& prefs = window->getContent();

    EXPECT_EQ (window->getName(), "Preferences");
    EXPECT_TRUE (window->isCurrentlyModal());
    EXPECT_EQ (prefs.getWidth(), 400);
    EXPECT_EQ (prefs.getHeight(), 204);
    EXPECT_EQ (window->getBounds().withPosition (0, 0), prefs.getBounds()) << "the window fits its content";
    EXPECT_FALSE (home.driver.alertTitles.contains ("The audio response file is missing"));
    EXPECT_TRUE (prefs.hasResponseSound()) << "the shipped response sound is loaded";

    // A user file without the options: no "Try Again", full response volume, no analytics.
    EXPECT_FALSE (prefs.getTryAgainButton().getToggleState());
    EXPECT_DOUBLE_EQ (prefs.getResponseVolumeKnob().getValue(), 0.4);
    EXPECT_FALSE (prefs.getAnalyticsButton().getToggleState());

    EXPECT_EQ (prefs.getTryAgainButton().getPosition(), juce::Point<int> (356, 27));
    EXPECT_EQ (prefs.getResponseVolumeKnob().getBounds(), juce::Rectangle<int> (244, 65, 40, 44));
    EXPECT_EQ (prefs.getTestButton().getBounds(), juce::Rectangle<int> (284, 73, 57, 32));
    EXPECT_EQ (prefs.getAnalyticsButton().getPosition(), juce::Point<int> (356, 127));
    EXPECT_EQ (prefs.getCloseButton().getBounds(), juce::Rectangle<int> (180, 164, 57, 32));

    juce::StringArray labels;
    // Labels are collected in child order, so the expected array checks their order as well as
    // their texts.
    for (auto* child : prefs.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            labels.add (label->getText());
    EXPECT_EQ (labels, juce::StringArray ({ "Allow Vornix to collect usage information:",
                                            "Enable \"Try Again\" button for non-Group challenges:",
                                            "Response Volume (cheering, etc):" }));

    // The knob stops at its maximum; the value bubble never shows for it.
    prefs.getResponseVolumeKnob().setValue (1.0, juce::dontSendNotification);
    // The knob's range ends at 0.4, so setValue (1.0) is clamped to 0.4, the same as the stored
    // default.
    EXPECT_DOUBLE_EQ (prefs.getResponseVolumeKnob().getValue(), 0.4);

    saveScreenshot (prefs, "dialog-preferences");

    // Closing only hides the window; the unique_ptr still owns it until the test ends.
    prefs.getCloseButton().triggerClick();
    pumpMessagesFor (50);
    EXPECT_FALSE (window->isVisible());
}

TEST (PrefsWindowOnJack, ChoicesAreStoredAndSurviveARestart)
{
    ShellAtHome home;
    {
        auto window = home.open();
        auto& prefs = window->getContent();

        // "Try Again" waits for the user file's next save.
        prefs.getTryAgainButton().triggerClick();
        pumpMessagesFor (50);
        // In memory the profile already holds the choice while the file on disk lacks it.
        EXPECT_EQ (home.shell.top().getUserProfile().getProps()->getStringAttribute ("tryAgainEnabled"), "true");
        EXPECT_FALSE (home.userOnDisk()->hasAttribute ("tryAgainEnabled"));

        // The volume is saved at once, which writes the pending choice too.
        prefs.getResponseVolumeKnob().setValue (0.1, juce::sendNotificationSync);
        auto saved = home.userOnDisk();
        EXPECT_EQ (saved->getStringAttribute ("responseVolume"), "0.1");
        EXPECT_EQ (saved->getStringAttribute ("tryAgainEnabled"), "true");

        // Switching usage information on and off is written to the settings file at once;
        // switching it off while it ran for this user reports that it stops.
        struct Recorder : juce::AnalyticsDestination
        {
            explicit Recorder (juce::StringArray& names) : events (names) {}
            void logEvent (const AnalyticsEvent& event) override { events.add (event.name); }
            juce::StringArray& events;
        };
        juce::StringArray events;
        // The analytics singleton takes ownership of the recorder; it only sees events logged
        // after this call.
        juce::Analytics::getInstance()->addDestination (new Recorder (events));

        prefs.getAnalyticsButton().triggerClick();
        pumpMessagesFor (50);
        EXPECT_EQ (juce::parseXML (getDefaultSettingsFile())->getStringAttribute ("analyticsOK"), "true");
        prefs.getAnalyticsButton().triggerClick();
        pumpMessagesFor (50);
        EXPECT_EQ (juce::parseXML (getDefaultSettingsFile())->getStringAttribute ("analyticsOK"), "false");
        EXPECT_FALSE (gAnalyticsEnabled);
        // The two clicks together log exactly these four events in this order.
        EXPECT_EQ (events, juce::StringArray ({ "startup", "startAnalytics", "stopAnalytics", "shutdown" }));
        // Clearing deletes the recorder before the `events` array it refers to goes out of scope.
        juce::Analytics::getInstance()->getDestinations().clear();

        window->closeButtonPressed();
    }

    // The restarted shell reads both files from disk, so the checks below test what was saved.
    home.shell.window.reset();
    home.shell.start();
    ASSERT_TRUE (home.shell.waitForHome());

    auto window = home.open();
    EXPECT_TRUE (window->getContent().getTryAgainButton().getToggleState());
    EXPECT_DOUBLE_EQ (window->getContent().getResponseVolumeKnob().getValue(), 0.1);
    EXPECT_FALSE (window->getContent().getAnalyticsButton().getToggleState());
}

TEST (PrefsWindowOnJack, TheTestButtonPlaysTheResponseThroughTheShellsMixer)
{
    ShellAtHome home;
    auto window = home.open();
    auto& prefs = window->getContent();

    const auto sample = writeSineWav (home.shell.home.getFolder().getChildFile ("response.wav"));
    prefs.loadResponseSound (sample);
    ASSERT_TRUE (prefs.hasResponseSound());
    // The player starts at the stored response volume of 0.4.
    EXPECT_FLOAT_EQ (prefs.getPlayer().getGain(), 0.4f);

    prefs.getTestButton().triggerClick();
    // The read position only moves when the device pulls audio; 4800 samples are 0.1 s of the 48
    // kHz file.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return prefs.getPlayer().getNextReadPosition() > 4800; }, 3000))
        << "the JACK device pulls the response through the mixer";
    EXPECT_TRUE (prefs.getPlayer().isPlaying());

    // A missing file says so and leaves the player silent.
    prefs.loadResponseSound (home.shell.home.getFolder().getChildFile ("nothing.mp3"));
    EXPECT_TRUE (home.driver.alertTitles.contains ("The audio response file is missing"));
    EXPECT_FALSE (prefs.hasResponseSound());

    // A file that is there but not audio leaves the player silent without a message.
    const auto before = home.driver.alertTitles.size();
    // A text file with an .mp3 name, so it exists but cannot be read as audio.
    const auto notAudio = home.shell.home.getFolder().getChildFile ("Response3Stars.mp3");
    notAudio.replaceWithText ("not a sound");
    prefs.loadResponseSound (notAudio);
    EXPECT_FALSE (prefs.hasResponseSound());
    EXPECT_FALSE (prefs.getPlayer().isPlaying());
    // Pumping first lets an alert posted asynchronously arrive before the count is compared.
    pumpMessagesFor (50);
    EXPECT_EQ (home.driver.alertTitles.size(), before);
}

TEST (PrefsWindowOnJack, AnAnalyticsAnswerThatCannotBeSavedIsToldByTheShellAndHoldsForTheRun)
{
    ShellAtHome home;
    auto window = home.open();
    auto& analytics = window->getContent().getAnalyticsButton();
    // Cleared so only alerts raised by the clicks below are counted.
    auto& told = home.shell.script->alertTitles;
    told.clear();

    const auto settingsFolder = getDefaultSettingsFile().getParentDirectory();
    {
        // The folder becomes writable again when this scope ends.
        ScopedUnwritableFolder unwritable (settingsFolder);
        ASSERT_TRUE (unwritable.isUnwritable());

        analytics.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! told.isEmpty(); }));
        EXPECT_EQ (told, juce::StringArray ("Your settings could not be saved"));
        EXPECT_TRUE (home.driver.alertTitles.isEmpty()) << "no alert of its own beside the shell's dialogs";
        EXPECT_TRUE (gAnalyticsEnabled) << "the answer holds for this run";
    }
    // The file keeps the value it had before the failed click.
    EXPECT_EQ (juce::parseXML (getDefaultSettingsFile())->getStringAttribute ("analyticsOK"), "false")
        << "but is not on disk";

    {
        ScopedUnwritableFolder unwritable (settingsFolder);
        ASSERT_TRUE (unwritable.isUnwritable());

        analytics.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([] { return ! gAnalyticsEnabled; }));
        // Delivers anything still queued, so a second report would have arrived before the count
        // is checked.
        ASSERT_TRUE (deliverMessagesPostedSoFar());
        EXPECT_EQ (told.size(), 1) << "one report for a run of failed saves";
    }

    // Leaves no analytics destination behind for the tests that follow.
    juce::Analytics::getInstance()->getDestinations().clear();
    window->closeButtonPressed();
}
