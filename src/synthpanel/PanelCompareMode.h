#pragma once

#include "engine/SynthParameters.h"
#include "synthpanel/PanelLessonSheet.h"

/*  Judges each change of a control against the hidden patch. In compare mode
    a change marks its control right or wrong, with the allowances a listener
    cannot hear apart (a semitone's detune, a folded pulse width, an envelope or
    modulation amount that already opens the filter fully); outside it, a
    control only shows whether it is back on a value judged wrong before.
    Message thread only.
*/
class PanelCompareMode
{
public:
    /** `targetValues` is the panel's hidden patch, read at each judgement. */
    PanelCompareMode (SynthPanelControls& controls, PanelLessonSheet& sheet, const PresetValues& targetValues);

    /** Off at first: the challenge turns it on when a patch is submitted. */
    void setCompareMode (bool on) noexcept { compareMode = on; }

    void judgeSlider (float value, FixedSlider* slider, int parameterIndex);
    void judgeComboBox (float value, int parameterIndex);
    void judgeButton (float value, int parameterIndex);

private:
    bool isSliderOnTarget (FixedSlider* slider) const;

    SynthPanelControls& controls;
    PanelLessonSheet& sheet;
    const PresetValues& targetValues;
    bool compareMode = false;

    JUCE_DECLARE_NON_COPYABLE (PanelCompareMode)
};
