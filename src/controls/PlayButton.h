#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The button that plays or stops a patch or sequence; the owning screen keeps
    `playing` and swaps the pictures through updatePlayImage.
*/
class PlayButton : public juce::ImageButton
{
public:
    static constexpr int kWidth = 105;
    static constexpr int kHeight = 44;

    PlayButton (const juce::String& name, bool loadImages);
    ~PlayButton() override;

    /** true shows the play pictures, false the stop pictures. */
    virtual void updatePlayImage (bool showPlay);

    juce::Image playImage, playDownImage, stopImage, stopDownImage;
    bool playing = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayButton)
};
