#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A list box on a picture background that is its own model; subclasses (the
    device lists of the audio settings dialog) fill `items` and draw their rows
    with paintTickBoxItem, where a ticked row is also the selected one.
*/
class MyListBox : public juce::ListBoxModel,  // first: the list box is built with itself as model
                  public juce::ListBox
{
public:
    explicit MyListBox (const juce::String& name);
    ~MyListBox() override;

    void paint (juce::Graphics&) override;

    /** A row with a tick box and its text; a row past the items draws nothing. */
    void paintTickBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected, bool ticked);

    juce::StringArray items;
    juce::Font font;
    juce::Image innerImage;  // 190 x 66
    juce::Image outerImage;  // 202 x 69

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyListBox)
};
