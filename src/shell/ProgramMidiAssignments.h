#pragma once

#include "synthpanel/MidiControllerAssignments.h"

class MidiAssignments;

/*  The panel's view of the program's one MIDI controller map (gMidiControllerMap)
    and of the assignments stored in the settings file, which it changes through
    the shell's MidiAssignments. Holds nothing else: every panel may make its own.
*/
class ProgramMidiAssignments : public MidiControllerAssignments
{
public:
    /** `assignments` must outlive this object. */
    explicit ProgramMidiAssignments (MidiAssignments& assignments);

    void loadAssignments() override;
    int getParameterForController (int controllerNumber) const override;
    int getLearnParameter() const override;
    void completeLearn (int controllerNumber, int parameterIndex) override;
    bool isParameterAssigned (int parameterIndex) const override;
    void removeAssignment (int parameterIndex) override;
    void startLearn (int parameterIndex) override;

private:
    MidiAssignments& assignments;
};
