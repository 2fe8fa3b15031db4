#pragma once

#include "lessons/GoButton.h"
#include "lessons/LessonLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OVTreeViewItem;
class SidebarComponent;

/*  The row of a lesson: its launch button (or a lock), its name, a mark for a
    challenge left half-way, its stars, and a dot for a lesson of another pack.
    The launch button asks before it launches; a right press offers to lock or
    unlock the lesson. Rows are rebuilt on every launch, score and lock change,
    so a row may be deleted by what its own button starts: nothing here touches
    the row after a launch or a rebuild.
*/
class OVTreeLessonComp : public juce::Component,
                         public juce::Button::Listener
{
public:
    OVTreeLessonComp (OVTreeViewItem& item, OVTreeViewItem& levelItem, SidebarComponent& sidebar);
    ~OVTreeLessonComp() override;

    /** Asks, records the lesson as the current one and launches it; false when the user declined. */
    bool confirmLaunch();
    void showLockMenu();
    /** Locks an unlocked lesson or unlocks a locked one, rebuilds the rows and saves the user file. */
    void toggleLock();

    bool isLocked() const;
    /** The lesson is the current one and a lesson screen runs. */
    bool isRunning() const;
    /** The screen kind a lesson of this "type" launches. */
    static int getLaunchKind (const juce::String& type);

    GoButton& getGoButton() { return goButton; }
    juce::Label& getNameLabel() { return nameLabel; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::XmlElement& lesson;
    OVTreeViewItem& treeItem;
    OVTreeViewItem& levelItem;

private:
    void showPressedImages();
    void showNormalImages();
    void updateButtonState();

    SidebarComponent& sidebar;
    LessonLabel nameLabel { *this, "nameLabel" };
    GoButton goButton { "goButton" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OVTreeLessonComp)
};
