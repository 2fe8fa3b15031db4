// The synthesizer panel as a whole: wires its parts (controls, lesson sheet, compare mode, MIDI
// controllers) to each other and to the synthesizer, and owns the user's and the hidden patch,
// the voice-mode upkeep and the reading and writing of whole patches. Message thread only.

#include "synthpanel/SynthComponent.h"

#include "controls/ComboImageBox.h"
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "controls/SynthLookAndFeel.h"
#include "platform/PlatformFolders.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/SynthPanelLayout.h"

namespace
{
using P = SynthParameter;

// Drag distance in pixels that sweeps a knob's whole range while notches are off. setKnobNotches
// gives it to every slider that is not a fader.
constexpr int kFreeKnobDragPixels = 250;
} // namespace

//==============================================================================
SynthComponent::SynthComponent (SynthOwner* ownerToUse, MidiControllerAssignments* midiMapToUse)
    : owner (ownerToUse), midiControllers (controls, midiMapToUse)
{
    setName ("SynthComponent");

    // The default look-and-feel is shared, so its envelope highlights are reset whenever a panel
    // is built. A default of any other type fails the cast and is left alone.
    if (auto* programLook = dynamic_cast<SynthLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
        programLook->resetEnvelopeHighlights();

    // Pictures are loaded before controls.build, because the controls point at them. Both patches
    // start at zero, so a control outside the lesson reads 0 until setTargetValues fills the
    // hidden patch.
    loadImages();
    targetValues.fill (0.0f);
    currentValues.fill (0.0f);
    controls.build (*this, *this);
    controls.configureSliders (*this, *this);
    titleFont = juce::Font ("Arial Black", 15.0f, juce::Font::plain);
    controls.styleSectionTitles (titleFont);

    // Combo-box changes arrive through comboBoxChanged. The boxes refuse focus so the on-screen
    // keyboard keeps the computer keyboard.
    for (auto* box : controls.getComboBoxes())
    {
        box->addListener (this);
        box->setWantsKeyboardFocus (false);
    }

    for (auto* button : controls.getButtons())
    {
        // A click flips the toggle before buttonClicked runs, so getToggleState there already
        // gives the new state.
        button->setClickingTogglesState (true);
        button->addListener (this);
    }

    // No click on the panel takes the computer keyboard from the on-screen keyboard.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    for (auto& child : controls.getChildren())
    {
        child->setWantsKeyboardFocus (false);
        child->setMouseClickGrabsKeyboardFocus (false);
    }

    // The size comes from the layout constants, and the resulting resize lets controls lay
    // themselves out.
    setSize (SynthPanelLayout::panelWidth, SynthPanelLayout::panelHeight);
}

// Dropping a pending update means a MIDI move queued by handleMidiController is never delivered to
// a panel that is being destroyed.
SynthComponent::~SynthComponent()
{
    // The controls (members) go before the pictures they point at (a base).
    cancelPendingUpdate();
}

//==============================================================================
void SynthComponent::paint (juce::Graphics& g)
{
    // Drawn only when the background picture loaded. It is centred and only ever scaled down into
    // the fixed area given here, never enlarged.
    if (background.isValid())
        g.drawImageWithin (background, 0, 0, 644, 377,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void SynthComponent::resized()
{
    controls.layOut();
}

//==============================================================================
SynthLabel* SynthComponent::findLabel (const juce::String& name) const
{
    return controls.findLabel (name);
}

// Lookups by parameter index go to controls. updatePulseIcon and getKnobSteps treat a nullptr
// result as no such control.
FixedSlider* SynthComponent::findSliderForParameter (int parameterIndex) const
{
    return controls.findSliderForParameter (parameterIndex);
}

MyButton* SynthComponent::findButtonForParameter (int parameterIndex) const
{
    return controls.findButtonForParameter (parameterIndex);
}

MyComboBox* SynthComponent::findComboBoxForParameter (int parameterIndex) const
{
    return controls.findComboBoxForParameter (parameterIndex);
}

//==============================================================================
void SynthComponent::buttonClicked (juce::Button* clicked)
{
    // Only MyButton carries a parameter index, so clicks from any other button are ignored.
    auto* button = dynamic_cast<MyButton*> (clicked);

    if (button == nullptr)
        return;

    const auto index = button->parameterIndex;
    // A toggled button stands for 1.0 and an untoggled one for 0.0. applyValues reads the same
    // encoding back with a test for > 0.
    const auto value = button->getToggleState() ? 1.0f : 0.0f;

    // Without an owner, the change still updates the panel and is judged; only the synthesizer
    // hears nothing.
    if (owner != nullptr)
        owner->setParameter (index, value);

    // A mode button switched on may reselect the voice count with a notification. That runs
    // comboBoxChanged for the voice-count box as well, which passes the new count to the owner.
    applyVoiceModeToVoiceCount (value, index, juce::sendNotification);
    judge.judgeButton (value, index);

    // While the hidden patch is shown, control changes belong to that patch and must not overwrite
    // the user's patch.
    if (! showingHiddenPatch)
        currentValues[(size_t) index] = value;
}

void SynthComponent::sliderValueChanged (juce::Slider* changed)
{
    auto* slider = dynamic_cast<FixedSlider*> (changed);

    if (slider == nullptr)
        return;

    const auto index = slider->parameterIndex;
    const auto value = (float) slider->getValue();

    if (owner != nullptr)
        owner->setParameter (index, value);

    // A pulse-width knob also redraws its oscillator's waveform picture.
    updatePulseIcon (value, index);
    judge.judgeSlider (value, slider, index);

    if (! showingHiddenPatch)
        currentValues[(size_t) index] = value;
}

void SynthComponent::comboBoxChanged (juce::ComboBox* changed)
{
    auto* box = dynamic_cast<MyComboBox*> (changed);

    if (box == nullptr)
        return;

    const auto index = box->parameterIndex;
    // The value is the selected item ID, not its index. JUCE gives 0 when nothing is selected.
    const auto value = (float) box->getSelectedId();

    if (owner != nullptr)
        owner->setParameter (index, value);

    applyComboSideEffects (value, index);
    judge.judgeComboBox (value, index);

    if (! showingHiddenPatch)
        currentValues[(size_t) index] = value;
}

// Only a mode button switched on acts; a value of 0, or a missing voice-count box, returns at
// once. Mono or legato leaves item 1 as the only enabled item and selects it. Poly enables items 2
// to 6, disables item 1 and reselects savedVoiceCount unless the hidden patch is shown. Example:
// poly switched on with savedVoiceCount 4 selects item 4, and with sendNotification
// comboBoxChanged hands 4 to the owner.
void SynthComponent::applyVoiceModeToVoiceCount (float value, int index, juce::NotificationType notification)
{
    auto* voiceCount = findComboBoxForParameter (P::voiceCount);

    if (voiceCount == nullptr || value == 0.0f)
        return;

    if (index == P::mono || index == P::legato)
    {
        for (int id = 2; id <= 6; ++id)
            voiceCount->setItemEnabled (id, false);

        voiceCount->setItemEnabled (1, true);
        voiceCount->setSelectedId (1, notification);
    }
    else if (index == P::poly)
    {
        for (int id = 2; id <= 6; ++id)
            voiceCount->setItemEnabled (id, true);

        voiceCount->setItemEnabled (1, false);

        if (! showingHiddenPatch)
            voiceCount->setSelectedId (savedVoiceCount, notification);
    }
}

// The voice count is remembered only while poly is on and the user's patch is shown. The item 1
// that mono or legato forces therefore never replaces the poly choice. For velDest, keyboard
// velocity colours are on for any selected ID other than 0 and 1.
void SynthComponent::applyComboSideEffects (float value, int index)
{
    if (index == P::voiceCount)
    {
        auto* poly = findButtonForParameter (P::poly);

        if (poly != nullptr && poly->getToggleState() && ! showingHiddenPatch)
            savedVoiceCount = (int) value;
    }
    else if (index == P::velDest && owner != nullptr)
    {
        const auto selected = findComboBoxForParameter (P::velDest)->getSelectedId();
        owner->setKeyboardVelocityColours (selected != 0 && selected != 1);
    }
}

// Only the two pulse-width parameters act, each on its own oscillator's wave box, and only if that
// box is a ComboImageBox. A width below 0.01 is drawn as 0.5, so 0.0 draws the same as 0.5.
void SynthComponent::updatePulseIcon (float pulseWidth, int index)
{
    if (index != P::osc1PW && index != P::osc2PW)
        return;

    if (auto* box = dynamic_cast<ComboImageBox*> (findComboBoxForParameter (index == P::osc1PW ? P::osc1Wave : P::osc2Wave)))
        box->setPulseWidth (pulseWidth < 0.01f ? 0.5f : pulseWidth);
}

//==============================================================================
void SynthComponent::markControl (int i, bool correct)
{
    // Marks live on the lesson sheet.
    sheet.markControl (i, correct);
}

//==============================================================================
void SynthComponent::updateRadioButtons (MyButton* button)
{
    // Switching one radio button on makes controls clear the other buttons of its group.
    controls.clearOtherRadioButtons (button);
}

// MIDI-learn menu actions go to midiControllers, which holds the assignments map given to the
// constructor.
bool SynthComponent::isMidiAssigned (int parameterIndex)
{
    return midiControllers.isAssigned (parameterIndex);
}

void SynthComponent::removeMidiAssignment (int parameterIndex)
{
    midiControllers.removeAssignment (parameterIndex);
}

void SynthComponent::startMidiLearn (int parameterIndex)
{
    midiControllers.startLearn (parameterIndex);
}

//==============================================================================
void SynthComponent::handleMidiController (int controllerNumber, int value)
{
    // receive returns true when a control must move. The move is delivered on a later message-loop
    // pass by handleAsyncUpdate, and several moves before that pass share one update.
    JUCE_ASSERT_MESSAGE_THREAD

    if (midiControllers.receive (controllerNumber, value))
        triggerAsyncUpdate();
}

void SynthComponent::handleAsyncUpdate()
{
    // showingHiddenPatch is read at delivery time, not at the time the controller moved.
    midiControllers.deliverPending (showingHiddenPatch);
}

//==============================================================================
float SynthComponent::valueForControl (LockState lockState, int parameterIndex, const float* values) const
{
    // A control outside the lesson always answers with the hidden patch, whatever array is passed
    // in; any other lock state reads values. Example: with the target at 0.7 and values at 0.2,
    // outsideLesson gives 0.7 and any other state gives 0.2.
    return lockState == LockState::outsideLesson ? targetValues[(size_t) parameterIndex] : values[parameterIndex];
}

// Only indices that have a control are written. Any other entries of values keep what the caller
// put there.
void SynthComponent::getCurrentValues (float* values) const
{
    for (auto* slider : controls.getSliders())
        values[slider->parameterIndex] = valueForControl (slider->lockState, slider->parameterIndex, currentValues.data());

    for (auto* button : controls.getButtons())
        values[button->parameterIndex] = valueForControl (button->lockState, button->parameterIndex, currentValues.data());

    for (auto* box : controls.getComboBoxes())
        values[box->parameterIndex] = valueForControl (box->lockState, box->parameterIndex, currentValues.data());
}

void SynthComponent::getTargetValues (float* values) const
{
    // values must hold as many entries as the hidden patch.
    std::copy (targetValues.begin(), targetValues.end(), values);
}

void SynthComponent::setCurrentValues (const float* values)
{
    // values must hold kParameterCount entries. The controls are not moved; applyValues does that.
    std::copy (values, values + kParameterCount, currentValues.begin());
}

void SynthComponent::setTargetValues (const float* values)
{
    std::copy (values, values + kParameterCount, targetValues.begin());
}

// Every control is set without notification, so neither the owner nor currentValues hear it. The
// listeners' side effects (pulse icon, voice count, velocity colours, judging) are therefore
// repeated here by hand.
void SynthComponent::applyValues (const float* values)
{
    for (auto* slider : controls.getSliders())
    {
        const auto i = slider->parameterIndex;
        const auto value = valueForControl (slider->lockState, i, values);
        slider->setValue ((double) value, juce::dontSendNotification);
        updatePulseIcon (value, i);
        judge.judgeSlider (value, slider, i);
    }

    for (auto* button : controls.getButtons())
    {
        const auto i = button->parameterIndex;
        const bool on = valueForControl (button->lockState, i, values) > 0.0f;
        const bool radio = SynthPanelControls::isRadioButton (i);

        // A radio button that is off is neither redrawn nor judged. It is cleared when its group's
        // on button calls updateRadioButtons.
        if (on)
        {
            button->showOnImages();

            if (! button->getToggleState())
                button->setToggleState (true, juce::dontSendNotification);

            if (radio)
                updateRadioButtons (button);
        }
        else if (! radio)
        {
            button->showOffImages();
            button->setToggleState (false, juce::dontSendNotification);
        }

        // Mode buttons reset the voice-count box silently here. The combo-box loop below runs
        // after every button, so the voice count stored in values is what finally stays.
        applyVoiceModeToVoiceCount (on ? 1.0f : 0.0f, i, juce::dontSendNotification);

        if (on || ! radio)
            judge.judgeButton (on ? 1.0f : 0.0f, i);
    }

    for (auto* box : controls.getComboBoxes())
    {
        const auto i = box->parameterIndex;
        const auto value = valueForControl (box->lockState, i, values);
        // The cast truncates, so a stored 3.0 selects ID 3.
        box->setSelectedId ((int) value, juce::dontSendNotification);
        applyComboSideEffects (value, i);
        judge.judgeComboBox (value, i);
    }
}

// Each control's value comes from the attribute named after the control. A missing attribute or a
// null element gives 0. Entries with no control are left untouched.
void SynthComponent::readPresetValues (const juce::XmlElement* element, float* values) const
{
    const auto read = [element, values] (const juce::Component* control, int index)
    {
        values[index] = element != nullptr ? (float) element->getDoubleAttribute (control->getName(), 0.0) : 0.0f;
    };

    for (auto* slider : controls.getSliders())
        read (slider, slider->parameterIndex);

    for (auto* box : controls.getComboBoxes())
        read (box, box->parameterIndex);

    for (auto* button : controls.getButtons())
        read (button, button->parameterIndex);
}

// Unlike saveUserPreset, this records what the controls show right now, which includes a hidden
// patch while it is shown. Buttons are written as "1" or "0" and combo boxes as their selected ID.
std::unique_ptr<juce::XmlElement> SynthComponent::createPresetXml() const
{
    auto element = std::make_unique<juce::XmlElement> (PresetFile::kRootName);

    for (auto* slider : controls.getSliders())
        element->setAttribute (slider->getName(), PresetFile::formatSliderValue (slider->parameterIndex, slider->getValue()));

    for (auto* box : controls.getComboBoxes())
        element->setAttribute (box->getName(), box->getSelectedId());

    for (auto* button : controls.getButtons())
        element->setAttribute (button->getName(), button->getToggleState() ? "1" : "0");

    return element;
}

// Controls outside the lesson are skipped, so the hidden patch's values for them never reach
// element. Attributes already present for those controls stay as they are.
void SynthComponent::writeValuesToXml (juce::XmlElement& element) const
{
    for (auto* slider : controls.getSliders())
        if (slider->lockState != LockState::outsideLesson)
            element.setAttribute (slider->getName(), PresetFile::formatSliderValue (slider->parameterIndex, slider->getValue()));

    for (auto* box : controls.getComboBoxes())
        if (box->lockState != LockState::outsideLesson)
            element.setAttribute (box->getName(), box->getSelectedId());

    for (auto* button : controls.getButtons())
        if (button->lockState != LockState::outsideLesson)
            element.setAttribute (button->getName(), button->getToggleState() ? "1" : "0");
}

bool SynthComponent::saveUserPreset (juce::String& pathOut) const
{
    // pathOut is cleared first, so every false return leaves it empty.
    pathOut = {};
    const auto appData = getApplicationDataFolder();

    // Without a per-user folder there is nowhere safe to keep it.
    if (appData == juce::File() || appData.isRoot())
        return false;

    juce::XmlElement element (PresetFile::kRootName);
    const auto add = [this, &element] (const juce::Component* control, int index)
    {
        // Values come from currentValues, the user's patch, not from the controls, so a hidden
        // patch that is shown is never saved.
        element.setAttribute (control->getName(), (double) currentValues[(size_t) index]);
    };

    for (auto* slider : controls.getSliders())
        add (slider, slider->parameterIndex);

    for (auto* box : controls.getComboBoxes())
        add (box, box->parameterIndex);

    for (auto* button : controls.getButtons())
        add (button, button->parameterIndex);

    // The folder and file name are fixed, so every save goes to the same path.
    const auto file = appData.getChildFile ("Vornix").getChildFile ("userPre.xml");

    if (! PresetFile::write (element, file))
        return false;

    pathOut = file.getFullPathName();
    return true;
}

//==============================================================================
void SynthComponent::setKnobNotches (bool on)
{
    // The flag answers areKnobNotchesOn and is copied to every slider. Turning notches on restores
    // controls' own drag sensitivity. Turning them off gives each non-fader knob
    // kFreeKnobDragPixels and leaves faders as they were.
    knobNotches = on;

    for (auto* slider : controls.getSliders())
        slider->notches = on;

    if (on)
    {
        controls.applyKnobDragSensitivity();
        return;
    }

    for (auto* slider : controls.getSliders())
        if (! SynthPanelControls::isFader (*slider))
            slider->setMouseDragSensitivity (kFreeKnobDragPixels);
}

void SynthComponent::applyKnobDragSensitivity()
{
    controls.applyKnobDragSensitivity();
}

void SynthComponent::hideValuePopups()
{
    for (auto* slider : controls.getSliders())
        slider->hidePopup();
}

// Only the flag is set. hideValuePopups closes popups already open.
void SynthComponent::setValuePopupsEnabled (bool on)
{
    for (auto* slider : controls.getSliders())
        slider->popupEnabled = on;
}

//==============================================================================
void SynthComponent::setCompareMode (bool on)
{
    // Judging belongs to judge, which was built over controls, sheet and targetValues.
    judge.setCompareMode (on);
}

// The lesson operations from here on go to the lesson sheet.
void SynthComponent::buildComboBoxOptions (const juce::XmlElement* features, int* gradeFlags)
{
    sheet.buildComboBoxOptions (features, gradeFlags);
}

void SynthComponent::applyLessonFeatureLocks (const juce::XmlElement* features)
{
    sheet.applyLessonFeatureLocks (features);
}

void SynthComponent::lockControl (int parameterIndex)
{
    sheet.lockControl (parameterIndex);
}

void SynthComponent::unlockAllControls()
{
    sheet.unlockAllControls();
}

void SynthComponent::compareAllWithTarget (PatchGraderInterface& grader)
{
    // The sheet receives both recorded patches, so the grader compares the user's patch rather
    // than what the controls currently show.
    sheet.compareAllWithTarget (grader, targetValues, currentValues);
}

void SynthComponent::clearMarks()
{
    sheet.clearMarks();
}

void SynthComponent::clearWrongValues()
{
    sheet.clearWrongValues();
}

void SynthComponent::showHiddenPatchSliders()
{
    // The sheet takes the hidden patch's values for the free knobs. showUserPatchSliders hands it
    // the user's patch back.
    sheet.freezeFreeKnobsAt (targetValues);
}

void SynthComponent::showUserPatchSliders()
{
    sheet.releaseFreeKnobsAt (currentValues);
}

// Copies the slider's steps into a juce::Array. A parameter with no slider gives an empty array.
juce::Array<float> SynthComponent::getKnobSteps (int parameterIndex) const
{
    if (auto* slider = findSliderForParameter (parameterIndex))
    {
        juce::Array<float> steps;

        for (auto step : slider->steps)
            steps.add (step);

        return steps;
    }

    return {};
}
