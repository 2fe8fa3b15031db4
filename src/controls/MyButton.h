#pragma once

#include "controls/LockState.h"
#include "controls/MarkState.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  An on/off switch of the synthesizer panel bound to one synth parameter. Its
    pictures belong to the panel: a table of six (on: plain, right, wrong; then
    off: plain, right, wrong) and one shown while pressed. A right click opens the
    MIDI-learn menu. Never takes the keyboard focus.
*/
class MyButton : public juce::ImageButton
{
public:
    static constexpr int kImageTableSize = 6;

    MyButton (const juce::String& name, juce::Image* imageTable, juce::Image* pressedImage);
    ~MyButton() override;

    /** Stores the mark and refreshes the pictures for the current state. */
    void setMark (MarkState mark);

    void showOnImages();
    void showOffImages();

    /** When visible shows the pictures for `on`, then sets the state (an asynchronous
        notification is delivered synchronously: buttons cannot send it later). */
    void setToggleStateAndImages (bool on, juce::NotificationType notification);

    /** Bounds at (x, y) with the size of the plain off picture (entry 3). */
    void setBoundsToImage (int x, int y);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Image* imageTable = nullptr;
    juce::Image* pressedImage = nullptr;
    MarkState markState = MarkState::none;
    LockState lockState = LockState::free;
    int parameterIndex = 0;
    int triedValue = -1;
    juce::Label* caption = nullptr;

private:
    // Where the on and the off half of the picture table start.
    static constexpr int kOnPictures = 0;
    static constexpr int kOffPictures = 3;

    /** The picture of the current mark from the half of the table that starts at `offset`. */
    juce::Image getTableImage (int offset) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyButton)
};
