#pragma once

#include <vector>
#include "MySlider.h"

/*  A knob or fader with an ascending list of step values ("notches"): while
    notches are on, dragging lands only on steps and MIDI controller values are
    mapped onto them; with notches off it moves freely. A right click opens the
    MIDI-learn menu. Subclasses only format the value text of the bubble,
    in the interface's language.
*/
class FixedSlider : public MySlider
{
public:
    FixedSlider (const juce::String& name, const std::vector<float>& steps);
    ~FixedSlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    juce::String getTextFromValue (double value) override;
    double snapValue (double attemptedValue, juce::Slider::DragMode) override;

    /** Removes every step closer than the smallest step gap to `value`. */
    void removeStepsNear (float value);

    /** Moves the knob for a controller value 0..127 and notifies the listeners;
        returns the value chosen. */
    float midiToValue (int controllerValue);

    /** Whether snapping and MIDI mapping use the steps (an empty list counts as off). */
    bool usesSteps() const;

    bool notches = true;
    std::vector<float> steps;
    float smallestStepGap = -1.0f;
    float midiTolerance = 0.0f;
    float lastMidiValue = 0.0f;

    /** A number in the general format: up to six significant digits, no trailing zeros. */
    static juce::String formatGeneral (double value);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixedSlider)
};
