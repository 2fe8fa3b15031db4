#include "controls/ComboImageBox.h"
#include "controls/ControllerComponent.h"
#include "controls/MyComboBox.h"
#include "support/ScreenChecks.h"
#include "support/TestSupport.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/SynthComponent.h"
#include "synthpanel/SynthPanelLayout.h"

#include <map>

namespace
{
class SilentWheels : public WheelTarget
{
public:
    void pitchWheelMoved (int) override {}
    void modWheelMoved (int) override {}
};

class SynthPanelScreenshotTest : public WithProgramLook
{
protected:
};

/** The panel with the keyboard strip below it, as the synth host stacks them. */
struct PanelWithStrip
{
    PanelWithStrip()
    {
        host.addAndMakeVisible (panel);
        host.addAndMakeVisible (strip);
        host.setSize (645, 454);
        panel.setBounds (0, 0, 645, 376);
        strip.setBounds (0, 375, 645, 79);
    }

    RecordingSynthOwner owner;
    SilentWheels wheels;
    juce::MidiKeyboardState keyboardState;
    juce::Component host;
    SynthComponent panel { &owner };
    ControllerComponent strip { &wheels, &keyboardState };
};

/** The lowest of `rows` where `image` is dark in the band of columns around x (a wheel's slot). */
int lowestDarkRow (const juce::Image& image, int x, juce::Range<int> rows)
{
    constexpr int halfBand = 6;
    int lowest = -1;
    for (int y = rows.getStart(); y < rows.getEnd(); ++y)
        for (int dx = -halfBand; dx <= halfBand; ++dx)
            if (image.getPixelAt (x + dx, y).getPerceivedBrightness() < 0.3f)
                lowest = y;
    return lowest;
}
} // namespace

// Renders the panel with the keyboard strip below it, as the synth host stacks them,
// into build/tests/screenshots/synth-panel.png for a person to look at.
TEST_F (SynthPanelScreenshotTest, PanelAndStripRender)
{
    PanelWithStrip view;
    auto& host = view.host;
    auto& panel = view.panel;

    PresetValues patch = makeDefaultPresetValues();
    patch[SynthParameter::osc1On] = 1;
    patch[SynthParameter::osc2On] = 1;
    patch[SynthParameter::poly] = 1;
    patch[SynthParameter::voiceCount] = 4;
    patch[SynthParameter::cutoff] = 0.58f;
    patch[SynthParameter::oscMix] = 0.3f;
    patch[SynthParameter::osc2Semi] = 7;
    patch[SynthParameter::osc2PW] = 0.25f;
    patch[SynthParameter::osc2Wave] = 2;
    patch[SynthParameter::reverbMix] = 0.2f;
    patch[SynthParameter::lfoMono] = 1;
    panel.applyValues (patch.data());
    view.keyboardState.noteOn (1, 60, 1.0f);
    view.keyboardState.noteOn (1, 64, 0.8f);
    pumpMessagesFor (100);

    ASSERT_TRUE (saveScreenshot (host, "synth-panel").existsAsFile());
    const auto image = host.createComponentSnapshot (host.getLocalBounds());

    // The same panel during a challenge: marked knobs, a locked knob and a hidden section.
    panel.markControl (SynthParameter::cutoff, true);
    panel.markControl (SynthParameter::res, false);
    panel.markControl (SynthParameter::osc2Wave, false);
    panel.markControl (SynthParameter::ring, false);
    panel.markControl (SynthParameter::poly, true);
    panel.lockControl (SynthParameter::fEnvAmt);
    ASSERT_TRUE (saveScreenshot (host, "synth-panel-marked").existsAsFile());

    // The panel's own art is there: the background is not blank.
    EXPECT_NE (image.getPixelAt (5, 5), image.getPixelAt (300, 230));
    EXPECT_TRUE (panel.background.isValid());
}

// Every caption under a control, and the wheels' captions on the strip, shows all of its
// strokes, clear of the pictures around it and in contrast with what lies behind.
TEST_F (SynthPanelScreenshotTest, EveryCaptionIsVisibleAndReadable)
{
    PanelWithStrip view;
    auto& host = view.host;
    auto& panel = view.panel;
    auto& strip = view.strip;
    auto patch = makeDefaultPresetValues();
    patch[SynthParameter::osc1On] = 1;
    patch[SynthParameter::poly] = 1;
    panel.applyValues (patch.data());

    std::vector<juce::Label*> captions;
    for (const auto& control : SynthPanelLayout::getControls())
        if (control.captionName != nullptr)
            if (auto* caption = panel.findLabel (control.captionName); caption != nullptr && caption->isVisible())
                captions.push_back (caption);
    for (auto* child : strip.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isVisible())
            captions.push_back (label);
    ASSERT_GT (captions.size(), 50u);

    for (auto* caption : captions)
    {
        if (caption->getBounds().isEmpty())
            continue;   // a caption the panel does not place (LFO sync) is not shown

        const auto share = ScreenChecks::visibleStrokeShare (host, *caption);
        EXPECT_GE (share, 0.95f) << caption->getName().toStdString() << " \"" << caption->getText() << "\"";
    }
}

// Each wheel's caption stands on the plate below its slot with a clear gap, not on its edge.
TEST_F (SynthPanelScreenshotTest, WheelCaptionsStandClearOfTheirSlots)
{
    PanelWithStrip view;
    auto& strip = view.strip;

    for (const auto& [wheelName, captionName] : { std::pair ("pbSlider", "pbLabel"), std::pair ("mwSlider", "mwLabel") })
    {
        juce::Component* wheel = nullptr;
        juce::Label* caption = nullptr;
        for (auto* child : strip.getChildren())
        {
            wheel = child->getName() == wheelName ? child : wheel;
            if (child->getName() == captionName)
                caption = dynamic_cast<juce::Label*> (child);
        }
        ASSERT_NE (wheel, nullptr);
        ASSERT_NE (caption, nullptr);

        const auto captionRows = ScreenChecks::inkRows (strip, *caption);
        ASSERT_FALSE (captionRows.isEmpty()) << captionName;
        caption->setVisible (false);
        const auto withoutCaption = strip.createComponentSnapshot (strip.getLocalBounds());
        caption->setVisible (true);
        const int slotBottom = lowestDarkRow (withoutCaption, wheel->getBounds().getCentreX(), { wheel->getY(), captionRows.getEnd() });

        EXPECT_GE (captionRows.getStart() - (slotBottom + 1), 2)
            << captionName << ": slot ends at row " << slotBottom << ", caption starts at row " << captionRows.getStart();
        EXPECT_LE (captionRows.getEnd(), strip.getHeight() - 4) << captionName << " stays on the plate";
    }

    saveScreenshot (strip, "synth-panel-strip");
}

// Every item of every menu on the panel shows whole in its box, the longest as well.
TEST_F (SynthPanelScreenshotTest, EveryMenuItemShowsWholeInItsBox)
{
    PanelWithStrip view;
    int checked = 0;

    for (const auto& control : SynthPanelLayout::getControls())
    {
        if (control.kind != SynthPanelLayout::Kind::comboBox || control.bounds.isEmpty())
            continue;

        auto* box = view.panel.findComboBoxForParameter (control.index);
        ASSERT_NE (box, nullptr);
        juce::Label* text = nullptr;
        for (auto* child : box->getChildren())
            text = text != nullptr ? text : dynamic_cast<juce::Label*> (child);
        ASSERT_NE (text, nullptr);

        for (const auto& item : control.items)
        {
            box->setSelectedId (item.id, juce::dontSendNotification);
            ASSERT_EQ (text->getText(), item.text);
            EXPECT_TRUE (ScreenChecks::drawsWholeText (*text)) << box->getName() << ": \"" << item.text << "\"";
            ++checked;
        }
    }

    EXPECT_GT (checked, 20);
    saveScreenshot (view.host, "synth-panel-menus");
}

namespace
{
/** Where a picture box's selected picture puts ink: the pixels that differ from the same box
    with nothing selected. */
struct ShownIcon
{
    std::vector<bool> ink;
    juce::Rectangle<int> area; // empty when nothing differs
    int count = 0;
};

ShownIcon findShownIcon (const juce::Image& withIcon, const juce::Image& blank)
{
    constexpr float kInkStep = 0.1f;
    ShownIcon shown;
    shown.ink.assign ((size_t)(blank.getWidth() * blank.getHeight()), false);
    for (int y = 0; y < blank.getHeight(); ++y)
        for (int x = 0; x < blank.getWidth(); ++x)
            if (std::abs (withIcon.getPixelAt (x, y).getPerceivedBrightness() -
                          blank.getPixelAt (x, y).getPerceivedBrightness()) > kInkStep)
            {
                shown.ink[(size_t)(y * blank.getWidth() + x)] = true;
                shown.area =
                    shown.count++ == 0 ? juce::Rectangle<int> (x, y, 1, 1) : shown.area.getUnion ({x, y, 1, 1});
            }
    return shown;
}

/** The share of the pixels inked by either icon that only one of them inks. */
float unsharedInk (const ShownIcon& a, const ShownIcon& b)
{
    int either = 0, onlyOne = 0;
    for (size_t i = 0; i < a.ink.size(); ++i)
    {
        either += (a.ink[i] || b.ink[i]) ? 1 : 0;
        onlyOne += (a.ink[i] != b.ink[i]) ? 1 : 0;
    }
    return either > 0 ? (float)onlyOne / (float)either : 0.0f;
}

/** Whether nothing of a picture is drawn on its outermost rows and columns, where a stroke
    that runs off the canvas would be cut. */
bool hasClearEdges (const juce::Image& picture)
{
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if ((x == 0 || y == 0 || x == picture.getWidth() - 1 || y == picture.getHeight() - 1) &&
                picture.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

/** The first and last rows of the box's frame: where its middle column turns dark. */
juce::Range<int> frameRows (const juce::Image& box, int column)
{
    int first = -1, last = -1;
    for (int y = 0; y < box.getHeight(); ++y)
        if (box.getPixelAt (column, y).getPerceivedBrightness() < 0.3f)
        {
            first = first < 0 ? y : first;
            last = y;
        }
    return {first, last};
}
} // namespace

// Every waveform picture of every wave box shows whole inside the box's face, with a clear
// row of face between it and the frame above and below, and the triangle and the sine are
// told apart at a glance: most of the ink of either lies where the other has none.
TEST_F (SynthPanelScreenshotTest, EveryWaveIconShowsWholeInsideItsBox)
{
    PanelWithStrip view;
    int checked = 0;

    for (const auto& control : SynthPanelLayout::getControls())
    {
        if (control.kind != SynthPanelLayout::Kind::imageBox || control.bounds.isEmpty())
            continue;

        auto* box = view.panel.findComboBoxForParameter (control.index);
        ASSERT_NE (box, nullptr);
        // Seen on the panel, so that what lies around the box's face is the panel's own.
        const auto onPanel = [&] { return view.host.createComponentSnapshot (box->getBoundsInParent()); };
        box->setSelectedId (0, juce::dontSendNotification);
        const auto blank = onPanel();

        auto* pictureBox = dynamic_cast<ComboImageBox*> (box);
        ASSERT_NE (pictureBox, nullptr);
        for (const auto& entry : pictureBox->imageItems)
            EXPECT_TRUE (hasClearEdges (*entry->image)) << box->getName() << " " << entry->text << ": cut at its edge";
        for (int i = 0; pictureBox->pulseImages != nullptr && i < 3; ++i)
            EXPECT_TRUE (hasClearEdges (pictureBox->pulseImages[i])) << "pulse picture " << i << ": cut at its edge";

        std::map<SynthPanelLayout::Icon, ShownIcon> shownIcons;
        for (const auto& item : control.items)
        {
            box->setSelectedId (item.id, juce::dontSendNotification);
            const auto shown = findShownIcon (onPanel(), blank);
            const auto where = box->getName() + " " + item.text;
            ASSERT_GT (shown.count, 10) << where << " shows no picture";

            const auto frame = frameRows (blank, shown.area.getCentreX());
            EXPECT_GE (shown.area.getY(), frame.getStart() + 2) << where << ": touches the frame above";
            EXPECT_LE (shown.area.getBottom() - 1, frame.getEnd() - 2)
                << where << ": ink down to row " << shown.area.getBottom() - 1 << ", frame at row " << frame.getEnd();
            shownIcons[item.icon] = shown;
            ++checked;
        }

        if (shownIcons.count (SynthPanelLayout::Icon::triangle) > 0 &&
            shownIcons.count (SynthPanelLayout::Icon::sine) > 0)
        {
            EXPECT_GE (
                unsharedInk (shownIcons[SynthPanelLayout::Icon::triangle], shownIcons[SynthPanelLayout::Icon::sine]),
                0.5f)
                << box->getName() << ": the triangle looks like the sine";
        }
    }

    EXPECT_EQ (checked, 14);
}
