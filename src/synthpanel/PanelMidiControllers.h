#pragma once

#include "synthpanel/MidiControllerAssignments.h"
#include "synthpanel/SynthPanelControls.h"

#include <memory>

/*  MIDI controllers and MIDI learn for the panel: which controller moves which
    control, learning a controller for a control, and moving the control when
    its controller turns.

    Message thread only. A controller move arrives through receive, which the
    panel calls when the audio source's timer hands the move over (see
    SynthComponent::handleMidiController); the panel's next message-loop pass
    applies it through deliverPending.
*/
class PanelMidiControllers
{
public:
    /** `midiMap` (not owned) binds the controllers; without one (null) none is bound. */
    PanelMidiControllers (SynthPanelControls& controls, MidiControllerAssignments* midiMap);

    bool isAssigned (int parameterIndex) const;
    void removeAssignment (int parameterIndex);
    void startLearn (int parameterIndex);

    /** Takes a controller move; true when there is something for deliverPending to do. */
    bool receive (int controllerNumber, int value);

    /** Completes a pending learn and moves the control of the pending controller move,
        unless the hidden patch is shown. */
    void deliverPending (bool hiddenPatchShown);

private:
    static constexpr int kNothingPending = -1;

    void moveControl (int parameterIndex, int value);

    SynthPanelControls& controls;
    std::unique_ptr<MidiControllerAssignments> ownMidiMap;
    MidiControllerAssignments* midiMap;

    // The controller move and the learn completion waiting for deliverPending, each packed
    // into one number (controller << 8 | value, or controller << 8 | parameter). A later
    // move replaces one still waiting.
    int pendingControllerMove = kNothingPending;
    int pendingLearn = kNothingPending;

    JUCE_DECLARE_NON_COPYABLE (PanelMidiControllers)
};
