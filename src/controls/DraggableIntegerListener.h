#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Told when a draggable integer field changes. Kept for the standalone screen,
    which implements it; nothing calls it.
*/
class DraggableIntegerListener
{
public:
    virtual ~DraggableIntegerListener() = default;

    virtual void draggableIntegerChanged (juce::Component* field) = 0;
};
