/*
 * Holds controller-to-parameter bindings as 128 atomic ints and runs a single pending MIDI learn
 * through the atomics gMidiLearnActive and gMidiLearnParameter. The audio thread calls
 * completeLearn and getBoundParameter. The message thread calls startLearn, serviceCompletedLearn
 * and the setters. A completed learn travels as one packed int, controller * 256 + parameter. For
 * example, controller 7 with parameter 12 packs to 1804 and unpacks to 1804 / 256 = 7 and 1804 %
 * 256 = 12.
 */
#include "engine/MidiControllerMap.h"

#include "engine/ProgramMidiControllerMap.h"

#include <juce_core/juce_core.h>

MidiControllerMap::MidiControllerMap()
{
    for (auto& entry : entries)
        entry.store (kUnbound, std::memory_order_relaxed);
}

int MidiControllerMap::getParameter (int controllerNumber) const noexcept
{
    // The acquire load pairs with the release stores in setParameter and clear.
    return isControllerNumber (controllerNumber) ? entries[(size_t) controllerNumber].load (std::memory_order_acquire)
                                                 : kUnbound;
}

void MidiControllerMap::setParameter (int controllerNumber, int parameterIndex) noexcept
{
    if (isControllerNumber (controllerNumber))
        entries[(size_t) controllerNumber].store (parameterIndex < 0 ? kUnbound : parameterIndex, std::memory_order_release);
}

int MidiControllerMap::findLowestController (int parameterIndex) const noexcept
{
    // Scans upward, so the first match is the lowest controller number.
    for (int controller = 0; controller < kControllerCount; ++controller)
        if (getParameter (controller) == parameterIndex)
            return controller;

    return kUnbound;
}

void MidiControllerMap::clear() noexcept
{
    for (auto& entry : entries)
        entry.store (kUnbound, std::memory_order_release);
}

void MidiControllerMap::startLearn (int parameterIndex)
{
    // A learn completed a moment ago is recorded before the next one can overwrite it.
    serviceCompletedLearn();
    gMidiLearnParameter.store (parameterIndex);
    gMidiLearnActive.store (true);
}

int MidiControllerMap::completeLearn (int controllerNumber) noexcept
{
    if (! isControllerNumber (controllerNumber) || ! gMidiLearnActive.load())
        return kUnbound;

    const int parameterIndex = gMidiLearnParameter.load();

    // The packed form leaves only 8 bits for the parameter, so indices above 255 cannot be
    // recorded and the learn stays active.
    if (parameterIndex < 0 || parameterIndex > 255)
        return kUnbound;

    bool expected = true;

    // Only one controller can end a given learn; a second message in the same block finds the flag
    // already false.
    if (! gMidiLearnActive.compare_exchange_strong (expected, false))
        return kUnbound;

    completedLearn.store (pack (controllerNumber, parameterIndex), std::memory_order_release);
    return parameterIndex;
}

int MidiControllerMap::getBoundParameter (int controllerNumber) const noexcept
{
    const int pending = completedLearn.load (std::memory_order_acquire);

    // A completed learn overrides the map for its controller until it is served.
    if (pending != kUnbound && pending / 256 == controllerNumber)
        return pending % 256;

    return getParameter (controllerNumber);
}

bool MidiControllerMap::serviceCompletedLearn()
{
    const int pending = completedLearn.load (std::memory_order_acquire);

    // applyingLearn stops a handler that re-enters here (through a dialog's message loop) from
    // applying the same learn twice.
    if (pending == kUnbound || applyingLearn)
        return false;

    const int controllerNumber = pending / 256;
    const int parameterIndex = pending % 256;

    {
        // The setter restores applyingLearn to false when the block exits.
        const juce::ScopedValueSetter<bool> applying (applyingLearn, true);

        if (completionHandler != nullptr)
            completionHandler->applyLearnedController (controllerNumber, parameterIndex);
        else
            setParameter (controllerNumber, parameterIndex);
    }

    // Cleared only after the map holds the binding, so the audio thread never sees it unbound.
    int expected = pending;
    // The compare-exchange clears only the record just applied; a newer learn completed meanwhile
    // stays pending for the next call.
    completedLearn.compare_exchange_strong (expected, kUnbound, std::memory_order_acq_rel);
    return true;
}

void MidiControllerMap::setLearnCompletionHandler (LearnCompletionHandler* handler) noexcept
{
    completionHandler = handler;
}

void MidiControllerMap::removeLearnCompletionHandler (LearnCompletionHandler* handler) noexcept
{
    // Removing a handler that is no longer current leaves the current one in place.
    if (completionHandler == handler)
        completionHandler = nullptr;
}
