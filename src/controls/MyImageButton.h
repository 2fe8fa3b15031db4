#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  An image button whose owner assigns its pictures. Also holds the one way every
    picture button of the program receives its pictures (assignImages).
*/
class MyImageButton : public juce::ImageButton
{
public:
    explicit MyImageButton (const juce::String& name);
    ~MyImageButton() override;

    /** Bounds at (x, y) with the size of the current normal picture (0 x 0 without one). */
    void setBoundsToImage (int x, int y);

    /** Gives `button` the pictures: `normal` while up or hovered, `down` while pressed,
        scaled into the button keeping proportions, whole rectangle clickable. */
    static void assignImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down);

    /** One picture for every state. */
    static void assignImage (juce::ImageButton& button, const juce::Image& image);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyImageButton)
};
