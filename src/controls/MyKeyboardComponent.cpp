/*
 * Extends the framework keyboard around a KeyboardNoteTracker that listens to the shared keyboard
 * state, so every note-on from any source reaches it. Drawing asks the tracker for each pressed
 * key's colour, and each mouse press, drag or computer-key change first takes over the tracker's
 * latest velocity. The constructor registers the tracker and the destructor unregisters it, so the
 * state keeps no pointer to a destroyed tracker.
 */
#include "controls/MyKeyboardComponent.h"

MyKeyboardComponent::MyKeyboardComponent (juce::MidiKeyboardState& stateToPlay)
    : juce::MidiKeyboardComponent (stateToPlay, juce::KeyboardComponentBase::horizontalKeyboard),
      keyboardState (stateToPlay)
{
    keyboardState.addListener (&tracker);
    // Applies the default octave 6 through the clamp, so the mapped keys start at note 72.
    setKeyPressOctave (baseOctave);
}

MyKeyboardComponent::~MyKeyboardComponent()
{
    keyboardState.removeListener (&tracker);
}

void MyKeyboardComponent::setVelocityColours (bool on)
{
    tracker.setVelocityColours (on);

    // Turning colouring off also clears the stored colours, which setVelocityColourMode leaves
    // alone.
    if (! on)
        resetKeyColours();
}

void MyKeyboardComponent::setVelocityColourMode (bool on)
{
    tracker.setVelocityColours (on);
}

void MyKeyboardComponent::resetKeyColours()
{
    tracker.resetKeyColours();
    repaint();
}

void MyKeyboardComponent::setKeyPressOctave (int octave)
{
    // Clamped to 0..10: a request for 12 becomes 10, so the keys play from note 120.
    baseOctave = juce::jlimit (0, 10, octave);
    setKeyPressBaseOctave (baseOctave);
}

// Passing false gives the taken velocity as a fixed value, not one read from where the mouse hits
// the key.
void MyKeyboardComponent::takeLatestVelocity()
{
    // The note-on may have arrived on the audio thread: the tracker hands it over
    // atomically and the keyboard's own velocity is only written here.
    if (tracker.hasLatestVelocity())
        setVelocity (tracker.getLatestVelocity(), false);
}

void MyKeyboardComponent::mouseDown (const juce::MouseEvent& e)
{
    takeLatestVelocity();
    juce::MidiKeyboardComponent::mouseDown (e);
}

void MyKeyboardComponent::mouseDrag (const juce::MouseEvent& e)
{
    takeLatestVelocity();
    juce::MidiKeyboardComponent::mouseDrag (e);
}

void MyKeyboardComponent::mouseUp (const juce::MouseEvent& e)
{
    juce::MidiKeyboardComponent::mouseUp (e);
}

bool MyKeyboardComponent::keyPressed (const juce::KeyPress& key)
{
    // Only the listed characters report the key as used; anything else, including digits and keys
    // with no text character, goes on to other handlers. Notes themselves are played through
    // keyStateChanged, not here.
    const auto character = key.getTextCharacter();
    return character != 0 && juce::String (kConsumedCharacters).containsChar (character);
}

bool MyKeyboardComponent::keyStateChanged (bool isKeyDown)
{
    // The velocity is taken before the base starts the notes for the changed keys.
    takeLatestVelocity();
    return juce::MidiKeyboardComponent::keyStateChanged (isKeyDown);
}

void MyKeyboardComponent::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                         bool isDown, bool, juce::Colour lineColour, juce::Colour textColour)
{
    // The base is called with isDown and isOver false, so its own down or hover fill never covers
    // the tracker colour.
    if (isDown)
    {
        g.setColour (tracker.getKeyColour (midiNoteNumber));
        g.fillRect (area);
    }

    // The base adds the note text and the separator lines; its own fill is then transparent.
    juce::MidiKeyboardComponent::drawWhiteNote (midiNoteNumber, g, area, false, false, lineColour, textColour);
}

void MyKeyboardComponent::drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                         bool isDown, bool, juce::Colour noteFillColour)
{
    // A pressed black key is filled and outlined in its tracker colour and skips the base; an
    // unpressed one goes to the base with isOver false, so there is no hover highlight.
    if (isDown)
    {
        const auto colour = tracker.getKeyColour (midiNoteNumber);
        g.setColour (colour);
        g.fillRect (area);
        g.drawRect (area);
        return;
    }

    juce::MidiKeyboardComponent::drawBlackNote (midiNoteNumber, g, area, false, false, noteFillColour);
}
