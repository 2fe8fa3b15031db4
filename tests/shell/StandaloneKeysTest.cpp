/*
 * Drives the standalone screen's computer-keyboard playing with real key events sent to the
 * display. The fixture opens the standalone screen on JACK, attaches a NoteLog to its synth host's
 * keyboard state and keeps the main window's handle so typed keys reach that window. Each test
 * types keys and then compares the notes that started and stopped. Every test skips when no JACK
 * server is named in the environment.
 */
#include "shell/ShellTestSupport.h"

#include "lessons/StandaloneComponent.h"
#include "media/HelpVideoWindow.h"
#include "platform/KeyRepeat.h"
#include "shell/MainWindow.h"
#include "synthpanel/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** Counts the key presses a component hears. */
struct PressCounter : public juce::KeyListener
{
    // Returning false leaves the press unconsumed, so counting it does not keep the keyboard from
    // playing it.
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { ++presses; return false; }
    int presses = 0;
};

/** Records the notes a keyboard state starts and stops. */
class NoteLog : public juce::MidiKeyboardStateListener
{
public:
    // Only note numbers are kept; channel and velocity are dropped.
    void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override { ons.push_back (note); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override { offs.push_back (note); }

    // Cleared before each step so that ons and offs hold only the notes of that step.
    void clear() { ons.clear(); offs.clear(); }

    std::vector<int> ons, offs;
};

class StandaloneKeysOnJack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
            GTEST_SKIP() << "needs the JACK server that scripts/test starts";

        ASSERT_TRUE (recorder.isReady());
        screen = openStandaloneScreen (shell, recorder);
        ASSERT_NE (screen, nullptr);
        // Must be removed again in TearDown before notes is destroyed; TearDown checks screen
        // because SetUp can skip or fail before screen is set.
        screen->getSynthHost().getKeyboardState().addListener (&notes);
        // The native handle written as a number, which type passes as the target window for each
        // key.
        window = juce::String ((juce::pointer_sized_int) shell.window->getWindowHandle());
        pumpMessagesFor (300);
    }

    void TearDown() override
    {
        if (screen != nullptr)
            screen->getSynthHost().getKeyboardState().removeListener (&notes);
    }

    /** Types `keys` into the main window and lets the program handle them. */
    std::vector<int> type (const juce::String& keys)
    {
        notes.clear();
        // Keys go 80 ms apart; only notes started during this call are returned.
        EXPECT_TRUE (typeOnDisplay ({ "key", "--window", window, "--delay", "80", keys }));
        pumpMessagesFor (200);
        return notes.ons;
    }

    ShellFixture shell;
    JackRecorder recorder { 48000 };
    StandaloneComponent* screen = nullptr;
    NoteLog notes;
    juce::String window;
};

// Nobody clicks the on-screen keyboard: the computer keyboard plays as soon as the screen
// shows, and again after the user has closed a help video's window.
TEST_F (StandaloneKeysOnJack, ComputerKeysPlayAtOnceAndAfterAHelpVideo)
{
    // A single "a" with no click first must start exactly note 72.
    EXPECT_EQ (type ("a"), std::vector<int> { 72 }) << "base octave 6, without a click first";

    auto& top = shell.top();
    ASSERT_TRUE (shell.window->getCommandManager().invokeDirectly (MainWindow::standaloneVideoCommand, false));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getHelpVideoWindow() != nullptr; }, 2000));
    pumpMessagesFor (500);
    top.getHelpVideoWindow()->closeButtonPressed();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getHelpVideoWindow() == nullptr; }, 2000));
    pumpMessagesFor (300);
    EXPECT_EQ (type ("a"), std::vector<int> { 72 }) << "after the help video closed";
}

// The X server repeats a held key; the program hears one press and one release.
TEST_F (StandaloneKeysOnJack, AHeldKeyPlaysOneNoteUntilReleased)
{
    ASSERT_TRUE (turnDisplayKeyRepeatOn (200, 50));
    EXPECT_TRUE (enableDetectableKeyRepeat()) << "the server offers repeats without releases";
    ASSERT_TRUE (typeOnDisplay ({ "windowfocus", window }));
    pumpMessagesFor (200);

    notes.clear();
    PressCounter counter;
    auto* keyboard = screen->getSynthHost().getControllerComponent()->getKeyboard();
    keyboard->addKeyListener (&counter);
    // keydown alone keeps the key held until the keyup below.
    ASSERT_TRUE (typeOnDisplay ({ "keydown", "a" }));
    // Five seconds of repeats at the rate set above should give well over 50 presses while
    // notes.ons stays a single 72.
    pumpMessagesFor (5000);
    keyboard->removeKeyListener (&counter);
    EXPECT_GT (counter.presses, 50) << "the server repeats the held key";
    EXPECT_EQ (notes.ons, std::vector<int> { 72 }) << "one note while the key is held";
    EXPECT_TRUE (notes.offs.empty()) << "no release while the key is held";

    ASSERT_TRUE (typeOnDisplay ({ "keyup", "a" }));
    pumpMessagesFor (300);
    // The keyup must end the note without starting another.
    EXPECT_EQ (notes.ons, std::vector<int> { 72 });
    EXPECT_EQ (notes.offs, std::vector<int> { 72 }) << "released once the key is let go";
}
} // namespace
