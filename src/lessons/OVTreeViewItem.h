#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SidebarComponent;

/*  One node of the table of contents: the section (the hidden root), a level or
    a lesson of the user file's outline. It reads its element when it draws and
    copies only the "name", so it must not outlive the document: the sidebar
    rebuilds its items whenever the profile replaces it. Message thread only.
*/
class OVTreeViewItem : public juce::TreeViewItem
{
public:
    static constexpr int kItemWidth = 303;
    static constexpr int kItemHeight = 25;

    /** `bandIndex` is the index of the level the item belongs to (its own for a level). */
    OVTreeViewItem (juce::XmlElement& element, SidebarComponent& sidebar, int bandIndex);
    ~OVTreeViewItem() override;

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemWidth() const override { return kItemWidth; }
    int getItemHeight() const override { return kItemHeight; }
    bool canBeSelected() const override { return true; }
    std::unique_ptr<juce::Component> createItemComponent() override;
    juce::var getDragSourceDescription() override;

    /** Adds one item per child element of the pack shown; does nothing when items exist. */
    void addChildItems();

    /** Removes the child items and, while open, adds them again from the document. */
    void rebuildChildItems();

    /** The child item whose element's "name" is `name`, or null. */
    OVTreeViewItem* findChildItem (const juce::String& name) const;

    juce::XmlElement& element;
    const juce::String name;
    const int bandIndex;

private:
    SidebarComponent& sidebar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OVTreeViewItem)
};
