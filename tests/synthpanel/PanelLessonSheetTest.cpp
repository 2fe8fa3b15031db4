// The lesson sheet and marks: shown, hidden and locked controls, wrong values, the frozen hidden-patch view.

#include "synthpanel/SynthComponentFixture.h"

#include "controls/ComboImageBox.h"
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "support/TestSupport.h"
#include "synthpanel/SynthPanelLayout.h"

using P = SynthParameter;
using L = LockState;
using M = MarkState;

namespace
{
/** Answers "active" for every parameter and remembers the patches it was given. */
class EveryParameterMatters : public PatchGraderInterface
{
public:
    // Both pointers must reach kParameterCount floats; the two patches are copied for the test to
    // inspect.
    void setPatchValues (const float* hidden, const float* user) override
    {
        std::copy (hidden, hidden + kParameterCount, hiddenValues.begin());
        std::copy (user, user + kParameterCount, userValues.begin());
    }

    // Every parameter is active except inactiveIndex, and the default of -1 leaves none out.
    bool isParameterActive (int index, bool) override { return index != inactiveIndex; }

    PresetValues hiddenValues {}, userValues {};
    int inactiveIndex = -1;
};

/** Sentinel clicks on the panel's own background, where no control lies: sent after a gesture,
    the click at a spot of its own arrives only after everything the gesture sent. */
class BackgroundClicks : private juce::MouseListener
{
public:
    // Scans a 24-pixel grid from the bottom-right corner, two pixels in. It keeps points where the
    // panel itself, not a child, is hit and that lie more than 100 pixels from `awayFrom`. The
    // panel must already have its size, or no spot is found.
    BackgroundClicks (juce::Component& panelToWatch, juce::Point<int> awayFrom) : panel (panelToWatch)
    {
        constexpr int spacing = 24, distanceFromControl = 100;

        for (int y = panel.getHeight() - 2; y > 0; y -= spacing)
            for (int x = panel.getWidth() - 2; x > 0; x -= spacing)
                if (panel.getComponentAt (x, y) == &panel && awayFrom.getDistanceFrom ({ x, y }) > distanceFromControl)
                    spots.add ({ x, y });

        // With false, only clicks on the panel itself are heard, not those on its children.
        panel.addMouseListener (this, false);
    }

    // Removing the listener keeps the panel from calling into a destroyed object.
    ~BackgroundClicks() override { panel.removeMouseListener (this); }

    /** Clicks the next unused spot of the background and waits until that click arrived. */
    bool clickAndWait (const juce::String& window, int timeoutMs = 5000)
    {
        // Each spot is used once, so its arrival marks this click and not an earlier one; when all
        // spots are used, this returns false.
        if (spots.isEmpty())
            return false;

        const auto spot = spots.removeAndReturn (0);
        const juce::StringArray click { "mousemove", "--window", window, juce::String (spot.x), juce::String (spot.y),
                                        "click", "1" };
        // Waits until mouseUp has recorded exactly this position, in the panel's own coordinates,
        // or the timeout passes.
        return typeOnDisplay (click)
               && pumpMessagesUntil ([this, spot] { return received.contains (spot); }, timeoutMs);
    }

private:
    void mouseUp (const juce::MouseEvent& event) override { received.add (event.getPosition()); }

    juce::Component& panel;
    juce::Array<juce::Point<int>> spots, received;
};
} // namespace

TEST_F (SynthComponentTest, CompareAllWithTargetMarksOnlyWhatDiffersAndMatters)
{
    EveryParameterMatters grader;
    // Noise is reported inactive, so its difference from the hidden patch must not be marked.
    grader.inactiveIndex = P::noise;
    PresetValues user {};
    user[P::cutoff] = 0.5f;
    user[P::noise] = 0.0f;
    user[P::voiceCount] = 4;
    user[P::poly] = 1;
    panel.applyValues (user.data());
    panel.setCurrentValues (user.data());
    auto hidden = patchOf ({ { P::cutoff, 0.96f }, { P::noise, -82 }, { P::voiceCount, 3 }, { P::poly, 1 } });
    panel.setTargetValues (hidden.data());

    // Hands both patches to the grader and marks each control whose value differs from the target
    // on a parameter the grader reports active.
    panel.compareAllWithTarget (grader);

    EXPECT_EQ (grader.hiddenValues[P::cutoff], 0.96f);
    EXPECT_EQ (grader.userValues[P::cutoff], 0.5f);
    EXPECT_EQ (panel.findSliderForParameter (P::cutoff)->markState, M::wrong);
    // A wrongly judged value is also recorded on the knob, so it stays marked outside compare
    // mode.
    EXPECT_TRUE (panel.findSliderForParameter (P::cutoff)->containsWrongValue (0.5f));
    EXPECT_EQ (panel.findSliderForParameter (P::noise)->markState, M::none) << "inactive in the hidden patch";
    EXPECT_EQ (panel.findComboBoxForParameter (P::voiceCount)->markState, M::none) << "4 voices cover a target of 3";

    hidden[P::voiceCount] = 1;
    panel.setTargetValues (hidden.data());
    panel.compareAllWithTarget (grader);
    EXPECT_EQ (panel.findComboBoxForParameter (P::voiceCount)->markState, M::wrong);

    // Clearing the marks leaves the recorded wrong values; those are cleared on their own by
    // clearWrongValues.
    panel.clearMarks();
    EXPECT_EQ (panel.findSliderForParameter (P::cutoff)->markState, M::none);
    panel.clearWrongValues();
    EXPECT_FALSE (panel.findSliderForParameter (P::cutoff)->containsWrongValue (0.5f));
}

TEST_F (SynthComponentTest, LessonFeaturesShowHideLockAndRebuildMenus)
{
    juce::XmlElement features ("features");
    // An attribute of 1 shows the control, and 2 shows it disabled, dimmed to alpha 0.2 and
    // outside the lesson. Parameters without an attribute, such as noise, are hidden together with
    // their labels.
    features.setAttribute ("cutoff", 1);
    features.setAttribute ("res", 2);
    features.setAttribute ("filterLabel", 1);
    features.setAttribute ("osc1Wave", 1);
    features.setAttribute ("osc1Sine", 1);
    features.setAttribute ("mwDest", 0);
    std::array<int, kParameterCount> flags {};

    // Fills `flags` per parameter (1 for cutoff, 0 for the absent noise) and rebuilds the menus of
    // the combo boxes the sheet names.
    panel.buildComboBoxOptions (&features, flags.data());
    panel.applyLessonFeatureLocks (&features);

    auto* cutoff = panel.findSliderForParameter (P::cutoff);
    auto* res = panel.findSliderForParameter (P::res);
    auto* noise = panel.findSliderForParameter (P::noise);
    EXPECT_TRUE (cutoff->isVisible());
    EXPECT_EQ (flags[P::cutoff], 1);
    EXPECT_FALSE (noise->isVisible());
    EXPECT_FALSE (panel.findLabel ("noiseLabel")->isVisible());
    EXPECT_EQ (noise->lockState, L::outsideLesson);
    EXPECT_EQ (flags[P::noise], 0);
    EXPECT_TRUE (res->isVisible());
    EXPECT_FALSE (res->isEnabled());
    EXPECT_FLOAT_EQ (res->getAlpha(), 0.2f);
    EXPECT_EQ (res->lockState, L::outsideLesson);
    EXPECT_TRUE (panel.findLabel ("filterLabel")->isVisible());
    EXPECT_FALSE (panel.findLabel ("lfoLabel")->isVisible()) << "a section the sheet leaves out whole";

    auto* osc1Wave = panel.findComboBoxForParameter (P::osc1Wave);
    EXPECT_EQ (osc1Wave->getNumItems(), 3) << "saw, pulse and sine";
    auto* mwDest = panel.findComboBoxForParameter (P::mwDest);
    EXPECT_EQ (mwDest->getNumItems(), 1) << "present with 0 still rebuilds: only OFF";
    EXPECT_EQ (panel.findComboBoxForParameter (P::lfoWave)->getNumItems(), 4) << "not rebuilt without its attribute";

    const auto attackSteps = panel.getKnobSteps (P::aAmpEnv);
    EXPECT_FALSE (attackSteps.contains (2.0f));
    EXPECT_TRUE (attackSteps.contains (0.0f));

    // Locking a free control disables it, while a control outside the lesson keeps that state.
    // unlockAllControls frees only what was locked.
    panel.lockControl (P::cutoff);
    EXPECT_EQ (cutoff->lockState, L::locked);
    EXPECT_FALSE (cutoff->isEnabled());
    panel.lockControl (P::res);
    EXPECT_EQ (res->lockState, L::outsideLesson);
    panel.unlockAllControls();
    EXPECT_EQ (cutoff->lockState, L::free);
    EXPECT_TRUE (cutoff->isEnabled());
    EXPECT_EQ (res->lockState, L::outsideLesson);

    // A control hidden by the lesson reports the hidden patch's value.
    panel.setTargetValues (patchOf ({ { P::noise, -11.0f } }).data());
    PresetValues values {};
    // Noise is hidden by the sheet, so the panel reports the hidden patch's -11 instead of its own
    // knob.
    panel.getCurrentValues (values.data());
    EXPECT_EQ (values[P::noise], -11.0f);
}

// A section's title shows over the controls of its section that the sheet shows, fixed ones too,
// and wherever the sheet names it; the titles of the sections it leaves out whole stay hidden.
TEST_F (SynthComponentTest, SectionTitlesShowOverTheControlsTheSheetShows)
{
    // `titles` lists the visible section titles in layout order, joined by "|". An empty string
    // means no title shows.
    struct Case
    {
        std::vector<std::pair<const char*, int>> sheet;
        const char* titles;
    };
    const Case cases[] = {
        { { { "delayMix", 1 }, { "reverbMix", 1 } }, "DELAY|REVERB" },
        { { { "osc1Wave", 2 }, { "cutoff", 2 }, { "reverbMix", 1 }, { "rAmpEnv", 1 }, { "dFilEnv", 1 } },
          "OSC 1|FILTER|AMP ENVELOPE|REVERB" },
        { { { "key", 1 }, { "porta", 1 }, { "mwAmt", 1 } }, "FILTER|VOICES|PERFORMANCE" },
        { { { "subWave", 1 }, { "lfoTrig", 1 }, { "unisonOn", 1 }, { "mEnvDest", 1 } }, "SUB|MOD ENVELOPE|LFO|UNISON" },
        { { { "oscMix", 1 }, { "noise", 1 }, { "sync", 1 }, { "mainVol", 1 } }, "" },
        { { { "chorusLabel", 1 } }, "CHORUS" },
        { { { "delayMix", 0 }, { "distLabel", 0 } }, "" },
    };

    for (const auto& c : cases)
    {
        // The tag name differs from the other test's "features"; only the attributes are read.
        // Each case starts from a fresh sheet on the same panel, so titles from earlier cases must
        // not remain.
        juce::XmlElement sheet ("controls");
        for (const auto& [name, value] : c.sheet)
            sheet.setAttribute (name, value);
        std::array<int, kParameterCount> flags {};
        panel.buildComboBoxOptions (&sheet, flags.data());
        panel.applyLessonFeatureLocks (&sheet);

        juce::StringArray shown;
        // The first sectionTitleCount free labels are the section titles.
        for (int i = 0; i < SynthPanelLayout::sectionTitleCount; ++i)
            if (auto* title = panel.findLabel (SynthPanelLayout::getFreeLabels()[(size_t) i].name); title->isVisible())
                shown.add (title->getText());
        EXPECT_EQ (shown.joinIntoString ("|"), c.titles) << sheet.toString (juce::XmlElement::TextFormat().singleLine());
    }
}

TEST_F (SynthComponentTest, HiddenPatchViewFreezesTheFreeKnobs)
{
    panel.setTargetValues (patchOf ({ { P::cutoff, 0.25f } }).data());
    panel.setCurrentValues (patchOf ({ { P::cutoff, 0.75f } }).data());
    // In the hidden-patch view a knob cannot be dragged and rests at the hidden value. Back in the
    // user view, it rests at the user's value again.
    panel.showHiddenPatchSliders();
    auto* cutoff = panel.findSliderForParameter (P::cutoff);
    EXPECT_FALSE (cutoff->dragEnabled);
    EXPECT_EQ (cutoff->restValue, 0.25f);
    panel.showUserPatchSliders();
    EXPECT_TRUE (cutoff->dragEnabled);
    EXPECT_EQ (cutoff->restValue, 0.75f);
}

using SynthComponentRealInputTest = SynthComponentTest;

// In the hidden-patch view a frozen knob ignores a double click, an Alt-click and the mouse
// wheel: none of them may change the hidden patch's sound.
TEST_F (SynthComponentRealInputTest, FrozenKnobIgnoresEveryGestureThatWouldChangeIt)
{
    auto* cutoff = panel.findSliderForParameter (P::cutoff);
    panel.setTargetValues (patchOf ({ { P::cutoff, 0.25f } }).data());
    // The knob starts at the hidden value without a notification, so any later change of value or
    // any message to the engine comes from a gesture.
    cutoff->setValue (0.25, juce::dontSendNotification);
    panel.showHiddenPatchSliders();
    // The changes are cleared so lastChangeOf only sees what the gestures cause.
    owner.changes.clear();

    panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    panel.setTopLeftPosition (50, 50);
    panel.setVisible (true);
    panel.toFront (false);
    // The window handle as a number, passed as the --window argument of each display command.
    const auto window = juce::String ((juce::pointer_sized_int) panel.getWindowHandle());
    const auto centre = cutoff->getBounds().getCentre();
    const auto x = juce::String (centre.x), y = juce::String (centre.y);

    // Clicks on the background show that the window takes clicks, and after a gesture that
    // the gesture has been handled.
    BackgroundClicks sentinel (panel, centre);
    bool windowTakesClicks = false;
    // The new window may not take clicks at once, so up to 20 half-second attempts are made.
    for (int attempt = 0; attempt < 20 && ! windowTakesClicks; ++attempt)
        windowTakesClicks = sentinel.clickAndWait (window, 500);
    ASSERT_TRUE (windowTakesClicks) << "the panel's window never took a click";

    // A double click with a 60 ms gap, an Alt-click, and three presses of button 4, which X11
    // delivers as the mouse wheel scrolled up.
    const std::vector<juce::StringArray> gestures {
        { "mousemove", "--window", window, x, y, "click", "--repeat", "2", "--delay", "60", "1" },
        { "mousemove", "--window", window, x, y, "keydown", "alt", "click", "1", "keyup", "alt" },
        { "mousemove", "--window", window, x, y, "click", "--repeat", "3", "4" },
    };

    for (const auto& gesture : gestures)
    {
        ASSERT_TRUE (typeOnDisplay (gesture));
        // The sentinel click arrives only after the gesture's events, and posted messages are then
        // delivered, so any change caused by the gesture has reached the knob and the engine
        // before the checks.
        ASSERT_TRUE (sentinel.clickAndWait (window) && deliverMessagesPostedSoFar()) << gesture.joinIntoString (" ");
        EXPECT_FLOAT_EQ ((float) cutoff->getValue(), 0.25f) << gesture.joinIntoString (" ");
        EXPECT_EQ (lastChangeOf (P::cutoff), nullptr) << "the engine heard nothing: " << gesture.joinIntoString (" ");
    }

    // Back in the user's view the same double click resets the knob as usual.
    panel.showUserPatchSliders();
    ASSERT_TRUE (typeOnDisplay (gestures[0]));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return lastChangeOf (P::cutoff) != nullptr; }, 2000));
    panel.removeFromDesktop();
}
