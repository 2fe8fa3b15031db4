/*
 * Builds, shows and acts on a one-item MIDI-learn menu. The handler is found by walking up the
 * control's parents, the item text depends on whether the parameter is already bound, and the
 * choice is applied after the menu closes.
 */
#include "MidiLearnMenu.h"

#include "MidiLearnHandler.h"

MidiLearnHandler* MidiLearnMenu::findHandler (juce::Component& control)
{
    // The search starts at the parent, so the control itself is never taken as its own handler.
    for (auto* c = control.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* handler = dynamic_cast<MidiLearnHandler*> (c))
            return handler;

    return nullptr;
}

juce::PopupMenu MidiLearnMenu::createMenu (MidiLearnHandler* handler, int parameterIndex, LockState lockState)
{
    const bool assigned = handler != nullptr && handler->isMidiAssigned (parameterIndex);
    const auto text = assigned ? TRANS ("Remove MIDI") : TRANS ("MIDI Learn");

    juce::PopupMenu menu;
    menu.addItem (kItemId, text, handler != nullptr && lockState == LockState::free, false);
    return menu;
}

void MidiLearnMenu::applyResult (int result, MidiLearnHandler* handler, int parameterIndex, bool wasAssigned)
{
    if (result == 0 || handler == nullptr)
        return;

    if (wasAssigned)
        handler->removeMidiAssignment (parameterIndex);
    else
        handler->startMidiLearn (parameterIndex);
}

void MidiLearnMenu::showFor (juce::Component& control, int parameterIndex, LockState lockState)
{
    auto* handler = findHandler (control);
    // Captured before the menu opens, so the action matches the text the user saw even if the
    // binding changes while the menu is open.
    const bool wasAssigned = handler != nullptr && handler->isMidiAssigned (parameterIndex);
    auto menu = createMenu (handler, parameterIndex, lockState);

    juce::Component::SafePointer<juce::Component> safeControl (&control);

    menu.showMenuAsync (juce::PopupMenu::Options(),
                        [safeControl, parameterIndex, wasAssigned] (int result)
                        {
                            if (safeControl == nullptr)
                                return;

                            // The handler is looked up again, since the control's parents may have
                            // changed while the menu was open.
                            applyResult (result, findHandler (*safeControl), parameterIndex, wasAssigned);
                        });
}
