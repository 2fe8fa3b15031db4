#include "lessons/OVTreeViewItem.h"

#include "lessons/OVTreeLessonComp.h"
#include "lessons/OVTreeLevelComp.h"
#include "lessons/SidebarComponent.h"
#include "users/UserProfile.h"

OVTreeViewItem::OVTreeViewItem (juce::XmlElement& elementToShow, SidebarComponent& owner, int band)
    : element (elementToShow), name (elementToShow.getStringAttribute ("name")), bandIndex (band), sidebar (owner)
{
}

OVTreeViewItem::~OVTreeViewItem() = default;

bool OVTreeViewItem::mightContainSubItems()
{
    return element.getNumChildElements() > 0;
}

juce::String OVTreeViewItem::getUniqueName() const
{
    return element.getTagName();
}

void OVTreeViewItem::itemOpennessChanged (bool isNowOpen)
{
    if (isNowOpen)
        addChildItems();
}

void OVTreeViewItem::addChildItems()
{
    if (getNumSubItems() > 0)
        return;

    const bool isRoot = getParentItem() == nullptr;
    int levelIndex = 0;
    auto course = sidebar.getUserProfile().findCourseLessons();

    for (auto* child : element.getChildIterator())
    {
        // A level's band follows its place among all the levels, shown or not.
        const int band = isRoot && child->hasTagName ("level") ? levelIndex++ : bandIndex;

        // A lesson shows in the course of the pack shown, as the profile counts it: lessons merged
        // in from an add-on pack only while that pack is shown, and none of a pack not installed.
        if (child->hasTagName ("lesson") && ! course.isListed (*child, sidebar.getShownPackName()))
            continue;

        addSubItem (new OVTreeViewItem (*child, sidebar, band));
    }
}

void OVTreeViewItem::rebuildChildItems()
{
    clearSubItems();

    if (isOpen())
        addChildItems();
}

OVTreeViewItem* OVTreeViewItem::findChildItem (const juce::String& childName) const
{
    for (int i = 0; i < getNumSubItems(); ++i)
        if (auto* item = dynamic_cast<OVTreeViewItem*> (getSubItem (i)))
            if (item->name == childName)
                return item;

    return nullptr;
}

std::unique_ptr<juce::Component> OVTreeViewItem::createItemComponent()
{
    if (element.hasTagName ("level"))
        return std::make_unique<OVTreeLevelComp> (*this, sidebar);

    if (element.hasTagName ("lesson"))
        if (auto* level = dynamic_cast<OVTreeViewItem*> (getParentItem()))
            return std::make_unique<OVTreeLessonComp> (*this, *level, sidebar);

    return nullptr;
}

juce::var OVTreeViewItem::getDragSourceDescription()
{
    // Nothing in the program accepts a drop, so no drag ever starts.
    return "TreeView Items";
}
