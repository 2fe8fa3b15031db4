#pragma once

/*  Where the controller strip's pitch-bend and mod wheels send their moves: the
    synth host, which hands them to the engine under the engine's own lock (or as
    MIDI), never by touching voices from the message thread. Message thread only.
*/
class WheelTarget
{
public:
    virtual ~WheelTarget() = default;

    /** 0..16383, centre 8192: every voice bends. */
    virtual void pitchWheelMoved (int value) = 0;

    /** 0..127: the engine's mod-wheel handling (controller 1). */
    virtual void modWheelMoved (int value) = 0;
};
