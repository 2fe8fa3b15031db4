#pragma once

#include "controls/MyComboBox.h"

/*  The speed chooser of both video players ("0.50" to "2.00", "1.00" chosen
    with an asynchronous change, so the owner's listener applies it once after
    construction) and its "SPEED" caption, which the owner adds and places.
*/
class VideoSpeedBox : public MyComboBox
{
public:
    static constexpr int kNormalSpeedId = 2;

    VideoSpeedBox();
    ~VideoSpeedBox() override;

    /** The chosen speed as a factor (1.0 while nothing is chosen). */
    float getSelectedRate() const;

    juce::Label caption { "videoSpeedLabel", "SPEED" };

private:
    juce::Image backgroundImages[1];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoSpeedBox)
};
