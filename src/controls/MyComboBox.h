#pragma once

#include "controls/LockState.h"
#include "controls/MarkState.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  A drop-down chooser drawn from pictures: the creator's background table
    (indexed by the grading mark) and an optional arrow ("dark" scheme: a small
    dark arrow for light boxes; any other scheme: a light arrow for dark boxes).
    Keeps the lesson state the panel uses and offers the MIDI-learn menu on a
    right click. Never takes the keyboard focus.
*/
class MyComboBox : public juce::ComboBox
{
public:
    static constexpr int kBackgroundHeight = 25;

    MyComboBox (const juce::String& name, const juce::Image* backgroundTable, const juce::String& colourScheme);
    ~MyComboBox() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void valueChanged (juce::Value&) override;

    /** Selects the item for a controller value 0..127 (asynchronous notification,
        only when that item is enabled) and returns its id (0 for none). */
    int setItemFromMidi (int controllerValue);

    bool containsWrongValue (int id) const;
    void addWrongValue (int id);

    /** Bounds at (x, y) with the size of the first background picture. */
    void setBoundsToImage (int x, int y);

    /** Full opacity and enabled, or faded to 0.2 and disabled; a locked box keeps
        its enabled state when only its look is restored. */
    void setUnlockedLook (bool unlocked);

    /** Sets the mark unless the current one is permanent. */
    void setMark (MarkState mark);

    /** Background and arrow are stretched to their rectangles. */
    void stretchImages();

    bool isDarkScheme() const { return colourScheme == "dark"; }

    float alpha = 1.0f;
    const juce::Image* backgroundTable = nullptr;
    juce::Image arrowImage;
    bool showArrow = false;
    int placement = juce::RectanglePlacement::onlyReduceInSize;
    MarkState markState = MarkState::none;
    LockState lockState = LockState::free;
    int parameterIndex = 0;
    int imageY = 0;
    juce::Label* caption = nullptr;
    juce::String colourScheme;
    juce::Array<float> wrongValues;

protected:
    /** The framework's press: drag auto-repeat, then the popup unless it is showing. */
    void pressLikeFramework (const juce::MouseEvent&);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyComboBox)
};
