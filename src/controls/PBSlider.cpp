/*
 * Ending a drag sends the wheel back to 8192, and listeners are notified asynchronously.
 */
#include "PBSlider.h"

PBSlider::~PBSlider() = default;

void PBSlider::stoppedDragging()
{
    setValue (kCentreValue, juce::sendNotificationAsync);
}
