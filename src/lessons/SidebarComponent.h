#pragma once

#include "lessons/OVTreeViewItem.h"
#include "lessons/SidebarArtwork.h"
#include "users/TableOfContentsListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ScreenHost;
class UserProfile;

/*  The table of contents beside the current screen: the levels of the lesson
    pack shown, each opening to its lessons with their stars, marks, locks and
    launch buttons. It shows the current section of the user file's outline and
    keeps itself registered with the profile, which tells it when the current
    lesson moves (refreshItems) or scores change (rebuildTree). The shell is
    needed only to launch lessons; without one (benchmarks) launching does
    nothing. Message thread only.
*/
class SidebarComponent : public juce::Component,
                         public TableOfContentsListener
{
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 605;
    static constexpr int kScrollBarThickness = 13;
    static inline const juce::Colour kTextColour { 0xffd8d8d8 };

    SidebarComponent (ScreenHost* top, UserProfile& profile);
    ~SidebarComponent() override;

    /** Shows the profile's current pack from the top, all levels closed. */
    void setUserProfile (UserProfile& profile);

    // TableOfContentsListener
    bool isTableOfContentsVisible() const override { return isVisible(); }
    /** Opens the current level and scrolls it and the current lesson into view. */
    void refreshItems() override;
    /** Builds the lesson rows of every open level again; levels keep their openness. */
    void rebuildTree() override;
    /** Drops every row until the profile is handed over again (setUserProfile). */
    void documentReplaced() override;

    /** The pack whose lessons are shown ("currentSection", "Brimvale" by default). */
    const juce::String& getShownPackName() const noexcept { return shownPackName; }
    /** The "name" of the section shown. */
    juce::String getSectionName() const;

    ScreenHost* getTop() const noexcept { return top; }
    UserProfile& getUserProfile() const noexcept { return *userProfile; }
    const SidebarArtwork& getArtwork() const noexcept { return artwork; }
    juce::TreeView& getTreeView() noexcept { return treeView; }
    OVTreeViewItem* getRootItem() const noexcept { return rootItem.get(); }

    /** The row fill of a level band: even bands lighter, odd ones darker. */
    static juce::Colour getBandColour (int bandIndex);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    ScreenHost* top;
    UserProfile* userProfile;
    SidebarArtwork artwork;
    juce::TreeView treeView;
    std::unique_ptr<OVTreeViewItem> rootItem;
    juce::String shownPackName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidebarComponent)
};
