#pragma once

#include "engine/MidiControllerMap.h"

#include <atomic>

/*  The program's one MIDI controller map, shared by every synth panel, and the
    state of a pending MIDI learn. The engine owns them: its audio thread reads
    them for every controller that arrives, and the panels and the settings
    reach them from above. The threads they are shared between are
    MidiControllerMap's to say.
*/

/** The one controller map of the program. */
inline MidiControllerMap gMidiControllerMap;

/** A MIDI learn waits for the next controller. */
inline std::atomic<bool> gMidiLearnActive { false };

/** The parameter a pending learn will bind; -1 at start. */
inline std::atomic<int> gMidiLearnParameter { -1 };
