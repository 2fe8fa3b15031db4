#pragma once

/*  What a panel control shows about its value in a challenge: no mark, judged
    right, judged wrong, or a permanent mark, which judging never replaces on
    knobs and menus. Controls draw a mark from a three-picture table (plain,
    right, wrong); a permanent mark draws the plain picture.
*/
enum class MarkState
{
    none,
    correct,
    wrong,
    permanent
};

/** The entry of a control's three-picture table (plain, right, wrong) that shows the mark. */
constexpr int pictureIndexOf (MarkState mark) noexcept
{
    switch (mark)
    {
        case MarkState::correct: return 1;
        case MarkState::wrong:   return 2;
        case MarkState::none:
        case MarkState::permanent: break;
    }

    return 0;
}
