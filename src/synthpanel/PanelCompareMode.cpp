// Judges each change of a control against the hidden patch and marks it; owns the switch that
// turns compare mode on. Message thread only.

#include "synthpanel/PanelCompareMode.h"

#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"

#include <cmath>

namespace
{
using P = SynthParameter;
} // namespace

PanelCompareMode::PanelCompareMode (SynthPanelControls& controlsToJudge, PanelLessonSheet& sheetToMark,
                                    const PresetValues& target)
    : controls (controlsToJudge), sheet (sheetToMark), targetValues (target)
{
}

bool PanelCompareMode::isSliderOnTarget (FixedSlider* slider) const
{
    const auto target = targetValues[(size_t) slider->parameterIndex];
    // A value within the slider's tolerance on either side of the target counts as on target.
    return std::abs ((float) slider->getValue() - target) < SynthPanelControls::toleranceOf (*slider);
}

void PanelCompareMode::judgeSlider (float v, FixedSlider* slider, int i)
{
    // Outside compare mode nothing reaches the sheet: the slider is marked wrong only while it is
    // on a value recorded as wrong earlier, and a permanent mark is never changed.
    if (! compareMode)
    {
        if (slider->markState != MarkState::permanent)
            slider->markState = slider->containsWrongValue (v) ? MarkState::wrong : MarkState::none;

        return;
    }

    const auto& t = targetValues;
    // Mirrors pulse widths about the centre: 0.7 and 0.3 both fold to 0.3, so they compare equal
    // within 0.05.
    const auto fold = [] (float x) { return x > 0.5f ? 1.0f - x : x; };
    bool correct = false;

    // Fine tune must match exactly. An envelope, mod-wheel (destination 2) or velocity
    // (destination 3 or 4) amount also counts when the target already exceeds the threshold and
    // the user's amount is larger: cutoff 0.6 plus envelope 0.4 is 1.0 > 0.97, so any envelope
    // amount above 0.4 passes. When none of these cases applies, the tolerance test decides.
    if (i == P::osc2Semi)
        correct = std::abs (v - t[P::osc2Semi]) < 0.99f;
    else if (i == P::osc1Fine || i == P::osc2Fine)
        correct = v == t[(size_t) i];
    else if (i == P::osc1PW || i == P::osc2PW)
        correct = std::abs (fold (v) - fold (t[(size_t) i])) < 0.05f;
    else if (i == P::fEnvAmt && t[P::cutoff] + t[P::fEnvAmt] > 0.97f && v > t[P::fEnvAmt])
        correct = true;
    else if (i == P::mwAmt && t[P::mwDest] == 2.0f && t[P::cutoff] + t[P::mwAmt] > 0.9f && v > t[P::mwAmt])
        correct = true;
    else if (i == P::velAmt
             && ((t[P::velDest] == 3.0f && t[P::cutoff] + t[P::velAmt] > 0.9f && v > t[P::velAmt])
                 || (t[P::velDest] == 4.0f && t[P::fEnvAmt] + t[P::velAmt] > 0.9f && v > t[P::velAmt])))
        correct = true;
    else
        correct = isSliderOnTarget (slider);

    sheet.markControl (i, correct);
}

void PanelCompareMode::judgeComboBox (float v, int i)
{
    auto* box = controls.findComboBoxForParameter (i);

    if (box == nullptr)
        return;

    if (! compareMode)
    {
        if (box->markState != MarkState::permanent)
            box->markState = box->containsWrongValue ((int) v) ? MarkState::wrong : MarkState::none;

        return;
    }

    const auto& t = targetValues;
    bool correct;

    // A target with sync on accepts any first-oscillator wave. A voice count with poly off accepts
    // at most 1; with poly on, it accepts any count at or above the target's.
    if (i == P::osc1Wave)
        correct = t[P::sync] != 0.0f || v == t[P::osc1Wave];
    else if (i == P::voiceCount)
        correct = t[P::poly] == 0.0f ? v <= 1.0f : (float) (int) v >= t[P::voiceCount];
    else
        correct = v == t[(size_t) i];

    sheet.markControl (i, correct);
}

void PanelCompareMode::judgeButton (float v, int i)
{
    auto* button = controls.findButtonForParameter (i);

    if (button == nullptr)
        return;

    if (! compareMode)
    {
        // The button shows wrong only while it is back on the state last judged wrong; triedValue
        // is -1 after clearWrongValues.
        button->markState = (int) v == button->triedValue ? MarkState::wrong : MarkState::none;
        SynthPanelControls::showStateImages (*button);
        return;
    }

    const auto& t = targetValues;
    // These four switches compare after truncation to whole numbers; the other buttons must equal
    // the target exactly.
    const bool correct = (i == P::mono || i == P::legato || i == P::poly || i == P::unisonOn)
                             ? (int) v == (int) t[(size_t) i]
                             : v == t[(size_t) i];
    sheet.markControl (i, correct);
}
