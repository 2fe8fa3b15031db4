#pragma once

/*  The panel's view of the process-wide map from MIDI controller numbers to
    parameters and of the pending MIDI learn. The panel calls it on the message
    thread only, controller moves included: they reach the panel there from the
    audio source's timer.
*/
class MidiControllerAssignments
{
public:
    virtual ~MidiControllerAssignments() = default;

    /** Applies the stored assignments (each panel does this when built). */
    virtual void loadAssignments() = 0;

    /** The parameter bound to a controller 0..127, -1 when free. */
    virtual int getParameterForController (int controllerNumber) const = 0;

    /** The parameter a pending learn will bind, -1 when no learn is pending. */
    virtual int getLearnParameter() const = 0;

    /** Binds the controller to the parameter (freeing its previous binding), stores it and
        ends the learn. */
    virtual void completeLearn (int controllerNumber, int parameterIndex) = 0;

    /** The operations of the controls' MIDI-learn menus. */
    virtual bool isParameterAssigned (int parameterIndex) const = 0;
    virtual void removeAssignment (int parameterIndex) = 0;
    virtual void startLearn (int parameterIndex) = 0;
};

/*  No controller bound and no learn: the map of a panel that plays no MIDI controllers
    (a panel that only shows or writes presets). */
class NoMidiAssignments : public MidiControllerAssignments
{
public:
    void loadAssignments() override {}
    int getParameterForController (int) const override { return -1; }
    int getLearnParameter() const override { return -1; }
    void completeLearn (int, int) override {}
    bool isParameterAssigned (int) const override { return false; }
    void removeAssignment (int) override {}
    void startLearn (int) override {}
};
