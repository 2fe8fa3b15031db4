// MIDI controllers and MIDI learn of the panel: the bindings the learn menus change, and the
// controller moves the audio source's timer hands over, applied on the next message-loop pass.
// Message thread only.

#include "synthpanel/PanelMidiControllers.h"

#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"

#include <utility>

namespace
{
// Controller numbers run 0 to 127; receive drops any other number before packing it, so the number
// stays clear of the low byte.
bool isControllerNumber (int controllerNumber)
{
    return controllerNumber >= 0 && controllerNumber <= 127;
}
} // namespace

PanelMidiControllers::PanelMidiControllers (SynthPanelControls& controlsToMove, MidiControllerAssignments* midiMapToUse)
    : controls (controlsToMove),
      ownMidiMap (midiMapToUse == nullptr ? std::make_unique<NoMidiAssignments>() : nullptr),
      midiMap (midiMapToUse != nullptr ? midiMapToUse : ownMidiMap.get())
{
    midiMap->loadAssignments();
}

bool PanelMidiControllers::isAssigned (int parameterIndex) const
{
    return midiMap->isParameterAssigned (parameterIndex);
}

void PanelMidiControllers::removeAssignment (int parameterIndex)
{
    midiMap->removeAssignment (parameterIndex);
}

void PanelMidiControllers::startLearn (int parameterIndex)
{
    midiMap->startLearn (parameterIndex);
}

//==============================================================================
bool PanelMidiControllers::receive (int controllerNumber, int value)
{
    if (! isControllerNumber (controllerNumber))
        return false;

    const auto learnParameter = midiMap->getLearnParameter();
    auto parameter = midiMap->getParameterForController (controllerNumber);
    bool learning = false;

    // A learn in progress claims this controller whatever it is bound to now, so the learning
    // control moves instead.
    if (learnParameter >= 0)
    {
        // The binding is made on the next pass with the move; this message already moves the control.
        pendingLearn = (controllerNumber << 8) | learnParameter;
        parameter = learnParameter;
        learning = true;
    }

    // During a learn this still returns true, so the learn completes even when no control can
    // move.
    if (! controls.isParameterAvailable (parameter))
        return learning;

    // The value is clamped so it fits the low byte: controller 74 with value 200 packs to 74 * 256
    // + 127.
    pendingControllerMove = (controllerNumber << 8) | juce::jlimit (0, 127, value);
    return true;
}

//==============================================================================
void PanelMidiControllers::deliverPending (bool hiddenPatchShown)
{
    // Both pending items are cleared before they are used, so each is handled once, and a move
    // dropped below is lost rather than kept.
    const auto learn = std::exchange (pendingLearn, kNothingPending);

    if (learn >= 0)
        midiMap->completeLearn (learn >> 8, learn & 0xff);

    const auto move = std::exchange (pendingControllerMove, kNothingPending);

    if (move < 0 || hiddenPatchShown)
        return;

    // The controller is looked up again after completeLearn, so a just-learned controller moves
    // its new control.
    moveControl (midiMap->getParameterForController (move >> 8), move & 0xff);
}

void PanelMidiControllers::moveControl (int parameter, int value)
{
    const auto kind = getParameterControlKind (parameter);

    if (kind == "slider")
    {
        if (auto* slider = controls.findSliderForParameter (parameter))
            slider->midiToValue (value);
    }
    else if (kind == "comboBox")
    {
        if (auto* box = controls.findComboBoxForParameter (parameter))
            box->setItemFromMidi (value);
    }
    else if (kind == "button")
    {
        if (auto* button = controls.findButtonForParameter (parameter))
        {
            // A radio button is switched on whatever the value, and the others in its group are
            // turned off.
            if (SynthPanelControls::isRadioButton (parameter))
            {
                button->showOnImages();
                button->setToggleState (true, juce::sendNotification);
                controls.clearOtherRadioButtons (button);
            }
            else
            {
                // Values 65 to 127 turn a toggle on, and 0 to 64 turn it off.
                const bool on = value >= 65;

                if (on)
                    button->showOnImages();
                else
                    button->showOffImages();

                button->setToggleState (on, juce::sendNotification);
            }
        }
    }
}
