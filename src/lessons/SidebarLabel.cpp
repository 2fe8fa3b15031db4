/*
 * Forwards every press on a level's name to that row's toggleOpenness.
 */
#include "lessons/SidebarLabel.h"

#include "lessons/OVTreeLevelComp.h"

SidebarLabel::SidebarLabel (OVTreeLevelComp& rowToToggle) : juce::Label ({}, {}), row (rowToToggle) {}

SidebarLabel::~SidebarLabel() = default;

void SidebarLabel::mouseDown (const juce::MouseEvent&)
{
    row.toggleOpenness();
}
