#pragma once

#include "controls/KeyboardNoteTracker.h"

#include <juce_audio_utils/juce_audio_utils.h>

/*  The on-screen piano keyboard under the synthesizer panel. It plays through the
    keyboard state that the audio source reads, so notes from a MIDI keyboard and
    from the sequence player light its keys too. Pressed keys are filled with a
    per-note colour (by velocity when velocity colouring is on) and have no
    mouse-over highlight. Mouse and computer-key notes play at the velocity of the
    latest note-on the state has seen.

    The letter keys of the computer-key mapping are always consumed, with or
    without Shift, so they never reach the screens' shortcuts; the digit keys are
    left to the controller strip, which uses them to choose the octave.
*/
class MyKeyboardComponent : public juce::MidiKeyboardComponent
{
public:
    explicit MyKeyboardComponent (juce::MidiKeyboardState& stateToPlay);
    ~MyKeyboardComponent() override;

    /** On: pressed keys take their note's velocity colour. Off: every key colour returns to the default. */
    void setVelocityColours (bool on);
    /** Only switches the colouring; the colours already set stay. */
    void setVelocityColourMode (bool on);
    void resetKeyColours();
    bool isVelocityColours() const noexcept { return tracker.isVelocityColours(); }

    juce::Colour getKeyColour (int midiNoteNumber) const noexcept { return tracker.getKeyColour (midiNoteNumber); }

    /** The computer-key base octave (the mapped keys play from note 12 x octave). */
    int getKeyPressBaseOctave() const noexcept { return baseOctave; }
    void setKeyPressOctave (int octave);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;

    /** The characters whose keys the keyboard always consumes. */
    static constexpr const char* kConsumedCharacters = "asdfghjkl;wetyuopASDFGHJKLWETYUOP";

protected:
    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour noteFillColour) override;

private:
    void takeLatestVelocity();

    juce::MidiKeyboardState& keyboardState;
    KeyboardNoteTracker tracker;
    int baseOctave = 6;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyKeyboardComponent)
};
