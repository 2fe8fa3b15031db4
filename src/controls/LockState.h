#pragma once

/*  How far a lesson lets the user at a panel control. A control is free, or
    locked for the next try (the grader locks what the hidden patch does not let
    be heard), or outside the lesson: hidden, or shown greyed out and fixed.
    Value operations answer a control outside the lesson with the hidden
    patch's value; only a free control takes MIDI controllers and MIDI learn.
*/
enum class LockState
{
    free,
    locked,
    outsideLesson
};
