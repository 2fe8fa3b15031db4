#pragma once

/*  What the MIDI-learn menus of the panel's controls need from the MIDI
    controller map. The synthesizer panel implements it (forwarding to the
    process-wide map) and the controls find it among their parent components,
    so a control outside a panel offers no learn.
*/
class MidiLearnHandler
{
public:
    virtual ~MidiLearnHandler() = default;

    /** Whether any controller is bound to the parameter. */
    virtual bool isMidiAssigned (int parameterIndex) = 0;

    /** Frees the controller bound to the parameter and saves the settings. */
    virtual void removeMidiAssignment (int parameterIndex) = 0;

    /** Makes the next incoming controller bind to the parameter. */
    virtual void startMidiLearn (int parameterIndex) = 0;
};
