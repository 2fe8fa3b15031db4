/*
 * Draws one level row of the sidebar tree: the band colour, an open or closed arrow, the
 * translated level name and a progress bar of stars earned out of the level's total. Any left or
 * right press toggles openness, which makes the tree item add its lesson items on first opening;
 * then the tree scrolls so the last lesson stays visible.
 */
#include "lessons/OVTreeLevelComp.h"

#include "controls/FontFaces.h"
#include "lessons/OVTreeViewItem.h"
#include "lessons/SidebarComponent.h"

namespace
{
constexpr int kArrowX = 5;
constexpr float kArrowRowFraction = 0.35f;
constexpr int kBarX = 258;
constexpr int kBarY = 8;
} // namespace

OVTreeLevelComp::OVTreeLevelComp (OVTreeViewItem& item, SidebarComponent& owner)
    : level (item.element), treeItem (item), sidebar (owner)
{
    setName ("level");
    // Level names pass through translation, unlike lesson names.
    nameLabel.setText (TRANS (level.getStringAttribute ("name")), juce::dontSendNotification);
    nameLabel.setFont (FontFaces::getFont (FontFaces::arialFamily, 13.0f));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setColour (juce::Label::textColourId, SidebarComponent::kTextColour);
    nameLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    nameLabel.setEditable (false);
    nameLabel.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (nameLabel);

    setMouseClickGrabsKeyboardFocus (false);
    setSize (OVTreeViewItem::kItemWidth, OVTreeViewItem::kItemHeight);
}

OVTreeLevelComp::~OVTreeLevelComp() = default;

void OVTreeLevelComp::toggleOpenness()
{
    auto& item = treeItem;
    item.setOpen (! item.isOpen());

    // Scrolling to the last sub-item keeps the whole level in view; a level with no items is left
    // where it is.
    if (auto* tree = item.getOwnerView())
        if (item.getNumSubItems() > 0)
            tree->scrollToKeepItemVisible (item.getSubItem (item.getNumSubItems() - 1));
}

int OVTreeLevelComp::getBarFillWidth (const juce::XmlElement& levelElement, int trackWidth)
{
    const auto totalStars = levelElement.getDoubleAttribute ("totalStars");
    // A missing or zero "totalStars" draws no fill, which also keeps the division below from
    // running on zero.
    if (totalStars <= 0.0)
        return 0;

    const auto fill = levelElement.getDoubleAttribute ("score") / totalStars * trackWidth;
    // The negated test also turns a NaN ratio into no fill.
    if (! (fill > 0.0))
        return 0;

    // Any earned star shows at least one pixel: 1 of 60 stars on a 40-pixel track gives 0.67, cut
    // to 0 and raised to 1; 3 of 9 gives 13; a score above the total is held to the track width.
    return juce::jlimit (1, trackWidth, (int) fill);
}

void OVTreeLevelComp::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() || e.mods.isRightButtonDown())
        toggleOpenness();
}

void OVTreeLevelComp::paint (juce::Graphics& g)
{
    const auto& art = sidebar.getArtwork();

    g.setColour (SidebarComponent::getBandColour (treeItem.bandIndex));
    g.fillRect (0, 0, OVTreeViewItem::kItemWidth, getHeight());

    const auto& arrow = treeItem.isOpen() ? art.openArrow : art.closedArrow;
    // With the row height of 25 the arrow sits at y 9 (8.75 rounded).
    g.drawImageAt (arrow, kArrowX, juce::roundToInt (getHeight() * kArrowRowFraction));

    g.drawImageAt (art.barTrack, kBarX, kBarY);
    const int fillWidth = getBarFillWidth (level, art.barTrack.getWidth());
    // The fill is cut from the left part of its picture, not stretched, and the frame is drawn
    // over both track and fill.
    if (fillWidth > 0)
        g.drawImage (art.barFill, kBarX, kBarY, fillWidth, art.barFill.getHeight(), 0, 0, fillWidth,
                     art.barFill.getHeight());
    g.drawImageAt (art.barFrame, kBarX, kBarY);
}

void OVTreeLevelComp::resized()
{
    nameLabel.setBounds (14, 1, 232, 24);
}
