// What a lesson does to the panel's controls: shows, hides, greys out and locks them as its sheet
// says, rebuilds their menus, marks them right or wrong, keeps the values judged wrong, and freezes
// the free knobs while the hidden patch is shown. Its state lives on the controls themselves
// (lock and mark states, wrong values). Message thread only.

#include "synthpanel/PanelLessonSheet.h"

#include "controls/ComboImageBox.h"
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "controls/SynthLookAndFeel.h"
#include "synthpanel/SynthPanelLayout.h"

#include <algorithm>
#include <type_traits>

namespace
{
using P = SynthParameter;

// A lesson sheet's entry for a control or a title, as lesson files store it: left out of the
// lesson (or missing), shown greyed out and fixed, or any other number to show it as usual.
constexpr int kLeftOutOfLesson = 0;
// applyLessonFeatureLocks tests for exactly this value. buildComboBoxOptions treats it like any
// shown value, so a fixed control is visible and graded before it is greyed out.
constexpr int kFixedByLesson = 2;

int attributeInt (const juce::XmlElement* element, const juce::String& name)
{
    // A null sheet counts as leaving every control out.
    return element != nullptr ? element->getStringAttribute (name).getIntValue() : kLeftOutOfLesson;
}

/** A section's title shows when the sheet names it, and over any control of its section that
    the lesson shows (fixed ones too): the section tells apart controls of one caption, such as
    the MIX knobs of the delay and of the reverb, as it does on the full panel. */
bool isSectionInLesson (const juce::XmlElement* features, const juce::String& titleName)
{
    if (attributeInt (features, titleName) != kLeftOutOfLesson)
        return true;

    const auto& members = SynthPanelLayout::getSectionControls (titleName);
    return std::any_of (members.begin(), members.end(), [features] (int index)
                        { return attributeInt (features, kParameterIds[(size_t) index]) != kLeftOutOfLesson; });
}

/** Locks or frees a control the lesson left free, with its caption; a control outside the
    lesson stays as it is. The lock is set before the look, which reads it. */
template <typename Control>
void setFreeControlLock (Control& control, bool locked)
{
    // Controls outside the lesson, including the ones the sheet fixed, keep their look and their
    // enabled state.
    if (control.lockState == LockState::outsideLesson)
        return;

    control.lockState = locked ? LockState::locked : LockState::free;

    if (control.caption != nullptr)
        control.caption->setEnabled (! locked);

    // Buttons are enabled or disabled. Sliders and combo boxes are not disabled here and only
    // change their look, which reads the lock state set above.
    if constexpr (std::is_same_v<Control, MyButton>)
        control.setEnabled (! locked);
    else
        control.setUnlockedLook (! locked);
}
} // namespace

PanelLessonSheet::PanelLessonSheet (juce::Component& panelToMark, SynthPanelControls& controlsToUse,
                                    SynthPanelImages& imagesToUse)
    : panel (panelToMark), controls (controlsToUse), images (imagesToUse)
{
}

//==============================================================================
void PanelLessonSheet::setCaptionVisible (juce::Component* control, juce::Label* caption, bool visible)
{
    control->setVisible (visible);

    if (caption != nullptr)
        caption->setVisible (visible);
}

// Walks the sliders, section titles, combo boxes and buttons in turn, recording each control's
// sheet value in gradeFlags, and rebuilds the menus of eight combo boxes so they offer only the
// options the sheet enables.
void PanelLessonSheet::buildComboBoxOptions (const juce::XmlElement* features, int* gradeFlags)
{
    using I = SynthPanelLayout::Icon;

    // A control the lesson leaves out is hidden with its caption, not graded and locked out.
    const auto applyFeature = [features, gradeFlags] (auto& control)
    {
        const auto value = attributeInt (features, control.getName());
        const bool inLesson = value != kLeftOutOfLesson;
        setCaptionVisible (&control, control.caption, inLesson);
        // gradeFlags is indexed by parameter index, so it needs an entry for every control's
        // index; it stores the raw sheet value, 0 for a control left out.
        gradeFlags[control.parameterIndex] = value;

        if (! inLesson)
            control.lockState = LockState::outsideLesson;

        return inLesson;
    };

    for (auto* slider : controls.getSliders())
    {
        const bool inLesson = applyFeature (*slider);

        // The mix knob's two end labels follow its visibility.
        if (slider->parameterIndex == P::oscMix)
            for (auto* name : { "oscMix1Label", "oscMix2Label" })
                if (auto* label = controls.findLabel (name))
                    label->setVisible (inLesson);
    }

    if (features == nullptr || ! features->hasAttribute ("aAmp2"))
        if (auto* attack = controls.findSliderForParameter (P::aAmpEnv))
            attack->removeStepsNear (2.0f);

    for (auto* title : controls.getSectionTitles())
        title->setVisible (isSectionInLesson (features, title->getName()));

    for (auto* box : controls.getComboBoxes())
        applyFeature (*box);

    const auto has = [features] (const char* name) { return features != nullptr && features->hasAttribute (name); };

    struct MenuItem { const char* text; int id; I icon; const char* needs; };

    // With presenceIsEnough, as for the mod-wheel and velocity destination boxes, the menu is
    // rebuilt whenever the sheet has the box's attribute at all, even with value 0; the other
    // boxes need a value other than 0.
    const auto rebuild = [&] (int index, std::vector<MenuItem> items, int selected, bool presenceIsEnough)
    {
        auto* box = controls.findComboBoxForParameter (index);
        const auto name = box->getName();
        const bool rebuildIt = presenceIsEnough ? has (name.toRawUTF8())
                                                : attributeInt (features, name) != kLeftOutOfLesson;

        if (! rebuildIt)
        {
            // For boxes judged by value this matches applyFeature. For the presence-only boxes, an
            // attribute of 0 still gets a rebuilt menu, although applyFeature has already hidden
            // the box.
            box->lockState = LockState::outsideLesson;
            return;
        }

        // An image box holds image items, so it is cleared and filled through them instead of
        // through the plain item list.
        auto* imageBox = dynamic_cast<ComboImageBox*> (box);

        if (imageBox != nullptr)
            imageBox->clearImageItems();
        else
            box->clear (juce::dontSendNotification);

        for (const auto& item : items)
        {
            // An item with a needs name is offered only when the sheet has that attribute,
            // whatever its value; for example, TRIANGLE on the first oscillator needs osc1Tri.
            if (item.needs != nullptr && ! has (item.needs))
                continue;

            if (imageBox != nullptr)
                imageBox->addImageItem (images.getIcon (item.icon), item.text, item.id);
            else
                box->addItem (item.text, item.id);
        }

        // The selection is announced asynchronously, after this method returns. Each call here
        // selects the id of its first item, which never depends on the sheet.
        box->setSelectedId (selected, juce::sendNotificationAsync);
    };

    // Item ids are fixed per option rather than by position, so a skipped option leaves a gap,
    // such as 1, 2, 5, instead of renumbering the rest.
    rebuild (P::osc1Wave, { { "SAW", 1, I::saw, nullptr }, { "PULSE", 2, I::pulse, nullptr },
                            { "TRIANGLE", 4, I::triangle, "osc1Tri" }, { "SINE", 5, I::sine, "osc1Sine" } }, 1, false);
    rebuild (P::osc2Wave, { { "SAW", 1, I::saw, nullptr }, { "PULSE", 2, I::pulse, nullptr },
                            { "TRIANGLE", 4, I::triangle, "osc2Tri" }, { "SINE", 5, I::sine, "osc2Sine" } }, 1, false);
    rebuild (P::filterType, { { "LOW PASS", 1, I::none, nullptr }, { "HIGH PASS", 3, I::none, "highPass" },
                              { "BAND PASS", 4, I::none, "bandPass" } }, 1, false);

    std::vector<MenuItem> lfoWaves { { "TRIANGLE", 2, I::triangle, nullptr } };

    if (! has ("lfoTriOnly"))
        lfoWaves.insert (lfoWaves.end(), { { "SAW", 3, I::saw, nullptr }, { "PULSE", 5, I::pulse, nullptr },
                                           { "S&H", 6, I::sampleHold, nullptr } });

    rebuild (P::lfoWave, lfoWaves, 2, false);
    rebuild (P::lfoDest, { { "OFF", 1, I::none, nullptr }, { "PITCH", 2, I::none, nullptr },
                           { "PITCH OSC 2", 4, I::none, "lfoPitchOsc2" }, { "PW", 5, I::none, nullptr },
                           { "VOLUME", 8, I::none, nullptr }, { "CUTOFF", 9, I::none, nullptr },
                           { "PAN", 10, I::none, nullptr } }, 1, false);
    rebuild (P::mEnvDest, { { "OFF", 1, I::none, nullptr }, { "PITCH", 4, I::none, nullptr },
                            { "PITCH OSC 2", 3, I::none, "mEnvDestOsc2" }, { "FM", 5, I::none, "mEnvDestFM" } }, 1, false);
    rebuild (P::mwDest, { { "OFF", 1, I::none, nullptr }, { "CUTOFF", 2, I::none, "mwCutoff" },
                          { "RES", 3, I::none, "mwRes" }, { "LFO AMT", 4, I::none, "mwLFOAmt" },
                          { "LFO RATE", 5, I::none, "mwLFORate" } }, 1, true);
    rebuild (P::velDest, { { "OFF", 1, I::none, nullptr }, { "VOLUME", 2, I::none, "velDestVol" },
                           { "CUTOFF", 3, I::none, "velDestCutoff" }, { "FILTER ENV", 4, I::none, "velDestEnv" } }, 1, true);

    for (auto* button : controls.getButtons())
        applyFeature (*button);
}


// Greys out and disables each control the sheet fixes, along with its caption, and locks it out as
// outside the lesson so that later locking and marking leave it alone. Controls with any other
// sheet value are not touched.
void PanelLessonSheet::applyLessonFeatureLocks (const juce::XmlElement* features)
{
    const auto lockedByLesson = [features] (const juce::Component* control)
    {
        return attributeInt (features, control->getName()) == kFixedByLesson;
    };

    for (auto* slider : controls.getSliders())
    {
        if (! lockedByLesson (slider))
            continue;

        slider->alpha = 0.2f;
        slider->setAlpha (0.2f);

        // A fader also loses its envelope highlight, which is keyed by its name.
        if (SynthPanelControls::isFader (*slider))
            SynthLookAndFeel::setEnvelopeHighlight (slider->getName(), false);

        slider->setEnabled (false);
        slider->lockState = LockState::outsideLesson;

        if (slider->caption != nullptr)
            slider->caption->setEnabled (false);

        // The mix knob's end labels are disabled with it, as buildComboBoxOptions also ties their
        // visibility to it.
        if (slider->parameterIndex == P::oscMix)
            for (auto* name : { "oscMix1Label", "oscMix2Label" })
                if (auto* label = controls.findLabel (name))
                    label->setEnabled (false);
    }

    for (auto* box : controls.getComboBoxes())
    {
        if (! lockedByLesson (box))
            continue;

        box->alpha = 0.2f;
        box->setAlpha (0.2f);
        box->setEnabled (false);
        box->lockState = LockState::outsideLesson;

        if (box->caption != nullptr)
            box->caption->setEnabled (false);
    }

    // Buttons are only disabled, not faded.
    for (auto* button : controls.getButtons())
    {
        if (! lockedByLesson (button))
            continue;

        button->setEnabled (false);
        button->lockState = LockState::outsideLesson;

        if (button->caption != nullptr)
            button->caption->setEnabled (false);
    }
}

// Looks the parameter up as a slider, then as a combo box, then as a button, and locks the first
// one found; a parameter with none of these is ignored.
void PanelLessonSheet::lockControl (int i)
{
    if (auto* slider = controls.findSliderForParameter (i))
        setFreeControlLock (*slider, true);
    else if (auto* box = controls.findComboBoxForParameter (i))
        setFreeControlLock (*box, true);
    else if (auto* button = controls.findButtonForParameter (i))
        setFreeControlLock (*button, true);
}

// Frees each control the lesson left free; setFreeControlLock skips outside-lesson controls, fixed
// ones included.
void PanelLessonSheet::unlockAllControls()
{
    for (auto* slider : controls.getSliders())
        setFreeControlLock (*slider, false);

    for (auto* box : controls.getComboBoxes())
        setFreeControlLock (*box, false);

    for (auto* button : controls.getButtons())
        setFreeControlLock (*button, false);
}

void PanelLessonSheet::markControl (int i, bool correct)
{
    const auto mark = correct ? MarkState::correct : MarkState::wrong;

    // Only a free control takes the mark; a locked or outside-lesson one keeps its mark, though
    // its radio group below is marked regardless.
    if (auto* slider = controls.findSliderForParameter (i))
    {
        if (slider->lockState == LockState::free)
            slider->setMark (mark);
    }
    else if (auto* box = controls.findComboBoxForParameter (i))
    {
        if (box->lockState == LockState::free)
            box->setMark (mark);
    }
    else if (auto* button = controls.findButtonForParameter (i))
    {
        if (button->lockState == LockState::free)
        {
            // A button has its mark state written directly and its images refreshed.
            button->markState = mark;
            SynthPanelControls::showStateImages (*button);
        }
    }

    // A radio group shares its member's mark.
    for (auto* member : controls.getRadioGroupOf (i))
    {
        // Radio group members are marked even when they are locked or outside the lesson.
        member->markState = mark;
        SynthPanelControls::showStateImages (*member);
    }

    // Repaints the whole panel rather than each control.
    panel.repaint();
}

// Grades the whole submitted patch at once. Each control that is off its target and that the
// grader calls active gets its current value recorded as wrong and a wrong mark. It checks no lock
// states and marks nothing right, and controls on target keep whatever marks they had.
void PanelLessonSheet::compareAllWithTarget (PatchGraderInterface& grader, const PresetValues& hiddenPatch,
                                             const PresetValues& userPatch)
{
    const auto& t = hiddenPatch;
    // The grader is handed both patches before the loops ask it which parameters are active.
    grader.setPatchValues (hiddenPatch.data(), userPatch.data());

    for (auto* slider : controls.getSliders())
    {
        const auto i = slider->parameterIndex;

        // This is the same tolerance test that PanelCompareMode uses for sliders outside its
        // special cases.
        if (std::abs ((float) slider->getValue() - t[(size_t) i]) < SynthPanelControls::toleranceOf (*slider))
            continue;

        if (grader.isParameterActive (i, true))
        {
            slider->addWrongValue ((float) slider->getValue());

            // A permanent mark stays, although the value is still added to the wrong values.
            if (slider->markState != MarkState::permanent)
                slider->markState = MarkState::wrong;

            slider->repaint();
        }
    }

    for (auto* box : controls.getComboBoxes())
    {
        const auto i = box->parameterIndex;
        const auto chosen = box->getSelectedId();
        const auto target = (int) t[(size_t) i];

        // A larger voice count passes when the target is above 1; for example, target 4 accepts 4
        // or any higher id. Unlike the live judgement, this ignores poly.
        if (chosen == target || (i == P::voiceCount && target > 1 && chosen >= target))
            continue;

        if (grader.isParameterActive (i, true))
        {
            box->addWrongValue (chosen);

            if (box->markState != MarkState::permanent)
                box->markState = MarkState::wrong;

            box->repaint();
        }
    }

    for (auto* button : controls.getButtons())
    {
        const auto i = button->parameterIndex;
        const int state = button->getToggleState() ? 1 : 0;

        // A button's stored target must be exactly 0 or 1 to match its toggle state.
        if ((float) state == t[(size_t) i])
            continue;

        if (grader.isParameterActive (i, true))
        {
            // A button keeps only its last wrong state, unlike the value lists of sliders and
            // boxes, and its mark is overwritten even if it was permanent.
            button->triedValue = state;
            button->markState = MarkState::wrong;
            SynthPanelControls::showStateImages (*button);
            button->repaint();
        }
    }
}

// Clears marks with a single panel repaint at the end; sliders and boxes keep a permanent mark,
// while buttons lose any mark.
void PanelLessonSheet::clearMarks()
{
    for (auto* slider : controls.getSliders())
        if (slider->markState != MarkState::permanent)
            slider->markState = MarkState::none;

    for (auto* box : controls.getComboBoxes())
        if (box->markState != MarkState::permanent)
            box->markState = MarkState::none;

    for (auto* button : controls.getButtons())
    {
        button->markState = MarkState::none;
        SynthPanelControls::showStateImages (*button);
    }

    panel.repaint();
}

// Forgets every recorded wrong value, so outside compare mode no control shows wrong until the
// next comparison records one.
void PanelLessonSheet::clearWrongValues()
{
    for (auto* slider : controls.getSliders())
        slider->wrongValues.clear();

    for (auto* box : controls.getComboBoxes())
        box->wrongValues.clear();

    for (auto* button : controls.getButtons())
        button->triedValue = -1;
}

void PanelLessonSheet::freezeFreeKnobsAt (const PresetValues& values)
{
    showFreeKnobsAt (values, false);
}

void PanelLessonSheet::releaseFreeKnobsAt (const PresetValues& values)
{
    showFreeKnobsAt (values, true);
}

// Touches free sliders only: each rests at its parameter's value from the given patch and is made
// draggable or not. Combo boxes and buttons are left alone, and freezing and releasing differ only
// in the drag flag.
void PanelLessonSheet::showFreeKnobsAt (const PresetValues& values, bool draggable)
{
    for (auto* slider : controls.getSliders())
    {
        if (slider->lockState != LockState::free)
            continue;

        slider->dragEnabled = draggable;
        // The slider's own value is not changed here, only its rest value.
        slider->restValue = values[(size_t) slider->parameterIndex];
    }
}
