#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  An on/off switch of the synthesizer panel bound to one synth parameter. Its
    pictures belong to the panel: a table of six (entry markState = on, entry
    markState + 3 = off) and one shown while pressed. A right click opens the
    MIDI-learn menu. Never takes the keyboard focus.
*/
class MyButton : public juce::ImageButton
{
public:
    static constexpr int kImageTableSize = 6;

    MyButton (const juce::String& name, juce::Image* imageTable, juce::Image* pressedImage);
    ~MyButton() override;

    /** Stores the mark and refreshes the pictures for the current state. */
    void setMark (int mark);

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
    int markState = 0;
    int lockState = 0;
    int parameterIndex = 0;
    int triedValue = -1;
    juce::Label* caption = nullptr;

private:
    /** Entry of the table for a mark, marks outside 0..2 drawn as unmarked. */
    juce::Image getTableImage (int offset) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyButton)
};
