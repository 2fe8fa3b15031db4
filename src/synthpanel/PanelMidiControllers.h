#pragma once

#include "synthpanel/MidiControllerAssignments.h"
#include "synthpanel/SynthPanelControls.h"

#include <atomic>
#include <memory>

/*  MIDI controllers and MIDI learn for the panel: which controller moves which
    control, learning a controller for a control, and moving the control when
    its controller turns.

    The audio thread calls isControlAvailableForController and receive: they
    only read, and hand the controller move (and a learn completion) over in one
    atomic word each. Everything else, including deliverPending, runs on the
    message thread.
*/
class PanelMidiControllers
{
public:
    /** `midiMap` (not owned) binds the controllers; without one (null) none is bound. */
    PanelMidiControllers (SynthPanelControls& controls, MidiControllerAssignments* midiMap);

    bool isAssigned (int parameterIndex) const;
    void removeAssignment (int parameterIndex);
    void startLearn (int parameterIndex);

    // Audio thread.
    bool isControlAvailableForController (int controllerNumber) const;
    /** Takes a controller move; true when there is something for deliverPending to do. */
    bool receive (int controllerNumber, int value);

    /** Completes a pending learn and moves the control of the pending controller move,
        unless the hidden patch is shown. */
    void deliverPending (bool hiddenPatchShown);

private:
    void moveControl (int parameterIndex, int value);

    SynthPanelControls& controls;
    std::unique_ptr<MidiControllerAssignments> ownMidiMap;
    MidiControllerAssignments* midiMap;

    // The pending controller move and learn completion, each packed into one word
    // (controller << 8 | value, or controller << 8 | parameter); -1 when empty.
    std::atomic<int> pendingControllerMove { -1 };
    std::atomic<int> pendingLearn { -1 };

    JUCE_DECLARE_NON_COPYABLE (PanelMidiControllers)
};
