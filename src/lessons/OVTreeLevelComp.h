#pragma once

#include "lessons/SidebarLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OVTreeViewItem;
class SidebarComponent;

/*  The row of a level: an open/closed arrow, the translated level name and a
    bar of the stars earned out of the level's total. A press anywhere on the
    row opens or closes the level.
*/
class OVTreeLevelComp : public juce::Component
{
public:
    OVTreeLevelComp (OVTreeViewItem& item, SidebarComponent& sidebar);
    ~OVTreeLevelComp() override;

    /** Opens a closed level or closes an open one, then shows its last lesson. */
    void toggleOpenness();

    /** Pixels of the fill picture drawn for a level: 0 for none, else at least 1. */
    static int getBarFillWidth (const juce::XmlElement& level, int trackWidth);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::XmlElement& level;
    OVTreeViewItem& treeItem;

private:
    SidebarComponent& sidebar;
    SidebarLabel nameLabel { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OVTreeLevelComp)
};
