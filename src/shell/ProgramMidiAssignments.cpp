/*
 * Forwards the panel's MIDI-learn calls: lookups and learn starts go straight to the shared
 * controller map and learn flags, while loading, storing a learned controller and removing an
 * assignment go through MidiAssignments.
 */
#include "shell/ProgramMidiAssignments.h"

#include "engine/ProgramMidiControllerMap.h"
#include "shell/MidiAssignments.h"

ProgramMidiAssignments::ProgramMidiAssignments (MidiAssignments& assignmentsToUse)
    : assignments (assignmentsToUse)
{
}

void ProgramMidiAssignments::loadAssignments()
{
    assignments.loadMidiAssignments();
}

int ProgramMidiAssignments::getParameterForController (int controllerNumber) const
{
    return gMidiControllerMap.getBoundParameter (controllerNumber);
}

int ProgramMidiAssignments::getLearnParameter() const
{
    // Gives -1 whenever no learn is active.
    return gMidiLearnActive.load() ? gMidiLearnParameter.load() : -1;
}

void ProgramMidiAssignments::completeLearn (int controllerNumber, int parameterIndex)
{
    // A learn the audio source completed itself is already recorded in the map.
    gMidiControllerMap.serviceCompletedLearn();

    // A completion is dropped when learning has stopped or is for a different parameter than the
    // one being learned.
    if (! gMidiLearnActive.load() || gMidiLearnParameter.load() != parameterIndex)
        return;

    assignments.assignLearnedController (controllerNumber, true);
}

bool ProgramMidiAssignments::isParameterAssigned (int parameterIndex) const
{
    return gMidiControllerMap.findLowestController (parameterIndex) >= 0;
}

void ProgramMidiAssignments::removeAssignment (int parameterIndex)
{
    assignments.removeMidiAssignment (parameterIndex, true);
}

void ProgramMidiAssignments::startLearn (int parameterIndex)
{
    gMidiControllerMap.startLearn (parameterIndex);
}
