#pragma once

#include "controls/MyComboBox.h"

/*  The speed chooser of both video players ("0.50" to "2.00", "1.00" chosen
    with an asynchronous change, so the owner's listener applies it once after
    construction) and its "SPEED" caption in the interface language, which the
    owner adds, colours for what lies behind it, and places with placeWithCaption.
*/
class VideoSpeedBox : public MyComboBox
{
public:
    static constexpr int kNormalSpeedId = 2;

    VideoSpeedBox();
    ~VideoSpeedBox() override;

    /** The chosen speed as a factor (1.0 while nothing is chosen). */
    float getSelectedRate() const;

    /** The box at (x, y) at its size, and the caption centred below it. */
    void placeWithCaption (int x, int y);

    juce::Label caption { "videoSpeedLabel", TRANS ("SPEED") };

private:
    juce::Image backgroundImages[1];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoSpeedBox)
};
