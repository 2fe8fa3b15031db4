/*
 * One place where every picture button gets its pictures: the static helpers work on any
 * ImageButton, and the class itself only sizes itself to its normal picture.
 */
#include "MyImageButton.h"

MyImageButton::MyImageButton (const juce::String& name)
    : juce::ImageButton (name)
{
}

MyImageButton::~MyImageButton() = default;

void MyImageButton::setBoundsToImage (int x, int y)
{
    // setImages is told not to resize the button, so the size is taken here.
    const auto image = getNormalImage();
    setBounds (x, y, image.getWidth(), image.getHeight());
}

void MyImageButton::assignImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down)
{
    // The button keeps its size, pictures scale with it keeping proportions, hover shows the
    // normal picture, transparent overlays leave the pictures untouched, and hit-test threshold 0
    // makes the whole rectangle clickable.
    button.setImages (false, true, true,
                      normal, 1.0f, juce::Colours::transparentBlack,
                      normal, 1.0f, juce::Colours::transparentBlack,
                      down, 1.0f, juce::Colours::transparentBlack,
                      0.0f);
}

void MyImageButton::assignImage (juce::ImageButton& button, const juce::Image& image)
{
    assignImages (button, image, image);
}
