#pragma once

#include "engine/MidiControllerMap.h"

#include <atomic>

/*  The program's one MIDI controller map, shared by every synth panel, and the
    state of a pending MIDI learn. Defined here (inline) rather than in a source
    file, so the engine library, which reads them on the audio thread, links
    without the rest of the program. The threads they are shared between are
    MidiControllerMap's to say.
*/

/** The one controller map of the program. */
inline MidiControllerMap gMidiControllerMap;

/** A MIDI learn waits for the next controller. */
inline std::atomic<bool> gMidiLearnActive { false };

/** The parameter a pending learn will bind; -1 at start. */
inline std::atomic<int> gMidiLearnParameter { -1 };
