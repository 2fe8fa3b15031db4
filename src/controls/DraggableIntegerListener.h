#pragma once

/*  Told when a draggable integer field changes. Kept for the standalone screen,
    which implements it; nothing calls it.
*/
class DraggableIntegerListener
{
public:
    virtual ~DraggableIntegerListener() = default;

    virtual void draggableIntegerChanged (void* field) = 0;
};
