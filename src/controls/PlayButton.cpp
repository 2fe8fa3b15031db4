/*
 * An image button that switches between a play picture pair and a stop picture pair. With
 * loadImages false, every picture stays empty, and updatePlayImage then assigns empty images.
 */
#include "PlayButton.h"

#include "ControlImages.h"
#include "MyImageButton.h"

PlayButton::PlayButton (const juce::String& name, bool loadImages)
    : juce::ImageButton (name)
{
    if (! loadImages)
        return;

    playImage = ControlImages::load ("play.png");
    playDownImage = ControlImages::load ("play_pressed.png");
    stopImage = ControlImages::load ("stop.png");
    stopDownImage = ControlImages::load ("stop_pressed.png");
    // Starts with the play pictures, which matches playing starting false.
    MyImageButton::assignImages (*this, playImage, playDownImage);
}

PlayButton::~PlayButton() = default;

void PlayButton::updatePlayImage (bool showPlay)
{
    if (showPlay)
        MyImageButton::assignImages (*this, playImage, playDownImage);
    else
        MyImageButton::assignImages (*this, stopImage, stopDownImage);
}
