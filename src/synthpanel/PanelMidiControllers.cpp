// MIDI controllers and MIDI learn of the panel. The audio thread calls
// isControlAvailableForController and receive; all else runs on the message thread.

#include "synthpanel/PanelMidiControllers.h"

#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"

namespace
{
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
bool PanelMidiControllers::isControlAvailableForController (int controllerNumber) const
{
    if (! isControllerNumber (controllerNumber))
        return false;

    return controls.isParameterAvailable (midiMap->getParameterForController (controllerNumber));
}

bool PanelMidiControllers::receive (int controllerNumber, int value)
{
    if (! isControllerNumber (controllerNumber))
        return false;

    const auto learnParameter = midiMap->getLearnParameter();
    auto parameter = midiMap->getParameterForController (controllerNumber);
    bool learning = false;

    if (learnParameter >= 0)
    {
        // The binding itself is made on the message thread; this message already moves the control.
        pendingLearn.store ((controllerNumber << 8) | learnParameter);
        parameter = learnParameter;
        learning = true;
    }

    if (! controls.isParameterAvailable (parameter))
        return learning;

    // Controller and value travel in one word, so the message thread never sees half a pair.
    pendingControllerMove.store ((controllerNumber << 8) | juce::jlimit (0, 127, value));
    return true;
}

//==============================================================================
void PanelMidiControllers::deliverPending (bool hiddenPatchShown)
{
    const auto learn = pendingLearn.exchange (-1);

    if (learn >= 0)
        midiMap->completeLearn (learn >> 8, learn & 0xff);

    const auto move = pendingControllerMove.exchange (-1);

    if (move < 0 || hiddenPatchShown)
        return;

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
            if (SynthPanelControls::isRadioButton (parameter))
            {
                button->showOnImages();
                button->setToggleState (true, juce::sendNotification);
                controls.clearOtherRadioButtons (button);
            }
            else
            {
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
