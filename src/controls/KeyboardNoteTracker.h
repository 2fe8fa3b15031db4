#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>

/*  Watches every note-on of a keyboard state (the on-screen keys, the computer
    keys, and on the audio thread the MIDI input and the sequence player) and keeps
    what the on-screen keyboard needs from them: the latest velocity, so notes
    played with the mouse or the computer keys sound like the latest note, and
    per-note key colours when velocity colouring is on.

    Everything shared with the audio thread is atomic, so note-ons may arrive on
    any thread while the keyboard draws on the message thread.
*/
class KeyboardNoteTracker : public juce::MidiKeyboardStateListener
{
public:
    static constexpr juce::uint32 kDefaultKeyColour = 0xff6f6fff;
    static constexpr int kNoteCount = 128;

    KeyboardNoteTracker();

    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    /** True once a note-on has been seen; before that the keyboard keeps its own velocity. */
    bool hasLatestVelocity() const noexcept { return latestVelocitySeen.load(); }
    /** The velocity of the latest note-on, clamped to 0..1. */
    float getLatestVelocity() const noexcept { return latestVelocity.load(); }

    void setVelocityColours (bool on) noexcept { velocityColours.store (on); }
    bool isVelocityColours() const noexcept { return velocityColours.load(); }

    /** The fill of a pressed key; notes outside 0..127 get the default colour. */
    juce::Colour getKeyColour (int midiNoteNumber) const noexcept;
    void resetKeyColours() noexcept;

private:
    std::atomic<float> latestVelocity { 1.0f };
    std::atomic<bool> latestVelocitySeen { false };
    std::atomic<bool> velocityColours { false };
    std::array<std::atomic<juce::uint32>, kNoteCount> keyColours;

    JUCE_DECLARE_NON_COPYABLE (KeyboardNoteTracker)
};
