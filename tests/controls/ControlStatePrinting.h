/*
 * Prints lock and mark states to an output stream by name, so test assertions and failure reports
 * show words instead of numbers; a value that no case names falls out of its switch and prints as
 * a label followed by its number.
 */
#pragma once

#include "controls/LockState.h"
#include "controls/MarkState.h"

#include <ostream>

// Lock and mark states by name in test messages and failure reports.

inline std::ostream& operator<< (std::ostream& out, LockState state)
{
    switch (state)
    {
        case LockState::free:          return out << "free";
        case LockState::locked:        return out << "locked";
        case LockState::outsideLesson: return out << "outside the lesson";
    }

    return out << "lock state " << (int) state;
}

inline std::ostream& operator<< (std::ostream& out, MarkState mark)
{
    switch (mark)
    {
        case MarkState::none:      return out << "no mark";
        case MarkState::correct:   return out << "correct";
        case MarkState::wrong:     return out << "wrong";
        case MarkState::permanent: return out << "permanent";
    }

    return out << "mark " << (int) mark;
}
