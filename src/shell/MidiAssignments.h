#pragma once

/*  Keeps the MIDI controller map (gMidiControllerMap) and the settings element
    "midiAssignments" in step: one attribute per bound parameter, named by the
    parameter id, holding the controller number. Message thread only; learns that
    complete on the audio thread are served here through the map's completion handler.

    A save that fails is told in the program's alert dialog (SettingsFile): the
    completion handler lives in the process-wide map, beyond any one window.
*/

/** Fills the map from the settings element and installs the learn completion handler.
    Values that are not plain decimal numbers 0..127 and names that are no parameter id are skipped. */
void loadMidiAssignments();

/** Sets (or, with a negative controller, removes) the parameter's attribute and saves the settings.
    Does not touch the map. */
void saveMidiAssignment (int parameterIndex, int controllerNumber);

/** Frees the lowest controller bound to the parameter; with `save` also removes its attribute and saves. */
void removeMidiAssignment (int parameterIndex, bool save);

/** Binds the controller to gMidiLearnParameter (freeing the controller's previous parameter first)
    and ends the learn; with `save` the binding is written to the settings. */
void assignLearnedController (int controllerNumber, bool save);

/** Binds a controller learned on the audio thread to its parameter and persists it. */
void applyLearnedController (int controllerNumber, int parameterIndex);
