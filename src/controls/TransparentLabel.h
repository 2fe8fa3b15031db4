#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class DisclosureOwner;

/*  The clickable heading of a folding panel: a click folds the owner open or
    shut, redraws its disclosure triangle and has the owner's parent lay out again.
*/
class TransparentLabel : public juce::Label
{
public:
    TransparentLabel (const juce::String& name, const juce::String& text, DisclosureOwner* owner);
    ~TransparentLabel() override;

    void mouseDown (const juce::MouseEvent&) override;

    /** The triangle pointing right (collapsed) or down (expanded). */
    static juce::Path makeDisclosureTriangle (bool expanded);

    DisclosureOwner* owner = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentLabel)
};
