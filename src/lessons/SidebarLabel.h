#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OVTreeLevelComp;

/*  The name of a level row; a press on it opens or closes the level like a
    press on the row.
*/
class SidebarLabel : public juce::Label
{
public:
    explicit SidebarLabel (OVTreeLevelComp& row);
    ~SidebarLabel() override;

    void mouseDown (const juce::MouseEvent& e) override;

private:
    OVTreeLevelComp& row;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidebarLabel)
};
