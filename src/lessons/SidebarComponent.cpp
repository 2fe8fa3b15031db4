/*
 * Shows the global current-section outline as a tree and registers itself as the user profile's
 * table of contents. Rows reach its artwork, band colours and shell through its accessors.
 * setUserProfile moves the registration to the new profile, reads the shown pack name and builds a
 * new root. documentReplaced drops the root until the next setUserProfile. refreshItems and
 * rebuildTree do nothing without a root.
 */
#include "lessons/SidebarComponent.h"

#include "gui/ShellImages.h"
#include "users/UserProfile.h"

namespace
{
const juce::Colour kLightBand { 0xff464646 };
const juce::Colour kDarkBand { 0xff363636 };
constexpr int kDividerX = 310;
constexpr int kDividerWidth = 9;
constexpr int kDividerHeight = 207;
} // namespace

SidebarArtwork::SidebarArtwork()
    : divider (loadShellImage ("lessons_sidebar_divider_png")),
      closedArrow (loadShellImage ("lessons_sidebar_arrow_closed_png")),
      openArrow (loadShellImage ("lessons_sidebar_arrow_open_png")),
      barTrack (loadShellImage ("lessons_sidebar_bar_track_png")),
      barFill (loadShellImage ("lessons_sidebar_bar_fill_png")),
      barFrame (loadShellImage ("lessons_sidebar_bar_frame_png")),
      goNormal (loadShellImage ("lessons_sidebar_go_normal_png")),
      goPressed (loadShellImage ("lessons_sidebar_go_down_png")),
      lock (loadShellImage ("lessons_sidebar_lock_png")),
      starTrack (loadShellImage ("lessons_sidebar_star_track_png")),
      star (loadShellImage ("lessons_sidebar_star_png")),
      progressMark (loadShellImage ("lessons_sidebar_progress_mark_png"))
{
}

SidebarComponent::SidebarComponent (ScreenHost* topToUse, UserProfile& profile)
    : top (topToUse), userProfile (&profile)
{
    setName ("sidebar");
    addAndMakeVisible (treeView);
    // The pointer already equals &profile here, so this only registers, reads the pack and builds
    // the tree.
    setUserProfile (profile);

    treeView.setRootItemVisible (false);
    treeView.setIndentSize (0);
    treeView.setOpenCloseButtonsVisible (false);

    auto& viewport = *treeView.getViewport();
    viewport.setScrollBarThickness (kScrollBarThickness);
    viewport.setScrollBarsShown (true, false);
    auto& scrollBar = viewport.getVerticalScrollBar();
    scrollBar.setName ("sidebarScrollbar");
    scrollBar.setAutoHide (false);

    // Neither the sidebar nor its tree takes keyboard focus on a click.
    setMouseClickGrabsKeyboardFocus (false);
    setWantsKeyboardFocus (false);
    treeView.setMouseClickGrabsKeyboardFocus (false);
    treeView.setWantsKeyboardFocus (false);
}

SidebarComponent::~SidebarComponent()
{
    // Unregisters before the tree drops its root, so the profile keeps no pointer to this sidebar.
    userProfile->setTableOfContents (nullptr);
    treeView.setRootItem (nullptr);
}

void SidebarComponent::setUserProfile (UserProfile& profile)
{
    // Only a different profile is unregistered; handing over the same one again keeps its
    // registration.
    if (userProfile != &profile)
        userProfile->setTableOfContents (nullptr);

    userProfile = &profile;
    userProfile->setTableOfContents (this);

    shownPackName = kBuiltInLessonPackName;
    if (auto* props = profile.getProps())
        shownPackName = props->getStringAttribute ("currentSection", kBuiltInLessonPackName);

    // The view lets go of the root before the item is destroyed, so it never holds a deleted item.
    treeView.setRootItem (nullptr);
    rootItem.reset();

    // Without a current section the sidebar stays empty; the pack name is still read.
    if (gCurrentSectionElement == nullptr)
        return;

    rootItem = std::make_unique<OVTreeViewItem> (*gCurrentSectionElement, *this, 0);
    treeView.setRootItem (rootItem.get());
    rootItem->setOpen (true);
}

juce::String SidebarComponent::getSectionName() const
{
    return rootItem != nullptr ? rootItem->element.getStringAttribute ("name") : juce::String();
}

void SidebarComponent::refreshItems()
{
    if (rootItem == nullptr || gCurrentLevelElement == nullptr)
        return;

    // Levels and lessons are matched by their "name" attribute; an unknown name leaves the view as
    // it is.
    auto* level = rootItem->findChildItem (gCurrentLevelElement->getStringAttribute ("name"));
    if (level == nullptr)
        return;

    if (! level->isOpen())
        level->setOpen (true);

    // The level scrolls into view first, then the lesson, so the lesson's row ends up visible.
    treeView.scrollToKeepItemVisible (level);

    if (gCurrentLessonElement != nullptr)
        if (auto* lesson = level->findChildItem (gCurrentLessonElement->getStringAttribute ("name")))
            treeView.scrollToKeepItemVisible (lesson);
}

void SidebarComponent::rebuildTree()
{
    if (rootItem == nullptr)
        return;

    // Only sub-items that are OVTreeViewItems are rebuilt.
    for (int i = 0; i < rootItem->getNumSubItems(); ++i)
        if (auto* level = dynamic_cast<OVTreeViewItem*> (rootItem->getSubItem (i)))
            level->rebuildChildItems();

    // Tells the view that the items changed after every level has rebuilt its rows.
    rootItem->treeHasChanged();
}

void SidebarComponent::documentReplaced()
{
    treeView.setRootItem (nullptr);
    rootItem.reset();
}

juce::Colour SidebarComponent::getBandColour (int bandIndex)
{
    // By parity: band 0 is light, band 1 dark; a negative odd index gives -1, which is also dark.
    return bandIndex % 2 == 0 ? kLightBand : kDarkBand;
}

void SidebarComponent::paint (juce::Graphics& g)
{
    g.setColour (kDarkBand);
    // Dark background across 309 x 635; the whole divider image is scaled into 9 x 207 at x 310.
    g.fillRect (0, 0, 309, 635);
    g.drawImage (artwork.divider, kDividerX, 0, kDividerWidth, kDividerHeight, 0, 0, artwork.divider.getWidth(),
                 artwork.divider.getHeight());
}

void SidebarComponent::resized()
{
    // The tree starts at x 3 and is 320 wide, which includes the 13-pixel vertical scroll bar.
    treeView.setBounds (3, 1, 320, 603);
}
