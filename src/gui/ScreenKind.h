#pragma once

/*  The five kinds of screen the shell shows below its header, by the number it
    stores, hands the main window's menus and logs as "moduleType".
*/
namespace ScreenKind
{
enum Kind : int
{
    home = 1,
    lesson = 2,
    quiz = 3,
    task = 4,
    standalone = 5
};
} // namespace ScreenKind
