#include "controls/ControllerComponent.h"
#include "support/TestSupport.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/SynthComponent.h"
#include "synthpanel/SynthPanelLayout.h"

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

float luminance (juce::Colour c)
{
    return 0.2126f * c.getFloatRed() + 0.7152f * c.getFloatGreen() + 0.0722f * c.getFloatBlue();
}

/** The share of a caption's strokes that show on the rendered `host`: where the caption's
    own drawing has ink, the picture with the caption must differ from the picture without it
    by a clear step in brightness (the stroke is neither covered nor lost in its background). */
float visibleStrokeShare (juce::Component& host, juce::Label& caption)
{
    const auto strokes = caption.createComponentSnapshot (caption.getLocalBounds(), true, 1.0f);
    const auto area = host.getLocalArea (&caption, caption.getLocalBounds());
    const auto withCaption = host.createComponentSnapshot (area);
    caption.setVisible (false);
    const auto without = host.createComponentSnapshot (area);
    caption.setVisible (true);

    int ink = 0, shown = 0;
    for (int y = 0; y < strokes.getHeight(); ++y)
        for (int x = 0; x < strokes.getWidth(); ++x)
        {
            if (strokes.getPixelAt (x, y).getAlpha() < 160)
                continue;

            ++ink;
            if (std::abs (luminance (withCaption.getPixelAt (x, y)) - luminance (without.getPixelAt (x, y))) > 0.25f)
                ++shown;
        }

    return ink > 0 ? (float) shown / (float) ink : 0.0f;
}
} // namespace

// Renders the panel with the keyboard strip below it, as the synth host stacks them,
// into build/tests/screenshots/synth-panel.png for a person to look at.
TEST_F (SynthPanelScreenshotTest, PanelAndStripRender)
{
    RecordingSynthOwner owner;
    SilentWheels wheels;
    juce::MidiKeyboardState keyboardState;
    juce::Component host;
    SynthComponent panel (&owner);
    ControllerComponent strip (&wheels, &keyboardState);
    host.addAndMakeVisible (panel);
    host.addAndMakeVisible (strip);
    host.setSize (645, 454);
    panel.setBounds (0, 0, 645, 376);
    strip.setBounds (0, 375, 645, 79);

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
    keyboardState.noteOn (1, 60, 1.0f);
    keyboardState.noteOn (1, 64, 0.8f);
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
    RecordingSynthOwner owner;
    SilentWheels wheels;
    juce::MidiKeyboardState keyboardState;
    juce::Component host;
    SynthComponent panel (&owner);
    ControllerComponent strip (&wheels, &keyboardState);
    host.addAndMakeVisible (panel);
    host.addAndMakeVisible (strip);
    host.setSize (645, 454);
    panel.setBounds (0, 0, 645, 376);
    strip.setBounds (0, 375, 645, 79);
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

        const auto share = visibleStrokeShare (host, *caption);
        EXPECT_GE (share, 0.95f) << caption->getName().toStdString() << " \"" << caption->getText() << "\"";
    }
}
