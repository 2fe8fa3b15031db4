#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/*  A chooser that wants clicks on its text label handed back to it (the preset
    and lesson-pack choosers forward them to their own mouseDown). It also
    holds what those choosers' presses and menus have in common.
*/
class CustomBox
{
public:
    virtual ~CustomBox() = default;

    virtual void labelMouseDown (const juce::MouseEvent&) {}

protected:
    /** A press on `box` or its label: the box gives up the keyboard focus, repeats drag
        events while held and opens its menu when it is enabled. */
    static void pressBox (juce::ComboBox& box);

    /** Shows `menu` as the drop-down of `box` (at least as wide as the box, one column, items as
        high as the box within 12 to 24 pixels) and hands the chosen item id (0: dismissed) to
        `handleChoice`, unless the box was deleted while the menu was open. */
    static void showMenuFor (juce::ComboBox& box, juce::PopupMenu& menu, const std::function<void (int)>& handleChoice);
};
