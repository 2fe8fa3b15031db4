#pragma once

#include "engine/MidiControllerMap.h"

#include <juce_core/juce_core.h>

class SettingsFile;

/*  Keeps the MIDI controller map (gMidiControllerMap) and the settings element
    "midiAssignments" in step: one attribute per bound parameter, named by the
    parameter id, holding the controller number. Every change is saved through
    the settings file it is given, which tells a failed save after the current
    callback has returned, never from inside it.

    While it lives it is the map's learn completion handler: learns that the audio
    thread completes are bound and saved here when the message thread serves them
    (the audio source's timer, or the panel). The shell owns the one instance.
    Message thread only.
*/
class MidiAssignments final : public MidiControllerMap::LearnCompletionHandler
{
public:
    /** `settings` must outlive this object. */
    explicit MidiAssignments (SettingsFile& settings);
    ~MidiAssignments() override;

    /** Fills the map from the settings element: each stored binding is applied as a learn
        would be, without saving, which ends a pending learn. Values that are not plain decimal
        numbers 0..127 and names that are no parameter id are skipped. */
    void loadMidiAssignments();

    /** Sets (or, with a negative controller, removes) the parameter's attribute and saves the
        settings. Does not touch the map. */
    void saveMidiAssignment (int parameterIndex, int controllerNumber);

    /** Frees the lowest controller bound to the parameter; with `save` also removes its attribute
        and saves. */
    void removeMidiAssignment (int parameterIndex, bool save);

    /** Binds the controller to gMidiLearnParameter (freeing the controller's previous parameter
        first) and ends the learn; with `save` the binding is written to the settings. */
    void assignLearnedController (int controllerNumber, bool save);

    /** Binds a controller learned on the audio thread to its parameter and saves it. */
    void applyLearnedController (int controllerNumber, int parameterIndex) override;

private:
    /** Binds the controller to the parameter. When the controller was bound already, its previous
        parameter first loses its lowest-numbered controller. With `save` both changes are saved. */
    void bindController (int controllerNumber, int parameterIndex, bool save);

    SettingsFile& settings;

    JUCE_DECLARE_NON_COPYABLE (MidiAssignments)
};
