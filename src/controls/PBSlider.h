#pragma once

#include "MySlider.h"

/*  The pitch-bend wheel: springs back to its centre 8192 when a drag ends,
    and its listeners hear the return.
*/
class PBSlider : public MySlider
{
public:
    static constexpr double kCentreValue = 8192.0;

    using MySlider::MySlider;
    ~PBSlider() override;

    void stoppedDragging() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PBSlider)
};
