#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A panel that folds open and shut under a clickable heading (the advanced
    settings of the audio settings dialog); its TransparentLabel flips it.
    The owner paints `disclosureTriangle` and lays itself out by `expanded`.
*/
class DisclosureOwner
{
public:
    virtual ~DisclosureOwner() = default;

    /** The owner itself as a component. */
    virtual juce::Component& getDisclosureComponent() = 0;

    bool expanded = false;
    juce::Path disclosureTriangle;
};
