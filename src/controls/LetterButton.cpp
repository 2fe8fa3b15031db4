/*
 * A play button that first shows its letter picture and, once used to play, swaps to small play
 * and stop pictures.
 */
#include "LetterButton.h"

#include "ControlImages.h"
#include "MyImageButton.h"

LetterButton::LetterButton (const juce::String& name, const juce::String& letterToShow)
    : PlayButton (name, false),
      letter (letterToShow)
{
    // Only these four letters have pictures; any other letter leaves both letter images empty.
    if (letter == "a" || letter == "b" || letter == "c" || letter == "d")
    {
        letterImage = ControlImages::load ("letter_" + letter + ".png");
        letterDownImage = ControlImages::load ("letter_" + letter + "_pressed.png");
    }

    letterPlayImage = ControlImages::load ("letter_play.png");
    letterPlayDownImage = ControlImages::load ("letter_play_pressed.png");
    letterStopImage = ControlImages::load ("letter_stop.png");
    letterStopDownImage = ControlImages::load ("letter_stop_pressed.png");

    showLetterImage();
}

LetterButton::~LetterButton() = default;

void LetterButton::updatePlayImage (bool showPlay)
{
    // Replaces the play button's pictures with the small play or stop pair.
    if (showPlay)
        MyImageButton::assignImages (*this, letterPlayImage, letterPlayDownImage);
    else
        MyImageButton::assignImages (*this, letterStopImage, letterStopDownImage);
}

void LetterButton::showLetterImage()
{
    MyImageButton::assignImages (*this, letterImage, letterDownImage);
}

void LetterButton::setTopAt (int y)
{
    // The size follows the loaded letter picture.
    setBounds (kLeft, y, letterImage.getWidth(), letterImage.getHeight());
}
