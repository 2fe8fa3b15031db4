#pragma once

#include "controls/LockState.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiLearnHandler;

/*  The one-entry context menu that binds a panel control to a MIDI controller
    ("MIDI Learn") or frees it ("Remove MIDI"). The entry is enabled only for a
    free control inside a component that handles MIDI learn.
*/
class MidiLearnMenu
{
public:
    static constexpr int kItemId = 1;

    /** Opens the menu asynchronously at the mouse for `control`; the choice is
        applied only if the control still exists when the menu closes. */
    static void showFor (juce::Component& control, int parameterIndex, LockState lockState);

    /** The menu as `showFor` builds it. */
    static juce::PopupMenu createMenu (MidiLearnHandler* handler, int parameterIndex, LockState lockState);

    /** Acts on the menu's result (0 = dismissed): frees the controller when the
        menu offered "Remove MIDI" (`wasAssigned`), else starts a learn. */
    static void applyResult (int result, MidiLearnHandler* handler, int parameterIndex, bool wasAssigned);

    /** The handler among the control's parents, or null. */
    static MidiLearnHandler* findHandler (juce::Component& control);
};
