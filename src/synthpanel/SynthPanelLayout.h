#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/*  The fixed make-up of the synthesizer's front panel as data: for each of the
    68 controls its kind, class, position, pictures, notches or menu items,
    caption and drag sensitivity, plus the section titles and the order in which
    the panel creates its children. The panel is built from this table, and the
    preset reader uses it to know which menu items exist.

    Positions are absolute within the 645 x 375 panel and never depend on its size.
*/
struct SynthPanelLayout
{
    enum class Kind { button, imageBox, comboBox, slider };

    /** The stepped-knob class of a slider, which decides its value text. */
    enum class SliderClass { fixed, semi, fine, pulseWidth, oscMix, zeroToOne, decibel, time, rhythm, mix };

    /** Which picture set of the panel a control is drawn with. */
    enum class ImageSet { buttons, smallBox, mediumBox, wideBox, smallKnob, mediumKnob, largeKnob, fader };

    /** The small pictures shown beside waveform menu items. */
    enum class Icon { none, saw, pulse, triangle, sine, sampleHold };

    struct Item
    {
        const char* text;
        int id;
        Icon icon;
    };

    struct Control
    {
        int index;                       // parameter index; the component name is its id
        Kind kind;
        SliderClass sliderClass;         // sliders only
        ImageSet images;
        juce::Rectangle<int> bounds;     // empty: never placed
        std::vector<float> steps;        // sliders only, ascending
        std::vector<Item> items;         // combo boxes only, in menu order
        const char* captionName;         // nullptr: no caption
        const char* captionText;
        juce::Rectangle<int> captionBounds;
        int dragSensitivity;             // pixels for a full turn; 0 keeps the default
    };

    struct Label
    {
        const char* name;
        const char* text;
        juce::Rectangle<int> bounds;
    };

    static constexpr int panelWidth = 645;
    static constexpr int panelHeight = 375;

    /** Every control, in parameter order (osc1Semi has none). */
    static const std::vector<Control>& getControls();

    /** The control of a parameter; nullptr for osc1Semi and indices outside the catalogue. */
    static const Control* findControl (int parameterIndex);

    /** The 15 section titles in the panel's visiting order, then the oscMix end marks "1" and "2". */
    static const std::vector<Label>& getFreeLabels();
    static constexpr int sectionTitleCount = 15;

    /** The controls a section title heads: those that stand in its framed section of the panel.
        Empty for a name that is no section title. The oscillators' mixer column and the main
        volume have no title, so no title heads them. */
    static const std::vector<int>& getSectionControls (const juce::String& titleName);

    /** The panel's children (label names and parameter ids) in the order they are created. */
    static const juce::StringArray& getCreationOrder();

    /** Parameter indices of the sliders, combo boxes and buttons in the order panel operations visit them. */
    static const std::vector<int>& getSliderOrder();
    static const std::vector<int>& getComboBoxOrder();
    static const std::vector<int>& getButtonOrder();

    /** True when the combo box of the parameter offers an item with this id. */
    static bool hasItem (int parameterIndex, int itemId);
};
