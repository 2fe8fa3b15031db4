#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The base of content that a pop-up panel can show (the About box's). It adds
    one hook, called when a panel takes the content; by default it does nothing.
*/
class PopupContent : public juce::Component
{
public:
    ~PopupContent() override = default;

    /** Tells the content which panel shows it. */
    virtual void attachToPopup (juce::Component* /*popup*/) {}
};
