#pragma once

#include "engine/SynthParameters.h"
#include "synthpanel/SynthLabel.h"
#include "synthpanel/SynthPanelImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class MyButton;
class MyComboBox;
class FixedSlider;

/*  The panel's children as the layout table makes them: every knob, menu and
    switch with its caption, the free labels and section titles, placed at
    their fixed bounds, with their ranges, skews and drag distances. Owns the
    children (they borrow the panel's pictures) and finds them by parameter or
    name; keeps the two radio groups (LFO mode, voice mode) acting as one switch.

    Message thread only, isParameterAvailable included: MIDI controller moves
    ask it there, on their way from the audio source's timer to the panel.
*/
class SynthPanelControls
{
public:
    SynthPanelControls() = default;
    ~SynthPanelControls();

    /** Creates every child in the layout's order on `panel`, lending them the pictures. */
    void build (juce::Component& panel, SynthPanelImages& images);

    /** Ranges, skews, popups and drag distances of the knobs; `listener` hears every knob. */
    void configureSliders (juce::Component& popupParent, juce::Slider::Listener& listener);
    void styleSectionTitles (const juce::Font& titleFont);

    /** Gives the knobs the drag distance their layout entry asks for. */
    void applyKnobDragSensitivity();

    /** Places every child at its layout bounds. */
    void layOut();

    SynthLabel* findLabel (const juce::String& name) const;
    FixedSlider* findSliderForParameter (int parameterIndex) const;
    MyButton* findButtonForParameter (int parameterIndex) const;
    MyComboBox* findComboBoxForParameter (int parameterIndex) const;

    /** Turns the other members of the button's radio group off. */
    void clearOtherRadioButtons (MyButton* button);
    const std::vector<MyButton*>& getRadioGroupOf (int parameterIndex) const;
    static bool isRadioButton (int parameterIndex);

    /** The control of the parameter exists, is shown and is free (a MIDI controller may move it). */
    bool isParameterAvailable (int parameterIndex) const;

    /** Shows a switch's on or off pictures as its toggle state says. */
    static void showStateImages (MyButton& button);
    static bool isFader (const juce::Slider& slider);
    /** How far from a value a knob still counts as on it. */
    static float toleranceOf (const FixedSlider& slider);

    const std::vector<std::unique_ptr<juce::Component>>& getChildren() const noexcept { return children; }
    const std::vector<FixedSlider*>& getSliders() const noexcept { return sliders; }
    const std::vector<MyComboBox*>& getComboBoxes() const noexcept { return comboBoxes; }
    const std::vector<MyButton*>& getButtons() const noexcept { return buttons; }
    const std::vector<SynthLabel*>& getSectionTitles() const noexcept { return sectionTitles; }

private:
    void createControls (juce::Component& panel, SynthPanelImages& images);
    std::unique_ptr<juce::Component> createControl (const juce::String& name, int index, SynthPanelImages& images);
    void attachControlLabels();
    void collectControls();
    static bool isFree (const juce::Component& control);

    std::vector<std::unique_ptr<juce::Component>> children;   // creation order
    std::vector<FixedSlider*> sliders;
    std::vector<SynthLabel*> sectionTitles;
    std::vector<MyComboBox*> comboBoxes;
    std::vector<MyButton*> buttons;
    std::vector<MyButton*> lfoModeGroup;
    std::vector<MyButton*> voiceModeGroup;
    std::array<juce::Label*, kParameterCount> captions {};
    std::array<juce::Component*, kParameterCount> controlsByIndex {};

    JUCE_DECLARE_NON_COPYABLE (SynthPanelControls)
};
