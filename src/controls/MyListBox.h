#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A list box on a picture background that is its own model, one row per
    entry of `items`; subclasses (the device lists of the audio settings dialog)
    fill `items`, draw their rows with paintTickBoxItem, where a ticked row is
    also the selected one, and say in flipEnablement what ticking a row does.
*/
class MyListBox : public juce::ListBoxModel,  // first: the list box is built with itself as model
                  public juce::ListBox
{
public:
    explicit MyListBox (const juce::String& name);
    ~MyListBox() override;

    void paint (juce::Graphics&) override;

    int getNumRows() override;

    /** A click selects the row and flips it; a double-click or Return flips it. */
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

    /** Switches the row's entry on or off; a plain list does nothing. */
    virtual void flipEnablement (int row);

    /** A row with a tick box and its text; a row past the items draws nothing. */
    void paintTickBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected, bool ticked);

    juce::StringArray items;
    juce::Font font;
    juce::Image innerImage;  // 190 x 66
    juce::Image outerImage;  // 202 x 69

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyListBox)
};
