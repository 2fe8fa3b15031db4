#include "controls/ControllerComponent.h"
#include "controls/SynthLookAndFeel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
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
    ControllerStripTest() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~ControllerStripTest() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    SynthLookAndFeel lookAndFeel;
    RecordingWheels wheels;
    juce::MidiKeyboardState state;
    ControllerComponent strip { &wheels, &state };
    MyKeyboardComponent& keyboard = *strip.getKeyboard();
};
} // namespace

TEST_F (ControllerStripTest, VelocityColoursFollowTheNoteOns)
{
    keyboard.setVelocityColours (true);
    state.noteOn (1, 60, 1.0f);
    state.noteOn (1, 62, 0.5f);
    state.noteOn (1, 120, 0.5f);   // above the old 108-entry table

    EXPECT_EQ (keyboard.getKeyColour (60).getARGB(), 0xff0000ffu);
    EXPECT_EQ (keyboard.getKeyColour (62).getARGB(), 0xff7f7fffu);
    EXPECT_EQ (keyboard.getKeyColour (120).getARGB(), 0xff7f7fffu);

    keyboard.setVelocityColours (false);

    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (keyboard.getKeyColour (note).getARGB(), 0xff6f6fffu) << note;

    state.noteOn (1, 64, 0.2f);
    EXPECT_EQ (keyboard.getKeyColour (64).getARGB(), 0xff6f6fffu) << "no colouring while off";
}

TEST_F (ControllerStripTest, LetterKeysAreConsumedAndDigitsChooseTheOctave)
{
    const auto shiftA = juce::KeyPress ('A', juce::ModifierKeys::shiftModifier, 'A');
    EXPECT_TRUE (keyboard.keyPressed (shiftA));
    EXPECT_TRUE (keyboard.keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_FALSE (keyboard.keyPressed (juce::KeyPress ('3', {}, '3')));
    EXPECT_FALSE (keyboard.keyPressed (juce::KeyPress ('z', {}, 'z')));

    state.noteOn (1, 72, 1.0f);
    EXPECT_TRUE (strip.keyPressed (juce::KeyPress ('3', {}, '3')));
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 72)) << "changing octave releases held notes";
    EXPECT_EQ (keyboard.getKeyPressBaseOctave(), 3);   // "a" now plays note 36

    EXPECT_FALSE (strip.keyPressed (juce::KeyPress ('5', juce::ModifierKeys::ctrlModifier, '5')));
    EXPECT_FALSE (strip.keyPressed (juce::KeyPress ('0', {}, '0')));
    EXPECT_EQ (keyboard.getKeyPressBaseOctave(), 3);
}

TEST_F (ControllerStripTest, WheelsReachTheEngineAndFollowMidi)
{
    strip.setWheelValue ("pbSlider", 100.0f);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! wheels.pitch.empty(); }));
    EXPECT_EQ (wheels.pitch.back(), 100);

    strip.setWheelValue ("mwSlider", 64.0f);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! wheels.mod.empty(); }));
    EXPECT_EQ (wheels.mod.back(), 64);

    // MIDI wheel moves only move the on-screen wheels: nothing goes back to the engine.
    wheels.pitch.clear();
    strip.setWheelValueAsync ("pbSlider", 12000.0f);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return strip.getPitchBendWheel()->getValue() == 12000.0; }));
    pumpMessagesFor (20);
    EXPECT_TRUE (wheels.pitch.empty());

    EXPECT_TRUE (strip.getModWheel()->isDoubleClickReturnEnabled());
    EXPECT_EQ (strip.getModWheel()->getDoubleClickReturnValue(), 0.0);
}

TEST_F (ControllerStripTest, LessonFeaturesShowTheWheels)
{
    juce::XmlElement features ("features");
    features.setAttribute ("pitchWheel", 1);
    features.setAttribute ("velColor", 1);
    strip.applyLessonFeatures (&features);

    EXPECT_FALSE (strip.getModWheel()->isVisible());
    EXPECT_TRUE (strip.getPitchBendWheel()->isVisible());
    EXPECT_TRUE (keyboard.isVelocityColours());
}
