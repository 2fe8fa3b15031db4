#pragma once

#include "controls/LockState.h"
#include "controls/MidiLearnHandler.h"
#include "controls/RadioGroupHandler.h"
#include "engine/SynthOwner.h"
#include "engine/SynthParameters.h"
#include "synthpanel/MidiControllerAssignments.h"
#include "synthpanel/PanelCompareMode.h"
#include "synthpanel/PanelLessonSheet.h"
#include "synthpanel/PanelMidiControllers.h"
#include "synthpanel/PatchGraderInterface.h"
#include "synthpanel/SynthLabel.h"
#include "synthpanel/SynthPanelControls.h"
#include "synthpanel/SynthPanelImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MyButton;
class MyComboBox;
class ComboImageBox;
class FixedSlider;

/*  The synthesizer's front panel: one control for every parameter but osc1Semi,
    their captions and the section titles on a painted background, 645 x 375.
    Every change of a control goes to the synthesizer through its SynthOwner and
    is recorded as the user's patch; in a challenge the panel also keeps the
    hidden patch, judges and marks the user's changes, and can be restricted to
    the controls a lesson uses.

    The panel wires its parts together and keeps the patches: building the
    controls is SynthPanelControls', the lesson sheet and marks PanelLessonSheet's,
    judging changes PanelCompareMode's, MIDI controllers and learn
    PanelMidiControllers'. The pictures (SynthPanelImages) are the panel's own.

    Message thread only. A MIDI controller reaches the panel there as well: the
    audio source's timer (SynthAudioSource::serviceAudioThreadEvents) hands the
    latest controller move to the synth host, which calls handleMidiController.
*/
class SynthComponent : public juce::Component,
                       public juce::ComboBox::Listener,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::AsyncUpdater,
                       public RadioGroupHandler,
                       public MidiLearnHandler,
                       public SynthPanelImages
{
public:
    /** `midiMap` (not owned) binds MIDI controllers to the controls; without one (null) no
        controller is bound and MIDI learn does nothing (the synth host passes the program's). */
    explicit SynthComponent (SynthOwner* owner, MidiControllerAssignments* midiMap = nullptr);
    ~SynthComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void handleAsyncUpdate() override;

    // Radio groups and MIDI-learn menus of the controls.
    void updateRadioButtons (MyButton* button) override;
    bool isMidiAssigned (int parameterIndex) override;
    void removeMidiAssignment (int parameterIndex) override;
    void startMidiLearn (int parameterIndex) override;

    // Judging.
    void markControl (int parameterIndex, bool correct);

    /** Message thread, from the audio source's timer through the synth host: completes a
        pending MIDI learn and moves the controller's control on the next message-loop pass,
        when that control is shown and free and the hidden patch is not shown. */
    void handleMidiController (int controllerNumber, int value);

    // Whole patches.
    void getCurrentValues (float* values) const;
    void getTargetValues (float* values) const;
    void setCurrentValues (const float* values);
    /** The hidden patch of a challenge, which value operations answer for the controls
        outside the lesson and compare mode judges against. */
    void setTargetValues (const float* values);
    void applyValues (const float* values);
    void readPresetValues (const juce::XmlElement* element, float* values) const;
    std::unique_ptr<juce::XmlElement> createPresetXml() const;
    void writeValuesToXml (juce::XmlElement& element) const;
    /** Writes the user's patch as "userPre.xml" in the application-data folder; pathOut is
        its path, empty when no application-data folder exists or the write failed. */
    bool saveUserPreset (juce::String& pathOut) const;

    // Lookups and knob settings.
    FixedSlider* findSliderForParameter (int parameterIndex) const;
    MyButton* findButtonForParameter (int parameterIndex) const;
    MyComboBox* findComboBoxForParameter (int parameterIndex) const;
    void applyKnobDragSensitivity();
    void setKnobNotches (bool on);
    bool areKnobNotchesOn() const noexcept { return knobNotches; }
    void hideValuePopups();
    void setValuePopupsEnabled (bool on);

    // Lessons and challenges.
    /** While on, every change of a control is judged against the hidden patch and marked. */
    void setCompareMode (bool on);
    /** While the hidden patch is shown the controls' changes are not the user's patch,
        poly mode does not restore the saved voice count and MIDI controllers move nothing. */
    void setShowingHiddenPatch (bool shown) noexcept { showingHiddenPatch = shown; }
    bool isShowingHiddenPatch() const noexcept { return showingHiddenPatch; }
    /** Poly mode restores two voices again, as on a new panel (a reset of the synthesizer does this). */
    void resetSavedVoiceCount() noexcept { savedVoiceCount = kFirstSavedVoiceCount; }
    void buildComboBoxOptions (const juce::XmlElement* features, int* gradeFlags);
    void applyLessonFeatureLocks (const juce::XmlElement* features);
    void lockControl (int parameterIndex);
    void unlockAllControls();
    void compareAllWithTarget (PatchGraderInterface& grader);
    void clearMarks();
    void clearWrongValues();
    void showHiddenPatchSliders();
    void showUserPatchSliders();
    juce::Array<float> getKnobSteps (int parameterIndex) const;

    /** The panel's label of that name (captions and section titles), nullptr when none. */
    SynthLabel* findLabel (const juce::String& name) const;

    const std::vector<FixedSlider*>& getSliders() const noexcept { return controls.getSliders(); }
    const std::vector<MyComboBox*>& getComboBoxes() const noexcept { return controls.getComboBoxes(); }
    const std::vector<MyButton*>& getButtons() const noexcept { return controls.getButtons(); }
    const std::vector<SynthLabel*>& getSectionTitles() const noexcept { return controls.getSectionTitles(); }

private:
    static constexpr int kFirstSavedVoiceCount = 2;

    void applyVoiceModeToVoiceCount (float value, int parameterIndex, juce::NotificationType notification);
    void applyComboSideEffects (float value, int parameterIndex);
    void updatePulseIcon (float pulseWidth, int parameterIndex);
    float valueForControl (LockState lockState, int parameterIndex, const float* values) const;

    bool knobNotches = true;
    int savedVoiceCount = kFirstSavedVoiceCount;
    bool showingHiddenPatch = false;
    PresetValues targetValues {};     // the hidden patch
    PresetValues currentValues {};    // the user's patch, as the controls' changes and loads left it

    SynthOwner* owner;
    juce::Font titleFont;
    SynthPanelControls controls;
    PanelLessonSheet sheet { *this, controls, *this };
    PanelCompareMode judge { controls, sheet, targetValues };
    PanelMidiControllers midiControllers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthComponent)
};
