/*
 * Snaps drags and MIDI controller values onto an ascending step list while notches are on, and
 * moves freely otherwise. The constructor measures the smallest step gap, which removeStepsNear
 * uses as its radius. midiToValue keeps its last choice in lastMidiValue, so each controller value
 * is judged against the previous one.
 */
#include "FixedSlider.h"

#include <cmath>
#include "MidiLearnMenu.h"

namespace
{
    constexpr double kMidiToleranceFactor = 1.01;
    constexpr int kMidiMaximum = 127;
}

FixedSlider::FixedSlider (const juce::String& name, const std::vector<float>& stepValues)
    : MySlider (name),
      steps (stepValues)
{
    for (size_t i = 1; i < steps.size(); ++i)
    {
        const float gap = steps[i] - steps[i - 1];

        // Steps {0, 0.25, 0.3} give gaps 0.25 and 0.05, so the smallest gap is 0.05. With fewer
        // than two steps it stays -1, and removeStepsNear then removes nothing.
        if (smallestStepGap < 0.0f || gap < smallestStepGap)
            smallestStepGap = gap;
    }

    // The creator sets the real range only after construction, so this is one
    // controller step of the framework's default range: small enough for every knob.
    midiTolerance = (float) ((getMaximum() - getMinimum()) / kMidiMaximum * kMidiToleranceFactor);
    lastMidiValue = (float) getValue();
}

FixedSlider::~FixedSlider()
{
    steps.clear();
}

bool FixedSlider::usesSteps() const
{
    return notches && ! steps.empty();
}

void FixedSlider::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        MidiLearnMenu::showFor (*this, parameterIndex, lockState);
        return;
    }

    MySlider::mouseDown (event);
}

double FixedSlider::snapValue (double attemptedValue, juce::Slider::DragMode dragMode)
{
    // Values set from code (not dragging) are returned unchanged, so only user drags snap.
    if (dragMode == juce::Slider::notDragging || ! usesSteps())
        return attemptedValue;

    // Walks down from the top step and returns the first step whose lower midpoint the value
    // passes. With steps {0, 0.5, 1}, the value 0.3 passes 0.25 and gets 0.5. A value exactly on a
    // midpoint takes the lower step.
    for (size_t i = steps.size() - 1; i >= 1; --i)
    {
        const double midpoint = std::abs ((double) steps[i] - (double) steps[i - 1]) * 0.5 + (double) steps[i - 1];

        if (attemptedValue > midpoint)
            return steps[i];
    }

    return steps[0];
}

void FixedSlider::removeStepsNear (float value)
{
    steps.erase (std::remove_if (steps.begin(), steps.end(),
                                 [this, value] (float s) { return std::abs (s - value) < smallestStepGap; }),
                 steps.end());
}

float FixedSlider::midiToValue (int controllerValue)
{
    const float p = (float) (controllerValue / (double) kMidiMaximum);
    const float proportion = (float) std::exp (std::log (p) / getSkewFactor());
    const float target = proportion * (float) (getMaximum() - getMinimum()) + (float) getMinimum();

    // When no step qualifies, the knob stays at the previous MIDI value.
    float result = lastMidiValue;

    if (! usesSteps())
    {
        result = target;
    }
    else if (controllerValue <= 0)
    {
        result = steps.front();
    }
    else if (controllerValue >= kMidiMaximum)
    {
        result = steps.back();
    }
    else
    {
        // From the top step down, the first step wins if it is near the target or lies strictly
        // between the previous value and the target. With steps {0, 0.25, 0.5, 0.75, 1}, previous
        // 0.25 and target 0.6, the loop skips 1 and 0.75 and takes 0.5.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        {
            const float e = *it;

            if (std::abs (target - e) < midiTolerance
                || (lastMidiValue < e && e < target)
                || (target < e && e < lastMidiValue))
            {
                result = e;
                break;
            }
        }
    }

    lastMidiValue = result;
    setValue (result, juce::sendNotificationAsync);
    return result;
}

juce::String FixedSlider::getTextFromValue (double value)
{
    return juce::String (value, 2);
}

juce::String FixedSlider::formatGeneral (double value)
{
    return juce::String::formatted ("%g", value);
}
