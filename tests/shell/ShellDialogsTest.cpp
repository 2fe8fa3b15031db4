/*
 * Drives the shell's new-user, audio-preferences and preferences windows through their real
 * widgets and checks what each writes back: the name, help toggle and result flag of the user
 * window, the output device chosen in the audio window, and the options stored in the user file
 * and the settings file. Modal alerts are closed by a delayed timer callback that fires while the
 * test pumps messages, so a click that raises an alert still returns. The two fixture tests write
 * the files, start the main window, wait for the home screen and use a window. They then reset the
 * main window and start it again, to check that the saved state is read back.
 */
#include "shell/ShellTestSupport.h"

#include "shell/AudioPrefsWindow.h"
#include "shell/PrefsWindow.h"
#include "shell/SettingsFile.h"
#include "shell/UserWindow.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** Closes the topmost modal dialog after `delayMs`, as a user clicking it away would;
    takes its picture first when a name is given. */
void dismissModalLater (int delayMs, juce::String screenshotName = {})
{
    // The callback runs on the message thread, so it fires only while messages are pumped; index 0
    // is the topmost modal component, and when none is up the callback does nothing.
    juce::Timer::callAfterDelay (delayMs, [screenshotName] {
        if (auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0))
        {
            if (screenshotName.isNotEmpty())
                saveScreenshot (*modal, screenshotName);
            // Ending the modal state with result 0 lets the call that showed the alert return, so
            // the triggering click can finish.
            modal->exitModalState (0);
        }
    });
}

TEST (UserWindowTest, EmptyNameIsRefusedAndAnEnteredNameAccepted)
{
    ScopedTemporaryHome home;
    juce::String name = "unchanged";
    bool autoHelp = false;
    bool result = false;
    UserWindow window (&result, name, autoHelp, true);
    auto& form = window.getUserComponent();
    // Points the form's own result field at the local flag as well, so the flag checked below is
    // the one the form's buttons write.
    form.result = &result;
    // Non-owned, because the form is reached through the window itself; the second argument sizes
    // the window to the form.
    window.setContentNonOwned (&form, true);
    window.setVisible (true);
    pumpMessagesFor (100);
    saveScreenshot (form, "shell_new_user_form");

    // Empty: the alert, the window stays, nothing written.
    dismissModalLater (300, "shell_alert_enter_username");
    form.getEnterButton().triggerClick();
    pumpMessagesFor (600);
    EXPECT_FALSE (result);
    EXPECT_EQ (name, "unchanged");
    EXPECT_TRUE (window.isVisible());

    // Return in the field acts as the enter button; the toggle starts on.
    form.getForm().getNameField().setText ("  Ada ", false);
    // The Return key goes straight to the field's keyPressed, with no focus or key event from the
    // display needed.
    form.getForm().getNameField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessagesFor (200);
    EXPECT_TRUE (result);
    EXPECT_EQ (name, "  Ada ") << "kept as typed";
    // autoHelp was false before, so true here can only have come from the form's toggle.
    EXPECT_TRUE (autoHelp);
    EXPECT_FALSE (window.isVisible());
}

TEST (UserWindowTest, CancelAndCloseLeaveEverythingUntouched)
{
    ScopedTemporaryHome home;
    juce::String name = "before";
    bool autoHelp = false;
    // Starting at true shows that cancel, and then close, each clear the flag themselves.
    bool result = true;
    UserWindow window (&result, name, autoHelp, true);
    window.setContentNonOwned (&window.getUserComponent(), true);
    window.getUserComponent().getForm().getNameField().setText ("Bo", false);

    window.getUserComponent().getCancelButton().triggerClick();
    pumpMessagesFor (100);
    EXPECT_FALSE (result);

    result = true;
    // Called directly, so the flag is cleared without pumping messages.
    window.closeButtonPressed();
    EXPECT_FALSE (result);
    EXPECT_EQ (name, "before");
    EXPECT_FALSE (autoHelp);
}

TEST (AudioPrefsWindowOnJack, ChosenDeviceIsSavedAndRestoredAtTheNextStart)
{
    // The device list comes from the JACK server, so the test skips when that server's variable is
    // not set.
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    // The recorder's client name then appears among the output devices at the same 48000 Hz rate
    // that makeJackDeviceState saves.
    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    // "system" is the output name that makeJackDeviceState writes when given no name, so the saved
    // state has been opened.
    ASSERT_EQ (shell.top().getAudioOutputDeviceName(), "system");

    {
        AudioPrefsWindow window (shell.top(), false);
        auto& devices = window.getAudioPrefs().getDeviceComponent();
        pumpMessagesFor (200);
        saveScreenshot (window.getAudioPrefs(), "shell_audio_preferences");

        EXPECT_EQ (window.getName(), "MIDI and Audio Preferences");
        EXPECT_TRUE (devices.getTestButton().isEnabled());

        auto& box = devices.getOutputDeviceBox();
        // Combo box item ids are positive, so a 0 left here means no item text matched the
        // recorder's client name, and the assert stops the test.
        int recorderId = 0;
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == recorder.getClientName())
                recorderId = box.getItemId (i);
        ASSERT_GT (recorderId, 0);
        // The synchronous notification makes the device change before the next line reads the
        // device name.
        box.setSelectedId (recorderId, juce::sendNotificationSync);
        EXPECT_EQ (shell.top().getAudioOutputDeviceName(), recorder.getClientName());

        // "<< none >>" chooses no output and disables the test tone.
        box.setSelectedId (-1, juce::sendNotificationSync);
        EXPECT_TRUE (shell.top().getAudioOutputDeviceName().isEmpty());
        EXPECT_FALSE (devices.getTestButton().isEnabled());
        // Choosing the recorder again makes it the device that closing the window saves.
        box.setSelectedId (recorderId, juce::sendNotificationSync);

        window.closeButtonPressed();
        EXPECT_FALSE (window.isVisible());
    }

    // The settings file is read back after the window is gone, so the device state was written by
    // the window's close.
    auto settings = parseXmlFile (shell.getSettingsFile());
    ASSERT_NE (settings, nullptr);
    ASSERT_NE (settings->getChildByName ("DEVICESETUP"), nullptr);
    EXPECT_EQ (settings->getChildByName ("DEVICESETUP")->getStringAttribute ("audioOutputDeviceName"),
               recorder.getClientName());

    // The second start opens the device chosen in the window.
    shell.window.reset();
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    EXPECT_EQ (shell.top().getAudioOutputDeviceName(), recorder.getClientName());
}

TEST (PrefsWindowOnJack, OptionsAreStoredAndSurviveARestart)
{
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    shell.writeSettings (userFile, true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    // Clearing the alert list leaves only the alerts raised by opening the preferences window for
    // the check below.
    shell.script->alertTitles.clear();

    {
        PrefsWindow window (shell.top(), false);
        auto& prefs = window.getPrefComponent();
        EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "The audio response file is missing" }));
        // writeUserFile writes no responseVolume attribute, so the knob shows the default.
        EXPECT_DOUBLE_EQ (prefs.getVolumeKnob().getValue(), 0.4) << "a missing volume reads 0.4";
        EXPECT_FALSE (prefs.getTryAgainButton().getToggleState());
        pumpMessagesFor (200);
        saveScreenshot (prefs, "shell_preferences");

        prefs.getTryAgainButton().triggerClick();
        pumpMessagesFor (100);
        EXPECT_TRUE (shell.top().getUserProfile().isTryAgainEnabled());

        // The synchronous notification stores the volume at once, so the user file is read back
        // without pumping.
        prefs.getVolumeKnob().setValue (0.1, juce::sendNotificationSync);
        auto saved = parseXmlFile (userFile, 64 * 1024 * 1024);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute ("responseVolume"), "0.1");
        EXPECT_EQ (saved->getStringAttribute ("tryAgainEnabled"), "true");

        // writeSettings stored analyticsOK as "false", so the first click gives "true" and the
        // second gives "false" again.
        prefs.getAnalyticsButton().triggerClick();
        pumpMessagesFor (100);
        EXPECT_EQ (parseXmlFile (shell.getSettingsFile())->getStringAttribute ("analyticsOK"), "true");
        prefs.getAnalyticsButton().triggerClick();
        pumpMessagesFor (100);
        EXPECT_EQ (parseXmlFile (shell.getSettingsFile())->getStringAttribute ("analyticsOK"), "false");

        window.closeButtonPressed();
    }

    // The new window loads the profile again from the user file, so the values below must have
    // been written there.
    shell.window.reset();
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    auto& profile = shell.top().getUserProfile();
    EXPECT_TRUE (profile.isTryAgainEnabled());
    EXPECT_FLOAT_EQ (profile.getResponseVolume(), 0.1f);
}
} // namespace
