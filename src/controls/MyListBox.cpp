/*
 * A list box that is its own model: the row count comes from items, and clicks, double-clicks and
 * Return all go to flipEnablement, which subclasses override. Paint lays two pictures behind the
 * rows, and paintTickBoxItem draws a tick box and text for rows that subclasses paint.
 */
#include "MyListBox.h"

#include "ControlImages.h"
#include "FontFaces.h"

MyListBox::MyListBox (const juce::String& name)
    : juce::ListBox (name, this),
      font (FontFaces::getFont (FontFaces::Face::list, 14.0f))
{
    // Fully transparent colours, so only the two pictures show behind the rows.
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::ListBox::outlineColourId, juce::Colour (0x00ffffff));
    outerImage = ControlImages::load ("list_outer.png");
    innerImage = ControlImages::load ("list_inner.png");
}

MyListBox::~MyListBox() = default;

void MyListBox::paint (juce::Graphics& g)
{
    g.drawImage (outerImage, juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) getHeight()));
    // The inner picture is inset: a 202 x 69 box gives 190 x 66 starting one row down, matching
    // the two picture sizes.
    g.drawImage (innerImage, juce::Rectangle<float> (0.0f, 1.0f, (float) (getWidth() - 12), (float) (getHeight() - 3)));
}

int MyListBox::getNumRows()
{
    return items.size();
}

void MyListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    selectRow (row);
    flipEnablement (row);
}

void MyListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipEnablement (row);
}

void MyListBox::returnKeyPressed (int row)
{
    flipEnablement (row);
}

void MyListBox::flipEnablement (int)
{
}

void MyListBox::paintTickBoxItem (int row, juce::Graphics& g, int width, int height, bool, bool ticked)
{
    if (row < 0 || row >= items.size())
        return;

    // The tick box is three quarters of the row height, centred vertically: a 20-row height gives
    // a 15-pixel box at y 2.5.
    const float tickSize = 0.75f * (float) height;
    getLookAndFeel().drawTickBox (g, *this, 2.0f, ((float) height - tickSize) * 0.5f, tickSize, tickSize,
                                  ticked, true, true, false);

    // Text is 60 percent of the row height, kept in a valid font range; unticked rows are drawn at
    // 60 percent opacity.
    g.setFont (font.withHeight (juce::jlimit (0.1f, 10000.0f, 0.6f * (float) height)));
    g.setColour (findColour (juce::ListBox::textColourId, true).withMultipliedAlpha (ticked ? 1.0f : 0.6f));
    // Starts at x 22, to the right of the tick box.
    g.drawText (items[row], 22, 1, width - 4, height, juce::Justification::centredLeft, true);

    // Painting a ticked row selects it and deselects every other row, so at most one row stays
    // selected.
    if (ticked)
        selectRow (row, false, true);
}
