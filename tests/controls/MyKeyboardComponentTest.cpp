/*
 * Tests the controller strip: a keyboard and pitch-bend and mod wheels built on a shared
 * juce::MidiKeyboardState and a WheelTarget that records what reaches the engine. The first tests
 * call the components directly and pump the message loop where values arrive later. The
 * RealInputTest group puts the strip on the desktop and sends real key and mouse events to its
 * window through typeOnDisplay. Each test checks the played notes or the recorded wheel values.
 */
#include "controls/ControllerComponent.h"
#include "controls/SynthLookAndFeel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Keeps every pitch and mod value in arrival order, so a test can check the newest one or that
// none came at all.
class RecordingWheels : public WheelTarget
{
public:
    void pitchWheelMoved (int value) override { pitch.push_back (value); }
    void modWheelMoved (int value) override { mod.push_back (value); }

    std::vector<int> pitch, mod;
};

class ControllerStripTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the strip already exists when the default is
    // set; the destructor body clears the default before the lookAndFeel member is destroyed.
    ControllerStripTest() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~ControllerStripTest() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    // Declaration order is construction order: wheels and state must come before strip, which
    // takes their addresses, and keyboard must follow strip because it dereferences it.
    SynthLookAndFeel lookAndFeel;
    RecordingWheels wheels;
    juce::MidiKeyboardState state;
    ControllerComponent strip { &wheels, &state };
    MyKeyboardComponent& keyboard = *strip.getKeyboard();
};
} // namespace

TEST_F (ControllerStripTest, VelocityColoursFollowTheNoteOns)
{
    // Notes 62 and 120 share a velocity and so must share a colour, while note 60 at full velocity
    // must differ.
    keyboard.setVelocityColours (true);
    state.noteOn (1, 60, 1.0f);
    state.noteOn (1, 62, 0.5f);
    state.noteOn (1, 120, 0.5f);   // above the old 108-entry table

    EXPECT_EQ (keyboard.getKeyColour (60).getARGB(), 0xff0000ffu);
    EXPECT_EQ (keyboard.getKeyColour (62).getARGB(), 0xff7f7fffu);
    EXPECT_EQ (keyboard.getKeyColour (120).getARGB(), 0xff7f7fffu);

    // With colouring off, every key from 0 to 127 shows the same colour, even the ones still held
    // from above.
    keyboard.setVelocityColours (false);

    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (keyboard.getKeyColour (note).getARGB(), 0xff6f6fffu) << note;

    state.noteOn (1, 64, 0.2f);
    EXPECT_EQ (keyboard.getKeyColour (64).getARGB(), 0xff6f6fffu) << "no colouring while off";
}

TEST_F (ControllerStripTest, LetterKeysAreConsumedAndDigitsChooseTheOctave)
{
    // A shifted letter is still consumed here, although the real-input test shows it plays no
    // note.
    const auto shiftA = juce::KeyPress ('A', juce::ModifierKeys::shiftModifier, 'A');
    EXPECT_TRUE (keyboard.keyPressed (shiftA));
    EXPECT_TRUE (keyboard.keyPressed (juce::KeyPress ('a', {}, 'a')));
    // Digits and unmapped letters are left unconsumed by the keyboard itself; the strip handles
    // the digits.
    EXPECT_FALSE (keyboard.keyPressed (juce::KeyPress ('3', {}, '3')));
    EXPECT_FALSE (keyboard.keyPressed (juce::KeyPress ('z', {}, 'z')));

    state.noteOn (1, 72, 1.0f);
    // The strip, not the keyboard, takes the digit: it sets base octave 3 and releases note 72,
    // held from before.
    EXPECT_TRUE (strip.keyPressed (juce::KeyPress ('3', {}, '3')));
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 72)) << "changing octave releases held notes";
    EXPECT_EQ (keyboard.getKeyPressBaseOctave(), 3);   // "a" now plays note 36

    // A digit with ctrl, and the digit 0, are both refused and leave the octave at 3.
    EXPECT_FALSE (strip.keyPressed (juce::KeyPress ('5', juce::ModifierKeys::ctrlModifier, '5')));
    EXPECT_FALSE (strip.keyPressed (juce::KeyPress ('0', {}, '0')));
    EXPECT_EQ (keyboard.getKeyPressBaseOctave(), 3);
}

TEST_F (ControllerStripTest, WheelsReachTheEngineAndFollowMidi)
{
    // The value reaches the WheelTarget only through the message loop, so the test pumps until
    // something is recorded.
    strip.setWheelValue ("pbSlider", 100.0f);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! wheels.pitch.empty(); }));
    EXPECT_EQ (wheels.pitch.back(), 100);

    strip.setWheelValue ("mwSlider", 64.0f);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! wheels.mod.empty(); }));
    EXPECT_EQ (wheels.mod.back(), 64);

    // MIDI wheel moves only move the on-screen wheels: nothing goes back to the engine.
    wheels.pitch.clear();
    // The async path moves only the on-screen wheel; the extra 20 ms of pumping gives any stray
    // callback to the engine time to show up.
    strip.setWheelValueAsync ("pbSlider", 12000.0f);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return strip.getPitchBendWheel()->getValue() == 12000.0; }));
    pumpMessagesFor (20);
    EXPECT_TRUE (wheels.pitch.empty());

    // Double-clicking the mod wheel returns it to 0.
    EXPECT_TRUE (strip.getModWheel()->isDoubleClickReturnEnabled());
    EXPECT_EQ (strip.getModWheel()->getDoubleClickReturnValue(), 0.0);
}

TEST_F (ControllerStripTest, LessonFeaturesShowTheWheels)
{
    // Only pitchWheel and velColor are set, so the mod wheel must end up hidden while the pitch
    // wheel and velocity colouring are turned on.
    juce::XmlElement features ("features");
    features.setAttribute ("pitchWheel", 1);
    features.setAttribute ("velColor", 1);
    strip.applyLessonFeatures (&features);

    EXPECT_FALSE (strip.getModWheel()->isVisible());
    EXPECT_TRUE (strip.getPitchBendWheel()->isVisible());
    EXPECT_TRUE (keyboard.isVelocityColours());
}

namespace
{
/** Records the notes the keyboard state starts. */
class NoteRecorder : public juce::MidiKeyboardStateListener
{
public:
    // Only the note number is kept; note-offs are ignored, so a press shows up as the notes it
    // started.
    void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override { notes.push_back (note); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    std::vector<int> notes;
};
} // namespace

// Real input from the display runs alone (see tests/CMakeLists.txt).
using ControllerStripRealInputTest = ControllerStripTest;

// Real key events from the display: letters play notes from the base octave, digits move
// the octave, and a shifted letter plays nothing.
TEST_F (ControllerStripRealInputTest, ComputerKeysPlayNotes)
{
    NoteRecorder recorder;
    // The listener is removed at the end of the test, before the recorder goes out of scope.
    state.addListener (&recorder);
    strip.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    strip.setVisible (true);
    strip.toFront (true);
    keyboard.setWantsKeyboardFocus (true);
    // Focus can take a while to arrive on a real display, so focusKeyboard is asked again on every
    // poll, for up to 3000 ms.
    ASSERT_TRUE (pumpMessagesUntil ([this] { strip.focusKeyboard(); return keyboard.hasKeyboardFocus (false); }, 3000));

    // Sent to the strip's own window. Other tests' windows on the same display may take the
    // focus for a moment; a press counts only when the keyboard held the focus throughout.
    const auto window = juce::String ((juce::pointer_sized_int) strip.getWindowHandle());

    // Makes up to five attempts. An attempt is skipped if the focus cannot be regained within 2 s.
    // Otherwise it clears the notes, types the keys into this window with 80 ms between them and
    // pumps for 150 ms. The notes are returned only if the focus was still held afterwards.
    const auto press = [this, &recorder, &window] (const juce::String& keys)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            if (! pumpMessagesUntil ([this] { strip.focusKeyboard(); return keyboard.hasKeyboardFocus (false); }, 2000))
                continue;

            recorder.notes.clear();
            EXPECT_TRUE (typeOnDisplay ({ "key", "--window", window, "--delay", "80", keys }));
            pumpMessagesFor (150);

            if (keyboard.hasKeyboardFocus (false))
                return recorder.notes;
        }

        ADD_FAILURE() << "the keyboard never kept the focus";
        // No note equals -1, so the caller's comparison fails as well.
        return std::vector<int> { -1 };
    };

    // Notes follow octave × 12 plus the letter's offset: 'a' gives 6 × 12 = 72 here, then 3 × 12 =
    // 36 after '3', and 'w' one above that gives 37.
    EXPECT_EQ (press ("a"), std::vector<int> { 72 }) << "base octave 6 at start";
    EXPECT_EQ (press ("3"), std::vector<int> {});
    EXPECT_EQ (keyboard.getKeyPressBaseOctave(), 3);
    EXPECT_EQ (press ("a"), std::vector<int> { 36 });
    EXPECT_EQ (press ("w"), std::vector<int> { 37 });
    EXPECT_EQ (press ("shift+a"), std::vector<int> {});

    state.removeListener (&recorder);
    strip.removeFromDesktop();
}

// Real mouse gestures on the display: the pitch-bend wheel springs back to its centre
// when let go, and a double click returns the mod wheel to 0; the engine hears both.
TEST_F (ControllerStripRealInputTest, WheelsSpringBackAndReturnToZero)
{
    // A temporary window at a known screen position; the mouse coordinates below are relative to
    // this window.
    strip.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    strip.setTopLeftPosition (100, 100);
    strip.setVisible (true);
    strip.toFront (false);
    pumpMessagesFor (100);
    const auto window = juce::String ((juce::pointer_sized_int) strip.getWindowHandle());

    // Drag the pitch wheel upwards and let go.
    EXPECT_TRUE (typeOnDisplay ({ "mousemove", "--window", window, "34", "34", "mousedown", "1" }));
    pumpMessagesFor (100);
    EXPECT_TRUE (typeOnDisplay ({ "mousemove", "--window", window, "34", "14" }));
    pumpMessagesFor (100);
    EXPECT_GT (strip.getPitchBendWheel()->getValue(), 8192.0) << "the drag bends upwards";
    EXPECT_TRUE (typeOnDisplay ({ "mouseup", "1" }));
    // On release the wheel springs back to its centre of 8192, and that centre value must also be
    // the last one the engine hears.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! wheels.pitch.empty() && wheels.pitch.back() == 8192; }, 2000));
    EXPECT_EQ (strip.getPitchBendWheel()->getValue(), 8192.0);

    // Set synchronously so the wheel starts away from 0; the check below waits for the last
    // recorded value to become 0.
    strip.getModWheel()->setValue (90.0, juce::sendNotificationSync);
    // Two clicks 60 ms apart at (64, 34) make a double click on the mod wheel.
    EXPECT_TRUE (typeOnDisplay ({ "mousemove", "--window", window, "64", "34", "click", "--repeat", "2", "--delay", "60", "1" }));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! wheels.mod.empty() && wheels.mod.back() == 0; }, 2000));
    EXPECT_EQ (strip.getModWheel()->getValue(), 0.0);

    strip.removeFromDesktop();
}
