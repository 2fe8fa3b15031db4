/*
 * Tests the lessons sidebar. First come its static helpers for the level bar's fill width and the
 * screen kind a lesson type launches. Then, in a started LessonsShell, it checks how rows are
 * drawn from the user file, how presses, the lock menu, scores, pack switches, launches and user
 * changes alter them, and what each of these writes back. Drawing is checked by sampling pixels of
 * component snapshots at fixed coordinates. Stored state is checked by rereading the user file
 * from disk after each action.
 */
#include "lessons/LessonTestSupport.h"

#include "gui/Module.h"
#include "gui/ScreenKind.h"
#include "support/LowEndPack.h"
#include "support/PackRecord.h"
#include "synthpanel/LessonPackBox.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

namespace
{
const juce::String kLevel1 ("1. First Sounds");
const juce::String kLevel2 ("2. Filters");
// Level and lesson rows alternate between these two band colours; each also serves as the other's
// separator line colour.
const juce::Colour kLightBand (0xff464646);
const juce::Colour kDarkBand (0xff363636);

juce::Image snapshot (juce::Component& row)
{
    // Rendered at scale 1, so pixel coordinates match the row's layout.
    return row.createComponentSnapshot (row.getLocalBounds(), true, 1.0f);
}

bool isBrightStar (juce::Colour c)
{
    // Both band colours have channels of 70 or less, so these thresholds pick out a lit star only.
    return c.getBlue() > 200 && c.getGreen() > 150;
}

/** A press of the given mouse button on a component, as the framework delivers it. */
juce::MouseEvent pressOn (juce::Component& component, bool rightButton)
{
    const auto mods = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    const juce::Point<float> position (10.0f, 10.0f);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 1, false);
}

/** Chooses the first item of the pop-up menu that opens next. */
bool chooseFirstMenuItem()
{
    if (! pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 3000))
        return false;

    auto* menu = juce::Component::getCurrentlyModalComponent();
    // Down then Return picks the first item of a freshly opened menu.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    const bool closed = pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 3000);
    pumpMessagesFor (100);  // the menu's callback runs after it has closed
    return closed;
}

juce::String ulOnDisk (LessonsShell& shell, const juce::String& lesson)
{
    auto props = shell.readUserFile();
    auto* element = props != nullptr ? findLessonElement (*props, lesson) : nullptr;
    // "(missing)" for no lesson element, "(none)" for no ul attribute.
    return element != nullptr ? element->getStringAttribute ("ul", "(none)") : "(missing)";
}
} // namespace

TEST (SidebarBar, FillWidthFollowsTheLevelsStarsAndStaysVisible)
{
    struct Case
    {
        const char* score;
        const char* totalStars;
        int expected;
    };

    // With a 40-pixel bar, 5 of 9 gives 22.2, truncated to 22. A full score or more gives 40. A
    // tiny share like 1 of 300 still shows 1 pixel. A zero total, a missing attribute or a
    // negative score gives 0.
    for (const auto& c : { Case { "5", "9", 22 }, Case { "9", "9", 40 }, Case { "0", "9", 0 }, Case { "1", "300", 1 },
                           Case { "3", "0", 0 }, Case { nullptr, "9", 0 }, Case { "3", nullptr, 0 },
                           Case { "12", "9", 40 }, Case { "-2", "9", 0 } })
    {
        juce::XmlElement level ("level");
        if (c.score != nullptr)
            level.setAttribute ("score", c.score);
        if (c.totalStars != nullptr)
            level.setAttribute ("totalStars", c.totalStars);

        EXPECT_EQ (OVTreeLevelComp::getBarFillWidth (level, 40), c.expected)
            << (c.score != nullptr ? c.score : "-") << " of " << (c.totalStars != nullptr ? c.totalStars : "-");
    }
}

TEST (SidebarBar, LessonTypeDecidesTheScreenKind)
{
    // Only the exact lower-case types "quiz" and "task" give 3 and 4. Any other string, including
    // "" and "Quiz", gives 2.
    EXPECT_EQ (OVTreeLessonComp::getLaunchKind ("quiz"), 3);
    EXPECT_EQ (OVTreeLessonComp::getLaunchKind ("task"), 4);
    EXPECT_EQ (OVTreeLessonComp::getLaunchKind ("challenge"), 2);
    EXPECT_EQ (OVTreeLessonComp::getLaunchKind (""), 2);
    EXPECT_EQ (OVTreeLessonComp::getLaunchKind ("Quiz"), 2);
}

TEST (SidebarOnJack, RowsDrawBandsStarsMarksDotsAndLocksFromTheUserFile)
{
    LessonsShell shell;
    ASSERT_TRUE (shell.start());
    auto& sidebar = shell.sidebar();
    ASSERT_TRUE (sidebar.isVisible());

    auto& scrollBar = sidebar.getTreeView().getViewport()->getVerticalScrollBar();
    EXPECT_EQ (scrollBar.getName(), "sidebarScrollbar");
    // The scrollbar is 13 pixels wide and stays shown even when nothing needs scrolling.
    EXPECT_EQ (sidebar.getTreeView().getViewport()->getScrollBarThickness(), 13);
    EXPECT_FALSE (scrollBar.autoHides());
    EXPECT_TRUE (scrollBar.isVisible()) << "shown also while everything fits";
    EXPECT_EQ (scrollBar.getWidth(), 13);

    // The home screen's launch opened the current level; the add-on pack's lesson is not shown.
    auto* level1 = shell.levelItem (kLevel1);
    auto* level2 = shell.levelItem (kLevel2);
    ASSERT_NE (level1, nullptr);
    ASSERT_NE (level2, nullptr);
    EXPECT_TRUE (level1->isOpen());
    EXPECT_FALSE (level2->isOpen());
    EXPECT_EQ (level1->getNumSubItems(), 3);
    EXPECT_EQ (level1->findChildItem ("Deep Bass"), nullptr);

    auto* level1Row = shell.levelRow (kLevel1);
    auto* level2Row = shell.levelRow (kLevel2);
    ASSERT_NE (level1Row, nullptr);
    ASSERT_NE (level2Row, nullptr);
    EXPECT_EQ (snapshot (*level1Row).getPixelAt (150, 3), kLightBand);
    EXPECT_EQ (snapshot (*level2Row).getPixelAt (150, 3), kDarkBand);

    // The home screen recounted the levels' stars: 5 of 9 fill 22 of the bar's 40 pixels, 2 of 6 fill 13.
    const auto bar1 = snapshot (*level1Row);
    const auto bar2 = snapshot (*level2Row);
    // The bar starts at x 258, and level 1 fills 22 pixels while level 2 fills 13. Offset 6 lies
    // in both fills, 18 only in the first, and 32 beyond both.
    EXPECT_EQ (bar1.getPixelAt (258 + 6, 14), bar2.getPixelAt (258 + 6, 14)) << "both filled";
    EXPECT_NE (bar1.getPixelAt (258 + 18, 14), bar2.getPixelAt (258 + 18, 14)) << "only the first filled";
    EXPECT_EQ (bar1.getPixelAt (258 + 32, 14), bar2.getPixelAt (258 + 32, 14)) << "beyond both fills";

    auto* saw = shell.lessonRow (kLevel1, "Saw Waves");
    auto* square = shell.lessonRow (kLevel1, "Square Waves");
    ASSERT_NE (saw, nullptr);
    ASSERT_NE (square, nullptr);
    const auto sawImage = snapshot (*saw);
    const auto squareImage = snapshot (*square);

    EXPECT_EQ (sawImage.getPixelAt (301, 12), kLightBand) << "the band of an even level";
    EXPECT_EQ (sawImage.getPixelAt (100, 0), kDarkBand) << "the separator line";

    for (int star = 0; star < 3; ++star)
    {
        // Stars sit 14 pixels apart from x 257; each is sampled at its centre, 7 pixels in.
        const int x = 257 + star * 14 + 7;
        EXPECT_TRUE (isBrightStar (sawImage.getPixelAt (x, 13))) << "star " << star << " of 3";
        EXPECT_EQ (isBrightStar (squareImage.getPixelAt (x, 13)), star < 2) << "star " << star << " of 2";
    }

    // Only the square row draws a mark at x 248; the saw row shows plain band there.
    EXPECT_NE (squareImage.getPixelAt (248, 13), sawImage.getPixelAt (248, 13)) << "the half-way mark";
    EXPECT_EQ (sawImage.getPixelAt (248, 13), kLightBand);
    EXPECT_TRUE (saw->getGoButton().isVisible());
    EXPECT_EQ (saw->getGoButton().getBounds(), juce::Rectangle<int> (16, 5, 30, 19));

    shell.levelItem (kLevel2)->setOpen (true);
    auto* cutoff = shell.lessonRow (kLevel2, "Cutoff");
    auto* task = shell.lessonRow (kLevel2, "Listen Task");
    auto* guest = shell.lessonRow (kLevel2, "Guest Lesson");
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (task, nullptr);
    ASSERT_NE (guest, nullptr);

    const auto cutoffImage = snapshot (*cutoff);
    EXPECT_FALSE (cutoff->getGoButton().isVisible()) << "a locked lesson has no launch button";
    // Where the launch button would be, the locked row draws a lock instead of plain band.
    EXPECT_NE (cutoffImage.getPixelAt (32, 15), kDarkBand) << "the lock";
    EXPECT_EQ (cutoffImage.getPixelAt (301, 12), kDarkBand) << "the band of an odd level";
    EXPECT_EQ (cutoffImage.getPixelAt (100, 0), kLightBand);

    EXPECT_TRUE (task->getGoButton().isVisible()) << "\"ul\" yes counts as unlocked";
    EXPECT_EQ (snapshot (*task).getPixelAt (257 + 7, 13), kDarkBand) << "a task shows no stars";

    // The white dot at (9, 12) marks a lesson from another pack; own-pack rows show band colour
    // there.
    EXPECT_EQ (snapshot (*guest).getPixelAt (9, 12), juce::Colours::white) << "another pack's dot";
    EXPECT_EQ (cutoffImage.getPixelAt (9, 12), kDarkBand);

    EXPECT_TRUE (saveScreenshot (sidebar, "sidebar").existsAsFile());
}

TEST (SidebarOnJack, APressOnALevelOrItsNameOpensAndClosesIt)
{
    LessonsShell shell;
    ASSERT_TRUE (shell.start());
    auto* row = shell.levelRow (kLevel2);
    ASSERT_NE (row, nullptr);
    auto* item = shell.levelItem (kLevel2);

    // The left press on the row opens the level; the right press on its name label closes it
    // again.
    row->mouseDown (pressOn (*row, false));
    EXPECT_TRUE (item->isOpen());
    EXPECT_EQ (item->getNumSubItems(), 3);

    auto* label = row->getChildComponent (0);
    ASSERT_NE (label, nullptr);
    label->mouseDown (pressOn (*label, true));
    EXPECT_FALSE (item->isOpen());
}

TEST (SidebarOnJack, TheLockMenuTogglesALessonAndSavesTheUserFile)
{
    LessonsShell shell;
    ASSERT_TRUE (shell.start());
    shell.levelItem (kLevel2)->setOpen (true);

    // Right press on the name of the locked lesson: "Unlock Lesson".
    auto* cutoff = shell.lessonRow (kLevel2, "Cutoff");
    ASSERT_NE (cutoff, nullptr);
    auto& label = cutoff->getNameLabel();
    // A right press on the name opens the lock menu. For a locked lesson its first item unlocks
    // and saves the user file.
    label.mouseDown (pressOn (label, true));
    ASSERT_TRUE (chooseFirstMenuItem());

    EXPECT_EQ (ulOnDisk (shell, "Cutoff"), "true");
    // The row is looked up again, as the change rebuilds the tree.
    auto* rebuilt = shell.lessonRow (kLevel2, "Cutoff");
    ASSERT_NE (rebuilt, nullptr);
    EXPECT_TRUE (rebuilt->getGoButton().isVisible()) << "the launch button is back";

    // "yes" counts as unlocked, so the menu locks it.
    auto* task = shell.lessonRow (kLevel2, "Listen Task");
    ASSERT_NE (task, nullptr);
    task->mouseDown (pressOn (*task, true));
    ASSERT_TRUE (chooseFirstMenuItem());
    EXPECT_EQ (ulOnDisk (shell, "Listen Task"), "false");
    EXPECT_FALSE (shell.lessonRow (kLevel2, "Listen Task")->getGoButton().isVisible());
}

// Painting a row draws what its lesson says and changes none of its controls: the launch
// button follows the lock when the row is built.
TEST (SidebarOnJack, PaintingARowLeavesItsLaunchButtonAsItWasBuilt)
{
    LessonsShell shell;
    ASSERT_TRUE (shell.start());
    auto* saw = shell.lessonRow (kLevel1, "Saw Waves");
    ASSERT_NE (saw, nullptr);
    ASSERT_TRUE (saw->getGoButton().isVisible());
    const auto armedBefore = saw->getGoButton().armed;

    // Only the lesson element changes. Painting must leave the button alone, and only rebuildTree
    // applies the new lock.
    saw->lesson.setAttribute ("ul", "false");
    snapshot (*saw);
    EXPECT_TRUE (saw->getGoButton().isVisible()) << "painting changed the launch button";
    EXPECT_EQ (saw->getGoButton().armed, armedBefore);

    shell.sidebar().rebuildTree();
    auto* rebuilt = shell.lessonRow (kLevel1, "Saw Waves");
    ASSERT_NE (rebuilt, nullptr);
    EXPECT_FALSE (rebuilt->getGoButton().isVisible()) << "the rebuilt row follows the lock";
}

TEST (SidebarOnJack, ALockChangeThatCannotBeSavedIsShown)
{
    LessonsShell shell;
    ASSERT_TRUE (shell.start());
    auto* saw = shell.lessonRow (kLevel1, "Saw Waves");
    ASSERT_NE (saw, nullptr);

    // A folder where the user file was: no write can replace it.
    ASSERT_TRUE (shell.userFile.deleteFile());
    ASSERT_TRUE (shell.userFile.createDirectory());
    shell.shell.script->alertTitles.clear();
    saw->toggleLock();
    EXPECT_EQ (shell.shell.script->alertTitles, juce::StringArray ({ "Your progress could not be saved" }));
    EXPECT_TRUE (shell.userFile.isDirectory());
}

TEST (SidebarOnJack, ScoresAndPackChangesRefreshTheRows)
{
    LessonsShell shell;
    ASSERT_TRUE (shell.start());

    auto& profile = shell.top().getUserProfile();
    ASSERT_EQ (profile.getCurrentLesson(), "Square Waves");
    // Scoring the current lesson alone must relight its third star, with no rebuild called by the
    // test.
    profile.setScore (3.0);

    auto* square = shell.lessonRow (kLevel1, "Square Waves");
    ASSERT_NE (square, nullptr);
    EXPECT_TRUE (isBrightStar (snapshot (*square).getPixelAt (257 + 2 * 14 + 7, 13))) << "the third star";

    // The add-on pack shown: its merged lesson appears, with the dot of another pack.
    profile.getProps()->setAttribute ("currentSection", "Bass Pack");
    shell.top().storeSidebarVisibility();
    EXPECT_EQ (shell.sidebar().getShownPackName(), "Bass Pack");
    auto* deepBass = shell.lessonRow (kLevel1, "Deep Bass");
    ASSERT_NE (deepBass, nullptr);
    EXPECT_EQ (snapshot (*deepBass).getPixelAt (9, 12), juce::Colours::white);
}

TEST (SidebarOnJack, GoAsksWhileALessonRunsAndLaunchesTheKindOfItsLesson)
{
    LessonsShell shell;
    shell.writeQuizPack (getFixturesFolder().getChildFile ("lessons/quiz/wave-quiz.xml").loadFileAsString());
    // An empty Index.xml in Saw Waves' challenge folder, created before start.
    shell.resources.getChildFile ("Challenges/Brimvale/Level 1/Saw Waves/Index.xml").create();
    ASSERT_TRUE (shell.start());
    auto& script = *shell.shell.script;

    // From the home screen nothing needs asking: the quiz row launches the quiz screen.
    script.alertTitles.clear();
    ASSERT_NE (shell.launchQuizFromSidebar(), nullptr);
    EXPECT_TRUE (script.alertTitles.isEmpty());
    EXPECT_FALSE (shell.top().isLessonStartedFromHome());
    auto props = shell.readUserFile();
    ASSERT_NE (props, nullptr);
    EXPECT_EQ (props->getStringAttribute ("currentLesson"), "Wave Quiz") << "saved before the launch";

    // While a screen is being prepared the launch buttons do nothing.
    auto* saw = shell.lessonRow (kLevel1, "Saw Waves");
    ASSERT_NE (saw, nullptr);
    // While the loading flag is set, a launch click is ignored. Posted messages are delivered so a
    // queued launch would have shown its alert.
    shell.top().setScreenLoading (true);
    saw->getGoButton().triggerClick();
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    shell.top().setScreenLoading (false);
    EXPECT_TRUE (script.alertTitles.isEmpty());
    EXPECT_TRUE (saw->getGoButton().armed);

    // Declining the question restores the button at once.
    script.alertAnswers.push_back (false);
    saw->getGoButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! script.alertTitles.isEmpty(); }, 2000));
    EXPECT_EQ (script.alertTitles[0], "Are you sure you want to launch this lesson?");
    EXPECT_EQ (script.alertMessages[0], "You haven't finished so you'll have to start over.");
    EXPECT_TRUE (saw->getGoButton().armed);
    EXPECT_EQ (shell.top().getModuleKind(), ScreenKind::quiz);

    // Agreeing launches the challenge lesson as a lesson screen.
    script.alertAnswers.push_back (true);
    saw->getGoButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shell.top().getModuleKind() == ScreenKind::lesson; }, 3000));
    props = shell.readUserFile();
    ASSERT_NE (props, nullptr);
    EXPECT_EQ (props->getStringAttribute ("currentLesson"), "Saw Waves");
}

TEST (SidebarOnJack, LoadingAnotherUserShowsThatUsersOutline)
{
    LessonsShell shell;
    ASSERT_TRUE (shell.start());
    ASSERT_NE (shell.lessonRow (kLevel1, "Saw Waves"), nullptr);

    // A second user copied from this one, with the first lesson renamed, to tell the two outlines
    // apart.
    auto other = juce::parseXML (shell.userFile);
    ASSERT_NE (other, nullptr);
    auto* firstLesson = findLessonElement (*other, "Saw Waves");
    firstLesson->setAttribute ("name", "Pulse Width");
    other->setAttribute ("currentLesson", "Pulse Width");
    const auto otherFile = shell.shell.home.getFolder().getChildFile ("Grace.syn");
    ASSERT_TRUE (other->writeTo (otherFile));

    // The old document is freed while the rows still exist: they must let go of it first.
    shell.shell.script->openedFiles.push_back (otherFile);
    ASSERT_TRUE (shell.top().loadUser (true));
    pumpMessagesFor (200);
    EXPECT_EQ (shell.top().getUserProfile().getFile(), otherFile);
    EXPECT_NE (shell.lessonRow (kLevel1, "Pulse Width"), nullptr);
    EXPECT_EQ (shell.lessonItem (kLevel1, "Saw Waves"), nullptr);
}

// A downloaded add-on lesson that joins a level the user has finished ("Bass Waves" of
// "Low End" in level 1) is counted in the level's star total, and its bar is no longer
// full, as soon as the program switches to the new pack.
TEST (SidebarOnJack, ALessonThatJoinsAFinishedLevelCountsInItsStarsAndBar)
{
    LessonsShell shell;
    // Copies the pack shipped with the program, then records it as installed, before the shell
    // starts.
    const auto shippedPack = getFixturesFolder().getChildFile ("../../resources/AddOnPacks/Low End/Challenges/Low End");
    ASSERT_TRUE (shippedPack.getChildFile ("Master.xml").existsAsFile());
    ASSERT_TRUE (shippedPack.copyDirectoryTo (shell.resources.getChildFile ("Challenges/Low End")));
    ASSERT_TRUE (recordPackInstalled (shell.resources, *readLowEndEntry()));
    ASSERT_TRUE (shell.start ("finished-level-user.syn"));

    // The bar's top-left corner in the level row; samples are taken 6 pixels down, at its middle.
    constexpr int kBarX = 258, kBarY = 8;
    const auto barRow = [&]
    {
        auto* level = shell.levelRow (kLevel1);
        return level != nullptr ? snapshot (*level) : juce::Image();
    };
    const auto before = barRow();
    ASSERT_TRUE (before.isValid());

    // As after a download: the chooser lists the installed pack and switches to it.
    auto* packBox = shell.top().getLessonPackBox();
    ASSERT_NE (packBox, nullptr);
    // The SafePointer turns null once the old home screen is destroyed, so the wait below can tell
    // when the new one has replaced it.
    const juce::Component::SafePointer<juce::Component> oldHome (shell.top().getCurrentModule());
    packBox->refreshAndCheckCurrentPack();
    packBox->selectLessonPack ("Low End", true);
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return oldHome == nullptr && shell.top().getModuleKind() == ScreenKind::home && shell.top().isScreenShown(); }, 10000))
        << "the new pack's home screen";
    EXPECT_EQ (shell.top().getUserProfile().getCurrentLessonPack(), "Low End");
    ASSERT_NE (shell.lessonRow (kLevel1, "Bass Waves"), nullptr) << "the new lesson is listed";

    auto props = shell.readUserFile();
    ASSERT_NE (props, nullptr);
    auto* level = props->getChildByName ("master")->getChildByName ("section")->getChildByName ("level");
    EXPECT_EQ (level->getIntAttribute ("score"), 9);
    EXPECT_EQ (level->getIntAttribute ("totalStars"), 12) << "four lessons give stars now";

    // 9 of 12 stars fill three quarters of the 40-pixel bar: its last quarter shows the track.
    const auto after = barRow();
    ASSERT_TRUE (after.isValid());
    // 9 of 12 stars fill 30 of 40 pixels (x 258 to 287). x 278 is inside the fill both before and
    // after, while x 293 was filled only before.
    const int filled = kBarX + 20, unfilled = kBarX + 35, middle = kBarY + 6;
    EXPECT_EQ (after.getPixelAt (filled, middle), before.getPixelAt (filled, middle));
    EXPECT_NE (after.getPixelAt (unfilled, middle), before.getPixelAt (unfilled, middle))
        << "the bar is no longer full";
    saveScreenshot (shell.sidebar(), "sidebar-new-lesson-in-finished-level");
}
