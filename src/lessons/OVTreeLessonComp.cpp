/*
 * Draws and drives one lesson row of the sidebar tree: a launch button (hidden when locked), the
 * lesson name, stars for its score, a progress mark and a dot for a lesson of another pack. A Go
 * press asks through the top screen, records the lesson in the user profile and launches it. A
 * right press opens a menu that flips the "ul" attribute, rebuilds the tree and saves the profile.
 * Rebuilds and launches may delete the row, so every step after them works through locals or a
 * SafePointer.
 */
#include "lessons/OVTreeLessonComp.h"

#include "controls/FontFaces.h"
#include "gui/ScreenKind.h"
#include "lessons/OVTreeViewItem.h"
#include "lessons/SidebarComponent.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

namespace
{
constexpr int kDotX = 7;
constexpr float kDotRowFraction = 0.4f;
constexpr float kDotSize = 5.0f;
constexpr int kStarTrackX = 259;
constexpr int kStarTrackY = 7;
constexpr int kFirstStarX = 257;
constexpr int kStarY = 6;
constexpr int kMaximumStars = 3;
constexpr int kProgressMarkX = 240;
constexpr int kProgressMarkY = 7;
constexpr int kLockX = 26;
constexpr int kLockY = 5;
// Menu item ids must not be 0, since the menu reports 0 when it is dismissed without a choice.
constexpr int kMenuItemToggleLock = 1;

// A null element, such as no current lesson or level, never matches.
bool isNamed (const juce::XmlElement* element, const juce::String& name)
{
    return element != nullptr && element->getStringAttribute ("name") == name;
}
} // namespace

OVTreeLessonComp::OVTreeLessonComp (OVTreeViewItem& item, OVTreeViewItem& level, SidebarComponent& owner)
    : lesson (item.element), treeItem (item), levelItem (level), sidebar (owner)
{
    // Lesson names come from the user file and are shown as they stand.
    nameLabel.setText (lesson.getStringAttribute ("name"), juce::dontSendNotification);
    nameLabel.setFont (FontFaces::getFont (FontFaces::arialFamily, 13.0f));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setColour (juce::Label::textColourId, SidebarComponent::kTextColour);
    nameLabel.setEditable (false);
    nameLabel.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (nameLabel);

    showNormalImages();
    goButton.setMouseClickGrabsKeyboardFocus (false);
    goButton.addListener (this);
    addAndMakeVisible (goButton);

    setMouseClickGrabsKeyboardFocus (false);
    setSize (OVTreeViewItem::kItemWidth, OVTreeViewItem::kItemHeight);
    updateButtonState();
}

OVTreeLessonComp::~OVTreeLessonComp() = default;

bool OVTreeLessonComp::isLocked() const
{
    // Only the exact text "false" locks; a missing "ul" or any other value leaves the lesson
    // unlocked.
    return lesson.getStringAttribute ("ul") == "false";
}

bool OVTreeLessonComp::isRunning() const
{
    // Running needs both a lesson in progress and the current lesson and level elements to carry
    // this row's lesson and level names.
    auto* top = sidebar.getTop();
    return top != nullptr && top->isLessonInProgress()
        && isNamed (gCurrentLessonElement, lesson.getStringAttribute ("name"))
        && isNamed (gCurrentLevelElement, levelItem.element.getStringAttribute ("name"));
}

int OVTreeLessonComp::getLaunchKind (const juce::String& type)
{
    if (type == "quiz")
        return ScreenKind::quiz;
    if (type == "task")
        return ScreenKind::task;
    // Every other "type", missing or empty included, launches a lesson screen.
    return ScreenKind::lesson;
}

void OVTreeLessonComp::showPressedImages()
{
    const auto& art = sidebar.getArtwork();
    MyImageButton::assignImage (goButton, art.goPressed);
}

void OVTreeLessonComp::showNormalImages()
{
    const auto& art = sidebar.getArtwork();
    MyImageButton::assignImages (goButton, art.goNormal, art.goPressed);
}

void OVTreeLessonComp::updateButtonState()
{
    // Only when the row is built: every launch, score and lock change builds the rows anew.
    // The running lesson's button stays pressed until its row is built again.
    if (goButton.armed && isRunning())
    {
        showPressedImages();
        goButton.armed = false;
    }

    // A locked lesson shows only its lock picture, drawn by paint, where the button would be.
    goButton.setVisible (! isLocked());
}

void OVTreeLessonComp::buttonClicked (juce::Button* button)
{
    if (button != &goButton)
        return;

    // While a launched screen is being prepared, Go buttons do nothing.
    if (auto* top = sidebar.getTop(); top != nullptr && top->isScreenLoading())
        return;

    // The pressed picture is shown before the confirmation, so it stays visible while the question
    // is open.
    showPressedImages();
    goButton.armed = false;

    // A launch rebuilds the rows, deleting this one.
    juce::Component::SafePointer<OVTreeLessonComp> self (this);
    const bool launched = confirmLaunch();

    // The SafePointer is null when the launch rebuilt the rows; only a row that still exists and
    // did not launch gets its normal picture back.
    if (! launched && self != nullptr)
    {
        showNormalImages();
        goButton.armed = true;
    }
}

bool OVTreeLessonComp::confirmLaunch()
{
    auto* top = sidebar.getTop();
    if (top == nullptr)
        return false;

    juce::Component::SafePointer<OVTreeLessonComp> self (this);
    // The confirmation may block while events run, and a rebuild meanwhile would delete this row;
    // the answer is checked against the SafePointer before any member is touched.
    const bool agreed = top->confirmLeaveModule (TRANS ("Are you sure you want to launch this lesson?"), false, true);

    if (self == nullptr)
        return agreed;

    if (! agreed)
    {
        showNormalImages();
        goButton.armed = true;
        return false;
    }

    // Names and kind are copied to locals because treeHasChanged and launchModule rebuild the rows
    // and can delete this row and its items; top is the sidebar's screen, not part of the row.
    const auto levelName = levelItem.name;
    const auto lessonName = lesson.getStringAttribute ("name");
    const int kind = getLaunchKind (lesson.getStringAttribute ("type"));

    sidebar.getUserProfile().setCurrentLevelAndLesson (levelName, lessonName);
    levelItem.treeHasChanged();
    top->setLessonStartedFromHome (false);
    top->launchModule (kind, true);
    return true;
}

void OVTreeLessonComp::mouseDown (const juce::MouseEvent& e)
{
    // Left presses on the row itself do nothing; only the Go button launches.
    if (e.mods.isRightButtonDown())
        showLockMenu();
}

void OVTreeLessonComp::showLockMenu()
{
    juce::PopupMenu menu;
    menu.addItem (kMenuItemToggleLock, isLocked() ? TRANS ("Unlock Lesson") : TRANS ("Lock Lesson"));

    // The menu answers later, when the row may already be gone; the captured SafePointer drops the
    // result then.
    juce::Component::SafePointer<OVTreeLessonComp> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [self] (int result) {
        if (result == kMenuItemToggleLock && self != nullptr)
            self->toggleLock();
    });
}

void OVTreeLessonComp::toggleLock()
{
    // Flips the state: a locked lesson gets "true", any other gets "false".
    lesson.setAttribute ("ul", isLocked() ? "true" : "false");

    // The rebuild deletes this row: keep what is needed after it.
    auto& owner = sidebar;
    owner.rebuildTree();
    owner.getUserProfile().save();
}

void OVTreeLessonComp::paint (juce::Graphics& g)
{
    const auto& art = sidebar.getArtwork();
    const int band = levelItem.bandIndex;

    g.setColour (SidebarComponent::getBandColour (band));
    g.fillRect (0, 0, OVTreeViewItem::kItemWidth, getHeight());
    g.setColour (SidebarComponent::getBandColour (band + 1));
    // A one-pixel line in the next band's colour marks the top edge, from x 16 to 310.
    g.fillRect (16, 0, 294, 1);

    // A lesson with no "lessonPack" gets no dot; the dot marks one whose pack differs from the
    // section shown. At height 25 it sits at y 10.
    if (lesson.hasAttribute ("lessonPack")
        && lesson.getStringAttribute ("lessonPack") != sidebar.getSectionName())
    {
        g.setColour (juce::Colours::white);
        g.fillEllipse ((float) kDotX, (float) juce::roundToInt (getHeight() * kDotRowFraction), kDotSize, kDotSize);
    }

    // Tasks carry no stars. The score is clamped to 0..3, a missing score counts as 0, and stars
    // overlap by one pixel: with a 12-pixel star they start at x 257, 268 and 279.
    if (lesson.getStringAttribute ("type") != "task")
    {
        g.drawImageAt (art.starTrack, kStarTrackX, kStarTrackY);
        const int stars = juce::jlimit (0, kMaximumStars, lesson.getIntAttribute ("score"));
        for (int i = 0; i < stars; ++i)
            g.drawImageAt (art.star, kFirstStarX + i * (art.star.getWidth() - 1), kStarY);
    }

    if (lesson.getChildByName ("progress") != nullptr)
        g.drawImageAt (art.progressMark, kProgressMarkX, kProgressMarkY);

    if (isLocked())
        g.drawImageAt (art.lock, kLockX, kLockY);
}

void OVTreeLessonComp::resized()
{
    nameLabel.setBounds (45, 1, 192, 24);
    // The button spans x 16 to 46 and the name starts at x 45.
    goButton.setBounds (16, 5, 30, 19);
}
