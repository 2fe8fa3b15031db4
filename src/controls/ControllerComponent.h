#pragma once

#include "controls/MyKeyboardComponent.h"
#include "controls/MySlider.h"
#include "controls/PBSlider.h"
#include "controls/WheelTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/*  The strip below the synthesizer panel: the on-screen keyboard and the
    pitch-bend ("pbSlider") and mod ("mwSlider") wheels. The wheels act on the
    engine through the host's WheelTarget and follow a MIDI keyboard's wheels
    through setWheelValueAsync. The digit keys 1 to 9 choose the octave the
    computer keys play. 645 x 79; the host places it under the panel.
*/
class ControllerComponent : public juce::Component,
                            public juce::Slider::Listener
{
public:
    ControllerComponent (WheelTarget* host, juce::MidiKeyboardState* keyboardState);
    ~ControllerComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void sliderValueChanged (juce::Slider*) override;

    /** "pbSlider" or "mwSlider" to `value`; the strip hears it as a wheel move. Other names do nothing. */
    void setWheelValue (const juce::String& wheelName, float value);

    /** Any thread: the on-screen wheel follows later, without sending the value back to the engine. */
    void setWheelValueAsync (const juce::String& wheelName, float value);

    /** Reads "modWheel", "pitchWheel" and "velColor" (missing = 0) of a lesson's features. */
    void applyLessonFeatures (const juce::XmlElement* features);

    void setKeyboardFocusAllowed (bool allowed);
    /** The keyboard takes the focus when it wants it, is enabled and is showing. */
    void focusKeyboard();

    MyKeyboardComponent* getKeyboard() const noexcept { return keyboard.get(); }
    MySlider* getPitchBendWheel() const noexcept { return pitchBendWheel.get(); }
    MySlider* getModWheel() const noexcept { return modWheel.get(); }

    static constexpr int kLowestVisibleKey = 29;

private:
    void createControls();
    MySlider* findWheel (const juce::String& wheelName) const;

    WheelTarget* host;
    juce::MidiKeyboardState* keyboardState;
    std::unique_ptr<MyKeyboardComponent> keyboard;
    std::unique_ptr<PBSlider> pitchBendWheel;
    std::unique_ptr<MySlider> modWheel;
    std::unique_ptr<juce::Label> pitchBendLabel;
    std::unique_ptr<juce::Label> modWheelLabel;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerComponent)
};
