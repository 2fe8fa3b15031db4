#pragma once

#include "PlayButton.h"

/*  A quiz answer button: shows its letter ("a" to "d") until it is used to play,
    then small play and stop pictures. Another letter has no letter picture.
*/
class LetterButton : public PlayButton
{
public:
    static constexpr int kSize = 31;
    static constexpr int kLeft = 19;

    LetterButton (const juce::String& name, const juce::String& letter);
    ~LetterButton() override;

    void updatePlayImage (bool showPlay) override;

    void showLetterImage();

    /** Bounds at (19, y) with the letter picture's size. */
    void setTopAt (int y);

    juce::String letter;
    juce::Image letterImage, letterDownImage;
    juce::Image letterPlayImage, letterPlayDownImage, letterStopImage, letterStopDownImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LetterButton)
};
